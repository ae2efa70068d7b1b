// The factory presets as the host's program list, and the state of a
// preset-loaded instance carried into a second instance, through the built
// VST3 bundle.

#include "ExpectedProgramNames.h"
#include "Vst3TestHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    constexpr double sampleRate = hostSampleRate;
    constexpr int blockSize = hostBlockSize;

    class Vst3ProgramsTest : public Vst3BundleTest
    {
    };
}

TEST_F (Vst3ProgramsTest, HostSeesTheFactoryPresetsAsPrograms)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    ASSERT_EQ (instance->getNumPrograms(), 62);
    for (int i = 0; i < 62; ++i)
        EXPECT_EQ (instance->getProgramName (i), expectedProgramNames[i]) << i;

    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

TEST_F (Vst3ProgramsTest, SelectingAProgramLoadsItAndTheStateCarriesIt)
{
    auto first = createInstance();
    auto second = createInstance();
    auto third = createInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_NE (third, nullptr);

    first->prepareToPlay (sampleRate, blockSize);
    first->setCurrentProgram (29);
    processOneBlock (*first);
    EXPECT_EQ (first->getCurrentProgram(), 29);

    // The plug-in runs its own message thread here, so it reports the preset's
    // values through its processing rather than to this host's parameter view;
    // its state is where they show.
    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    second->setStateInformation (state.getData(), (int) state.getSize());
    auto* mix = findParameter (*second, "Mix");
    ASSERT_NE (mix, nullptr);
    settle ([&] { return std::abs (mix->getValue() - 0.5f) < 1.0e-4f; });

    EXPECT_NEAR (mix->getValue(), 0.5f, 1.0e-4f) << "Parallel Smash holds Mix at 50";
    EXPECT_NEAR (findParameter (*second, "Drive")->getValue(), 0.94f, 1.0e-4f);
    EXPECT_NEAR (findParameter (*second, "Oxil")->getValue(), 1.0f, 1.0e-4f);
    EXPECT_NEAR (findParameter (*second, "Comp Amount")->getValue(), 1.0f, 1.0e-4f);
    EXPECT_NEAR (findParameter (*second, "Threshold")->getValue(), 16.0f / 48.0f, 1.0e-4f);
    settle ([&] { return second->getCurrentProgram() == 29; });
    EXPECT_EQ (second->getCurrentProgram(), 29);

    // Carried on once more, the state gives the same 50 values again.
    juce::MemoryBlock secondState;
    second->getStateInformation (secondState);
    third->setStateInformation (secondState.getData(), (int) secondState.getSize());
    settle ([&] { return std::abs (findParameter (*third, "Mix")->getValue() - 0.5f) < 1.0e-4f; });

    const auto& b = second->getParameters();
    const auto& c = third->getParameters();
    ASSERT_EQ (b.size(), c.size());
    ASSERT_GE (b.size(), 50);

    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (c[i]->getValue(), b[i]->getValue(), 1.0e-6f) << b[i]->getName (100);

    first->releaseResources();
}

TEST_F (Vst3ProgramsTest, HostParametersFollowEveryProgramChange)
{
    auto instance = createInstance();
    auto reference = createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_NE (reference, nullptr);

    const auto& hosted = instance->getParameters();
    const auto& expected = reference->getParameters();
    ASSERT_GE (hosted.size(), 50);

    const auto matchesReference = [&]
    {
        for (int i = 0; i < 50; ++i)
            if (std::abs (hosted[i]->getValue() - expected[i]->getValue()) > 1.0e-6f)
                return false;
        return true;
    };

    // Each program in turn: the plug-in's own state says what it now holds, a
    // second instance restored from that state shows it, and the host's view
    // of the first instance must come to show the same without any processing.
    for (int program = 0; program < 62; ++program)
    {
        SCOPED_TRACE (expectedProgramNames[program]);
        instance->setCurrentProgram (program);
        settle ([&] { return instance->getCurrentProgram() == program; });

        juce::MemoryBlock state;
        instance->getStateInformation (state);
        reference->setStateInformation (state.getData(), (int) state.getSize());
        ASSERT_EQ (reference->getCurrentProgram(), program);

        settle (matchesReference);

        for (int i = 0; i < 50; ++i)
            EXPECT_NEAR (hosted[i]->getValue(), expected[i]->getValue(), 1.0e-6f) << hosted[i]->getName (100);
    }

    // Anchors from the table itself: Parallel Smash holds Mix at 50 and Drive at 94.
    instance->setCurrentProgram (29);
    settle ([&] { return std::abs (findParameter (*instance, "Mix")->getValue() - 0.5f) < 1.0e-4f; });
    EXPECT_NEAR (findParameter (*instance, "Mix")->getValue(), 0.5f, 1.0e-4f);
    EXPECT_NEAR (findParameter (*instance, "Drive")->getValue(), 0.94f, 1.0e-4f);
}
