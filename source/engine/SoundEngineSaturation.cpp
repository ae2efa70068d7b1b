#include "SoundEngine.h"

#include "FastMath.h"
#include "OnePoleScan.h"
#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>

// The saturation residual: only what the drive and the air exciter add to the
// signal is computed at eight times the rate. The clean signal never passes the
// oversampling filters; the base-rate pass adds this residual to the dry signal
// delayed by the oversampler's latency.
//
// The loop takes four consecutive oversampled samples of one channel at a time
// (SSE2 registers, or four plain floats elsewhere): the one-pole filters as
// four-sample scans, the curves four samples per tanh. Both channels run the
// same code, so a mono input still gives two equal channels.

namespace
{
constexpr int oversamplingFactor = 8;
constexpr int tileLength = 64; // oversampled samples per tile; also the air-coefficient interval

// The drive curve's constants change only when drive or the voicing moves, so
// their three transcendental calls are skipped while those sit still.
class CurveDesign
{
public:
    void update (float drive, float gainFactor, float bias) noexcept
    {
        if (valid && drive == lastDrive && gainFactor == lastGainFactor && bias == lastBias)
            return;

        valid = true;
        lastDrive = drive;
        lastGainFactor = gainFactor;
        lastBias = bias;

        gain = dbToGain (drive * 0.18f) * gainFactor; // drive adds 0..18 dB
        biasTanh = fastmath::tanh (bias); // the curve's own tanh, so an input of 0 gives exactly 0
        curveScale = saturationNormaliser (gain) / ((1.0f - biasTanh * biasTanh) * gain);
    }

    float gain = 1.0f, biasTanh = 0.0f, curveScale = 1.0f;

private:
    bool valid = false;
    float lastDrive = 0.0f, lastGainFactor = 0.0f, lastBias = 0.0f;
};

// Everything of one base sample's frame that its eight oversampled samples use, in every lane.
struct SaturationTerms
{
    Float4 lowWeight;       // wLow - 1: voiced = x wHigh + low (wLow - 1) + highState (1 - wHigh)
    Float4 highStateWeight; // 1 - wHigh
    Float4 highWeight;      // wHigh
    Float4 gain;            // g: drive gain into the curve
    Float4 bias;            // b: the character's asymmetry
    Float4 biasTanh;        // tanh(b), removed so the drive curve passes through 0
    Float4 curveScale;      // normaliser(g) / ((1 - t^2) g): unit slope at 0, then the normaliser
    Float4 saturationShare; // min(drive / 50, 1) times the drive-focus gain
    Float4 airShare;        // a quarter of the air amount
    Float4 amount;          // warmth amount, scales the whole residual
    bool anySaturation;
    bool anyAir;
};

SaturationTerms saturationTermsFor (const ControlFrame& frame, float focusGain, CurveDesign& curve) noexcept
{
    curve.update (frame.drive, frame.driveGainFactor, frame.driveBias);

    const float saturationShare = std::min (frame.drive * 0.02f, 1.0f) * focusGain;
    const float airShare = 0.25f * frame.air / 100.0f;

    SaturationTerms terms;
    terms.lowWeight = Float4::broadcast (frame.lowBandWeight - 1.0f);
    terms.highStateWeight = Float4::broadcast (1.0f - frame.highBandWeight);
    terms.highWeight = Float4::broadcast (frame.highBandWeight);
    terms.gain = Float4::broadcast (curve.gain);
    terms.bias = Float4::broadcast (frame.driveBias);
    terms.biasTanh = Float4::broadcast (curve.biasTanh);
    terms.curveScale = Float4::broadcast (curve.curveScale);
    terms.saturationShare = Float4::broadcast (saturationShare);
    terms.airShare = Float4::broadcast (airShare);
    terms.amount = Float4::broadcast (frame.amount);
    terms.anySaturation = saturationShare != 0.0f;
    terms.anyAir = airShare != 0.0f;
    return terms;
}
} // namespace

