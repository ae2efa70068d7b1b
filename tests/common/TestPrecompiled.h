// The headers every test program includes, precompiled once per subsystem (CMakeLists.txt):
// parsing JUCE and GoogleTest again for each test file was most of its compile time.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
