#include "SoundEngine.h"

#include "FastMath.h"
#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>

// The saturation residual: only what the drive and the air exciter add to the
// signal is computed at eight times the rate. The clean signal never passes the
// oversampling filters; the base-rate pass adds this residual to the dry signal
// delayed by the oversampler's latency.
//
// Per oversampled sample both channels and both curves run side by side in four
// lanes: the band-split states as [low L, low R, high L, high R], the tanh
// arguments as [drive L, drive R, air L, air R], the air states in lanes 2 and 3
// and the DC block in lanes 0 and 1. Every lane of a pair does the same
// arithmetic, so a mono input still gives two equal channels.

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
        biasTanh = std::tanh (bias);
        curveScale = saturationNormaliser (gain) / ((1.0f - biasTanh * biasTanh) * gain);
    }

    float gain = 1.0f, biasTanh = 0.0f, curveScale = 1.0f;

private:
    bool valid = false;
    float lastDrive = 0.0f, lastGainFactor = 0.0f, lastBias = 0.0f;
};

// Everything of one base sample's frame that its eight oversampled samples use, laid out
// for the lanes of the loop (lanes 0 and 1 the drive curve, 2 and 3 the air exciter).
struct SaturationTerms
{
    Float4 splitWeights;  // [wLow - 1, wLow - 1, 1 - wHigh, 1 - wHigh]: voiced = x wHigh + sum of halves of states * this
    Float4 highWeight;    // wHigh in every lane
    Float4 curveGain;     // [g, g, 2.6, 2.6]: drive gain; the air band's lift
    Float4 curveBias;     // [b, b, 0, 0]
    Float4 biasTanh;      // tanh(b), removed so the drive curve passes through 0
    Float4 curveScale;    // normaliser(g) / ((1 - t^2) g): unit slope at 0, then the normaliser
    Float4 shares;        // [min(drive / 50, 1) focus, same, air / 400, air / 400]
    Float4 amount;        // warmth amount, scales the whole residual
};

SaturationTerms saturationTermsFor (const ControlFrame& frame, float focusGain, CurveDesign& curve) noexcept
{
    curve.update (frame.drive, frame.driveGainFactor, frame.driveBias);

    const float lowWeight = frame.lowBandWeight - 1.0f;
    const float highWeight = 1.0f - frame.highBandWeight;
    const float saturationShare = std::min (frame.drive * 0.02f, 1.0f) * focusGain;
    const float airShare = 0.25f * frame.air / 100.0f;

    SaturationTerms terms;
    terms.splitWeights = Float4::of (lowWeight, lowWeight, highWeight, highWeight);
    terms.highWeight = Float4::broadcast (frame.highBandWeight);
    terms.curveGain = Float4::of (curve.gain, curve.gain, 2.6f, 2.6f);
    terms.curveBias = Float4::of (frame.driveBias, frame.driveBias, 0.0f, 0.0f);
    terms.biasTanh = Float4::broadcast (curve.biasTanh);
    terms.curveScale = Float4::broadcast (curve.curveScale);
    terms.shares = Float4::of (saturationShare, saturationShare, airShare, airShare);
    terms.amount = Float4::broadcast (frame.amount);
    return terms;
}
} // namespace

void SoundEngine::runOversampledPass (int numSamples) noexcept
{
    auto baseBlock = juce::dsp::AudioBlock<float> (scratch).getSubBlock (0, (size_t) numSamples);
    auto upBlock = oversampler->processSamplesUp (baseBlock);

    float* left = upBlock.getChannelPointer (0);
    float* right = upBlock.getChannelPointer (1);
    const int numOversampled = numSamples * oversamplingFactor;
    const double oversampledRate = oversamplingFactor * sampleRate;

    // Lanes 0 and 1 belong to the drive curve, 2 and 3 to the air exciter.
    const Float4 driveLanes = Float4::of (1.0f, 1.0f, 0.0f, 0.0f) > Float4::broadcast (0.5f);

    Float4 split = Float4::of (satLowSplit[0], satLowSplit[1], satHighSplit[0], satHighSplit[1]);
    Float4 air = Float4::of (0.0f, 0.0f, airSplit[0], airSplit[1]);
    Float4 dc = Float4::of (dcBlockState[0], dcBlockState[1], dcBlockState[0], dcBlockState[1]);
    const Float4 splitCoefficients = Float4::of (satLowCoefficient, satLowCoefficient, satHighCoefficient, satHighCoefficient);
    const Float4 dcCoefficient = Float4::broadcast (dcBlockCoefficient);
    Float4 airCoefficients = Float4::broadcast (0.0f);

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
            airCoefficients = Float4::of (0.0f, 0.0f, airCoefficient, airCoefficient);
        }

        const SaturationTerms t = saturationTermsFor (frame, focusGains[(size_t) k], curve);

        for (int j = d; j < d + oversamplingFactor; ++j)
        {
            const Float4 x = Float4::of (left[j], right[j], left[j], right[j]);

            // Character tilt: the band between 210 and 4200 Hz passes at unit weight, the outer bands
            // are weighted: voiced = x + low (wLow - 1) + high (wHigh - 1), with high = x - highState.
            split = split + (x - split) * splitCoefficients;
            const Float4 weighted = split * t.splitWeights;
            const Float4 voiced = x * t.highWeight + (weighted + weighted.swapHalves());

            // The air split runs in every sample so switching air on finds a settled state.
            air = air + (x - air) * airCoefficients;

            const Float4 curveIn = select (driveLanes, voiced, x - air) * t.curveGain + t.curveBias;
            const Float4 curveOut = fastmath::tanh (curveIn);

            // Drive lanes: (saturated - voiced) times its share; air lanes: tanh(h) - h times a quarter of air.
            const Float4 driven = select (driveLanes, (curveOut - t.biasTanh) * t.curveScale - voiced, curveOut - curveIn);
            const Float4 parts = driven * t.shares;
            const Float4 residual = parts + parts.swapHalves();

            dc = dc + (residual - dc) * dcCoefficient;
            const Float4 out = (residual - dc) * t.amount;
            left[j] = out.first();
            right[j] = out.second();
        }
    }

    satLowSplit[0] = split.first();
    satLowSplit[1] = split.second();
    satHighSplit[0] = split.lane (2);
    satHighSplit[1] = split.lane (3);
    airSplit[0] = air.lane (2);
    airSplit[1] = air.lane (3);
    dcBlockState[0] = dc.first();
    dcBlockState[1] = dc.second();

    oversampler->processSamplesDown (baseBlock);
}
