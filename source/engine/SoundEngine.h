#pragma once

#include "Biquad.h"
#include "ControlFrame.h"
#include "EngineRecords.h"
#include "KWeightingFilter.h"
#include "QuadBiquad.h"
#include "StageShortcuts.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cstdint>
#include <memory>
#include <vector>

// The whole audio processor: a plain class held by value by the plug-in.
// prepare() does every allocation; process() and reset() never allocate, lock or throw.
//
// Each piece of a host block (at most maxBlockSize samples) runs three passes:
//   1. control pass, per sample: smoothers -> ControlFrame, sanitised input copy, envelope,
//      transient detector, drive focus, LFO, modulation routing;
//   2. oversampled pass over the whole piece: the saturation residual (8x);
//   3. base-rate pass: tone, lookahead, dynamics, clarity, space, output, stage by stage over
//      runs of up to 16 samples (the samples of one coefficient refresh).
// Coefficient design (the 16-sample refresh, the fixed coefficients of prepare) is kept
// apart from the stage functions. The per-sample arithmetic uses four-lane registers
// (Float4.h) and fast transcendental functions (FastMath.h).
class SoundEngine
{
public:
    SoundEngine() = default;
    ~SoundEngine() = default;

    SoundEngine (const SoundEngine&) = delete;
    SoundEngine& operator= (const SoundEngine&) = delete;

    void prepare (double newSampleRate, int newMaxBlockSize, const EngineParameters& params);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& buffer, const EngineParameters& params) noexcept;

    // Maps a record onto the 45 smoothers; snap = true jumps without a ramp.
    void updateTargets (const EngineParameters& params, bool snap) noexcept;

    // Pure display curves; they read no member and may run on any thread.
    static float lfoShapeValue (int shape, float phase) noexcept;
    static float toneCurveDb (const EngineParameters& params, float frequencyHz) noexcept;
    static float driveTransfer (const EngineParameters& params, float x) noexcept;

    // Read access to the per-sample outputs of the control pass of the last piece.
    const ControlFrame& getControlFrame (int index) const noexcept { return controlFrames[(size_t) index]; }
    float getFocusGain (int index) const noexcept { return focusGains[(size_t) index]; }
    float getVolumeGain (int index) const noexcept { return volumeGains[(size_t) index]; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }
    double getSampleRate() const noexcept { return sampleRate; }
    bool isPrepared() const noexcept { return oversampler != nullptr; }
    int getWowBaseDelay() const noexcept { return wowBaseDelay; }
    int getWowRingLength() const noexcept { return wowRingLength; }
    float readWowDelayForTest (int channel, float delaySamples) const noexcept { return readWowDelay (channel, delaySamples); }

