/*
 * Connects the host to the engine. The constructor caches one atomic pointer per parameter. Each
 * block re-announces host-overwritten values, reads those atomics into an EngineParameters record,
 * adds the play-head transport and runs the engine on the host buffer in place, then publishes the
 * engine's block meters into atomics. UI settings sit behind a spin lock: the constructor loads
 * them from the settings file, and they are saved only when asked. Small helpers decode switches
 * and choices from raw floats and cope with NaN and out-of-range values.
 */
#include "PluginProcessor.h"

#include "ParameterLayout.h"
#include "PluginEditor.h"
#include "PlayHeadInfo.h"
#include "SettingsFile.h"

#include <algorithm>
#include <cmath>

namespace
{
    // String equality at compile time: it advances while both strings match, and is true only if
    // both end together, so "mix" does not match "mixer".
    constexpr bool sameID (const char* a, const char* b)
    {
        while (*a != '\0' && *a == *b)
        {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    // Linear search over parameterIDs, run at compile time for each constant below. An absent id
    // gives -1.
    constexpr int indexOf (const char* id)
    {
        for (int i = 0; i < parameterCount; ++i)
            if (sameID (parameterIDs[i], id))
                return i;
        return -1;
    }

    // Host indices of the parameters that are not table rows.
    constexpr int warmthIndex = indexOf ("warmth");
    constexpr int toneIndex = indexOf ("tone");
    constexpr int characterIndex = indexOf ("character");
    constexpr int mixIndex = indexOf ("mix");
    constexpr int outputIndex = indexOf ("output");
    constexpr int bypassIndex = indexOf ("bypass");
    constexpr int motionIndex = indexOf ("motion");
    constexpr int safetyIndex = indexOf ("safety");
    constexpr int gainMatchIndex = indexOf ("gainMatch");
    constexpr int deltaIndex = indexOf ("delta");
    constexpr int driveFocusIndex = indexOf ("driveFocus");
    constexpr int lfoShapeIndex = indexOf ("lfoShape");
    constexpr int lfoRateIndex = indexOf ("lfoRate");
    constexpr int lfoDepthIndex = indexOf ("lfoDepth");
    constexpr int lfoTargetIndex = indexOf ("lfoTarget");
    constexpr int envAttackIndex = indexOf ("envAttack");
    constexpr int envReleaseIndex = indexOf ("envRelease");
    constexpr int envSensitivityIndex = indexOf ("envSensitivity");
    constexpr int envDepthIndex = indexOf ("envDepth");
    constexpr int envTargetIndex = indexOf ("envTarget");

    // These tie the order written out here to the tables: warmth comes first, the spec rows start
    // at drive, and the modulation rows run from driveFocus to the last host parameter.
    static_assert (warmthIndex == 0);
    static_assert (indexOf ("drive") == firstParameterSpecIndex);
    static_assert (driveFocusIndex == firstModulationParameterIndex && envTargetIndex == parameterCount - 1);

    // Switches are on from 0.5 inclusive; a NaN compares false and stays off.
    bool isOn (float raw) noexcept { return raw >= 0.5f; }

    // A choice is its raw value truncated toward zero. The value is checked and
    // limited in double first: converting a non-finite or huge float to int is
    // undefined. The limit is the choice's own range, which the engine applies anyway.
    int choiceIndex (float raw, int lastIndex, int fallback) noexcept
    {
        const double value = raw;
        if (! std::isfinite (value))
            return fallback;

        // For example, with lastIndex 2: raw 2.7 gives 2, -0.4 clamps to 0, 5.0 clamps to 2, and
        // infinity gives the fallback.
        return static_cast<int> (std::trunc (std::clamp (value, 0.0, static_cast<double> (lastIndex))));
    }

    const ModulationParameterSpec& modulationRow (int hostIndex) noexcept
    {
        // Valid only for host indices at or past firstModulationParameterIndex. The row is the
        // host index minus that start.
        return modulationParameterSpecs[hostIndex - firstModulationParameterIndex];
    }

    int modulationChoice (float raw, int hostIndex) noexcept
    {
        const auto& row = modulationRow (hostIndex);
        // A choice row's maxValue serves as its last index and its defaultValue as the fallback,
        // both truncated to int.
        return choiceIndex (raw, static_cast<int> (row.maxValue), static_cast<int> (row.defaultValue));
    }
}

//==============================================================================
OxilAudioProcessor::OxilAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, juce::Identifier ("OXIL_STATE"), createParameterLayout())
{
    // Cached once, so the audio thread reads values without looking up ids. Host index i pairs
    // with parameterIDs[i].
    for (int i = 0; i < parameterCount; ++i)
    {
        rawParameterValues[(size_t) i] = parameters.getRawParameterValue (parameterIDs[i]);
        jassert (rawParameterValues[(size_t) i] != nullptr);
    }

    engine.meterScope = &meterScope;
    // Runs after the engine is wired. Values from the settings file replace the UiSettings
    // defaults; with no file the defaults stay.
    loadUiSettings();
}

OxilAudioProcessor::~OxilAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout OxilAudioProcessor::createParameterLayout()
{
    return createOxilParameterLayout();
}

//==============================================================================
const juce::String OxilAudioProcessor::getName() const { return "OXIL"; }

void OxilAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The engine is prepared with the current parameter values and the default transport. Its
    // latencySamples is passed to the host only after prepare.
    engine.prepare (sampleRate, samplesPerBlock, buildEngineParameters());
    setLatencySamples (engine.latencySamples);

