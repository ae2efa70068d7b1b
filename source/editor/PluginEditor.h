#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "FolderOpener.h"
#include "ModuleScope.h"
#include "PanelImageCache.h"
#include "OxilLook.h"
#include "PluginProcessor.h"
#include "PresetMenu.h"
#include "PresetNameDialog.h"
#include "GestureControls.h"
#include "UndoStepBoundary.h"

class DetailControl;
class ChoiceControl;

// The plug-in's window. It draws only its background and scales one fixed-size panel,
// Content, to whatever size the host or the user gives the window.
class OxilAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public juce::Timer
{
public:
    // Everything of the window lives in a 1040 x 760 design space.
    static constexpr int designWidth = 1040;
    static constexpr int designHeight = 760;
    static constexpr double aspectRatio = 1040.0 / 760.0;
    static constexpr float minimumScale = 0.65f;
    static constexpr float maximumScale = 1.5f;
    static constexpr float scaleChangeThreshold = 0.002f;
    static constexpr double saveDelayMs = 500.0;
    static constexpr int timerHz = 24;
    static constexpr double maximumFrameSeconds = 0.1;

    //==============================================================================================
    // The single panel that holds every control, always 1040 x 760 in its own coordinates.
    class Content : public juce::Component,
                    public UndoStepBoundary
    {
    public:
        explicit Content (OxilAudioProcessor& processor);
        ~Content() override;

        // The panel listens to the mice of all its children: a press anywhere except on undo and
        // redo starts a new undo step (UndoStepBoundary), and the pointer moving on ends a run
        // of wheel ticks.
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseEnter (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        // Layout and visibility.
        void layoutPills (const juce::Font& pillFont);
        void applyTextScale (float scale);
        void updateVisibility();

        // Copies what the attachments cannot follow from the processor into the controls.
        void refresh();

        // The panel's own button actions.
        void selectCharacter (int index);
        void selectPalette (int index);
        void showView (int tab);
        void selectGroup (int group);
        void undoLastChange();
        void redoLastChange();

        // Compare slots, copy and Vary.
        void selectCompareSlot (int slot);
        void copyCompareSlot();
        void varySound();

        // Answers of the preset menu, the preset name dialog and the interface menu. They arrive
        // later and may find the panel gone, so they hold the panel only through a safe pointer.
        static void handlePresetMenuResult (juce::Component::SafePointer<Content> panel, int result,
                                            const PresetMenuSnapshot& menuAtOpening);
        static void handlePresetNameResult (juce::Component::SafePointer<Content> panel, int result,
                                            const juce::String& typedName);
        static void handleInterfaceMenuResult (juce::Component::SafePointer<Content> panel, int result);

        //==========================================================================================
        // Members, in this order: destruction runs backwards through them, so attachments go
        // before their controls, the controls before the look, and the look last but one.
        std::function<void (const OxilAudioProcessor::UiSettings&)> onUiSettingsChange;

        OxilAudioProcessor& processor;
        OxilLook look;
        juce::Image logo;
        juce::Image grain;
        juce::TooltipWindow tooltipWindow;

        GestureSlider warmthSlider, toneSlider, mixSlider, outputSlider;
        GestureButton characterButtons[3];
        GestureButton paletteButtons[3];
        GestureButton bypassButton, motionButton, previousPresetButton, nextPresetButton, presetButton,
                         safetyButton, interfaceButton, gainMatchButton, deltaButton, undoButton, redoButton,
                         copySlotButton, varyButton;
        GestureButton slotButtons[2];

        float inputPeakHold = 0.0f;
        float outputPeakHold = 0.0f;

        GestureButton viewTabs[2];
        GestureButton groupTabs[6];

        std::vector<std::unique_ptr<DetailControl>> detailControls;
        std::vector<std::unique_ptr<ChoiceControl>> choiceControls;
        std::vector<juce::Component*> groupCards[6];
        std::unique_ptr<ModuleScope> scope;

        std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;
        std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment, motionAttachment, safetyAttachment,
            gainMatchAttachment, deltaAttachment;

        float smoothedImpact = 0.0f;
        juce::Rectangle<float> impactArea { 480.0f, 691.0f, 220.0f, 20.0f };
        float impactFontHeight = 8.0f;
        double motionTime = 0.0;
        bool advancedView = false;
        int selectedGroup = 0;

        // Shows the user preset folder ("Show Preset Folder"); replaceable.
        FolderOpener openPresetFolder = makeFileBrowserOpener();
        // The open preset name dialog, closed with the panel.
        OpenPresetNameDialog presetNameDialog;

        // Images of the layers of the panel's painting that do not change from frame to frame
        // (ContentPaint.cpp).
        PanelImageCache paintImages;

    private:
        bool walksHistory (const juce::Component& control) const override;

        void setupSlider (juce::Slider& slider, const juce::String& name, bool rotary, const juce::String& parameterID);
        void setupButton (juce::TextButton& button, const juce::String& name, const juce::String& role);
        void makeGrain();
        void makeCards();
        void setChoiceParameter (const char* parameterID, int index);

        void drawMeterRow (juce::Graphics& g, float x, float y, float level, float peakHold, const juce::String& label);

        void stepPreset (int step);
        void showPresets();
        void askPresetName();
        void showInterfaceMenu();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
    };

    //==============================================================================================
    explicit OxilAudioProcessorEditor (OxilAudioProcessor& processor);
    ~OxilAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Stores interface settings (and, when persist is set, writes the settings file), sizes the
    // window to them and gives the panel their text scale.
    void applyUiSettings (const OxilAudioProcessor::UiSettings& settings, bool persist);

    // Hooks for tests and tools; nothing in the plug-in calls them.
    void freezeMotionTime (double seconds);
    void setAdvancedView (bool advanced);
    void selectModuleGroup (int group);
    void resetScopeHistory();
    void storeUiSettings (const OxilAudioProcessor::UiSettings& settings);
    static int textOverflowCount() noexcept;
    static int takeTextOverflowCount() noexcept;

    Content& getContent() noexcept { return *content; }
    bool isScaleSavePending() const noexcept { return scaleSavePending; }
    double getMotionClock() const noexcept { return motionClock; }

private:
    OxilAudioProcessor& processor;
    std::unique_ptr<Content> content;
    double lastTimerMs = 0.0;
    double motionClock = 0.0;
    bool motionClockFrozen = false;
    bool scaleSavePending = false;
    float lastSeenScale = 0.85f;
    double lastScaleChangeMs = 0.0;

    // Set once the stored size has been applied: the resizes of construction (the resize limits
    // pulling the empty window up, then the stored size) are not the user's and are never saved.
    bool sizeRestored = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxilAudioProcessorEditor)
};
