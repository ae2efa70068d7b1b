#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "GestureControls.h"

#include <memory>

class OxilAudioProcessor;
struct ModulationParameterSpec;

// A parameter card for a choice parameter: title and combo box. The processor is used only
// to attach the combo box.
class ChoiceControl : public juce::Component
{
public:
    ChoiceControl (OxilAudioProcessor& processor, const ModulationParameterSpec& row);
    ~ChoiceControl() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The combo box font follows the look's text scale itself; only the layout is redone.
    void setTextScale (float scale);

    const juce::String& getParameterID() const noexcept { return paramID; }
    juce::ComboBox& getComboBox() noexcept { return comboBox; }

private:
    const juce::String paramID;
    const juce::String label;
    GestureComboBox comboBox;
    // Released before the combo box it observes.
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceControl)
};
