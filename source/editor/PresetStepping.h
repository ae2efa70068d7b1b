#pragma once

class OxilAudioProcessor;

// Loads the preset `step` (-1 or 1) places from the current one, wrapping at
// both ends, as one undo step: through the user preset files while a user
// preset is active and files exist, otherwise through the factory presets.
void loadNeighbourPreset (OxilAudioProcessor& processor, int step);