    // Meters restart at zero, so no peak from before the new preparation is shown.
    for (auto* meter : { &inputPeak, &outputPeak, &gainReductionDb, &resonanceCutDb, &loudnessImpactDb, &gainMatchDb })
        meter->store (0.0f);
}

void OxilAudioProcessor::releaseResources()
{
    engine.reset();
}

void OxilAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processWithEngine (buffer, false);
}

void OxilAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Both paths go through processWithEngine. The bypassed path forces the engine's bypass on and
    // leaves the parameter alone.
    processWithEngine (buffer, true);
}

double OxilAudioProcessor::getTailLengthSeconds() const { return 1.0; }
bool OxilAudioProcessor::acceptsMidi() const { return false; }
bool OxilAudioProcessor::producesMidi() const { return false; }

// May run on the audio thread when the host stops processing: no allocation, no lock.
void OxilAudioProcessor::reset()
{
    engine.reset();

    // Relaxed stores are enough here: each meter is an independent value, and no ordering with
    // other data is needed.
    for (auto* meter : { &inputPeak, &outputPeak, &gainReductionDb, &resonanceCutDb, &loudnessImpactDb, &gainMatchDb })
        meter->store (0.0f, std::memory_order_relaxed);
}

// The plug-in's own "bypass" is the host's bypass, so JUCE adds no extra one.
juce::AudioProcessorParameter* OxilAudioProcessor::getBypassParameter() const
{
    return parameters.getParameter ("bypass");
}

juce::AudioProcessorEditor* OxilAudioProcessor::createEditor()
{
    return new OxilAudioProcessorEditor (*this);
}

bool OxilAudioProcessor::hasEditor() const { return true; }

bool OxilAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A missing or disabled bus reads as a disabled set, which fails both tests.
    const auto output = layouts.getMainOutputChannelSet();
    // Only mono or stereo, with the input matching the output. Stereo/stereo and mono/mono pass;
    // mono in with stereo out fails.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
