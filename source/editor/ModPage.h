#pragma once

#include "ScopeDrawing.h"

// The Mod page: the LFO's shape at its depth with a play head at the live phase, and the
// envelope follower's recent history with its sensitivity; a half with no depth is dimmed "OFF".

// Choice texts of the modulation targets ("Oxil" .. "Volume"), shared by both targets.
const juce::StringArray& modulationTargetNames();

// Upper-case names for codes, clamped into their lists (a rate above 7 reads "4 BARS").
juce::String lfoRateName (int rateCode);
juce::String lfoShapeName (int shapeCode);
juce::String modulationTargetName (int targetCode);

// "+50", "-20", or "0" below 1 % in size.
juce::String depthText (float depthPercent);

// "→ VOLUME +50%".
juce::String targetReadoutText (int targetCode, float depthPercent);

// "ATK 5ms   REL 150ms".
juce::String timingReadoutText (float attackMs, float releaseMs);

// A depth of more than 0.01 % in size is active.
bool modulationIsActive (float depthPercent) noexcept;

// The 65 points of one LFO cycle in the LFO region at the depth: upside down for a negative
// depth, flat on the middle line at depth 0.
PointList lfoShapePoints (int shapeCode, float depthPercent, juce::Rectangle<float> region);

void drawModPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent);
