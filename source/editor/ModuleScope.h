#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OxilAudioProcessor;

// The visualiser of the ADVANCED view: a shared frame (body, page title, warmth readout) around
// one page per module group. The panel feeds its histories and motion time on every refresh;
// it takes no input of its own.
class ModuleScope : public juce::Component
{
public:
    static constexpr int historyLength = 120; // five seconds at 24 refreshes a second
    static constexpr int bandCount = 3;

    explicit ModuleScope (OxilAudioProcessor& processor);
    ~ModuleScope() override;

    void paint (juce::Graphics& g) override;

    // Entry 0 is the oldest value, the last entry the newest.
    static void pushHistory (float (&history)[historyLength], float value) noexcept;
    static void fillHistory (float (&history)[historyLength], float value) noexcept;

    // The palette colour, warmed toward amber by the warmth (not while bypassed).
    juce::Colour accentColour() const;

    void drawScope (juce::Graphics& g);
    void drawGridLines (juce::Graphics& g, juce::Rectangle<float> area, int rows, int columns);

    // The six pages, each drawn into the frame's inner area.
    void drawDrivePage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent);
    void drawCompPage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent);
    void drawMultibandPage (juce::Graphics& g, juce::Rectangle<float> area);
    void drawClarityPage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent);
    void drawStereoPage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent);
    void drawModPage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent);

    // Page titles by module group.
    static juce::String pageTitle (int page);

    OxilAudioProcessor& processor;
    int page = 0;
    double motionTime = 0.0;
    bool historyPrimed = false;
    float inputHistory[historyLength] {};        // input peak, dB, floor -60
    float envelopeHistory[historyLength] {};     // envelope follower, 0..1
    float outputHistory[historyLength] {};       // output peak, dB, floor -60
    float gainReductionHistory[historyLength] {}; // compressor reduction, positive dB
    float smoothedBandGains[bandCount] {};       // multiband low, mid, high gain change, dB

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleScope)
};
