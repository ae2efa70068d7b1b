#include "FactoryPresets.h"

namespace
{
    // Every row starts from the default sound and changes only what gives it
    // its character, so the shared values ("output" 0 dB, "motion" and
    // "safety" on, the de-resonator times, "mix" 100) come from one place.
    template <typename Edit>
    constexpr EngineParameters sound (Edit edit)
    {
        EngineParameters p;
        edit (p);
        return p;
    }

    constexpr int velvet = codeOf (Character::Velvet);
    constexpr int amber = codeOf (Character::Amber);
    constexpr int haze = codeOf (Character::Haze);

    constexpr int sine = codeOf (LfoShape::Sine);
    constexpr int sawUp = codeOf (LfoShape::SawUp);
    constexpr int square = codeOf (LfoShape::Square);
    constexpr int pump = codeOf (LfoShape::Pump);
    constexpr int randomShape = codeOf (LfoShape::Random);

    constexpr int eighth = codeOf (LfoRate::Eighth);
    constexpr int quarter = codeOf (LfoRate::Quarter);
    constexpr int half = codeOf (LfoRate::Half);
    constexpr int oneBar = codeOf (LfoRate::OneBar);
    constexpr int twoBars = codeOf (LfoRate::TwoBars);

    constexpr int toOxil = codeOf (ModulationTarget::Oxil);
    constexpr int toDrive = codeOf (ModulationTarget::Drive);
    constexpr int toTone = codeOf (ModulationTarget::Tone);
    constexpr int toAir = codeOf (ModulationTarget::Air);
    constexpr int toWidth = codeOf (ModulationTarget::Width);
    constexpr int toVolume = codeOf (ModulationTarget::Volume);

    // Tape movement and hiss off: for sources where pitch wobble or noise
    // would be heard (masters, vocals, bass, drums).
    constexpr void still (EngineParameters& p)
    {
        p.motionAmount = 0.0f;
        p.noise = 0.0f;
    }
}

