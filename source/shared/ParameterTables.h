#pragma once

#include "ChoiceCodes.h"

// The one vocabulary of sound parameters shared by engine, plug-in core and
// editor. Constant aggregates with static storage: no run-time initialisation,
// safe to read from any thread.

inline constexpr int parameterCount = 50;
inline constexpr int parameterSpecCount = 29;
inline constexpr int modulationParameterSpecCount = 10;

// Host index of the first parameterSpecs row ("drive") and of the first
// modulationParameterSpecs row ("driveFocus").
inline constexpr int firstParameterSpecIndex = 8;
inline constexpr int firstModulationParameterIndex = 40;

// Parameter IDs in host order; the position is the parameter index everywhere.
inline constexpr const char* parameterIDs[parameterCount] = {
    "warmth", "tone", "character", "mix", "output", "bypass", "motion", "palette",
    "drive", "lowGain", "midGain", "midFreq", "highGain",
    "compression", "threshold", "ratio", "attack", "release", "makeup",
    "ott", "ottTime", "ottUp", "ottLow", "ottMid", "ottHigh",
    "resonance", "resFocus", "resSensitivity", "resMaxCut", "resAttack", "resRelease",
    "air", "airFreq", "motionAmount", "width", "noise", "ceiling",
    "safety", "gainMatch", "delta",
    "driveFocus", "lfoShape", "lfoRate", "lfoDepth", "lfoTarget",
    "envAttack", "envRelease", "envSensitivity", "envDepth", "envTarget"
};

struct ParameterSpec
{
    const char* id;
    const char* name;
    float minValue;
    float maxValue;
    float defaultValue;
    float skew;         // skew factor of the host range, 1 = linear
    const char* unit;   // "%", "dB", "Hz", ":1", "ms" (empty on choice rows)
    int group;          // ModuleGroup code of the editor card
};

// A modulation row is a ParameterSpec plus an optional choice list; with a list
// the row is a choice parameter whose range and default are choice codes.
struct ModulationParameterSpec : ParameterSpec
{
    const char* choices; // item texts joined by "|" in code order, or nullptr
};

inline constexpr const char* lfoShapeChoices = "Sine|Triangle|Saw Up|Saw Down|Square|Pump|Random";
inline constexpr const char* lfoRateChoices = "1/32|1/16|1/8|1/4|1/2|1 Bar|2 Bars|4 Bars";
inline constexpr const char* modulationTargetChoices = "Oxil|Drive|Tone|Comp|Multiband|De-Resonate|Air|Width|Mix|Volume";

