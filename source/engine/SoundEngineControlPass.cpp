#include "SoundEngine.h"

#include "FastMath.h"
#include "SignalHelpers.h"

#include <cmath>

namespace
{
// A modulation target that is a frame slot: how far a source at full depth moves it, and its range.
struct ModulatedSlot
{
    int target; // ModulationTarget code
    float ControlFrame::* slot;
    float scale;
    float low;
    float high;
};

constexpr ModulatedSlot modulatedSlots[] = {
    { codeOf (ModulationTarget::Oxil),       &ControlFrame::amount,      1.0f,   0.0f,  1.0f },
    { codeOf (ModulationTarget::Drive),      &ControlFrame::drive,       100.0f, 0.0f,  100.0f },
    { codeOf (ModulationTarget::Tone),       &ControlFrame::tone,        2.0f,   -1.0f, 1.0f },
    { codeOf (ModulationTarget::Comp),       &ControlFrame::compression, 100.0f, 0.0f,  100.0f },
    { codeOf (ModulationTarget::Multiband),  &ControlFrame::ott,         100.0f, 0.0f,  100.0f },
    { codeOf (ModulationTarget::DeResonate), &ControlFrame::resonance,   100.0f, 0.0f,  100.0f },
    { codeOf (ModulationTarget::Air),        &ControlFrame::air,         100.0f, 0.0f,  100.0f },
    { codeOf (ModulationTarget::Width),      &ControlFrame::width,       150.0f, 0.0f,  150.0f },
    { codeOf (ModulationTarget::Mix),        &ControlFrame::mix,         1.0f,   0.0f,  1.0f },
};

constexpr int volumeTarget = codeOf (ModulationTarget::Volume);
constexpr int randomShape = codeOf (LfoShape::Random);
constexpr int sineShape = codeOf (LfoShape::Sine);

// Cut of the Volume target by one source: a positive depth cuts as the source rises, a negative
// depth as it falls, up to 30 dB at full depth.
float volumeCutDb (float depthPercent, float source) noexcept
{
    const float d = depthPercent / 100.0f;
    return d > 0.0f ? -30.0f * d * source : -30.0f * std::abs (d) * (1.0f - source);
}

} // namespace

void SoundEngine::runControlPass (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                  int usedChannels) noexcept
{
    const float* scratchLeft = scratch.getReadPointer (0);
    const float* scratchRight = scratch.getReadPointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        ControlFrame frame = nextSmoothedFrame();

        readInputSample (buffer, startSample + i, usedChannels, i);
        const float detectorInput = std::max (std::abs (scratchLeft[i]), std::abs (scratchRight[i]));

        // Each value costs logarithms. A depth or focus of 0 multiplies it away, so then only the
        // followers move and the display takes the value after the piece.
        followEnvelope (detectorInput);
        followTransient (detectorInput);
        const float envelope = frame.envDepth != 0.0f ? envelopeValue() : 0.0f;
        const float transient = frame.driveFocus != 0.0f ? transientValue() : 0.0f;
        focusGains[(size_t) i] = followDriveFocus (frame, transient);
        const float lfo = advanceLfo();

        // The bypass slot ramps over 25 ms; modulation stops once it reaches half way.
        float volumeDb = 0.0f;
        if (frame.bypass < 0.5f)
        {
            applyModulationRouting (frame, lfo, envelope);
            volumeDb = volumeModulationDb (frame, lfo, envelope);
        }

        const bool bypassed = frame.bypass > 0.5f;
        volumeGains[(size_t) i] = bypassed || volumeDb == 0.0f ? 1.0f : fastmath::dbToGain (volumeDb);

        displayLfoValue = lfoSmoothed;
        displayLfoPhase = static_cast<float> (lfoPhase);
        displayFocusGain = focusGainState;
        displayVolumeModulationDb = bypassed ? 0.0f : volumeDb;

        controlFrames[(size_t) i] = frame;
    }

    // The display shows the values of the last sample: the followers have not moved since.
    displayEnvelope = envelopeValue();
    displayTransient = transientValue();
}

ControlFrame SoundEngine::nextSmoothedFrame() noexcept
{
    // A smoother whose ramp has landed returns its target, so while none ramps the frame is
    // just the targets and the 45 steps can be skipped.
    if (! anySmootherRamping)
        return smootherTargets;

    ControlFrame frame;
    bool ramping = false;

    for (int slot = 0; slot < ControlFrame::numSlots; ++slot)
    {
        frame[slot] = smoothers[slot].getNextValue();
        ramping = ramping || smoothers[slot].isSmoothing();
    }

    anySmootherRamping = ramping;
    return frame;
}

