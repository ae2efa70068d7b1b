#pragma once

#include "../shared/EngineRecords.h"

// One factory preset: its name (menu entry and host program name), its menu
// category and its sound in the parameters' own units. bpm, ppqPosition and
// isPlaying of the record are not used.
struct FactoryPreset
{
    const char* name;
    const char* category;
    EngineParameters sound;
};

inline constexpr int factoryPresetRowCount = 62;

// The row index is the program number the host sees. Row 0 is the default
// sound, so a fresh instance matches its current preset.
extern const FactoryPreset factoryPresets[factoryPresetRowCount];