EngineParameters OxilAudioProcessor::buildEngineParameters() const
{
    // Relaxed loads: each value is read on its own, so a block may see some parameters from before
    // a concurrent host change and others from after it.
    const auto raw = [this] (int index) noexcept
    {
        return rawParameterValues[(size_t) index]->load (std::memory_order_relaxed);
    };

    EngineParameters p;
    p.warmth = raw (warmthIndex);
    p.tone = raw (toneIndex);
    p.mix = raw (mixIndex);
    p.output = raw (outputIndex);
    // Character falls back to Velvet's code when the raw value is not finite.
    p.character = choiceIndex (raw (characterIndex), characterCount - 1, codeOf (Character::Velvet));
    p.bypass = isOn (raw (bypassIndex));
    p.motion = isOn (raw (motionIndex));

    // Each spec row writes through a member pointer: row r fills the field at
    // parameterSpecFields[r] from host index firstParameterSpecIndex + r.
    for (int row = 0; row < parameterSpecCount; ++row)
        p.*parameterSpecFields[row] = raw (firstParameterSpecIndex + row);

    p.safety = isOn (raw (safetyIndex));
    p.gainMatch = isOn (raw (gainMatchIndex));
    p.delta = isOn (raw (deltaIndex));

    p.driveFocus = raw (driveFocusIndex);
    // The LFO and envelope choices are each limited to their own row's range.
    p.lfoShape = modulationChoice (raw (lfoShapeIndex), lfoShapeIndex);
    p.lfoRate = modulationChoice (raw (lfoRateIndex), lfoRateIndex);
    p.lfoDepth = raw (lfoDepthIndex);
    p.lfoTarget = modulationChoice (raw (lfoTargetIndex), lfoTargetIndex);
    p.envAttack = raw (envAttackIndex);
    p.envRelease = raw (envReleaseIndex);
    p.envSensitivity = raw (envSensitivityIndex);
    p.envDepth = raw (envDepthIndex);
    p.envTarget = modulationChoice (raw (envTargetIndex), envTargetIndex);

    // Transport defaults, the same as PlayHeadInfo's. processWithEngine replaces them from the
    // play head on every block; prepareToPlay keeps them.
    p.bpm = 120.0;
    p.ppqPosition = -1.0;
    p.isPlaying = false;
    return p;
}

// The audio bridge: one record per host block, built on the stack; the engine
// works on the host buffer in place and its meters are published afterwards.
void OxilAudioProcessor::processWithEngine (juce::AudioBuffer<float>& buffer, bool forceBypass)
{
    // Runs before the parameters are read, so any re-announced values go out in this block's
    // output changes. Only the first block after a hand-over does any work.
    hostValueHandOver.announceOverwrittenValues (getParameters());

    auto params = buildEngineParameters();

    const auto transport = readPlayHead (getPlayHead());
    params.bpm = transport.bpm;
    params.ppqPosition = transport.ppqPosition;
    params.isPlaying = transport.isPlaying;
    // Bypass from either the parameter or the host's bypassed path turns the engine's bypass on.
    params.bypass = params.bypass || forceBypass;

    engine.process (buffer, params);

    // Meters are copied after process, so each atomic holds the latest block's value.
    const auto& meters = engine.blockMeters;
    inputPeak.store (meters.inputPeak, std::memory_order_relaxed);
    outputPeak.store (meters.outputPeak, std::memory_order_relaxed);
    gainReductionDb.store (meters.gainReductionDb, std::memory_order_relaxed);
    resonanceCutDb.store (meters.resonanceCutDb, std::memory_order_relaxed);
    loudnessImpactDb.store (meters.loudnessImpactDb, std::memory_order_relaxed);
    gainMatchDb.store (meters.gainMatchDb, std::memory_order_relaxed);
}

//==============================================================================
OxilAudioProcessor::UiSettings OxilAudioProcessor::getUiSettings() const
{
    // Returns a copy taken under the spin lock, so a caller never sees a half-written settings
    // record.
    const juce::SpinLock::ScopedLockType lock (uiSettingsLock);
    return uiSettings;
}

void OxilAudioProcessor::setUiSettings (const UiSettings& settings, bool save)
{
    // Sanitised before the lock is taken, so the lock is held only for the copy.
    const auto clean = settings.sanitised();

    {
        const juce::SpinLock::ScopedLockType lock (uiSettingsLock);
        uiSettings = clean;
    }

    if (! save)
        return;

    // A file that cannot be written is not reported: the in-memory settings
    // already hold.
    saveOxilSettings (clean);
}

void OxilAudioProcessor::loadUiSettings()
{
    auto file = openSettingsFile();
    if (file == nullptr)
        return;

    // The defaults 0.85, 1.0 and true apply to any key the file lacks. fromStored then builds the
    // settings from these numbers.
    const auto loaded = UiSettings::fromStored (readSettingsNumber (*file, "uiSize", 0.85),
                                                readSettingsNumber (*file, "uiText", 1.0),
                                                file->getBoolValue ("uiReverseLink", true));

    const juce::SpinLock::ScopedLockType lock (uiSettingsLock);
    uiSettings = loaded;
}

std::unique_ptr<juce::PropertiesFile> OxilAudioProcessor::openSettingsFile()
{
    return openOxilSettingsFile();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host takes ownership of the returned processor.
    return new OxilAudioProcessor();
}
