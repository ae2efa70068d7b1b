#pragma once

#include "LayerSprite.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel. Buttons carry no colours of their own: each has a component
// property "role" (see the role names below) that picks its shape, colours and text style.
class OxilLook : public juce::LookAndFeel_V4
{
public:
    OxilLook();

    // "palette" code of the accent the warmth knob uses.
    int selectedPalette = 0;

    // Effective text scale of the editor; small text and the font getters follow it.
    float textScale = 1.0f;

    // The warmth knob's parts that do not move with its value, kept as an image.
    LayerSprite knobBase;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Nominal heights of the scaled fonts (multiplied by textScale in the getters).
    static constexpr float popupMenuTextHeight = 14.0f;
    static constexpr float comboBoxTextHeight = 11.5f;
    static constexpr float sliderValueTextHeight = 11.5f;
    static constexpr float tooltipTextHeight = 13.0f;
    static constexpr float tooltipMaxTextWidth = 420.0f;

private:
    juce::TextLayout layoutTooltip (const juce::String& text, float maxWidth);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxilLook)
};

// Name of the component property that selects a button's drawing.
inline constexpr const char* buttonRoleProperty = "role";
// Swatch index property of the "palette" role buttons.
inline constexpr const char* paletteIndexProperty = "paletteIndex";

// The text scale a component paints with: its look's textScale when that is an OxilLook,
// otherwise the calling thread's current scale.
float textScaleOf (juce::Component& component);
