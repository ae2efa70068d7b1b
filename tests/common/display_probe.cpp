// Prints how many screens JUCE finds, the way every test program and the plug-in look for them:
// the display launchers' test uses it to see which X server, if any, a program can reach.
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main()
{
    const juce::ScopedJuceInitialiser_GUI gui;
    std::cout << "screens: " << juce::Desktop::getInstance().getDisplays().displays.size() << std::endl;
    return 0;
}
