/*
 * Builds a card for a choice parameter: a titled frame drawn by the card helpers, and a combo box
 * filled from the row's choice list and attached to the processor's parameter. Both resized and
 * setTextScale place the combo box in the control area that cardControlBounds gives for the
 * current width.
 */
#include "ChoiceControl.h"

#include "OxilLook.h"
#include "Palette.h"
#include "ParameterCards.h"
#include "ParameterTables.h"
#include "PluginProcessor.h"
#include "TextScaling.h"

ChoiceControl::ChoiceControl (OxilAudioProcessor& processor, const ModulationParameterSpec& row)
    : paramID (row.id),
      label (row.name)
{
    setName (paramID + " choice card");
    comboBox.setName (paramID);
    comboBox.setComponentID (paramID);

    // The choices arrive as one "|"-separated string. Item IDs start at 1 because ComboBox
    // reserves 0 for "no selection". A null list leaves the box empty.
    comboBox.addItemList (juce::StringArray::fromTokens (row.choices != nullptr ? row.choices : "", "|", ""), 1);
    // The default is cast to an item index, which counts from 0, unlike the item IDs.
    comboBox.setSelectedItemIndex ((int) row.defaultValue, juce::dontSendNotification);

    comboBox.setColour (juce::ComboBox::textColourId, paper.withAlpha (0.9f));
    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    comboBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);

    comboBox.setTooltip (label + ": choose from the popup list.");
    comboBox.setWantsKeyboardFocus (true);

    attachment = attachToParameter (processor.parameters, paramID, comboBox);

    addAndMakeVisible (comboBox);
}

ChoiceControl::~ChoiceControl() = default;

void ChoiceControl::paint (juce::Graphics& g)
{
    if (auto* look = dynamic_cast<OxilLook*> (&getLookAndFeel()))
    {
        // The scale holds only while the frame is drawn. Without an OxilLook the frame is drawn
        // unscaled.
        const ScopedTextScale scope (look->textScale);
        drawCardFrame (g, getLocalBounds(), label);
        return;
    }

    drawCardFrame (g, getLocalBounds(), label);
}

void ChoiceControl::resized()
{
    comboBox.setBounds (cardControlBounds (getWidth()));
}

void ChoiceControl::setTextScale (float)
{
    comboBox.setBounds (cardControlBounds (getWidth()));
    repaint();
}
