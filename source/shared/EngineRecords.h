#pragma once

#include "ChoiceCodes.h"
#include "ParameterTables.h"

#include <atomic>
#include <cmath>
#include <cstdint>

// The records passed between the engine and the rest of the plug-in. Field
// order and widths are fixed: factory presets are written as constant
// EngineParameters rows, and the engine walks parameterSpecFields in order.

// The complete sound setting of one block, in each parameter's own unit.
// A default-constructed record is the default sound, except gainMatch, which is
// off here while its host parameter defaults to on.
struct EngineParameters
{
    float warmth = 35.0f;
    float tone = 0.0f;
    float mix = 100.0f;
    float output = 0.0f;
    int character = codeOf (Character::Velvet);
    bool bypass = false;
    bool motion = true;

    // drive .. ceiling: the consecutive floats named by parameterSpecFields.
    float drive = 35.0f;
    float lowGain = 0.0f;
    float midGain = 2.0f;
    float midFreq = 1500.0f;
    float highGain = 0.0f;
    float compression = 0.0f;
    float threshold = -18.0f;
    float ratio = 2.0f;
    float attack = 10.0f;
    float release = 120.0f;
    float makeup = 0.0f;
    float ott = 0.0f;
    float ottTime = 100.0f;
    float ottUp = 50.0f;
    float ottLow = 100.0f;
    float ottMid = 100.0f;
    float ottHigh = 100.0f;
    float resonance = 0.0f;
    float resFocus = 3500.0f;
    float resSensitivity = 50.0f;
    float resMaxCut = 6.0f;
    float resAttack = 6.0f;
    float resRelease = 90.0f;
    float air = 0.0f;
    float airFreq = 8000.0f;
    float motionAmount = 15.0f;
    float width = 108.0f;
    float noise = 3.0f;
    float ceiling = -1.0f;

    bool safety = true;
    bool gainMatch = false;
    bool delta = false;

    float driveFocus = 0.0f;
    int lfoShape = codeOf (LfoShape::Pump);
    int lfoRate = codeOf (LfoRate::Quarter);
    int lfoTarget = codeOf (ModulationTarget::Volume);
    int envTarget = codeOf (ModulationTarget::Oxil);
    float lfoDepth = 0.0f;
    float envAttack = 5.0f;
    float envRelease = 150.0f;
    float envSensitivity = 50.0f;
    float envDepth = 0.0f;

    double bpm = 120.0;
    double ppqPosition = -1.0; // -1: the host gives no position
    bool isPlaying = false;
};

// Record member carrying each parameterSpecs row, in row order.
inline constexpr float EngineParameters::* parameterSpecFields[parameterSpecCount] = {
    &EngineParameters::drive,        &EngineParameters::lowGain,        &EngineParameters::midGain,
    &EngineParameters::midFreq,      &EngineParameters::highGain,       &EngineParameters::compression,
    &EngineParameters::threshold,    &EngineParameters::ratio,          &EngineParameters::attack,
    &EngineParameters::release,      &EngineParameters::makeup,         &EngineParameters::ott,
    &EngineParameters::ottTime,      &EngineParameters::ottUp,          &EngineParameters::ottLow,
    &EngineParameters::ottMid,       &EngineParameters::ottHigh,        &EngineParameters::resonance,
    &EngineParameters::resFocus,     &EngineParameters::resSensitivity, &EngineParameters::resMaxCut,
    &EngineParameters::resAttack,    &EngineParameters::resRelease,     &EngineParameters::air,
    &EngineParameters::airFreq,      &EngineParameters::motionAmount,   &EngineParameters::width,
    &EngineParameters::noise,        &EngineParameters::ceiling
};

// Six meter values the engine recomputes every block (audio thread only).
struct BlockMeters
{
    float inputPeak = 0.0f;        // linear, running maximum over the block
    float outputPeak = 0.0f;       // linear, running maximum over the block
    float gainReductionDb = 0.0f;  // positive dB, running maximum
    float resonanceCutDb = 0.0f;   // positive dB, running maximum
    float loudnessImpactDb = 0.0f; // overwritten every sample
    float gainMatchDb = 0.0f;      // overwritten every sample
};

inline constexpr int scopeRingSize = 1024;
inline constexpr std::uint32_t scopeRingMask = 1023;

// Display block written on the audio thread and polled by the editor without a
// lock. Every value is its own atomic, stored and loaded with relaxed ordering:
// a reader may mix two blocks, which only affects drawing.
struct MeterScopeData
{
    std::atomic<float> compressorLevelDb { -100.0f }; // -100 while the detector is at or below 1e-6
    std::atomic<float> compressorReductionDb { 0.0f };
    std::atomic<float> inputPeak { 0.0f };
    std::atomic<float> outputPeak { 0.0f };
    std::atomic<float> lfoValue { 0.0f };
    std::atomic<float> lfoPhase { 0.0f };
    std::atomic<float> envelopeValue { 0.0f };
    std::atomic<float> transientAmount { 0.0f };
    std::atomic<float> focusGain { 1.0f };            // 1 = neutral
    std::atomic<float> volumeModulationDb { 0.0f };
    std::atomic<float> bandLevelDb[3] {};             // low, mid, high
    std::atomic<float> bandGainDb[3] {};              // positive = upward
    std::atomic<float> notchCutDb[5] {};
    std::atomic<float> notchFrequency[5] {};
    std::atomic<float> scopeLeft[scopeRingSize] {};
    std::atomic<float> scopeRight[scopeRingSize] {};  // same index as scopeLeft
    std::atomic<std::uint32_t> scopeWriteCount { 0 }; // pairs written so far; may wrap
};

// Stores one output pair at scopeWriteCount & 1023, then advances the count.
// A non-finite sample is stored as 0. Audio thread only (single writer).
inline void writeScopePair (MeterScopeData& scope, float left, float right) noexcept
{
    const auto count = scope.scopeWriteCount.load (std::memory_order_relaxed);
    const auto index = count & scopeRingMask;
    scope.scopeLeft[index].store (std::isfinite (left) ? left : 0.0f, std::memory_order_relaxed);
    scope.scopeRight[index].store (std::isfinite (right) ? right : 0.0f, std::memory_order_relaxed);
    scope.scopeWriteCount.store (count + 1u, std::memory_order_relaxed);
}

// Ring index of the newest pair; meaningless before the first pair.
inline std::uint32_t newestScopeIndex (const MeterScopeData& scope) noexcept
{
    return (scope.scopeWriteCount.load (std::memory_order_relaxed) - 1u) & scopeRingMask;
}
