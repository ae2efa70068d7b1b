#include "PluginProcessor.h"

#include "FactoryPresets.h"
#include "HostCallLock.h"

#include <cmath>

static_assert (OxilAudioProcessor::factoryPresetCount == factoryPresetRowCount);

namespace
{
    // Host indices and program numbers outside the table pick its nearest end.
    const FactoryPreset& presetRow (int index)
    {
        return factoryPresets[juce::jlimit (0, factoryPresetRowCount - 1, index)];
    }

    // Plain-value distance below which a parameter still counts as the preset's
    // (a little over two steps of the 0.01 grid).
    constexpr float modifiedTolerance = 0.025f;

    constexpr int bypassIndex = 5;
}

//==============================================================================
// Helpers shared by the preset, compare-slot and Vary operations.

void OxilAudioProcessor::setInsideGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void OxilAudioProcessor::beginUndoStep (const juce::String& name)
{
    // Pending edits belong to whatever step was open before this one.
    parameters.copyState();
    undoManager.beginNewTransaction (name);
}

void OxilAudioProcessor::endUndoStep()
{
    parameters.copyState();
    // Later edits that open no step of their own must not join this one.
    undoManager.beginNewTransaction();
}

std::array<float, OxilAudioProcessor::parameterCount> OxilAudioProcessor::readCurrentValues() const
{
    std::array<float, parameterCount> values {};

    for (int i = 0; i < parameterCount; ++i)
        values[(size_t) i] = rawParameterValues[(size_t) i]->load();

    return values;
}

//==============================================================================
// Host programs

int OxilAudioProcessor::getNumPrograms()
{
    return factoryPresetCount;
}

int OxilAudioProcessor::getCurrentProgram()
{
    return currentFactoryPreset.load();
}

// The host's own choice. The plug-in wraps nothing in change gestures and asks
// for no refresh (a host records a gesture as the user's edit and could play it
// back over whatever it does next). What the host then hears depends on the
// thread JUCE's client calls this on:
// - on the plug-in's message thread (Windows hosts, Linux hosts with a run loop,
//   any host once the editor has opened), the client itself turns every value
//   set here into an edit (setParamNormalized, then performEdit, no begin or
//   end) during this call;
// - off it, the client keeps the values and sends them as output parameter
//   changes of the next processed block (see HostValueHandOver).
void OxilAudioProcessor::setCurrentProgram (int index)
{
    const ScopedHostCallLock hostCallLock;
    applyFactoryPreset (index, ChangeOrigin::host);

    if (! juce::MessageManager::existsAndIsCurrentThread())
        hostValueHandOver.recordHandedOver (getParameters());
}

const juce::String OxilAudioProcessor::getProgramName (int index)
{
    return presetRow (index).name;
}

void OxilAudioProcessor::changeProgramName (int, const juce::String&)
{
}

//==============================================================================
// Factory presets

juce::StringArray OxilAudioProcessor::getFactoryPresetNames()
{
    juce::StringArray names;

    for (const auto& row : factoryPresets)
        names.add (row.name);

    return names;
}

juce::String OxilAudioProcessor::getFactoryPresetCategory (int index)
{
    return presetRow (index).category;
}

bool OxilAudioProcessor::isIgnoredByPresets (int parameterIndex)
{
    return parameterIndex == 7 || parameterIndex == 38 || parameterIndex == 39;
}

std::array<float, OxilAudioProcessor::parameterCount> OxilAudioProcessor::toParameterValues (const EngineParameters& sound)
{
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };

    std::array<float, parameterCount> values {};
    values[0] = sound.warmth;
    values[1] = sound.tone;
    values[2] = (float) sound.character;
    values[3] = sound.mix;
    values[4] = sound.output;
    values[5] = flag (sound.bypass);
    values[6] = flag (sound.motion);
    values[7] = 0.0f; // the record has no palette

    for (int row = 0; row < parameterSpecCount; ++row)
        values[(size_t) (firstParameterSpecIndex + row)] = sound.*parameterSpecFields[row];

    values[37] = flag (sound.safety);
    values[38] = flag (sound.gainMatch);
    values[39] = flag (sound.delta);
    values[40] = sound.driveFocus;
    values[41] = (float) sound.lfoShape;
    values[42] = (float) sound.lfoRate;
    values[43] = sound.lfoDepth;
    values[44] = (float) sound.lfoTarget;
    values[45] = sound.envAttack;
    values[46] = sound.envRelease;
    values[47] = sound.envSensitivity;
    values[48] = sound.envDepth;
    values[49] = (float) sound.envTarget;
    return values;
}

void OxilAudioProcessor::loadFactoryPreset (int index)
{
    applyFactoryPreset (index, ChangeOrigin::user);
    hostViewRefresh.afterValuesChanged();
}

void OxilAudioProcessor::applyFactoryPreset (int index, ChangeOrigin origin)
{
    index = juce::jlimit (0, factoryPresetCount - 1, index);

    beginUndoStep ("Preset");

    userPresetActive = false;
    userPresetName.clear();
    userPresetFile = juce::File();

    const auto values = toParameterValues (presetRow (index).sound);

    for (int i = 0; i < parameterCount; ++i)
    {
        if (isIgnoredByPresets (i))
            continue;

        auto* parameter = parameters.getParameter (parameterIDs[i]);

        if (parameter == nullptr)
            continue;

        const auto normalised = parameter->convertTo0to1 (values[(size_t) i]);

        // A gesture is the user's touch; the host's own change gets none (JUCE's
        // client may still pass each value on as an edit: see setCurrentProgram).
        if (origin == ChangeOrigin::user)
            setInsideGesture (*parameter, normalised);
        else
            parameter->setValueNotifyingHost (normalised);
    }

    endUndoStep();

    currentFactoryPreset.exchange (index);
}

bool OxilAudioProcessor::isPresetModified() const
{
    const auto reference = userPresetActive ? userPresetValues
                                            : toParameterValues (presetRow (currentFactoryPreset.load()).sound);

    for (int i = 0; i < parameterCount; ++i)
    {
        if (isIgnoredByPresets (i) || (userPresetActive && i == bypassIndex))
            continue;

        // A NaN on either side makes the comparison false, so it never counts.
        if (std::abs (rawParameterValues[(size_t) i]->load() - reference[(size_t) i]) > modifiedTolerance)
            return true;
    }

    return false;
}

juce::String OxilAudioProcessor::getCurrentPresetName() const
{
    if (userPresetActive)
        return userPresetName;

    return presetRow (currentFactoryPreset.load()).name;
}
