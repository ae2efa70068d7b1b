// The whole chain under every modulation target and character at the rate
// extremes: finite, under the ceiling, and without a heap allocation while
// processing. This executable replaces the global allocation functions with
// counting ones.
#include "SoundEngine.h"
#include "support/CountingAllocator.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace
{
// Everything on and modulated hard, with positive depths so the wet share never
// falls (mix and warmth only rise), which keeps the safety fully engaged.
EngineParameters busySound (int target)
{
    EngineParameters params;
    params.warmth = 100.0f;
    params.character = target % 3;
    params.output = 12.0f;
    params.drive = 90.0f;
    params.tone = -40.0f;
    params.lowGain = 8.0f;
    params.highGain = 6.0f;
    params.compression = 70.0f;
    params.threshold = -30.0f;
    params.makeup = 12.0f;
    params.ott = 80.0f;
    params.ottUp = 100.0f;
    params.resonance = 80.0f;
    params.air = 90.0f;
    params.airFreq = 11000.0f;
    params.motionAmount = 100.0f;
    params.width = 140.0f;
    params.noise = 100.0f;
    params.ceiling = -1.0f;
    params.safety = true;
    params.gainMatch = true;
    params.driveFocus = target % 2 == 0 ? 60.0f : -60.0f;
    params.lfoShape = target % 7;
    params.lfoRate = 0;
    params.lfoTarget = target;
    params.lfoDepth = 100.0f;
    params.envTarget = (target + 3) % 10;
    params.envDepth = 100.0f;
    params.envSensitivity = 80.0f;
    params.bpm = 999.0;
    return params;
}

TEST (WholeChain, EveryTargetAndCharacterStaysFiniteAndUnderTheCeiling)
{
    const auto top = static_cast<float> (fromDb (-1.0));

    for (double sampleRate : { 8000.0, 44100.0, 96000.0, 384000.0 })
        for (int target = 0; target < 10; ++target)
        {
            const auto params = busySound (target);
            SoundEngine engine;
            MeterScopeData scope;
            engine.meterScope = &scope;
            prepareEngine (engine, params, sampleRate, 256);

            const int length = static_cast<int> (sampleRate * 0.12);
            auto buffer = makeNoise (0.6f, length, static_cast<std::uint32_t> (target + 1));

            {
                AllocationCounter counter;
                processInBlocks (engine, buffer, params, 480);
                EXPECT_EQ (counter.count(), 0) << sampleRate << " Hz, target " << target;
            }

            for (int channel = 0; channel < 2; ++channel)
            {
                const float peak = peakLevel (buffer, channel, 0, length);
                EXPECT_TRUE (std::isfinite (peak)) << sampleRate << " Hz, target " << target;
                EXPECT_LE (peak, top * (1.0f + 1.0e-6f)) << sampleRate << " Hz, target " << target << ", channel " << channel;
            }

            for (float value : { engine.blockMeters.gainReductionDb, engine.blockMeters.resonanceCutDb,
                                 engine.blockMeters.loudnessImpactDb, engine.blockMeters.gainMatchDb,
                                 scope.volumeModulationDb.load(), scope.lfoValue.load() })
                EXPECT_TRUE (std::isfinite (value)) << sampleRate << " Hz, target " << target;
        }
}
} // namespace
