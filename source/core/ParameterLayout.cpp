/*
 * Builds the host parameter layout in a fixed order: eleven parameters written out here, placed
 * around the rows of parameterSpecs and modulationParameterSpecs. Each parameter is made as one of
 * the Finite subclasses, so non-finite values and unreadable text are handled alike for all of
 * them. The helpers only wrap the JUCE constructors. The order of the add calls in
 * createOxilParameterLayout is the host order, and it must stay in step with parameterIDs.
 */
#include "ParameterLayout.h"

#include "FiniteParameters.h"
#include "ParameterTables.h"

#include <cmath>
#include <memory>

namespace
{
    // Every float parameter snaps to steps of 0.01 of its own unit.
    constexpr float floatInterval = 0.01f;

    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    void addFloat (Layout& layout, const char* id, int versionHint, const char* name,
                   float minValue, float maxValue, float skew, float defaultValue, const char* label)
    {
        juce::AudioParameterFloatAttributes attributes;
        // A null label keeps the default attributes, so the parameter gets no unit text.
        if (label != nullptr)
            attributes = attributes.withLabel (label);

        // Steps of 0.01 with the given skew. For example, Output's range of -12 to 12 has 2400
        // steps.
        layout.add (std::make_unique<FiniteFloatParameter> (
            juce::ParameterID { id, versionHint }, name,
            juce::NormalisableRange<float> (minValue, maxValue, floatInterval, skew),
            defaultValue, attributes));
    }

    void addChoice (Layout& layout, const char* id, int versionHint, const char* name,
                    const juce::StringArray& texts, int defaultIndex)
    {
        layout.add (std::make_unique<FiniteChoiceParameter> (
            juce::ParameterID { id, versionHint }, name, texts, defaultIndex));
    }

    void addSwitch (Layout& layout, const char* id, int versionHint, const char* name, bool defaultValue)
    {
        layout.add (std::make_unique<FiniteBoolParameter> (
            juce::ParameterID { id, versionHint }, name, defaultValue));
    }

    void addSpecFloat (Layout& layout, const ParameterSpec& spec, int versionHint)
    {
        addFloat (layout, spec.id, versionHint, spec.name, spec.minValue, spec.maxValue,
                  spec.skew, spec.defaultValue, spec.unit);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createOxilParameterLayout()
{
    Layout layout;

    addFloat  (layout, "warmth",    1, "Oxil",      0.0f,    100.0f, 1.0f, 35.0f,  nullptr);
    addFloat  (layout, "tone",      1, "Tone",      -100.0f, 100.0f, 1.0f, 0.0f,   nullptr);
    addChoice (layout, "character", 1, "Character", { "Velvet", "Amber", "Haze" }, 0);
    addFloat  (layout, "mix",       1, "Mix",       0.0f,    100.0f, 1.0f, 100.0f, nullptr);
    addFloat  (layout, "output",    1, "Output",    -12.0f,  12.0f,  1.0f, 0.0f,   nullptr);
    addSwitch (layout, "bypass",    1, "Bypass",      false);
    addSwitch (layout, "motion",    1, "Tape motion", true);
    addChoice (layout, "palette",   1, "Palette",   { "Sage", "Olive", "Smoke" }, 0);

    // The table rows carry version hint 2 and sit between palette and safety in host order.
    for (const auto& spec : parameterSpecs)
        addSpecFloat (layout, spec, 2);

    addSwitch (layout, "safety",    2, "Peak safety",  true);
    addSwitch (layout, "gainMatch", 3, "Gain Match",   true);
    addSwitch (layout, "delta",     3, "Delta Listen", false);

    for (const auto& spec : modulationParameterSpecs)
    {
        // A row without a choices string becomes a float. Any other row becomes a choice.
        if (spec.choices == nullptr)
        {
            addSpecFloat (layout, spec, 4);
            continue;
        }

        // The choices string is split on '|' with no quote characters, so "A|B|C" gives three
        // texts. The default index is the row's defaultValue truncated, so 1.0 gives index 1.
        const auto texts = juce::StringArray::fromTokens (spec.choices, "|", "");
        addChoice (layout, spec.id, 4, spec.name, texts, static_cast<int> (std::trunc (spec.defaultValue)));
    }

    return layout;
}