// Float parameters "drive" .. "ceiling", host indices 8..36 in this order.
inline constexpr ParameterSpec parameterSpecs[parameterSpecCount] = {
    { "drive",          "Drive",           0.0f,    100.0f,   35.0f,   1.0f,  "%",  codeOf (ModuleGroup::Drive) },
    { "lowGain",        "Low Shelf",       -12.0f,  12.0f,    0.0f,    1.0f,  "dB", codeOf (ModuleGroup::Drive) },
    { "midGain",        "Mid Gain",        -12.0f,  12.0f,    2.0f,    1.0f,  "dB", codeOf (ModuleGroup::Drive) },
    { "midFreq",        "Mid Freq",        300.0f,  5000.0f,  1500.0f, 0.45f, "Hz", codeOf (ModuleGroup::Drive) },
    { "highGain",       "High Shelf",      -12.0f,  12.0f,    0.0f,    1.0f,  "dB", codeOf (ModuleGroup::Drive) },
    { "compression",    "Comp Amount",     0.0f,    100.0f,   0.0f,    1.0f,  "%",  codeOf (ModuleGroup::Comp) },
    { "threshold",      "Threshold",       -48.0f,  0.0f,     -18.0f,  1.0f,  "dB", codeOf (ModuleGroup::Comp) },
    { "ratio",          "Ratio",           1.0f,    12.0f,    2.0f,    0.6f,  ":1", codeOf (ModuleGroup::Comp) },
    { "attack",         "Attack",          0.5f,    80.0f,    10.0f,   0.45f, "ms", codeOf (ModuleGroup::Comp) },
    { "release",        "Release",         20.0f,   600.0f,   120.0f,  0.5f,  "ms", codeOf (ModuleGroup::Comp) },
    { "makeup",         "Makeup",          -6.0f,   12.0f,    0.0f,    1.0f,  "dB", codeOf (ModuleGroup::Comp) },
    { "ott",            "MB Depth",        0.0f,    100.0f,   0.0f,    1.0f,  "%",  codeOf (ModuleGroup::Multiband) },
    { "ottTime",        "MB Time",         20.0f,   300.0f,   100.0f,  0.5f,  "%",  codeOf (ModuleGroup::Multiband) },
    { "ottUp",          "MB Upward",       0.0f,    100.0f,   50.0f,   1.0f,  "%",  codeOf (ModuleGroup::Multiband) },
    { "ottLow",         "MB Low",          0.0f,    100.0f,   100.0f,  1.0f,  "%",  codeOf (ModuleGroup::Multiband) },
    { "ottMid",         "MB Mid",          0.0f,    100.0f,   100.0f,  1.0f,  "%",  codeOf (ModuleGroup::Multiband) },
    { "ottHigh",        "MB High",         0.0f,    100.0f,   100.0f,  1.0f,  "%",  codeOf (ModuleGroup::Multiband) },
    { "resonance",      "De-Resonate",     0.0f,    100.0f,   0.0f,    1.0f,  "%",  codeOf (ModuleGroup::Clarity) },
    { "resFocus",       "Res Focus",       600.0f,  10000.0f, 3500.0f, 0.45f, "Hz", codeOf (ModuleGroup::Clarity) },
    { "resSensitivity", "Res Sensitivity", 0.0f,    100.0f,   50.0f,   1.0f,  "%",  codeOf (ModuleGroup::Clarity) },
    { "resMaxCut",      "Res Range",       0.0f,    12.0f,    6.0f,    1.0f,  "dB", codeOf (ModuleGroup::Clarity) },
    { "resAttack",      "Res Attack",      1.0f,    50.0f,    6.0f,    0.5f,  "ms", codeOf (ModuleGroup::Clarity) },
    { "resRelease",     "Res Release",     20.0f,   400.0f,   90.0f,   0.5f,  "ms", codeOf (ModuleGroup::Clarity) },
    { "air",            "Air",             0.0f,    100.0f,   0.0f,    1.0f,  "%",  codeOf (ModuleGroup::Clarity) },
    { "airFreq",        "Air Freq",        3000.0f, 12000.0f, 8000.0f, 0.5f,  "Hz", codeOf (ModuleGroup::Clarity) },
    { "motionAmount",   "Wow & Flutter",   0.0f,    100.0f,   15.0f,   1.0f,  "%",  codeOf (ModuleGroup::Stereo) },
    { "width",          "Stereo Width",    0.0f,    150.0f,   108.0f,  1.0f,  "%",  codeOf (ModuleGroup::Stereo) },
    { "noise",          "Tape Hiss",       0.0f,    100.0f,   3.0f,    1.0f,  "%",  codeOf (ModuleGroup::Stereo) },
    { "ceiling",        "Ceiling",         -6.0f,   0.0f,     -1.0f,   1.0f,  "dB", codeOf (ModuleGroup::Stereo) }
};

// "driveFocus" .. "envTarget", host indices 40..49 in this order.
// "driveFocus" belongs to the Drive group although it sits here.
inline constexpr ModulationParameterSpec modulationParameterSpecs[modulationParameterSpecCount] = {
    { { "driveFocus",     "Drive Focus",     -100.0f, 100.0f,  0.0f,   1.0f, "%",  codeOf (ModuleGroup::Drive) }, nullptr },
    { { "lfoShape",       "LFO Shape",       0.0f,    6.0f,    5.0f,   1.0f, "",   codeOf (ModuleGroup::Mod) },   lfoShapeChoices },
    { { "lfoRate",        "LFO Rate",        0.0f,    7.0f,    3.0f,   1.0f, "",   codeOf (ModuleGroup::Mod) },   lfoRateChoices },
    { { "lfoDepth",       "LFO Depth",       -100.0f, 100.0f,  0.0f,   1.0f, "%",  codeOf (ModuleGroup::Mod) },   nullptr },
    { { "lfoTarget",      "LFO Target",      0.0f,    9.0f,    9.0f,   1.0f, "",   codeOf (ModuleGroup::Mod) },   modulationTargetChoices },
    { { "envAttack",      "Env Attack",      0.5f,    200.0f,  5.0f,   0.4f, "ms", codeOf (ModuleGroup::Mod) },   nullptr },
    { { "envRelease",     "Env Release",     10.0f,   1000.0f, 150.0f, 0.4f, "ms", codeOf (ModuleGroup::Mod) },   nullptr },
    { { "envSensitivity", "Env Sensitivity", 0.0f,    100.0f,  50.0f,  1.0f, "%",  codeOf (ModuleGroup::Mod) },   nullptr },
    { { "envDepth",       "Env Depth",       -100.0f, 100.0f,  0.0f,   1.0f, "%",  codeOf (ModuleGroup::Mod) },   nullptr },
    { { "envTarget",      "Env Target",      0.0f,    9.0f,    0.0f,   1.0f, "",   codeOf (ModuleGroup::Mod) },   modulationTargetChoices }
};

// Host index of a parameter ID, or -1 when the ID is unknown (or null).
int findParameterIndex (const char* id) noexcept;
