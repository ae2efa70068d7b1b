#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Deterministic stereo test material: pink noise at -18 dBFS RMS with a tone and
// periodic transients, so every stage (detectors, notches, gates) has work to do.
juce::AudioBuffer<float> makeProgrammeMaterial (double sampleRate, double seconds);