private:
    // ---- Chain signals of a run of base-rate samples ------------------------------------------
    // The base-rate pass goes stage by stage over runs of at most 16 samples, the samples between
    // two coefficient refreshes: each stage's loop then waits only on its own states. Index 0
    // left, 1 right.
    static constexpr int maxRunLength = 16;

    struct ChainRun
    {
        int start;                             // the run's first sample within the piece
        int length;
        float aligned[2][maxRunLength];        // dry input delayed by the oversampler's latency
        float detect[2][maxRunLength];         // undelayed tone output: what the compressor and multiband detectors see
        float audio[2][maxRunLength];          // the heard signal, passed from stage to stage
        float dry[2][maxRunLength];            // dry reference: the lookahead-delayed aligned dry input
        float matchedDry[2][maxRunLength];     // dry reference delayed by wowBaseDelay (gain match, delta)
        float share[maxRunLength];             // wet share K of each sample
        float matchDb[maxRunLength];           // gain-match correction applied to each sample
    };

    // ---- Block processing and control pass (SoundEngine.cpp, SoundEngineControlPass.cpp) -----
    void processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    void sanitiseHostInput (juce::AudioBuffer<float>& buffer) const noexcept;
    void publishDisplayValues() noexcept;

    void runControlPass (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int usedChannels) noexcept;
    ControlFrame nextSmoothedFrame() noexcept;
    void readInputSample (const juce::AudioBuffer<float>& buffer, int bufferIndex, int usedChannels, int pieceIndex) noexcept;
    void followEnvelope (float detectorInput) noexcept;
    float envelopeValue() const noexcept;
    void followTransient (float detectorInput) noexcept;
    float transientValue() const noexcept;
    float followDriveFocus (const ControlFrame& frame, float transient) noexcept;
    float advanceLfo() noexcept;
    void applyModulationRouting (ControlFrame& frame, float lfoValue, float envelopeValue) const noexcept;
    float volumeModulationDb (const ControlFrame& frame, float lfoValue, float envelopeValue) const noexcept;
    std::uint32_t stepNoiseGenerator() noexcept; // xorshift32 shared by the Random LFO and the hiss

    // ---- Oversampled pass (SoundEngineSaturation.cpp) -----------------------------------------
    void runOversampledPass (int numSamples) noexcept;

    // ---- Base-rate pass (SoundEngineChunk.cpp calls the stages in this order) -----------------
    void runBaseRatePass (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int usedChannels) noexcept;
    int beginRun (int pieceIndex, int remaining) noexcept; // refreshes when due; the run's length
    void refreshCoefficients (const ControlFrame& frame) noexcept;
    const ControlFrame& frameOf (const ChainRun& run, int i) const noexcept { return controlFrames[(size_t) (run.start + i)]; }

    // Tone, lookahead and dynamics (SoundEngineDynamics.cpp)
    void refreshToneAndDynamicsCoefficients (const ControlFrame& frame) noexcept;
    void alignDry (const juce::AudioBuffer<float>& buffer, int bufferStart, int usedChannels, ChainRun& run) noexcept;
    void applyToneFilters (ChainRun& run) noexcept;
    void runLookahead (ChainRun& run) noexcept;
    void applyCompressor (ChainRun& run) noexcept;
    void applyMultiband (ChainRun& run) noexcept;
    static float bandLevelFromMeanSquare (float meanSquare) noexcept; // dB; the display's band level

    // De-resonator and air (SoundEngineClarity.cpp)
    void refreshClarityCoefficients (const ControlFrame& frame) noexcept;
    void detectResonances (ChainRun& run) noexcept;
    void applyNotchesAndAir (ChainRun& run) noexcept;

    // Width, hiss, mix, wow and flutter (SoundEngineSpace.cpp)
    static float wetShare (const ControlFrame& frame) noexcept;
    void applyWidth (ChainRun& run) noexcept;
    void addHiss (ChainRun& run) noexcept;
    void applyMix (ChainRun& run) noexcept;
    void applyWowFlutter (ChainRun& run) noexcept;
    float readWowDelay (int channel, float delaySamples) const noexcept;
    struct WowReadPoint
    {
        int index[4]; // ring positions of the four neighbours, oldest first
        float frac;
    };
    WowReadPoint wowReadPoint (int writeIndex, float delaySamples) const noexcept;
    static float interpolateWow (const std::vector<float>& ring, const WowReadPoint& point) noexcept;
    float nextNoise() noexcept;

    // Gain match, output, peak safety, scope (SoundEngineOutput.cpp)
    void applyGainMatch (ChainRun& run) noexcept;
    static bool loudnessGateOpen (double dryMeanSquare, double wetMeanSquare) noexcept;
    void updateLoudnessImpactMeter() noexcept;
    void applyOutputGain (ChainRun& run) noexcept;
    void applyPeakSafety (ChainRun& run) noexcept;
    void writeOutput (juce::AudioBuffer<float>& buffer, int bufferStart, int usedChannels, const ChainRun& run) noexcept;
    void writeScope (const ChainRun& run) noexcept;

public:
    // ---- Meters, rate, sizes and ring indices -------------------------------------------------
    BlockMeters blockMeters; // read by the processor after every block

private:
    double sampleRate = 48000.0;
    double wowPhase = 0.0;     // radians
    double flutterPhase = 0.0; // radians
    int maxBlockSize = 512;

public:
    int latencySamples = 0; // read by the processor right after prepare

