#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

#include "../engine/SoundEngine.h"
#include "../shared/EngineRecords.h"
#include "../shared/ParameterTables.h"
#include "HostValueHandOver.h"
#include "HostViewRefresh.h"
#include "UiSettings.h"

// The object the host drives: one per plug-in instance. Owns the 50 host
// parameters and their undo manager, the sound engine, the display block and
// meters the engine publishes, the preset and compare bookkeeping and the
// interface settings.
class OxilAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int parameterCount = ::parameterCount;
    static constexpr int factoryPresetCount = 62;

    // Window scale, text scale and text/window link; see UiSettings.h.
    using UiSettings = ::UiSettings;

    OxilAudioProcessor();
    ~OxilAudioProcessor() override;

    //==========================================================================
    // juce::AudioProcessor, in the order of the base's virtual table.
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    // Only single precision is processed; the double variants keep JUCE's bodies.
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==========================================================================
    // Presets, compare slots, Vary and host state
    // (definitions live in FactoryPresetMethods.cpp, UserPresetMethods.cpp,
    // CompareSlots.cpp, Vary.cpp and HostState.cpp)

    // Host programs: the factory presets, row index = program number.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Factory presets
    static juce::StringArray getFactoryPresetNames();
    static juce::String getFactoryPresetCategory (int index);
    void loadFactoryPreset (int index);
    bool isPresetModified() const;
    juce::String getCurrentPresetName() const;
    static std::array<float, parameterCount> toParameterValues (const EngineParameters& sound);
    static bool isIgnoredByPresets (int parameterIndex);

    // Sound trees and user presets
    juce::ValueTree createSoundTree() const;
    void applySoundTree (const juce::ValueTree& sound);
    static juce::File getUserPresetFolder();
    static juce::Array<juce::File> getUserPresetFiles();
    bool saveUserPreset (const juce::String& name);
    bool loadUserPreset (const juce::File& file);
    bool deleteUserPreset (const juce::File& file);

    // The file of the active user preset: the one it was loaded from or saved
    // to (or, after a host state, the one found for its name). An invalid File
    // when no user preset is active.
    juce::File getActiveUserPresetFile() const;

    // Writes the current sound into the active user preset's own file, under its
    // own name, whatever a typed name would be cleaned to; a file that has gone
    // since is written again. Only a regular file (or none) with our extension
    // directly inside the user preset folder, never through a link.
    bool saveActiveUserPreset();

    // Compare slots and Vary
    void toggleCompareSlot();
    void copyCompareSlot();
    void vary (float amount, juce::uint32 seed);

    // End of presets, compare slots, Vary and host state
    //==========================================================================

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==========================================================================
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The record of one block from the current raw parameter values; tempo,
    // position and transport are left at their defaults.
    EngineParameters buildEngineParameters() const;

    UiSettings getUiSettings() const;
    void setUiSettings (const UiSettings& settings, bool save);

    //==========================================================================
    // Members, in construction order. The editor reads the public ones
    // directly; everything else changes only through the operations above.
    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState parameters;

    // Mirrors of the engine's BlockMeters, published after every block.
    std::atomic<float> inputPeak { 0.0f };
    std::atomic<float> outputPeak { 0.0f };
    std::atomic<float> gainReductionDb { 0.0f };
    std::atomic<float> resonanceCutDb { 0.0f };
    std::atomic<float> loudnessImpactDb { 0.0f };
    std::atomic<float> gainMatchDb { 0.0f };

    // Written by the engine on the audio thread, polled by the editor.
    MeterScopeData meterScope;

    std::atomic<int> currentFactoryPreset { 0 };

private:
    SoundEngine engine;

    juce::SpinLock uiSettingsLock;
    UiSettings uiSettings;

    // Fetched once at construction, in parameterIDs order, so the audio thread
    // never looks a parameter up by ID.
    std::array<std::atomic<float>*, parameterCount> rawParameterValues {};

public:
    bool userPresetActive = false;

private:
    juce::String userPresetName;
    juce::File userPresetFile;
    std::array<float, parameterCount> userPresetValues {};
    std::array<juce::ValueTree, 2> compareSlots;

    // Tells the host, on the message thread, when the user changed many values at once.
    HostViewRefresh hostViewRefresh { *this };

    // Values set during a host's program change, until the next block hands them over.
    HostValueHandOver hostValueHandOver;

public:
    int abActive = 0;

private:
    void processWithEngine (juce::AudioBuffer<float>& buffer, bool forceBypass);
    void loadUiSettings();
    static std::unique_ptr<juce::PropertiesFile> openSettingsFile();

    //==========================================================================
    // Presets, compare slots, Vary and host state: private helpers
    void varyParameter (juce::RangedAudioParameter& parameter, float amount, float scale, juce::Random& random);

    // Who asked for a change: the user (through the editor) or the host itself.
    enum class ChangeOrigin { user, host };

    // Loads a factory preset row into the parameters as one undo step; the user's
    // load sets each value inside a change gesture, the host's without one.
    void applyFactoryPreset (int index, ChangeOrigin origin);

    // One begin / set-notifying-host / end gesture with a normalised value.
    static void setInsideGesture (juce::RangedAudioParameter& parameter, float normalisedValue);

    // The parameter tree writes parameter changes into the undo manager late
    // (on its timer or in copyState), so a named step flushes the tree before
    // it opens and again after its changes; the step then holds exactly them.
    void beginUndoStep (const juce::String& name);
    void endUndoStep();

    // After the tree is replaced: sets every parameter that does not report
    // the value the tree holds.
    void restoreParametersExactly();

    // Writes the current sound to a preset file and makes it the active user
    // preset under that file's name.
    bool writeUserPreset (const juce::File& file);

    // The 50 plain values behind rawParameterValues, in host order.
    std::array<float, parameterCount> readCurrentValues() const;
    // End of presets, compare slots, Vary and host state: private helpers
    //==========================================================================

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxilAudioProcessor)
};
