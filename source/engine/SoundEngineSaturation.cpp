#include "SoundEngine.h"

#include "SignalHelpers.h"

#include <cmath>

// The saturation residual: only what the drive and the air exciter add to the
// signal is computed at eight times the rate. The clean signal never passes the
// oversampling filters; the base-rate pass adds this residual to the dry signal
// delayed by the oversampler's latency.

namespace
{
constexpr int oversamplingFactor = 8;
constexpr int airRefreshInterval = 64; // oversampled samples between air-coefficient updates

// Everything of the curve that depends only on the base sample's frame, worked
// out once per base sample instead of once per oversampled sample.
struct SaturationTerms
{
    float gain = 1.0f;           // g: drive gain into the curve
    float bias = 0.0f;           // b: the character's asymmetry
    float biasTanh = 0.0f;       // t = tanh(b), removed so the curve passes through 0
    float curveScale = 1.0f;     // normaliser(g) / ((1 - t^2) g): unit slope at 0, then the normaliser
    float lowWeight = 1.0f;      // character tilt below 210 Hz
    float highWeight = 1.0f;     // character tilt above 4200 Hz
    float saturationShare = 0.0f; // min(drive / 50, 1) times the drive-focus gain
    float airShare = 0.0f;       // a quarter of the air amount
    float amount = 0.0f;         // warmth amount, scales the whole residual
};

SaturationTerms saturationTermsFor (const ControlFrame& frame, float focusGain) noexcept
{
    SaturationTerms terms;
    terms.gain = dbToGain (frame.drive * 0.18f) * frame.driveGainFactor; // drive adds 0..18 dB
    terms.bias = frame.driveBias;
    terms.biasTanh = std::tanh (terms.bias);
    terms.curveScale = saturationNormaliser (terms.gain)
                     / ((1.0f - terms.biasTanh * terms.biasTanh) * terms.gain);
    terms.lowWeight = frame.lowBandWeight;
    terms.highWeight = frame.highBandWeight;
    terms.saturationShare = std::min (frame.drive * 0.02f, 1.0f) * focusGain;
    terms.airShare = 0.25f * frame.air / 100.0f;
    terms.amount = frame.amount;
    return terms;
}
} // namespace

void SoundEngine::runOversampledPass (int numSamples) noexcept
{
    auto baseBlock = juce::dsp::AudioBlock<float> (scratch).getSubBlock (0, (size_t) numSamples);
    auto upBlock = oversampler->processSamplesUp (baseBlock);

    float* channelData[2] = { upBlock.getChannelPointer (0), upBlock.getChannelPointer (1) };
    const int numOversampled = numSamples * oversamplingFactor;
    const double oversampledRate = oversamplingFactor * sampleRate;

    SaturationTerms terms;

    for (int d = 0; d < numOversampled; ++d)
    {
        const int k = d / oversamplingFactor;
        const ControlFrame& frame = controlFrames[(size_t) k];

        if (d % oversamplingFactor == 0)
            terms = saturationTermsFor (frame, focusGains[(size_t) k]);

        if (d % airRefreshInterval == 0)
            airCoefficient = static_cast<float> (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi
                                                                 * static_cast<double> (frame.airFreq) / oversampledRate));

        for (int c = 0; c < 2; ++c)
        {
            const float x = channelData[c][d];

            // Character tilt: the band between 210 and 4200 Hz passes at unit weight.
            satLowSplit[c] += (x - satLowSplit[c]) * satLowCoefficient;
            satHighSplit[c] += (x - satHighSplit[c]) * satHighCoefficient;
            const float low = satLowSplit[c];
            const float high = x - satHighSplit[c];
            const float in = (x - low - high) + low * terms.lowWeight + high * terms.highWeight;

            // The air split runs in every sample so switching air on finds a settled state.
            airSplit[c] += (x - airSplit[c]) * airCoefficient;

            float residual = 0.0f;

            if (terms.saturationShare != 0.0f)
            {
                const float sat = (std::tanh (terms.gain * in + terms.bias) - terms.biasTanh) * terms.curveScale;
                residual += (sat - in) * terms.saturationShare;
            }

            if (terms.airShare != 0.0f)
            {
                const float h = 2.6f * (x - airSplit[c]);
                residual += (std::tanh (h) - h) * terms.airShare;
            }

            dcBlockState[c] += (residual - dcBlockState[c]) * dcBlockCoefficient;
            channelData[c][d] = (residual - dcBlockState[c]) * terms.amount;
        }
    }

    oversampler->processSamplesDown (baseBlock);
}
