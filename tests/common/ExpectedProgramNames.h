#pragma once

// The factory presets' names in program order, as a user and a host see them.
inline const char* const expectedProgramNames[62] = {
    "Soft Focus", "Amber Keys", "Hushed Tape", "Wide Velvet", "Clean Slate", "Analog Lift", "Dark Velvet",
    "Golden Presence", "Synth Forward", "Pad Bloom", "Bass Body", "OTT Pulse", "OTT Lift", "Drum Glue",
    "Drum Snap", "Mixing", "Mix Glue", "Bus Density", "Mastering", "Master Shine", "Master Warm", "Master Air",
    "Vocal Shine", "Vocal Smooth", "Vocal Presence", "Vocal Deharsh", "Vocal Air", "Gentle Polish", "Hot Tape",
    "Parallel Smash", "Vocal Upfront", "Bass Grit", "Master Loud", "Crush", "House Pump", "Breathing Drive",
    "Punch Drive", "Tail Bloom", "Env Oxil", "Wobble Tape", "Gated Shine", "Random Haze", "Afro Perc Silk",
    "Kick Thump", "Hat Silk", "Transient Oxil", "Tech Bass Bite", "Sub Warm Round", "Melodic Lead Bloom",
    "Pluck Sparkle", "Rhodes Warmth", "Wide Chorus Drift", "Lo-Fi Cassette", "Dusty Sampler",
    "Deep House Warmth", "Radio Bright", "Club Master", "Sub Safe Glue", "Vocal Silk Air", "Vocal Chop Pump",
    "Pad Breath 1/2", "Bar Swell"
};
