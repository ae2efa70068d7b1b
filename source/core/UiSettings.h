#pragma once

// Per-user choices about the editor window. Not sound parameters: the host
// never automates them and presets never hold them. Any values may be held;
// sanitised() brings a record into range and every stored copy passes it.
struct UiSettings
{
    float uiSize = 0.85f;       // window scale against the 1040 x 760 design size, 0.65..1.5
    float uiText = 1.0f;        // text size factor, 0.9..1.5
    bool uiReverseLink = true;  // text also grows as the window shrinks

    UiSettings sanitised() const;

    // The text scale the editor draws with: uiText, times (1 / uiSize)^1.6 when
    // linked, limited to 0.8..1.7.
    float getEffectiveTextScale() const;

    // Builds a sanitised record from stored values (settings file or host state).
    // The doubles are checked and limited before they are narrowed, so a huge or
    // non-finite stored number can never make an undefined conversion.
    static UiSettings fromStored (double storedSize, double storedText, bool storedReverseLink);
};