// Only rows 34, 35, 39, 40, 41, 51, 53, 59, 60 and 61 carry an LFO depth and
// only rows 37, 38, 45 and 48 an envelope depth; every value sits on its
// parameter's 0.01 grid.
const FactoryPreset factoryPresets[factoryPresetRowCount] = {
    // 0: the default sound.
    { "Soft Focus", "Colour", sound ([] (EngineParameters&) {}) },

    // Rounded keys: Amber's upper harmonics, a little low-mid scoop, light levelling.
    { "Amber Keys", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.character = amber; p.drive = 40.0f;
          p.lowGain = -1.0f; p.midGain = 1.5f; p.midFreq = 1200.0f; p.highGain = 1.0f;
          p.compression = 20.0f; p.attack = 15.0f; p.release = 150.0f;
          p.motionAmount = 18.0f; p.width = 112.0f; p.noise = 2.0f; }) },

    // Dulled top, slow wow and audible hiss: a soft, distant tape.
    { "Hushed Tape", "Colour", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.tone = -20.0f; p.drive = 30.0f;
          p.midGain = 0.0f; p.highGain = -2.5f;
          p.motionAmount = 30.0f; p.width = 100.0f; p.noise = 8.0f; }) },

    // Gentle Velvet saturation spread wide with a touch of air.
    { "Wide Velvet", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.drive = 30.0f; p.midGain = 1.0f;
          p.air = 20.0f; p.airFreq = 9000.0f;
          p.motionAmount = 20.0f; p.width = 140.0f; }) },

    // Everything neutral.
    { "Clean Slate", "Utility", sound ([] (EngineParameters& p) {
          p.warmth = 0.0f; p.drive = 0.0f; p.midGain = 0.0f;
          p.motionAmount = 0.0f; p.width = 100.0f; p.noise = 0.0f; }) },

    // A broad lift of presence and top, as from a good analog channel.
    { "Analog Lift", "Colour", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.character = amber; p.drive = 35.0f;
          p.midGain = 1.5f; p.midFreq = 2000.0f; p.highGain = 1.5f;
          p.air = 15.0f; p.motionAmount = 12.0f; p.noise = 2.0f; }) },

    // Darker tilt with weight in the lows.
    { "Dark Velvet", "Colour", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.tone = -35.0f; p.drive = 45.0f;
          p.lowGain = 1.5f; p.midGain = 0.5f; p.midFreq = 800.0f; p.highGain = -2.0f;
          p.noise = 2.0f; }) },

    // Upper-mid glow from Amber.
    { "Golden Presence", "Colour", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.character = amber; p.drive = 35.0f;
          p.midGain = 3.0f; p.midFreq = 2800.0f; p.highGain = 1.0f;
          p.air = 15.0f; p.width = 110.0f; }) },

    // Pushes a synth forward: more drive, mid push, firm compression.
    { "Synth Forward", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 55.0f; p.character = amber; p.drive = 50.0f;
          p.midGain = 2.5f; p.midFreq = 1800.0f;
          p.compression = 30.0f; p.threshold = -22.0f; p.ratio = 3.0f;
          p.attack = 8.0f; p.release = 100.0f; p.makeup = 1.0f;
          p.width = 115.0f; }) },

    // Soft Haze saturation, airy top, wide image, slow compression.
    { "Pad Bloom", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.character = haze; p.tone = 10.0f; p.drive = 30.0f;
          p.lowGain = -1.0f; p.midGain = 0.0f;
          p.compression = 15.0f; p.attack = 30.0f; p.release = 250.0f;
          p.air = 30.0f; p.airFreq = 10000.0f;
          p.motionAmount = 25.0f; p.width = 135.0f; }) },

    // Weight and density in the lows, image held narrower.
    { "Bass Body", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 55.0f; p.character = haze; p.drive = 45.0f;
          p.lowGain = 3.0f; p.midGain = -1.0f; p.midFreq = 700.0f; p.highGain = -1.5f;
          p.compression = 25.0f; p.threshold = -20.0f; p.ratio = 3.0f;
          p.attack = 20.0f; p.release = 150.0f;
          still (p); p.width = 90.0f; }) },

    // The multiband stage carries the sound: fast, deep, with upward lift.
    { "OTT Pulse", "Dynamics", sound ([] (EngineParameters& p) {
          p.warmth = 60.0f; p.drive = 30.0f; p.midGain = 0.0f;
          p.ott = 70.0f; p.ottTime = 60.0f; p.ottUp = 65.0f;
          p.motionAmount = 0.0f; p.width = 110.0f; p.noise = 0.0f; }) },

    // Lighter multiband with more upward gain: brings up detail.
    { "OTT Lift", "Dynamics", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.drive = 20.0f; p.midGain = 0.0f;
          p.ott = 45.0f; p.ottTime = 120.0f; p.ottUp = 80.0f; p.ottLow = 80.0f;
          p.air = 15.0f; p.motionAmount = 0.0f; p.noise = 0.0f; }) },

    // Slow attack glue that lets the hits through.
    { "Drum Glue", "Mixing", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.drive = 30.0f; p.midGain = 0.0f;
          p.compression = 55.0f; p.threshold = -20.0f; p.ratio = 3.0f;
          p.attack = 30.0f; p.release = 100.0f; p.makeup = 2.0f;
          still (p); p.width = 100.0f; }) },

    // Saturation on the transients only, with a crisp upper mid.
    { "Drum Snap", "Mixing", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.character = amber; p.drive = 40.0f; p.driveFocus = -50.0f;
          p.midGain = 1.0f; p.midFreq = 3000.0f; p.highGain = 1.5f;
          p.compression = 40.0f; p.ratio = 4.0f; p.attack = 20.0f; p.release = 80.0f;
          p.makeup = 1.5f;
          still (p); p.width = 100.0f; }) },

    // An all-round channel colour for the mix.
    { "Mixing", "Mixing", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.drive = 30.0f; p.midGain = 1.0f;
          p.compression = 25.0f; p.attack = 20.0f; p.release = 150.0f; p.makeup = 1.0f;
          p.air = 10.0f; p.motionAmount = 8.0f; p.noise = 1.0f; }) },

    // Bus glue: low ratio, slow times.
    { "Mix Glue", "Mixing", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.drive = 25.0f; p.midGain = 0.5f;
          p.compression = 45.0f; p.threshold = -22.0f; p.ratio = 2.0f;
          p.attack = 30.0f; p.release = 200.0f; p.makeup = 2.0f;
          p.motionAmount = 8.0f; p.width = 105.0f; p.noise = 1.0f; }) },

    // Denser bus: saturation, compression and a little multiband.
    { "Bus Density", "Mixing", sound ([] (EngineParameters& p) {
          p.warmth = 55.0f; p.drive = 45.0f; p.midGain = 1.0f;
          p.compression = 35.0f; p.threshold = -24.0f; p.ratio = 3.0f;
          p.attack = 15.0f; p.release = 120.0f; p.makeup = 2.0f;
          p.ott = 25.0f; p.ottTime = 120.0f; p.ottUp = 40.0f;
          p.motionAmount = 5.0f; p.width = 100.0f; p.noise = 1.0f; }) },

    // A light mastering pass: barely-there colour and levelling.
    { "Mastering", "Mastering", sound ([] (EngineParameters& p) {
          p.warmth = 30.0f; p.drive = 20.0f; p.midGain = 0.0f;
          p.compression = 20.0f; p.threshold = -16.0f; p.ratio = 1.5f;
          p.attack = 30.0f; p.release = 200.0f; p.makeup = 0.5f;
          p.air = 10.0f; p.airFreq = 10000.0f;
          still (p); p.width = 105.0f; }) },

    // Brighter master: high shelf and air, a little presence.
    { "Master Shine", "Mastering", sound ([] (EngineParameters& p) {
          p.warmth = 30.0f; p.drive = 15.0f;
          p.midGain = 0.5f; p.midFreq = 3000.0f; p.highGain = 1.5f;
          p.compression = 15.0f; p.threshold = -16.0f; p.ratio = 1.5f;
          p.attack = 30.0f; p.release = 200.0f;
          p.air = 25.0f; p.airFreq = 10000.0f;
          still (p); p.width = 110.0f; }) },

    // Warmer master: low-mid weight, softened top.
    { "Master Warm", "Mastering", sound ([] (EngineParameters& p) {
          p.warmth = 35.0f; p.tone = -10.0f; p.drive = 30.0f;
          p.lowGain = 1.0f; p.midGain = 0.5f; p.midFreq = 400.0f; p.highGain = -0.5f;
          p.compression = 20.0f; p.ratio = 1.5f; p.attack = 30.0f; p.release = 250.0f;
          still (p); p.width = 102.0f; }) },

    // Opens the top gently: a high air shelf, a little de-resonating so the
    // lift does not turn harsh.
    { "Master Air", "Mastering", sound ([] (EngineParameters& p) {
          p.warmth = 25.0f; p.drive = 10.0f; p.midGain = 0.0f; p.highGain = 1.0f;
          p.resonance = 15.0f; p.resFocus = 4000.0f;
          p.air = 35.0f; p.airFreq = 12000.0f;
          still (p); p.width = 106.0f; }) },

    // Bright, controlled vocal.
    { "Vocal Shine", "Vocal", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.character = amber; p.drive = 25.0f;
          p.midGain = 1.5f; p.midFreq = 3000.0f; p.highGain = 1.5f;
          p.compression = 30.0f; p.threshold = -20.0f; p.ratio = 3.0f; p.makeup = 1.0f;
          p.resonance = 20.0f; p.resFocus = 5000.0f;
          p.air = 35.0f; p.airFreq = 10000.0f;
          still (p); p.width = 100.0f; }) },

    // Smooth vocal: softer upper mids, resonances held down, steady level.
    { "Vocal Smooth", "Vocal", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.tone = -10.0f; p.drive = 25.0f;
          p.midGain = -1.0f; p.midFreq = 2500.0f;
          p.compression = 40.0f; p.threshold = -22.0f; p.ratio = 3.0f;
          p.attack = 15.0f; p.release = 150.0f; p.makeup = 2.0f;
          p.resonance = 35.0f; p.resSensitivity = 55.0f;
          still (p); p.width = 100.0f; }) },

    // Presence peak and a firmer hand on level.
    { "Vocal Presence", "Vocal", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.character = amber; p.drive = 30.0f;
          p.lowGain = -1.5f; p.midGain = 3.0f; p.midFreq = 2500.0f;
          p.compression = 35.0f; p.threshold = -20.0f; p.ratio = 3.0f;
          p.attack = 8.0f; p.release = 100.0f; p.makeup = 1.5f;
          still (p); p.width = 100.0f; }) },

    // Tames harsh resonances around the sibilant presence range.
    { "Vocal Deharsh", "Vocal", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.drive = 15.0f; p.midGain = 0.0f; p.highGain = -1.0f;
          p.compression = 15.0f;
          p.resonance = 70.0f; p.resFocus = 3500.0f; p.resSensitivity = 65.0f; p.resMaxCut = 8.0f;
          still (p); p.width = 100.0f; }) },

    // High air on a vocal, resonances kept in check.
    { "Vocal Air", "Vocal", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.drive = 15.0f; p.midGain = 0.0f; p.highGain = 1.0f;
          p.compression = 20.0f; p.threshold = -20.0f; p.ratio = 2.5f;
          p.resonance = 20.0f; p.resFocus = 6000.0f;
          p.air = 50.0f; p.airFreq = 11000.0f;
          still (p); p.width = 100.0f; }) },

    // The lightest touch: a whisper of colour, air and levelling.
    { "Gentle Polish", "Mastering", sound ([] (EngineParameters& p) {
          p.warmth = 20.0f; p.tone = 5.0f; p.drive = 15.0f; p.midGain = 0.5f;
          p.compression = 10.0f; p.threshold = -14.0f; p.ratio = 1.5f;
          p.attack = 30.0f; p.release = 250.0f;
          p.air = 15.0f; p.airFreq = 12000.0f;
          still (p); p.width = 104.0f; }) },

    // Driven tape: heavy Amber saturation, wow and hiss.
    { "Hot Tape", "Colour", sound ([] (EngineParameters& p) {
          p.warmth = 70.0f; p.character = amber; p.tone = -10.0f; p.drive = 70.0f;
          p.lowGain = 1.5f; p.midGain = 1.0f; p.highGain = -1.5f;
          p.compression = 20.0f;
          p.motionAmount = 30.0f; p.width = 105.0f; p.noise = 10.0f; }) },

    // Hard-hit compression and drive blended half and half with the dry signal.
    { "Parallel Smash", "Mixing", sound ([] (EngineParameters& p) {
          p.warmth = 100.0f; p.mix = 50.0f; p.drive = 94.0f; p.midGain = 2.8f;
          p.compression = 100.0f; p.threshold = -32.0f; p.ratio = 10.0f;
          p.attack = 2.0f; p.release = 80.0f; p.makeup = 8.0f;
          p.ott = 54.0f;
          p.motionAmount = 0.0f; p.width = 100.0f; p.noise = 0.0f; }) },

    // In-your-face vocal: fast compression, some multiband, presence and air.
    { "Vocal Upfront", "Vocal", sound ([] (EngineParameters& p) {
          p.warmth = 55.0f; p.character = amber; p.drive = 35.0f;
          p.midGain = 2.5f; p.midFreq = 2200.0f;
          p.compression = 55.0f; p.threshold = -24.0f; p.ratio = 4.0f;
          p.attack = 5.0f; p.release = 90.0f; p.makeup = 3.0f;
          p.ott = 20.0f; p.ottUp = 40.0f;
          p.resonance = 25.0f; p.resFocus = 4000.0f;
          p.air = 20.0f;
          still (p); p.width = 100.0f; }) },

    // Gritty bass: strong Amber drive, upper-bass growl, narrow.
    { "Bass Grit", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 65.0f; p.character = amber; p.drive = 70.0f;
          p.lowGain = 1.0f; p.midGain = 2.0f; p.midFreq = 900.0f;
          p.compression = 30.0f; p.ratio = 3.0f;
          still (p); p.width = 80.0f; }) },

    // Louder master: firmer compression and a little multiband density.
    { "Master Loud", "Mastering", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.drive = 35.0f; p.midGain = 0.5f;
          p.compression = 40.0f; p.threshold = -22.0f; p.ratio = 3.0f;
          p.attack = 15.0f; p.release = 120.0f; p.makeup = 3.0f;
          p.ott = 25.0f; p.ottUp = 35.0f;
          p.air = 15.0f;
          still (p); p.ceiling = -0.3f; }) },

    // Everything pushed: heavy drive, hard fast compression, deep multiband.
    { "Crush", "Dynamics", sound ([] (EngineParameters& p) {
          p.warmth = 90.0f; p.character = amber; p.drive = 90.0f;
          p.compression = 80.0f; p.threshold = -30.0f; p.ratio = 8.0f;
          p.attack = 2.0f; p.release = 60.0f; p.makeup = 6.0f;
          p.ott = 60.0f; p.ottTime = 60.0f; p.ottUp = 70.0f;
          p.motionAmount = 0.0f; p.width = 100.0f; p.noise = 0.0f; }) },

    // Sidechain-style duck on every beat.
    { "House Pump", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.drive = 30.0f; p.midGain = 1.0f;
          p.compression = 20.0f; p.attack = 20.0f;
          p.lfoShape = pump; p.lfoRate = quarter; p.lfoTarget = toVolume; p.lfoDepth = 40.0f;
          p.motionAmount = 0.0f; p.width = 110.0f; p.noise = 0.0f; }) },

    // Drive rising and falling over each bar.
    { "Breathing Drive", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 55.0f; p.character = haze; p.drive = 40.0f; p.midGain = 1.0f;
          p.lfoShape = sine; p.lfoRate = oneBar; p.lfoTarget = toDrive; p.lfoDepth = 40.0f;
          p.motionAmount = 20.0f; }) },

    // Saturation follows the transients (drive focus), then a punchy compressor.
    { "Punch Drive", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 60.0f; p.character = amber; p.drive = 65.0f; p.driveFocus = -70.0f;
          p.midGain = 1.0f;
          p.compression = 30.0f; p.threshold = -20.0f; p.ratio = 3.0f;
          p.attack = 25.0f; p.release = 90.0f;
          p.motionAmount = 0.0f; p.width = 100.0f; p.noise = 0.0f; }) },

    // Air opens as the signal decays (negative envelope depth on Air).
    { "Tail Bloom", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 80.0f; p.character = haze; p.drive = 75.0f; p.driveFocus = 85.0f;
          p.midGain = 0.0f; p.air = 50.0f;
          p.envTarget = toAir; p.envDepth = -60.0f;
          p.motionAmount = 0.0f; p.width = 100.0f; p.noise = 0.0f; }) },

    // Warmth grows with the level of the input.
    { "Env Oxil", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.drive = 45.0f; p.midGain = 1.0f;
          p.envAttack = 10.0f; p.envRelease = 200.0f;
          p.envTarget = toOxil; p.envDepth = 50.0f; }) },

    // Seasick tape: deep wow with a slow darkening sway.
    { "Wobble Tape", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 60.0f; p.character = haze; p.drive = 45.0f; p.midGain = 0.0f;
          p.lfoShape = sine; p.lfoRate = half; p.lfoTarget = toTone; p.lfoDepth = -20.0f;
          p.motionAmount = 80.0f; p.noise = 8.0f; }) },

    // Air switched on and off in eighth notes.
    { "Gated Shine", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.drive = 25.0f; p.midGain = 0.5f;
          p.air = 20.0f; p.airFreq = 9000.0f;
          p.lfoShape = square; p.lfoRate = eighth; p.lfoTarget = toAir; p.lfoDepth = 60.0f;
          p.motionAmount = 0.0f; p.noise = 0.0f; p.width = 112.0f; }) },

    // Haze with a width that jumps at random every beat.
    { "Random Haze", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 75.0f; p.character = haze; p.drive = 65.0f; p.midGain = 0.0f;
          p.lfoShape = randomShape; p.lfoTarget = toWidth; p.lfoDepth = -50.0f;
          p.motionAmount = 0.0f; p.width = 130.0f; p.noise = 0.0f; }) },

    // Silky percussion: saturation on the hits, soft top, resonances calmed.
    { "Afro Perc Silk", "Drums", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.drive = 25.0f; p.driveFocus = -30.0f;
          p.midGain = 0.0f; p.highGain = 1.0f;
          p.compression = 20.0f; p.attack = 20.0f; p.release = 80.0f;
          p.resonance = 25.0f; p.resFocus = 2500.0f;
          p.air = 25.0f; p.airFreq = 10000.0f;
          still (p); p.width = 115.0f; }) },

    // Kick weight: low shelf, boxiness scooped, slow attack for the click.
    { "Kick Thump", "Drums", sound ([] (EngineParameters& p) {
          p.warmth = 55.0f; p.character = haze; p.drive = 45.0f; p.driveFocus = -20.0f;
          p.lowGain = 3.0f; p.midGain = -2.0f; p.midFreq = 400.0f;
          p.compression = 35.0f; p.ratio = 4.0f; p.attack = 25.0f; p.release = 80.0f;
          p.makeup = 1.0f;
          still (p); p.width = 100.0f; }) },

    // Smooth hats: low cut, resonances tamed, silky air.
    { "Hat Silk", "Drums", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.tone = 10.0f; p.drive = 15.0f;
          p.lowGain = -2.0f; p.midGain = 0.0f; p.highGain = 1.0f;
          p.resonance = 40.0f; p.resFocus = 7000.0f; p.resSensitivity = 55.0f;
          p.air = 30.0f; p.airFreq = 11000.0f;
          still (p); p.width = 115.0f; }) },

    // Hits get more warmth than the gaps between them.
    { "Transient Oxil", "Drums", sound ([] (EngineParameters& p) {
          p.warmth = 35.0f; p.drive = 45.0f; p.driveFocus = -40.0f; p.midGain = 1.0f;
          p.envAttack = 1.0f; p.envRelease = 60.0f; p.envSensitivity = 60.0f;
          p.envTarget = toOxil; p.envDepth = 60.0f;
          still (p); p.width = 100.0f; }) },

    // Biting bass: mid growl, firm level, narrow.
    { "Tech Bass Bite", "Bass", sound ([] (EngineParameters& p) {
          p.warmth = 65.0f; p.character = amber; p.drive = 60.0f;
          p.lowGain = 0.5f; p.midGain = 3.0f; p.midFreq = 1200.0f; p.highGain = 1.0f;
          p.compression = 35.0f; p.ratio = 3.0f; p.attack = 10.0f; p.release = 80.0f;
          still (p); p.width = 90.0f; }) },

    // Round sub: soft low lift, darker top, steady level.
    { "Sub Warm Round", "Bass", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.character = haze; p.tone = -15.0f; p.drive = 30.0f;
          p.lowGain = 2.0f; p.midGain = 0.0f; p.highGain = -2.0f;
          p.compression = 25.0f; p.ratio = 2.5f; p.attack = 25.0f; p.release = 150.0f;
          still (p); p.width = 80.0f; }) },

    // Held lead notes grow more drive as they swell.
    { "Melodic Lead Bloom", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.character = amber; p.drive = 30.0f;
          p.air = 20.0f;
          p.envAttack = 80.0f; p.envRelease = 300.0f;
          p.envTarget = toDrive; p.envDepth = 30.0f;
          p.width = 120.0f; }) },

    // Sparkling plucks: drive on the attacks, bright air.
    { "Pluck Sparkle", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.character = amber; p.drive = 25.0f; p.driveFocus = -40.0f;
          p.midGain = 1.0f; p.midFreq = 3000.0f; p.highGain = 1.5f;
          p.compression = 15.0f;
          p.air = 40.0f; p.airFreq = 9000.0f;
          p.motionAmount = 10.0f; p.width = 118.0f; }) },

    // Electric piano warmth: rounded top, low-mid body, gentle wow.
    { "Rhodes Warmth", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.tone = -15.0f; p.drive = 40.0f;
          p.lowGain = 1.0f; p.midGain = 1.0f; p.midFreq = 600.0f; p.highGain = -1.0f;
          p.compression = 15.0f;
          p.motionAmount = 25.0f; p.width = 112.0f; }) },

    // Slowly breathing width with chorus-like tape drift.
    { "Wide Chorus Drift", "Synth", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.character = haze; p.drive = 25.0f; p.midGain = 0.0f;
          p.lfoShape = sine; p.lfoRate = twoBars; p.lfoTarget = toWidth; p.lfoDepth = 25.0f;
          p.motionAmount = 60.0f; p.width = 125.0f; p.noise = 2.0f; }) },

    // Worn cassette: band-limited, wobbly, hissy.
    { "Lo-Fi Cassette", "Colour", sound ([] (EngineParameters& p) {
          p.warmth = 75.0f; p.character = haze; p.tone = -40.0f; p.drive = 55.0f;
          p.lowGain = -2.0f; p.midGain = 2.0f; p.midFreq = 1200.0f; p.highGain = -5.0f;
          p.compression = 30.0f;
          p.motionAmount = 65.0f; p.width = 80.0f; p.noise = 25.0f; }) },

    // Old sampler grit with a tone that shifts at random in eighth notes.
    { "Dusty Sampler", "Colour", sound ([] (EngineParameters& p) {
          p.warmth = 65.0f; p.character = amber; p.tone = -25.0f; p.drive = 55.0f;
          p.lowGain = 1.5f; p.midGain = 1.0f; p.highGain = -3.0f;
          p.compression = 30.0f;
          p.lfoShape = randomShape; p.lfoRate = eighth; p.lfoTarget = toTone; p.lfoDepth = -15.0f;
          p.motionAmount = 30.0f; p.width = 95.0f; p.noise = 15.0f; }) },

    // Warm, full low end for deep house: low shelf, slight mid dip.
    { "Deep House Warmth", "Mixing", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.drive = 35.0f;
          p.lowGain = 1.5f; p.midGain = -0.5f; p.midFreq = 500.0f; p.highGain = -0.5f;
          p.compression = 20.0f; p.attack = 20.0f; p.release = 150.0f;
          p.motionAmount = 10.0f; p.width = 110.0f; p.noise = 2.0f; }) },

    // Small-speaker radio: thin lows, honky mids, squashed, narrow.
    { "Radio Bright", "Mixing", sound ([] (EngineParameters& p) {
          p.warmth = 55.0f; p.character = amber; p.drive = 45.0f;
          p.lowGain = -5.0f; p.midGain = 4.0f; p.midFreq = 1800.0f; p.highGain = 2.0f;
          p.compression = 45.0f; p.threshold = -24.0f; p.ratio = 4.0f; p.makeup = 2.0f;
          still (p); p.width = 70.0f; }) },

    // Club master: solid lows, controlled density, a little air.
    { "Club Master", "Mastering", sound ([] (EngineParameters& p) {
          p.warmth = 40.0f; p.drive = 30.0f; p.lowGain = 1.0f; p.midGain = 0.0f;
          p.compression = 30.0f; p.threshold = -20.0f; p.ratio = 2.5f;
          p.attack = 20.0f; p.release = 120.0f; p.makeup = 1.5f;
          p.ott = 20.0f; p.ottUp = 30.0f; p.ottHigh = 80.0f;
          p.air = 15.0f;
          still (p); p.width = 110.0f; p.ceiling = -0.5f; }) },

    // Glue that leaves the low end alone: the multiband spares the low band,
    // Amber saturates the lows least, slow attack keeps the kick's punch, no wow.
    { "Sub Safe Glue", "Mastering", sound ([] (EngineParameters& p) {
          p.warmth = 35.0f; p.character = amber; p.drive = 20.0f; p.midGain = 0.0f;
          p.compression = 25.0f; p.threshold = -20.0f; p.ratio = 2.0f;
          p.attack = 30.0f; p.release = 200.0f;
          p.ott = 15.0f; p.ottLow = 0.0f;
          still (p); p.width = 100.0f; }) },

    // Silky vocal top: high air with the resonances below it calmed.
    { "Vocal Silk Air", "Vocal", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.drive = 20.0f; p.midGain = 0.0f;
          p.compression = 25.0f; p.ratio = 2.5f; p.makeup = 1.0f;
          p.resonance = 35.0f; p.resFocus = 5500.0f; p.resSensitivity = 55.0f;
          p.air = 40.0f; p.airFreq = 12000.0f;
          still (p); p.width = 100.0f; }) },

    // Vocal chops ducked on every eighth note.
    { "Vocal Chop Pump", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.character = amber; p.drive = 30.0f;
          p.midGain = 1.5f; p.midFreq = 2500.0f;
          p.compression = 30.0f;
          p.lfoShape = pump; p.lfoRate = eighth; p.lfoTarget = toVolume; p.lfoDepth = 30.0f;
          still (p); p.width = 100.0f; }) },

    // A pad that breathes in half notes.
    { "Pad Breath 1/2", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 50.0f; p.character = haze; p.drive = 30.0f; p.midGain = 0.0f;
          p.air = 25.0f;
          p.lfoShape = sine; p.lfoRate = half; p.lfoTarget = toVolume; p.lfoDepth = 20.0f;
          p.motionAmount = 20.0f; p.width = 130.0f; }) },

    // Swells up over each bar (rising saw, negative depth: quiet at the downbeat).
    { "Bar Swell", "Motion", sound ([] (EngineParameters& p) {
          p.warmth = 45.0f; p.drive = 30.0f; p.midGain = 1.0f;
          p.lfoShape = sawUp; p.lfoRate = oneBar; p.lfoTarget = toVolume; p.lfoDepth = -30.0f;
          p.motionAmount = 10.0f; p.width = 115.0f; }) },
};
