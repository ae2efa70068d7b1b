/*
 * Makes one VST3 process call straight on the plug-in's IAudioProcessor, with host objects that
 * record the output parameter changes. The plug-in asks RecordingChanges for a queue per parameter
 * ID and adds points to it. The function then keeps the last point of each queue, keyed by the
 * instance's parameter index. The recorders live on the stack for the one call and ignore
 * reference counts, so the plug-in must not hold them after process returns.
 */
#include "OutputParameterChanges.h"

#include "Vst3TestHost.h"

// The SDK headers trigger these warnings under GCC-like compilers; they are silenced only around
// the includes.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wunused-parameter", "-Wextra")
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    using namespace Steinberg;

    // TUID is a fixed-size byte array, so interface IDs compare byte by byte.
    bool sameIid (const TUID a, const TUID b) { return std::memcmp (a, b, sizeof (TUID)) == 0; }

    // The host's objects below live no longer than the one process call that uses them, so
    // they count no references; a query answers for FUnknown and the object's own interface.
    template <typename Interface>
    tresult answerQuery (Interface* object, const TUID iid, void** result)
    {
        if (sameIid (iid, FUnknown::iid) || sameIid (iid, Interface::iid))
        {
            *result = object;
            return kResultOk;
        }

        *result = nullptr;
        return kNoInterface;
    }

    // The host's side of one parameter's queue: points in order, the last one wins.
    class RecordingQueue final : public Vst::IParamValueQueue
    {
    public:
        explicit RecordingQueue (Vst::ParamID idToRecord) : id (idToRecord) {}
        virtual ~RecordingQueue() = default;

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override { return answerQuery (this, iid, object); }
        // A constant count: the object's lifetime is its scope, whatever the plug-in calls.
        uint32 PLUGIN_API addRef() override  { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }

        // Out-of-range indices leave sampleOffset and value untouched.
        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return kResultFalse;
            sampleOffset = points[(size_t) index].first;
            value = points[(size_t) index].second;
            return kResultOk;
        }

        // Points are appended in call order with no sorting or merging, so the last one added is
        // the one read back.
        tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
        {
            index = (int32) points.size();
            points.emplace_back (sampleOffset, value);
            return kResultOk;
        }

        Vst::ParamID id;
        std::vector<std::pair<int32, Vst::ParamValue>> points;
    };

    class RecordingChanges final : public Vst::IParameterChanges
    {
    public:
        virtual ~RecordingChanges() = default;

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override { return answerQuery (this, iid, object); }
        uint32 PLUGIN_API addRef() override  { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < getParameterCount() ? queues[(size_t) index].get() : nullptr;
        }

        // One queue per ID: adding IDs 5, 9, 5 yields queues [5, 9] and indices 0, 1, 0.
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
        {
            for (size_t i = 0; i < queues.size(); ++i)
            {
                if (queues[i]->id == id)
                {
                    index = (int32) i;
                    return queues[i].get();
                }
            }

            index = (int32) queues.size();
            queues.push_back (std::make_unique<RecordingQueue> (id));
            return queues.back().get();
        }

        // Held by pointer so a queue keeps its address when the vector grows, as the plug-in keeps
        // using the pointer it was given.
        std::vector<std::unique_ptr<RecordingQueue>> queues;
    };
}

std::map<int, float> processBlockAndReadOutputChanges (juce::AudioPluginInstance& instance)
{
    std::map<int, float> reported;

    // Only a VST3 instance calls visitVST3Client; any other format leaves component null and the
    // result empty.
    struct ComponentFinder : public juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } finder;

    instance.getExtensions (finder);
    auto* component = finder.component;
    if (component == nullptr)
        return reported;

    Vst::IAudioProcessor* processor = nullptr;
    // queryInterface adds a reference, which the release after process gives back.
    if (component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk || processor == nullptr)
        return reported;

    constexpr int channels = 2;
    // 2 × 512 = 1024 floats each; input stays silent, output is scratch.
    std::vector<float> silence ((size_t) (channels * hostBlockSize), 0.0f);
    std::vector<float> output ((size_t) (channels * hostBlockSize), 0.0f);
    float* inputChannels[channels] = { silence.data(), silence.data() + hostBlockSize };
    float* outputChannels[channels] = { output.data(), output.data() + hostBlockSize };

    Vst::AudioBusBuffers inputBus {};
    inputBus.numChannels = channels;
    inputBus.channelBuffers32 = inputChannels;
    Vst::AudioBusBuffers outputBus {};
    outputBus.numChannels = channels;
    outputBus.channelBuffers32 = outputChannels;

    RecordingChanges outputChanges;

    // Input changes, events and process context stay at the struct's defaults.
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = hostBlockSize;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.outputParameterChanges = &outputChanges;

    // The result is ignored; whatever the plug-in recorded is read either way.
    processor->process (data);
    processor->release();

    // Matches host parameters to VST3 IDs by the ID text, which must equal the decimal ParamID
    // built below.
    std::map<juce::String, int> indexOfId;
    const auto& parameters = instance.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]))
            indexOfId[hosted->getParameterID()] = i;

    for (const auto& queue : outputChanges.queues)
    {
        const auto found = indexOfId.find (juce::String (queue->id));
        // Points (0, 0.2) then (256, 0.7) report 0.7; unknown IDs and empty queues are skipped.
        if (found != indexOfId.end() && ! queue->points.empty())
            reported[found->second] = (float) queue->points.back().second;
    }

    return reported;
}
