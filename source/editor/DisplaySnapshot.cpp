/*
 * Fills a fresh EngineParameters from the parameter tree through three local readers: number for
 * plain floats, choice for enum codes and flag for switches. Each call names one parameter ID and
 * the value used when that parameter is missing. Each call writes its own field, so the order of
 * the calls does not matter. Fields with no call keep EngineParameters' own defaults. The
 * processor overload simply reads the processor's tree.
 */
#include "DisplaySnapshot.h"

#include "DisplayNumbers.h"
#include "ParameterReaders.h"
#include "PluginProcessor.h"

#include <cmath>

EngineParameters readEngineParameters (const juce::AudioProcessorValueTreeState& tree)
{
    EngineParameters p;

    auto number = [&tree] (float& field, const char* id, float fallback)
    {
        // Floats pass through as read, so a non-finite stored value reaches the field unchanged.
        field = parameterValue (tree, id, fallback);
    };

    auto choice = [&tree] (int& field, const char* id, int fallback, int codeCount)
    {
        const auto value = parameterValue (tree, id, (float) fallback);
        // The finite check comes first because truncatedInt would turn NaN into code 0, not the
        // fallback. With 4 codes, 2.7 gives 2, 9 gives 3 and NaN gives the fallback.
        field = std::isfinite (value) ? truncatedInt (value, 0, codeCount - 1) : fallback;
    };

    auto flag = [&tree] (bool& field, const char* id, bool fallback)
    {
        field = parameterIsOn (tree, id, fallback);
    };

    number (p.warmth, "warmth", 35.0f);
    number (p.tone, "tone", 0.0f);
    number (p.mix, "mix", 100.0f);
    number (p.output, "output", 0.0f);
    // Choice fallbacks are numeric codes from codeOf, checked against the same count that bounds
    // the clamp.
    choice (p.character, "character", codeOf (Character::Velvet), characterCount);
    flag (p.bypass, "bypass", false);
    flag (p.motion, "motion", true);
    number (p.drive, "drive", 35.0f);
    number (p.lowGain, "lowGain", 0.0f);
    number (p.midGain, "midGain", 2.0f);
    number (p.midFreq, "midFreq", 1500.0f);
    number (p.highGain, "highGain", 0.0f);
    number (p.compression, "compression", 0.0f);
    number (p.threshold, "threshold", -18.0f);
    number (p.ratio, "ratio", 2.0f);
    number (p.attack, "attack", 10.0f);
    number (p.release, "release", 120.0f);
    number (p.makeup, "makeup", 0.0f);
    number (p.ott, "ott", 0.0f);
    number (p.ottTime, "ottTime", 100.0f);
    number (p.ottUp, "ottUp", 50.0f);
    number (p.ottLow, "ottLow", 100.0f);
    number (p.ottMid, "ottMid", 100.0f);
    number (p.ottHigh, "ottHigh", 100.0f);
    number (p.resonance, "resonance", 0.0f);
    number (p.resFocus, "resFocus", 3500.0f);
    number (p.resSensitivity, "resSensitivity", 50.0f);
    number (p.resMaxCut, "resMaxCut", 6.0f);
    number (p.resAttack, "resAttack", 6.0f);
    number (p.resRelease, "resRelease", 90.0f);
    number (p.air, "air", 0.0f);
    number (p.airFreq, "airFreq", 8000.0f);
    number (p.motionAmount, "motionAmount", 15.0f);
    number (p.width, "width", 108.0f);
    number (p.noise, "noise", 3.0f);
    number (p.ceiling, "ceiling", -1.0f);
    flag (p.safety, "safety", true);
    flag (p.gainMatch, "gainMatch", true);
    flag (p.delta, "delta", false);
    number (p.driveFocus, "driveFocus", 0.0f);
    choice (p.lfoShape, "lfoShape", codeOf (LfoShape::Pump), lfoShapeCount);
    choice (p.lfoRate, "lfoRate", codeOf (LfoRate::Quarter), lfoRateCount);
    number (p.lfoDepth, "lfoDepth", 0.0f);
    choice (p.lfoTarget, "lfoTarget", codeOf (ModulationTarget::Volume), modulationTargetCount);
    number (p.envAttack, "envAttack", 5.0f);
    number (p.envRelease, "envRelease", 150.0f);
    number (p.envSensitivity, "envSensitivity", 50.0f);
    number (p.envDepth, "envDepth", 0.0f);
    choice (p.envTarget, "envTarget", codeOf (ModulationTarget::Oxil), modulationTargetCount);

    return p;
}

EngineParameters readEngineParameters (OxilAudioProcessor& processor)
{
    // Reads through the processor's own tree, so both overloads give identical results.
    return readEngineParameters (processor.parameters);
}
