/*
 * Gives each test a fresh processor whose settings land in a temporary home directory. SetUp saves
 * HOME and XDG_CONFIG_HOME, clears the latter and points HOME at a new directory before making the
 * processor. TearDown destroys the processor first, then restores both variables and deletes the
 * directory. The helpers set parameters by plain value, with or without a change gesture, and read
 * raw values back.
 */
#include "ProcessorFixture.h"

#include <cstdlib>

void ProcessorFixture::SetUp()
{
    if (const char* current = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = current;
    }

    if (const char* current = std::getenv ("XDG_CONFIG_HOME"))
    {
        hadConfigHome = true;
        previousConfigHome = current;
    }

    // The settings file then lands in <HOME>/.config.
    ::unsetenv ("XDG_CONFIG_HOME");

    // createTempFile names a unique path that does not exist yet, and createDirectory makes it.
    home = juce::File::createTempFile ("oxil-editor-home");
    ASSERT_TRUE (home.createDirectory().wasOk());
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    ownedProcessor = std::make_unique<OxilAudioProcessor>();
}

void ProcessorFixture::TearDown()
{
    // The processor goes first, while HOME still points at the temporary directory.
    ownedProcessor.reset();

    if (hadHome)
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");

    if (hadConfigHome)
        ::setenv ("XDG_CONFIG_HOME", previousConfigHome.toRawUTF8(), 1);

    home.deleteRecursively();
}

void ProcessorFixture::setPlainValue (const char* id, float value)
{
    auto* parameter = processor().parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void ProcessorFixture::editInGesture (const char* id, float value)
{
    auto* parameter = processor().parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

float ProcessorFixture::rawValue (const char* id)
{
    auto* raw = processor().parameters.getRawParameterValue (id);
    // For an unknown id this returns a sentinel rather than failing.
    return raw != nullptr ? raw->load() : -12345.0f;
}
