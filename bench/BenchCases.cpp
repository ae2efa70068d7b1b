/*
 * Builds four engine benchmark cases: the defaults, every stage at full with both modulators
 * routed, the bypassed engine, and the defaults timed on silence after loud input.
 */
#include "BenchCases.h"

#include "ChoiceCodes.h"

std::vector<BenchCase> makeBenchCases()
{
    EngineParameters defaults;
    defaults.gainMatch = true; // as the host parameter defaults

    // Starts from the defaults, so every field not set below keeps its default value.
    EngineParameters everything = defaults;
    everything.warmth = 100.0f;
    everything.drive = 100.0f;
    everything.compression = 100.0f;
    everything.ott = 100.0f;
    everything.resonance = 100.0f;
    everything.air = 100.0f;
    everything.noise = 100.0f;
    everything.character = codeOf (Character::Haze);
    everything.motion = true;
    everything.motionAmount = 100.0f;
    everything.gainMatch = true;
    everything.safety = true;
    everything.lfoShape = codeOf (LfoShape::Sine);
    everything.lfoTarget = codeOf (ModulationTarget::Tone);
    everything.lfoDepth = 80.0f;
    everything.envTarget = codeOf (ModulationTarget::DeResonate);
    everything.envDepth = 80.0f;

    EngineParameters bypassed = defaults;
    bypassed.bypass = true;

    // The third field is true only for "silence", the one case timed on silence after loud
    // material.
    return {
        { "default", defaults, false },
        { "everything", everything, false },
        { "bypass", bypassed, false },
        { "silence", defaults, true },
    };
}