void SoundEngine::runOversampledPass (int numSamples) noexcept
{
    auto baseBlock = juce::dsp::AudioBlock<float> (scratch).getSubBlock (0, (size_t) numSamples);
    auto upBlock = oversampler->processSamplesUp (baseBlock);

    const int numOversampled = numSamples * oversamplingFactor;
    const double oversampledRate = oversamplingFactor * sampleRate;

    // Four consecutive samples of one channel per step; a base sample's eight oversampled samples
    // are two steps, so a step never mixes two frames, and steps stay on the same grid whatever
    // the piece boundaries.
    OnePoleScan lowSplit, highSplit, dcBlock, airBand;
    lowSplit.design (satLowCoefficient);
    highSplit.design (satHighCoefficient);
    dcBlock.design (dcBlockCoefficient);

    Float4 lowState[2], highState[2], airState[2], dcState[2];
    for (int c = 0; c < 2; ++c)
    {
        lowState[c] = Float4::broadcast (satLowSplit[c]);
        highState[c] = Float4::broadcast (satHighSplit[c]);
        airState[c] = Float4::broadcast (airSplit[c]);
        dcState[c] = Float4::broadcast (dcBlockState[c]);
    }

    CurveDesign curve;
    float airCoefficientFrequency = -1.0f; // airFreq that airCoefficient was last designed for in this piece

    for (int d = 0; d < numOversampled; d += oversamplingFactor)
    {
        const int k = d / oversamplingFactor;
        const ControlFrame& frame = controlFrames[(size_t) k];

        // The air corner follows airFreq at every 64th oversampled sample; one exponential only when it moved.
        if (d % tileLength == 0 && frame.airFreq != airCoefficientFrequency)
        {
            airCoefficientFrequency = frame.airFreq;
            airCoefficient = static_cast<float> (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi
                                                                 * static_cast<double> (frame.airFreq) / oversampledRate));
            airBand.design (airCoefficient);
        }

        const SaturationTerms t = saturationTermsFor (frame, focusGains[(size_t) k], curve);

        for (int c = 0; c < 2; ++c)
        {
            float* data = upBlock.getChannelPointer ((size_t) c);

            for (int j = d; j < d + oversamplingFactor; j += 4)
            {
                const Float4 x = Float4::load (data + j);

                // Character tilt: the band between 210 and 4200 Hz passes at unit weight, the outer
                // bands are weighted: voiced = x + low (wLow - 1) + high (wHigh - 1), high = x - highState.
                const Float4 low = lowSplit.run (x, lowState[c]);
                const Float4 high = highSplit.run (x, highState[c]);
                const Float4 voiced = x * t.highWeight + (low * t.lowWeight + high * t.highStateWeight);

                // The air split runs in every sample so switching air on finds a settled state.
                const Float4 air = airBand.run (x, airState[c]);

                // The two residuals; a share of 0 multiplies its curve away, so it is skipped then.
                Float4 residual = Float4::broadcast (0.0f);

                if (t.anySaturation)
                {
                    const Float4 curveIn = voiced * t.gain + t.bias;
                    const Float4 saturated = (fastmath::tanh (curveIn) - t.biasTanh) * t.curveScale;
                    residual = (saturated - voiced) * t.saturationShare;
                }

                if (t.anyAir)
                {
                    const Float4 h = (x - air) * Float4::broadcast (2.6f); // the band above airFreq, raised
                    residual = residual + (fastmath::tanh (h) - h) * t.airShare;
                }

                const Float4 dc = dcBlock.run (residual, dcState[c]);
                ((residual - dc) * t.amount).store (data + j);
            }
        }
    }

    for (int c = 0; c < 2; ++c)
    {
        satLowSplit[c] = lowState[c].first();
        satHighSplit[c] = highState[c].first();
        airSplit[c] = airState[c].first();
        dcBlockState[c] = dcState[c].first();
    }

    oversampler->processSamplesDown (baseBlock);
}
