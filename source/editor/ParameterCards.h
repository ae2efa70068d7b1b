#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class OxilAudioProcessor;

// One card of a module group: a row of parameterSpecs (kind 0) or of
// modulationParameterSpecs (kind 1).
struct CardEntry
{
    static constexpr int specRow = 0;
    static constexpr int modulationRow = 1;

    int kind = specRow;
    int index = 0;

    bool operator== (const CardEntry& other) const noexcept { return kind == other.kind && index == other.index; }
};

// The cards of a ModuleGroup (0 Drive .. 5 Mod) in display order; empty for any other number.
std::vector<CardEntry> controlsForGroup (int group);

// Builds the card for an entry: a ChoiceControl for a row with a choice list, else a DetailControl.
// The card is attached to its parameter but keeps no reference to the processor.
std::unique_ptr<juce::Component> createCard (OxilAudioProcessor& processor, const CardEntry& entry);

// Card geometry shared by both kinds of card (card coordinates).
inline constexpr int cardControlInset = 14;
inline constexpr int cardControlTop = 32;
inline constexpr int cardControlHeight = 26;
inline constexpr float cardCornerSize = 12.0f;
inline constexpr float cardTitleHeight = 11.5f;

// Paints the frame and title both cards share.
void drawCardFrame (juce::Graphics& g, juce::Rectangle<int> localBounds, const juce::String& title);

// Lays a card's control out at its fixed place.
juce::Rectangle<int> cardControlBounds (int cardWidth);
