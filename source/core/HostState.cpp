#include "PluginProcessor.h"

#include "FactoryPresets.h"
#include "HostCallLock.h"
#include "SoundTree.h"
#include "UserPresetFiles.h"

#include <cmath>
#include <optional>

namespace
{
    constexpr int currentSchema = 4;

    // Whole number from a stored double, limited to lo..hi; a NaN gives the fallback.
    int storedInt (double stored, int lo, int hi, int fallback)
    {
        if (std::isnan (stored))
            return fallback;

        return (int) juce::jlimit ((double) lo, (double) hi, stored);
    }

    // Everything a state brings, read and checked before anything is applied,
    // so a state that is refused half-way changes nothing.
    struct DecodedState
    {
        juce::ValueTree merged;
        std::optional<UiSettings> uiSettings;
        int factoryPreset = 0;
        int abActive = 0;
        std::array<juce::ValueTree, 2> slots;
        bool userPresetActive = false;
        juce::String userPresetName;
        juce::File userPresetFile;
        std::array<float, OxilAudioProcessor::parameterCount> userPresetValues {};
    };
}

void OxilAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const ScopedHostCallLock hostCallLock;

    auto state = parameters.copyState();

    state.setProperty ("schema", currentSchema, nullptr);
    state.setProperty ("factoryPreset", currentFactoryPreset.load(), nullptr);
    state.setProperty ("userPreset", userPresetActive ? userPresetName : juce::String(), nullptr);
    state.setProperty ("abActive", abActive, nullptr);

    for (int slot = 0; slot < 2; ++slot)
    {
        if (compareSlots[(size_t) slot].isValid())
        {
            auto copy = compareSlots[(size_t) slot].createCopy();
            copy.setProperty ("slot", slot, nullptr);
            state.appendChild (copy, nullptr);
        }
    }

    const auto ui = getUiSettings();
    state.setProperty ("uiSize", (double) ui.uiSize, nullptr);
    state.setProperty ("uiText", (double) ui.uiText, nullptr);
    state.setProperty ("uiReverseLink", ui.uiReverseLink, nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void OxilAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The blob comes from a project file: it may be empty, cut short, foreign
    // or damaged. Any doubt and the instance stays exactly as it was.
    const ScopedHostCallLock hostCallLock;
    const auto xml = readXmlFromStateBlob (data, sizeInBytes);

    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return;

    const auto loaded = juce::ValueTree::fromXml (*xml);

    if (! loaded.isValid())
        return;

    // A present number attribute that holds no number refuses the whole state.
    bool refused = false;
    const auto number = [&refused] (const juce::ValueTree& tree, const char* name, double fallback)
    {
        if (! tree.hasProperty (name))
            return fallback;

        if (const auto parsed = parseStoredNumber (tree.getProperty (name)))
            return *parsed;

        refused = true;
        return fallback;
    };

    DecodedState decoded;
    decoded.merged = parameters.copyState();

    const auto schema = storedInt (number (loaded, "schema", 1.0), -1000000, 1000000, 1);

    for (int i = 0; i < parameterCount; ++i)
    {
        auto* parameter = parameters.getParameter (parameterIDs[i]);

        if (parameter == nullptr)
            continue;

        auto target = decoded.merged.getChildWithProperty ("id", parameterIDs[i]);

        if (! target.isValid())
        {
            target = juce::ValueTree ("PARAM");
            target.setProperty ("id", parameterIDs[i], nullptr);
            decoded.merged.appendChild (target, nullptr);
        }

        // States before gain match existed played without it.
        auto value = (schema < 3 && juce::String (parameterIDs[i]) == "gainMatch") ? 0.0f : plainDefault (*parameter);

        const auto stored = loaded.getChildWithProperty ("id", parameterIDs[i]);

        if (stored.isValid() && stored.hasProperty ("value"))
        {
            if (const auto inRange = storedValueInRange (number (stored, "value", 0.0), *parameter))
                value = parameter->getNormalisableRange().snapToLegalValue (*inRange);
        }

        // Stored as the parameter will hold it, so the tree and the parameter agree.
        target.setProperty ("value", (double) valueAsParameterHoldsIt (*parameter, value), nullptr);
    }

    decoded.merged.setProperty ("schema", currentSchema, nullptr);

    if (loaded.hasProperty ("uiSize"))
        decoded.uiSettings = UiSettings::fromStored (number (loaded, "uiSize", 0.85),
                                                     number (loaded, "uiText", 1.0),
                                                     (bool) loaded.getProperty ("uiReverseLink", true));

    decoded.factoryPreset = storedInt (number (loaded, "factoryPreset", 0.0), 0, factoryPresetCount - 1, 0);
    decoded.merged.setProperty ("factoryPreset", decoded.factoryPreset, nullptr);

    for (int i = decoded.merged.getNumChildren(); --i >= 0;)
        if (decoded.merged.getChild (i).hasType (soundTreeType))
            decoded.merged.removeChild (i, nullptr);

    decoded.abActive = storedInt (number (loaded, "abActive", 0.0), 0, 1, 0);

    for (const auto& child : loaded)
    {
        if (! child.hasType (soundTreeType))
            continue;

        // Only a slot of exactly 0 or 1 counts; anything else is ignored.
        const auto slot = child.hasProperty ("slot") ? parseStoredNumber (child.getProperty ("slot")) : std::nullopt;

        if (! slot.has_value() || ! (*slot == 0.0 || *slot == 1.0))
            continue;

        // Rebuilt from the 46 known values only, each checked and in range.
        juce::ValueTree sound (soundTreeType);

        for (int i = 0; i < parameterCount; ++i)
        {
            auto* parameter = parameters.getParameter (parameterIDs[i]);

            if (! isSoundParameterIndex (i) || parameter == nullptr || ! child.hasProperty (parameterIDs[i]))
                continue;

            if (const auto inRange = storedValueInRange (number (child, parameterIDs[i], 0.0), *parameter))
                sound.setProperty (parameterIDs[i], (double) valueAsParameterHoldsIt (*parameter, *inRange), nullptr);
        }

        decoded.slots[(size_t) (*slot == 0.0 ? 0 : 1)] = sound;
    }

    if (refused)
        return;

    // The user preset named by the state only becomes the reference for the
    // modified test; its values are not applied. Its file is looked up by the
    // name as stored (the file's own name, whatever cleaning would make of it),
    // then made a legal file name, then cleaned as a typed name is, and only
    // ever directly inside the folder. The name shown is the found file's own,
    // as after a load, so that it, the menu's tick and what Save writes agree.
    const auto storedName = loaded.getProperty ("userPreset").toString();
    const auto folder = getUserPresetFolder();
    juce::StringArray candidates { storedName, juce::File::createLegalFileName (storedName), cleanPresetName (storedName) };
    candidates.removeDuplicates (false);

    for (const auto& candidate : candidates)
    {
        const auto presetFile = presetFileInFolder (folder, candidate);

        if (presetFile == juce::File())
            continue;

        const auto presetXml = readPresetXml (presetFile);
        const auto sound = presetXml != nullptr ? juce::ValueTree::fromXml (*presetXml) : juce::ValueTree();

        if (! sound.hasType (soundTreeType))
            continue;

        decoded.userPresetActive = true;
        decoded.userPresetName = presetFile.getFileNameWithoutExtension();
        decoded.userPresetFile = presetFile;

        for (int i = 0; i < parameterCount; ++i)
        {
            auto* parameter = parameters.getParameter (parameterIDs[i]);

            if (parameter == nullptr)
                continue;

            auto value = plainDefault (*parameter);

            if (isSoundParameterIndex (i) && sound.hasProperty (parameterIDs[i]))
            {
                const auto stored = parseStoredNumber (sound.getProperty (parameterIDs[i])).value_or (0.0);

                if (const auto inRange = storedValueInRange (stored, *parameter))
                    value = *inRange;
            }

            decoded.userPresetValues[(size_t) i] = valueAsParameterHoldsIt (*parameter, value);
        }

        break;
    }

    //==========================================================================
    // Everything checked: apply.
    if (decoded.uiSettings.has_value())
        setUiSettings (*decoded.uiSettings, false);

    currentFactoryPreset.store (decoded.factoryPreset);

    compareSlots = decoded.slots;
    abActive = decoded.abActive;

    parameters.replaceState (decoded.merged);
    restoreParametersExactly();
    parameters.copyState(); // let the tree settle before the history goes
    undoManager.clearUndoHistory();

    userPresetActive = decoded.userPresetActive;
    userPresetName = decoded.userPresetName;
    userPresetFile = decoded.userPresetFile;

    if (decoded.userPresetActive)
        userPresetValues = decoded.userPresetValues;

    // The host restored this state itself and reads the values and the program
    // back from the controller: nothing is sent back to it.
}

// The parameter tree skips a parameter whose stored value equals its own
// snapped copy of the current one, so a switch the host left at 0.7 (which
// reads as on) stays at 0.7 when a state holding 1 is restored. Every
// parameter that reports anything but the stored value is set to it here.
void OxilAudioProcessor::restoreParametersExactly()
{
    for (int i = 0; i < parameterCount; ++i)
    {
        auto* parameter = parameters.getParameter (parameterIDs[i]);
        const auto stored = parameters.state.getChildWithProperty ("id", parameterIDs[i]);

        if (parameter == nullptr || ! stored.hasProperty ("value"))
            continue;

        const auto normalised = parameter->convertTo0to1 ((float) (double) stored.getProperty ("value"));

        if (parameter->getValue() != normalised)
            parameter->setValueNotifyingHost (normalised);
    }
}
