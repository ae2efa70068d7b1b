/*
 * Draws the multiband page as three columns. Each has a level meter from the live band levels,
 * threshold ticks and a gain-change bar from the smoothed band gains; two crossover lines sit
 * between the columns. bandGainViewFor turns one gain into the bar's direction, colour, arrow and
 * label.
 */
#include "MultibandPage.h"

#include "DisplayNumbers.h"
#include "Palette.h"

#include <cmath>

BandGainView bandGainViewFor (float smoothedGainDb)
{
    BandGainView view;
    // Clamps to ±18 dB, which is the full bar scale used below.
    view.gainDb = clampedFinite (smoothedGainDb, -18.0f, 18.0f);
    // A gain of exactly 0 counts as upward.
    view.upward = view.gainDb >= 0.0f;
    // The arrow, the coloured text and the "+" appear only beyond ±0.05 dB. For example, 0.03 dB
    // gets no arrow, paper-coloured text and no plus sign.
    view.arrow = std::abs (view.gainDb) > 0.05f;
    view.colour = view.upward ? sage : amber;
    view.textColour = (view.arrow ? view.colour : paper).withAlpha (0.85f);
    view.text = (view.gainDb > 0.05f ? "+" : "") + oneDecimalText (view.gainDb) + " dB";
    return view;
}

void drawMultibandPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data)
{
    const auto& meters = *data.meters;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto bottom = y + h;
    // Each column is a third of the width, inset 16 px on each side; c is its centre.
    const auto column = w / 3.0f;
    const auto top = y + 16.0f;
    const auto height = h - 46.0f;
    const auto floor = top + height;
    const auto middle = top + height * 0.5f;

    static const char* const bandNames[] = { "LOW", "MID", "HIGH" };

    for (int band = 0; band < 3; ++band)
    {
        const auto cx = x + (float) band * column + 16.0f;
        const auto cw = column - 32.0f;
        const auto c = cx + cw * 0.5f;

        g.setColour (paper.withAlpha (0.07f));
        g.drawRoundedRectangle (cx, top, cw, height, 8.0f, 0.7f);

        g.setColour (sage.withAlpha (0.1f));
        // The level track is 14 px wide and sits 34 px left of the centre; max keeps a short area
        // from giving a negative height.
        g.fillRoundedRectangle (c - 34.0f, top, 14.0f, std::max (height, 0.0f), 3.0f);

        const auto levelDb = meters.bandLevelDb[band].load (std::memory_order_relaxed);
        // Maps −60..0 dB linearly onto 0..height; for example, −30 dB fills half the track.
        const auto level = (clampedFinite (levelDb, -60.0f, 0.0f) + 60.0f) / 60.0f * height;
        g.setColour (sage.withAlpha (0.42f));
        g.fillRoundedRectangle (c - 34.0f, floor - level, 14.0f, level, 3.0f);

        drawPageText (g, "LVL", { c - 40.0f, floor + 2.0f, 26.0f, 10.0f }, 6.5f,
                      moss.withAlpha (0.55f), juce::Justification::centred, 0.0f);

        g.setColour (paper.withAlpha (0.28f));
        for (auto threshold : { -24.0f, -21.0f, -18.0f })
            g.fillRect (c - 37.0f, floor - (threshold + 60.0f) / 60.0f * height, 20.0f, 1.0f);

        g.setColour (paper.withAlpha (0.22f));
        g.drawHorizontalLine (pixelLine (middle), cx, cx + cw);

        const auto view = bandGainViewFor (data.smoothedBandGains[band]);
        // At 18 dB the bar reaches 0.48 of the height from the middle, so it stays inside the
        // column. For example, with a height of 100, +9 dB gives 24 px upward.
        const auto bar = std::abs (view.gainDb) / 18.0f * height * 0.48f;
        g.setColour (view.colour.withAlpha (0.55f));
        g.fillRect (c - 9.0f, view.upward ? middle - bar : middle, 18.0f, bar);

        if (view.arrow)
        {
            // The tip sits 3.2 px past the bar's end, clamped to the column's top or floor; the
            // base lies 3.6 px back toward the middle.
            const auto tip = view.upward ? std::max (middle - bar - 3.2f, top) : std::min (middle + bar + 3.2f, floor);
            const auto base = view.upward ? tip + 3.6f : tip - 3.6f;

            juce::Path arrow;
            arrow.addTriangle (c, tip, c - 4.0f, base, c + 4.0f, base);
            g.setColour (view.colour.withAlpha (0.9f));
            g.fillPath (arrow);
        }

        drawPageText (g, view.text, { cx, floor + 2.0f, cw, 13.0f }, 8.5f, view.textColour,
                      juce::Justification::centred, 0.0f);
        drawPageText (g, bandNames[band], { cx, floor + 16.0f, cw, 12.0f }, 7.5f,
                      moss.withAlpha (0.85f), juce::Justification::centred, 0.1f);
    }

    static const char* const crossoverLabels[] = { "180 Hz", "2.5 kHz" };

    for (int j = 1; j <= 2; ++j)
    {
        // Dividers fall on the two inner column boundaries; j − 1 indexes the crossover labels.
        const auto gx = x + (float) j * column;
        g.setColour (amber.withAlpha (0.13f));
        g.drawVerticalLine (pixelLine (gx), y + 6.0f, bottom - 16.0f);
        drawPageText (g, crossoverLabels[j - 1], { gx - 30.0f, y + 1.0f, 60.0f, 12.0f }, 7.0f,
                      amber.withAlpha (0.8f), juce::Justification::centred, 0.07f);
    }
}