private:
    int oversamplerLatency = 0;
    int wowBaseDelay = 72;
    int wowWriteIndex = 0;
    int dryAlignIndex = 0;
    int matchDryIndex = 0;
    int wowRingLength = 256;
    int dryAlignLength = 1;
    int matchDryLength = 1;
    int refreshCountdown = 0;

    // ---- Working buffers and delay rings (the only members that own memory) -------------------
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::AudioBuffer<float> scratch;
    std::vector<ControlFrame> controlFrames;
    std::vector<float> volumeGains;
    std::vector<float> focusGains;
    std::vector<float> wowRing[2];
    std::vector<float> dryAlignRing[2];
    std::vector<float> matchDryRing[2];
    std::vector<float> lookaheadRing[2];
    std::vector<float> lookaheadDryRing[2];
    int lookaheadLength = 1;
    int lookaheadIndex = 0;

    // ---- One-pole filter states, L/R ----------------------------------------------------------
    float detectLowSplit[2] {};
    float detectHighSplit[2] {};
    float satLowSplit[2] {};
    float satHighSplit[2] {};
    float dcBlockState[2] {};
    float airSplit[2] {};
    float applyLowSplit[2] {};
    float applyHighSplit[2] {};

    // ---- Second-order sections [stage or band][channel] ---------------------------------------
    Biquad toneFilters[4][2];        // low shelf, peak, high shelf, air high shelf
    // Band-pass detectors in lanes: [0] bands 0-3 of the left channel, [1] bands 0-3 of the
    // right, [2] band 4 left and right (lanes 0 and 1).
    QuadBiquad resonanceDetectors[3];
    Biquad resonanceNotches[5][2];   // peaking cuts

    // ---- Dynamics and detector states ---------------------------------------------------------
    float resonanceBandLevels[5] {};
    float resonanceCutDb[5] {};
    float resonanceFrequencies[5] {};
    float bandMeanSquares[3] {};
    float bandGainDb[3] {};
    float bandAttackCoefficients[3] {};
    float bandReleaseCoefficients[3] {};
    float hissFilterState = 0.0f;
    float satLowCoefficient = 0.0f;
    float satHighCoefficient = 0.0f;
    float dcBlockCoefficient = 0.0f;
    float airCoefficient = 0.0f;
    float splitLowCoefficient = 0.0f;
    float splitHighCoefficient = 0.0f;
    float hissFilterCoefficient = 0.0f;
    float compressorLevel = 0.0f;
    float compressorGainDb = 0.0f;
    float compressorAttackCoefficient = 0.0f;
    float compressorReleaseCoefficient = 0.0f;
    float resonanceBroadLevel = 0.0f;
    float resonanceAttackCoefficient = 0.0f;
    float resonanceReleaseCoefficient = 0.0f;
    float detectorAttackCoefficient = 0.0f;
    float detectorReleaseCoefficient = 0.0f;
    float hissGateLevel = 0.0f;
    float hissGateReleaseCoefficient = 0.0f;
    float safetyGain = 1.0f;
    float safetyReleaseCoefficient = 0.0f;
    KWeightingFilter dryLoudnessFilters[2];
    KWeightingFilter wetLoudnessFilters[2];
    double dryMeanSquare = 0.0;
    double wetMeanSquare = 0.0;
    double matchCorrectionDb = 0.0;
    float loudnessCoefficient = 0.0f;
    float correctionCoefficient = 0.0f;
    std::uint32_t noiseState = initialNoiseState;

    // ---- Smoothing and modulation -------------------------------------------------------------
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothers[ControlFrame::numSlots];
    ControlFrame smootherTargets;   // every smoother's target: the whole frame while none of them ramps
    bool anySmootherRamping = true; // false once every ramp has landed; updateTargets sets it again

    // ---- Work skipped while its inputs sit still ------------------------------------------------
    // The frame the tone and dynamics coefficients were last designed from (valid = false forces a
    // design, as after reset() put the filters back to identity).
    ControlFrame toneDesignFrame;
    bool toneDesignValid = false;
    ControlFrame clarityDesignFrame;   // likewise for the air shelf, band frequencies and detector times
    float notchDesignCutDb[5] {};      // the cuts the notches were last designed with
    bool clarityDesignValid = false;
    FloatMemo outputGainMemo;          // 10^(dB/20) of the output gain
    FloatMemo ceilingGainMemo;         // 10^(dB/20) of the safety ceiling
    FloatMemo safetyMeterMemo;         // the safety factor in dB, for the meter
    double lfoPhase = 0.0; // cycles, 0..1
    float lfoSmoothed = 0.0f;
    float lfoSmoothCoefficient = 0.0f;
    float lfoRandomValue = 0.0f;
    float envelopeLevel = 0.0f;
    float envelopeAttackCoefficient = 0.0f;
    float envelopeReleaseCoefficient = 0.0f;
    float transientFastLevel = 0.0f;
    float transientSlowLevel = 0.0f;
    float focusGainState = 1.0f;
    float transientFastAttackCoefficient = 0.0f;
    float transientFastReleaseCoefficient = 0.0f;
    float transientSlowAttackCoefficient = 0.0f;
    float transientSlowReleaseCoefficient = 0.0f;
    float focusCoefficient = 0.0f;

    // ---- Per-block copies of the record -------------------------------------------------------
    double bpm = 120.0;
    double ppqPosition = -1.0;
    bool isPlaying = false;
    int lfoShape = 0;
    int lfoRate = 3;
    int lfoTarget = 9;
    int envTarget = 0;
    float envAttackMs = 5.0f;
    float envReleaseMs = 150.0f;
    float envSensitivity = 50.0f;

    // ---- Display values, copied into MeterScopeData after every block --------------------------
    float displayCompressorLevelDb = -100.0f;
    float displayCompressorReductionDb = 0.0f;
    float displayLfoValue = 0.0f;
    float displayLfoPhase = 0.0f;
    float displayEnvelope = 0.0f;
    float displayTransient = 0.0f;
    float displayFocusGain = 1.0f;
    float displayVolumeModulationDb = 0.0f;
    float bandLevelDb[3] {};

public:
    // The processor's display block, or null (then only the display writes are skipped).
    MeterScopeData* meterScope = nullptr;

private:
    static constexpr std::uint32_t initialNoiseState = 0x92D68CA2u;
};
