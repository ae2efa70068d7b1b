// Editor paint benchmark.
//
// The editor repaints its whole panel 24 times a second on the host's message thread. This
// measures one full paint of the window (background, panel, every visible child) into an image
// with JUCE's software renderer, at window scales 0.65, 1.0 and 1.5, in the MAIN view and on
// each ADVANCED page, while the motion clock runs (1/24 s per frame) and the processor keeps
// feeding the meters between frames. It prints the mean and the worst paint in milliseconds of
// the thread's CPU time. "--frames N" sets the frames per case (default 96, after 8 unmeasured
// ones); "--quick" runs 2 frames per case to prove that everything works; "--uncached" paints
// every layer of the panel in place instead of keeping the unchanging ones in images.

#include "BenchClock.h"
#include "BenchSignals.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

struct View
{
    const char* name;
    bool advanced;
    int group;
};

const View views[] = {
    { "MAIN", false, 0 },
    { "DRIVE", true, 0 },
    { "COMP", true, 1 },
    { "MULTIBAND", true, 2 },
    { "CLARITY", true, 3 },
    { "STEREO", true, 4 },
    { "MOD", true, 5 },
};

// Plays the programme through the processor one block at a time, looping.
class Player
{
public:
    explicit Player (OxilAudioProcessor& p)
        : processor (p), programme (makeProgrammeMaterial (sampleRate, 4.0)), block (2, blockSize)
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void playBlock()
    {
        if (position + blockSize > programme.getNumSamples())
            position = 0;

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, programme, channel, position, blockSize);

        processor.processBlock (block, midi);
        position += blockSize;
    }

private:
    OxilAudioProcessor& processor;
    juce::AudioBuffer<float> programme;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    int position = 0;
};

void setParameter (OxilAudioProcessor& processor, const char* id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

int run (int frames, int warmUpFrames, bool cached)
{
    // Settings, presets and trash of this run stay in a folder of their own.
    const auto home = juce::File::createTempFile ("oxil-editor-bench");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        const juce::ScopedJuceInitialiser_GUI gui;
        auto processor = std::make_unique<OxilAudioProcessor>();

        // A sound with every page busy: compression, multiband, de-resonator, air, LFO and
        // envelope modulation, tape motion and hiss.
        const std::pair<const char*, float> sound[] = {
            { "warmth", 62.0f }, { "compression", 55.0f }, { "ott", 50.0f }, { "resonance", 60.0f },
            { "air", 40.0f },    { "noise", 25.0f },       { "lfoDepth", 40.0f }, { "envDepth", -30.0f },
            { "motionAmount", 30.0f },
        };
        for (const auto& [id, value] : sound)
            setParameter (*processor, id, value);

        Player player (*processor);
        for (int i = 0; i < 200; ++i)
            player.playBlock();

        auto editor = std::make_unique<OxilAudioProcessorEditor> (*processor);
        editor->getContent().paintImages.setEnabled (cached);
        editor->getContent().look.knobBase.setEnabled (cached);
        double motionTime = 0.0;

        std::printf ("%-6s %-10s %9s %9s\n", "scale", "view", "mean ms", "worst ms");

        for (float scale : { 0.65f, 1.0f, 1.5f })
        {
            editor->setSize ((int) std::lround (1040.0f * scale), (int) std::lround (760.0f * scale));
            juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);

            for (const auto& view : views)
            {
                editor->setAdvancedView (view.advanced);
                editor->selectModuleGroup (view.group);

                double total = 0.0, worst = 0.0;

                for (int frame = -warmUpFrames; frame < frames; ++frame)
                {
                    player.playBlock();
                    player.playBlock();
                    motionTime += 1.0 / 24.0;
                    editor->freezeMotionTime (motionTime); // what a timer tick does: clock, refresh

                    const auto before = threadSeconds();
                    {
                        juce::Graphics g (image);
                        editor->paintEntireComponent (g, true);
                    }
                    const auto spent = threadSeconds() - before;

                    if (frame >= 0)
                    {
                        total += spent;
                        worst = juce::jmax (worst, spent);
                    }
                }

                std::printf ("%-6.2f %-10s %9.2f %9.2f\n", scale, view.name, 1000.0 * total / frames, 1000.0 * worst);
                std::fflush (stdout);
            }
        }

        editor.reset();
        processor.reset();
    }

    home.deleteRecursively();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    int frames = 96, warmUpFrames = 8;
    bool cached = true;

    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--quick") == 0)
        {
            frames = 2;
            warmUpFrames = 1;
        }
        else if (std::strcmp (argv[i], "--uncached") == 0)
            cached = false;
        else if (std::strcmp (argv[i], "--frames") == 0 && i + 1 < argc)
            frames = juce::jmax (1, std::atoi (argv[++i]));
        else
        {
            std::fprintf (stderr, "usage: %s [--quick] [--frames N] [--uncached]\n", argv[0]);
            return 2;
        }
    }

    return run (frames, warmUpFrames, cached);
}
