#pragma once

#include "ScopeDrawing.h"

// The Stereo page: a goniometer of the newest output samples, the tape wow and flutter with the
// stereo width, and the output level with the ceiling and the tape hiss.

// Where a scope pair lands in the goniometer: side across, mid upward, around centre; the
// goniometer is goniometerWidth wide and height high.
juce::Point<float> goniometerPoint (float left, float right, juce::Point<float> centre,
                                    float goniometerWidth, float height) noexcept;

// Half the angle of each width arc in radians: 0.175 at width 0 up to 0.6 at 150 % and above.
float widthArcHalfAngle (float widthPercent) noexcept;

// Amplitude in pixels of the wow and flutter wave: 1.6 with tape motion off.
float wowWaveAmplitude (const EngineParameters& settings) noexcept;

// Number of hiss dots: one at noise 0, up to 60.
int hissDotCount (float noisePercent) noexcept;

// Seed of the hiss pattern, which changes every tenth of a second of motion time.
juce::uint32 hissSeed (double motionTime) noexcept;

juce::String widthReadoutText (float widthPercent);  // "108%"
juce::String ceilingReadoutText (float ceilingDb);   // "CEIL -1.0"

// The output level history across the output region (the right 28 % of the page, less 8).
PointList stereoOutputTrace (juce::Rectangle<float> area, const ScopePageData& data);

void drawStereoPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent);