void SoundEngine::readInputSample (const juce::AudioBuffer<float>& buffer, int bufferIndex, int usedChannels,
                                   int pieceIndex) noexcept
{
    // A mono buffer feeds both sides; a non-finite sample is silence for everything downstream.
    const float left = finiteOr (buffer.getSample (0, bufferIndex), 0.0f);
    const float right = finiteOr (buffer.getSample (std::min (1, usedChannels - 1), bufferIndex), 0.0f);

    scratch.setSample (0, pieceIndex, left);
    scratch.setSample (1, pieceIndex, right);

    blockMeters.inputPeak = std::max ({ blockMeters.inputPeak, std::abs (left), std::abs (right) });
}

void SoundEngine::followEnvelope (float detectorInput) noexcept
{
    envelopeLevel = follow (envelopeLevel, detectorInput, envelopeAttackCoefficient, envelopeReleaseCoefficient);
}

float SoundEngine::envelopeValue() const noexcept
{
    // A 24 dB window whose floor moves 0.48 dB per point of sensitivity (-30..-6 dBFS at 50).
    const float floorDb = (100.0f - envSensitivity) * 0.48f - 54.0f;
    return clampNanSafe ((fastmath::gainToDb (envelopeLevel) - floorDb) / 24.0f, 0.0f, 1.0f);
}

void SoundEngine::followTransient (float detectorInput) noexcept
{
    transientFastLevel = follow (transientFastLevel, detectorInput, transientFastAttackCoefficient,
                                 transientFastReleaseCoefficient);
    transientSlowLevel = follow (transientSlowLevel, detectorInput, transientSlowAttackCoefficient,
                                 transientSlowReleaseCoefficient);
}

float SoundEngine::transientValue() const noexcept
{
    // Full transient once the fast follower stands 9 dB above the slow one.
    const Float4 levelsDb = fastmath::gainToDb (max (Float4::of (transientFastLevel, transientSlowLevel, 0.0f, 0.0f),
                                                     Float4::broadcast (1.0e-8f)));
    return clampNanSafe ((levelsDb.first() - levelsDb.second()) / 9.0f, 0.0f, 1.0f);
}

float SoundEngine::followDriveFocus (const ControlFrame& frame, float transient) noexcept
{
    // Negative focus keeps the saturation on transients, positive focus between them.
    const float f = frame.driveFocus / 100.0f;
    const float share = f < 0.0f ? transient : 1.0f - transient;
    const float target = 1.0f + std::abs (f) * (share - 1.0f);

    focusGainState += (target - focusGainState) * focusCoefficient;
    return focusGainState;
}

float SoundEngine::advanceLfo() noexcept
{
    const double beats = static_cast<double> (lfoRateBeats<float>[lfoRate]);
    lfoPhase += (bpm / 60.0) / (beats * sampleRate);

    // The step is below 0.02 of a cycle at every tempo, rate and sample rate: one wrap suffices.
    if (lfoPhase >= 1.0)
    {
        lfoPhase -= 1.0;

        if (lfoShape == randomShape)
            lfoRandomValue = static_cast<float> (stepNoiseGenerator() & 0xFFFFFFu) / 16777216.0f;
    }

    float p = static_cast<float> (lfoPhase);
    p -= std::floor (p);

    float value;
    if (lfoShape == randomShape)
        value = lfoRandomValue;
    else if (lfoShape == sineShape)
    {
        // 0.5 - 0.5 cos(2 pi p) = sin^2(pi p), with pi p in the fast sine's range.
        const float s = fastmath::sin (Float4::broadcast (3.14159265358979324f * p)).first();
        value = s * s;
    }
    else
        value = lfoShapeValue (lfoShape, p);

    lfoSmoothed += (value - lfoSmoothed) * lfoSmoothCoefficient;
    return lfoSmoothed;
}

void SoundEngine::applyModulationRouting (ControlFrame& frame, float lfoValue, float envelopeValue) const noexcept
{
    const float lfoTerm = lfoValue * frame.lfoDepth / 100.0f;
    const float envelopeTerm = envelopeValue * frame.envDepth / 100.0f;

    // Both sources may name the same target: their terms add before the one clamp.
    const auto applyModulation = [&] (int targetIndex, float base, float scale, float low, float high)
    {
        const float sum = (targetIndex == lfoTarget ? lfoTerm : 0.0f) + (targetIndex == envTarget ? envelopeTerm : 0.0f);
        return clampNanSafe (base + scale * sum, low, high);
    };

    // Only the (at most two) targets the sources name can move.
    for (const auto& target : modulatedSlots)
        if (target.target == lfoTarget || target.target == envTarget)
            frame.*target.slot = applyModulation (target.target, frame.*target.slot, target.scale, target.low, target.high);
}

float SoundEngine::volumeModulationDb (const ControlFrame& frame, float lfoValue, float envelopeValue) const noexcept
{
    float dB = 0.0f;

    if (lfoTarget == volumeTarget)
        dB += volumeCutDb (frame.lfoDepth, lfoValue);

    if (envTarget == volumeTarget)
        dB += volumeCutDb (frame.envDepth, envelopeValue);

    return dB;
}

std::uint32_t SoundEngine::stepNoiseGenerator() noexcept
{
    std::uint32_t s = noiseState;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    noiseState = s;
    return s;
}
