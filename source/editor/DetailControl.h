#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "GestureControls.h"

#include <memory>

class OxilAudioProcessor;
struct ParameterSpec;
struct ModulationParameterSpec;

// A parameter card for a float parameter: title, horizontal slider and an editable value box.
// The processor is used only to attach the slider; the card keeps no reference to it.
class DetailControl : public juce::Component
{
public:
    DetailControl (OxilAudioProcessor& processor, const ParameterSpec& row);
    DetailControl (OxilAudioProcessor& processor, const ModulationParameterSpec& row);
    ~DetailControl() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Widens or narrows the value box with the editor's text scale.
    void setTextScale (float scale);

    // Value box text in the parameter's own unit, and the value typed into it.
    juce::String formatValue (double value) const;
    double parseValue (const juce::String& text) const;

    void drawCard (juce::Graphics& g);

    const juce::String& getParameterID() const noexcept { return paramID; }
    juce::Slider& getSlider() noexcept { return slider; }

    static constexpr int defaultValueBoxWidth = 80;
    static constexpr int valueBoxHeight = 23;

    // Value box width for a text scale.
    static int valueBoxWidthFor (float textScale) noexcept;

    // The PUNCH/TAIL hint of the "driveFocus" card.
    static juce::String driveFocusHint();

private:
    void setup (OxilAudioProcessor& processor);
    bool hintFits() const;

    const juce::String paramID;
    const juce::String label;
    const juce::String unit;
    const float defaultValue;
    const bool showsPlusSign;
    GestureSlider slider;
    const bool isDriveFocus;
    // Declared after the slider so it is released first.
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailControl)
};
