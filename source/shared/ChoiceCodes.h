#pragma once

// Integer meanings of the choice parameters. The engine records carry these as
// plain ints (so they can be clamped and copied as numbers); the scoped enums
// name the codes, and codeOf() turns one into the stored int.

template <typename Code>
constexpr int codeOf (Code code) noexcept { return static_cast<int> (code); }

// "character"
enum class Character : int
{
    Velvet = 0,
    Amber  = 1,
    Haze   = 2
};

inline constexpr int characterCount = 3;
inline constexpr const char* characterNames[characterCount] = { "Velvet", "Amber", "Haze" };

// "lfoShape"
enum class LfoShape : int
{
    Sine     = 0,
    Triangle = 1,
    SawUp    = 2,
    SawDown  = 3,
    Square   = 4,
    Pump     = 5,
    Random   = 6
};

inline constexpr int lfoShapeCount = 7;

// "lfoRate": the cycle is always this many quarter-note beats, whatever the
// time signature ("1 Bar" is 4 beats).
enum class LfoRate : int
{
    ThirtySecond = 0, // "1/32"
    Sixteenth    = 1, // "1/16"
    Eighth       = 2, // "1/8"
    Quarter      = 3, // "1/4"
    Half         = 4, // "1/2"
    OneBar       = 5, // "1 Bar"
    TwoBars      = 6, // "2 Bars"
    FourBars     = 7  // "4 Bars"
};

inline constexpr int lfoRateCount = 8;

// Beats per LFO cycle, indexed by LfoRate code. Doubles place the phase from the
// host position; floats drive the per-sample increment: lfoRateBeats<double>[code].
template <typename Sample>
inline constexpr Sample lfoRateBeats[lfoRateCount] = {
    Sample (0.125), Sample (0.25), Sample (0.5), Sample (1),
    Sample (2),     Sample (4),    Sample (8),   Sample (16)
};

// "lfoTarget" and "envTarget"
enum class ModulationTarget : int
{
    Oxil       = 0, // the warmth amount
    Drive      = 1,
    Tone       = 2,
    Comp       = 3,
    Multiband  = 4, // multiband depth ("ott")
    DeResonate = 5,
    Air        = 6,
    Width      = 7,
    Mix        = 8,
    Volume     = 9
};

inline constexpr int modulationTargetCount = 10;

// "palette" (editor only, never in EngineParameters)
enum class Palette : int
{
    Sage  = 0,
    Olive = 1,
    Smoke = 2
};

inline constexpr int paletteCount = 3;
inline constexpr const char* paletteNames[paletteCount] = { "Sage", "Olive", "Smoke" };

// Editor module group; also the value of ParameterSpec::group.
enum class ModuleGroup : int
{
    Drive     = 0,
    Comp      = 1,
    Multiband = 2,
    Clarity   = 3,
    Stereo    = 4,
    Mod       = 5
};

inline constexpr int moduleGroupCount = 6;
inline constexpr const char* moduleGroupNames[moduleGroupCount] = { "Drive", "Comp", "Multiband", "Clarity", "Stereo", "Mod" };
