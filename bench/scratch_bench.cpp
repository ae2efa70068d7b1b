/*
 * Times single paint operations at a 1040 by 760 window. It first compares four ways of drawing
 * one halo: a prerendered colour sprite, a gradient painted each time, a single-channel mask, and
 * a quarter-size mask scaled up. Then, in the main and the advanced view, it times the whole
 * editor, the content's own paint, each visible child, several halos and the grain. Every figure
 * is a median in milliseconds of thread CPU time.
 */
#include "BenchClock.h"
#include "Halo.h"
#include "Palette.h"
#include "PluginEditor.h"
#include <cstdio>
// Times f n times and returns the middle of the sorted times in milliseconds. For even n this is
// the upper middle value, so n of 30 takes index 15.
template <typename F> double timeIt (F&& f, int n = 30)
{
    double total = 0; std::vector<double> v;
    for (int i = 0; i < n; ++i) { auto t0 = threadSeconds(); f(); auto t = threadSeconds() - t0; v.push_back (t); }
    std::sort (v.begin(), v.end());
    return 1000.0 * v[v.size() / 2];
}
int main()
{
    const juce::ScopedJuceInitialiser_GUI gui;
    OxilAudioProcessor processor;
    OxilAudioProcessorEditor editor (processor);
    editor.setSize (1040, 760);
    juce::Image image (juce::Image::RGB, 1040, 760, true);
    auto& content = editor.getContent();
    {
        // Rendering the halo once into a sprite leaves only compositing at 10% opacity in the
        // timed step, to set against grad3, which paints the gradient on every run.
        juce::Image sprite (juce::Image::ARGB, 884, 302, true);
        { juce::Graphics sg (sprite); fillRadialHalo (sg, { 0.0f, 0.0f, 884.0f, 302.0f }, sage); }
        std::printf ("  sprite3 %7.3f\n", timeIt ([&] { juce::Graphics g (image); g.setOpacity (0.1f); g.drawImageAt (sprite, 78, 232); }));
        std::printf ("  grad3   %7.3f\n", timeIt ([&] { juce::Graphics g (image); fillRadialHalo (g, { 78.0f, 232.0f, 884.0f, 302.0f }, sage.withAlpha (0.1f)); }));
        // The mask holds only coverage; drawImageAt with its last argument true fills it with the
        // current colour.
        juce::Image spriteA (juce::Image::SingleChannel, 884, 302, true);
        { juce::Graphics sg (spriteA); fillRadialHalo (sg, { 0.0f, 0.0f, 884.0f, 302.0f }, juce::Colours::white); }
        std::printf ("  spriteA %7.3f\n", timeIt ([&] { juce::Graphics g (image); g.setColour (sage.withAlpha (0.1f)); g.drawImageAt (spriteA, 78, 232, true); }));
        // At 221 by 76, about a quarter of 884 by 302 on each side, this mask is scaled by 4 with
        // medium resampling.
        juce::Image small (juce::Image::SingleChannel, 221, 76, true);
        { juce::Graphics sg (small); fillRadialHalo (sg, { 0.0f, 0.0f, 221.0f, 76.0f }, juce::Colours::white); }
        std::printf ("  smallUp %7.3f\n", timeIt ([&] { juce::Graphics g (image); g.setColour (sage.withAlpha (0.1f)); g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality); g.drawImageTransformed (small, juce::AffineTransform::scale (4.0f).translated (78, 232), true); }));
    }
    for (int adv = 0; adv < 2; ++adv)
    {
        editor.setAdvancedView (adv == 1);
        std::printf ("%s\n", adv ? "ADVANCED" : "MAIN");
        std::printf ("  whole   %7.3f\n", timeIt ([&] { juce::Graphics g (image); editor.paintEntireComponent (g, true); }));
        std::printf ("  paint   %7.3f\n", timeIt ([&] { juce::Graphics g (image); content.paint (g); }));
        // Each visible child is painted alone at its own origin for 10 runs, and only those over
        // 0.1 ms are printed.
        for (auto* child : content.getChildren())
            if (child->isVisible())
            {
                auto t = timeIt ([&] { juce::Graphics g (image); g.setOrigin (child->getPosition()); child->paintEntireComponent (g, true); }, 10);
                if (t > 0.1) std::printf ("    %-30s %7.3f\n", child->getName().toRawUTF8(), t);
            }
        std::printf ("  halo2   %7.3f\n", timeIt ([&] { juce::Graphics g (image); fillRadialHalo (g, { 380.0f, 120.0f, 800.0f, 630.0f }, sage.withAlpha (0.04f)); }));
        std::printf ("  halo4   %7.3f\n", timeIt ([&] { juce::Graphics g (image); fillRadialHalo (g, { 251.0f, 258.0f, 538.0f, 234.0f }, sage.withAlpha (0.04f)); }));
        std::printf ("  halo1   %7.3f\n", timeIt ([&] { juce::Graphics g (image); fillRadialHalo (g, { -70.0f, 78.0f, 730.0f, 650.0f }, sage.withAlpha (0.04f)); }));
        std::printf ("  halo3   %7.3f\n", timeIt ([&] { juce::Graphics g (image); fillRadialHalo (g, { 78.0f, 232.0f, 884.0f, 302.0f }, sage.withAlpha (0.04f)); }));
        // Stretches the grain image over the whole window at 6.5% opacity with high-quality
        // resampling.
        std::printf ("  grain   %7.3f\n", timeIt ([&] { juce::Graphics g (image); g.setImageResamplingQuality (juce::Graphics::highResamplingQuality); g.setOpacity (0.065f); g.drawImage (content.grain, {0,0,1040,760}, juce::RectanglePlacement::stretchToFit); }));
    }
    return 0;
}
