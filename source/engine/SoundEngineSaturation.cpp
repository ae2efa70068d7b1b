#include "SoundEngine.h"

#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>

// The saturation residual: only what the drive and the air exciter add to the
// signal is computed at eight times the rate. The clean signal never passes the
// oversampling filters; the base-rate pass adds this residual to the dry signal
// delayed by the oversampler's latency.
//
// The pass runs in tiles of 64 oversampled samples (eight base samples), in three
// sweeps over both channels: the one-pole filters (serial recurrences, the two
// channels side by side so their chains overlap), then the two curves over the
// whole tile (independent samples, so the tanh calls do not wait on the filter
// chain), then the residual and its DC block (serial again). The arithmetic per
// sample is exactly that of a plain sample-by-sample loop.

namespace
{
constexpr int oversamplingFactor = 8;
constexpr int tileLength = 64; // oversampled samples per tile; also the air-coefficient interval

// tanh of a float by the C library's own steps (expm1f of twice the magnitude, one division,
// the sign copied back), written as selects instead of the library's branches on sign and
// magnitude, which mispredicted on noise-like input. With glibc it matches std::tanh bit for
// bit over every float; elsewhere it is an equally exact tanh.
inline float branchFreeTanh (float x) noexcept
{
    const float magnitude = std::abs (x);
    const bool large = magnitude >= 1.0f;
    const float t = std::expm1 (large ? 2.0f * magnitude : -2.0f * magnitude);
    const float quotient = (large ? 2.0f : -t) / (t + 2.0f);
    // large: 1 - 2 / (e^2|x| + 1); small: (1 - e^-2|x|) / (1 + e^-2|x|)
    return std::copysign (large ? 1.0f - quotient : quotient, x);
}

// Everything of the curve that depends only on the base sample's frame, worked
// out once per base sample instead of once per oversampled sample.
struct SaturationTerms
{
    float gain = 1.0f;            // g: drive gain into the curve
    float bias = 0.0f;            // b: the character's asymmetry
    float biasTanh = 0.0f;        // t = tanh(b), removed so the curve passes through 0
    float curveScale = 1.0f;      // normaliser(g) / ((1 - t^2) g): unit slope at 0, then the normaliser
    float lowWeight = 1.0f;       // character tilt below 210 Hz
    float highWeight = 1.0f;      // character tilt above 4200 Hz
    float saturationShare = 0.0f; // min(drive / 50, 1) times the drive-focus gain
    float airShare = 0.0f;        // a quarter of the air amount
    float amount = 0.0f;          // warmth amount, scales the whole residual
};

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
        biasTanh = branchFreeTanh (bias); // the curve's own tanh, so an input of 0 gives exactly 0
        curveScale = saturationNormaliser (gain) / ((1.0f - biasTanh * biasTanh) * gain);
    }

    float gain = 1.0f, biasTanh = 0.0f, curveScale = 1.0f;

private:
    bool valid = false;
    float lastDrive = 0.0f, lastGainFactor = 0.0f, lastBias = 0.0f;
};

SaturationTerms saturationTermsFor (const ControlFrame& frame, float focusGain, CurveDesign& curve) noexcept
{
    curve.update (frame.drive, frame.driveGainFactor, frame.driveBias);

    SaturationTerms terms;
    terms.gain = curve.gain;
    terms.bias = frame.driveBias;
    terms.biasTanh = curve.biasTanh;
    terms.curveScale = curve.curveScale;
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

    CurveDesign curve;
    float airCoefficientFrequency = -1.0f; // airFreq that airCoefficient was last designed for in this piece

    for (int tileStart = 0; tileStart < numOversampled; tileStart += tileLength)
    {
        const int length = std::min (tileLength, numOversampled - tileStart);
        const int firstBase = tileStart / oversamplingFactor;
        const int numBase = length / oversamplingFactor;

        // The air corner follows airFreq at every 64th oversampled sample; one exponential only when it moved.
        const float airFrequency = controlFrames[(size_t) firstBase].airFreq;
        if (airFrequency != airCoefficientFrequency)
        {
            airCoefficientFrequency = airFrequency;
            airCoefficient = static_cast<float> (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi
                                                                 * static_cast<double> (airFrequency) / oversampledRate));
        }

        SaturationTerms terms[tileLength / oversamplingFactor];
        bool anySaturation = false, anyAir = false;

        for (int k = 0; k < numBase; ++k)
        {
            terms[k] = saturationTermsFor (controlFrames[(size_t) (firstBase + k)], focusGains[(size_t) (firstBase + k)], curve);
            anySaturation = anySaturation || terms[k].saturationShare != 0.0f;
            anyAir = anyAir || terms[k].airShare != 0.0f;
        }

        float* data[2] = { channelData[0] + tileStart, channelData[1] + tileStart };
        float voiced[2][tileLength], curveIn[2][tileLength], curveOut[2][tileLength];
        float air[2][tileLength], airOut[2][tileLength];

        // Filter states in locals: the compiler cannot tell them apart from the sample data.
        float lowState[2] = { satLowSplit[0], satLowSplit[1] };
        float highState[2] = { satHighSplit[0], satHighSplit[1] };
        float airState[2] = { airSplit[0], airSplit[1] };
        float dcState[2] = { dcBlockState[0], dcBlockState[1] };

        // 1. Band split and air split: serial one-pole recurrences, both channels side by side
        //    so that their chains overlap.
        for (int j = 0; j < length; ++j)
        {
            const auto& t = terms[j / oversamplingFactor];

            for (int c = 0; c < 2; ++c)
            {
                const float x = data[c][j];

                // Character tilt: the band between 210 and 4200 Hz passes at unit weight.
                lowState[c] += (x - lowState[c]) * satLowCoefficient;
                highState[c] += (x - highState[c]) * satHighCoefficient;
                const float low = lowState[c];
                const float high = x - highState[c];
                const float in = (x - low - high) + low * t.lowWeight + high * t.highWeight;
                voiced[c][j] = in;
                curveIn[c][j] = t.gain * in + t.bias;

                // The air split runs in every sample so switching air on finds a settled state.
                airState[c] += (x - airState[c]) * airCoefficient;
                air[c][j] = 2.6f * (x - airState[c]);
            }
        }

        // 2. The curves: independent per sample.
        for (int c = 0; c < 2; ++c)
        {
            if (anySaturation)
                for (int j = 0; j < length; ++j)
                    curveOut[c][j] = branchFreeTanh (curveIn[c][j]);

            if (anyAir)
                for (int j = 0; j < length; ++j)
                    airOut[c][j] = branchFreeTanh (air[c][j]) - air[c][j];
        }

        // 3. Residual and DC block: serial again, both channels side by side.
        for (int j = 0; j < length; ++j)
        {
            const auto& t = terms[j / oversamplingFactor];

            for (int c = 0; c < 2; ++c)
            {
                float residual = 0.0f;

                if (t.saturationShare != 0.0f)
                {
                    const float sat = (curveOut[c][j] - t.biasTanh) * t.curveScale;
                    residual += (sat - voiced[c][j]) * t.saturationShare;
                }

                if (t.airShare != 0.0f)
                    residual += airOut[c][j] * t.airShare;

                dcState[c] += (residual - dcState[c]) * dcBlockCoefficient;
                data[c][j] = (residual - dcState[c]) * t.amount;
            }
        }

        for (int c = 0; c < 2; ++c)
        {
            satLowSplit[c] = lowState[c];
            satHighSplit[c] = highState[c];
            airSplit[c] = airState[c];
            dcBlockState[c] = dcState[c];
        }
    }

    oversampler->processSamplesDown (baseBlock);
}
