#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/EditorClock.h"
#include "editor/MeterState.h"
#include "editor/controls/KelvaAction.h"
#include "editor/controls/KelvaControl.h"
#include "editor/panel/KelvaPanel.h"
#include "lookandfeel/KelvaMenuStyle.h"
#include "lookandfeel/TooltipStyle.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class KelvaProcessor;

//==============================================================================
/** The plug-in's editor window.

    It owns the panel, which paints everything on the 495 x 457 canvas, lays the
    invisible controls and actions over it as the panel's children, scales the
    panel uniformly to its own size and runs the refresh timer, which keeps the
    panel's live state (readout, meters, strike flash, clock) up to date and
    repaints either the whole panel or only its live regions.

    Message thread only.
*/
class KelvaEditor final : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    //==============================================================================
    /** The preset menu and the preset save window, with the message boxes they
        open. The editor calls it from its "Choose preset" and "Save preset"
        actions and closes everything it has open when the editor closes.
    */
    class PresetWindows
    {
    public:
        virtual ~PresetWindows() = default;

        /** Opens the preset menu under the editor's preset button. */
        virtual void showPresetMenu() = 0;

        /** Opens the window that saves the current settings as a new preset. */
        virtual void showSaveWindow() = 0;

        /** Closes every window and message box still open; their late callbacks do nothing.
            Called first thing when the editor closes, and again when this object is
            destroyed, after the panel: from then on it may touch nothing of the editor.
        */
        virtual void closeAll() = 0;
    };

    //==============================================================================
    /** Builds the whole interface. clock may be null (JUCE's clocks). */
    explicit KelvaEditor (KelvaProcessor&, std::shared_ptr<const EditorClock> clock = {});
    ~KelvaEditor() override;

    /** Paints what the scaled panel leaves of the editor: a partly covered last
        column or row, and the strip of a size off the canvas's aspect ratio. */
    void paint (juce::Graphics&) override;
    void resized() override;

    /** One refresh tick (normally called by the timer). */
    void timerCallback() override;

    //==============================================================================
    /** Replaces the preset menu and save window (the constructor installs the
        standard ones); without them the two actions do nothing. */
    void setPresetWindows (std::unique_ptr<PresetWindows>);

    void showPresetMenu();
    void showSaveWindow();

    /** The Undo action: writes pending parameter changes into the state first, so
        that the last visible change is what is taken back. */
    void undoLastChange();

    /** Brings every watched value up to date without letting it take the readout;
        for bulk changes made by the editor itself (preset loads, undo). */
    void resyncWatchList();

    /** The callback of every control: byUser after a user action, false after any
        change of the parameter. Updates the readout and repaints the whole panel. */
    void controlChanged (juce::RangedAudioParameter&, KelvaControl::Kind, bool byUser);

    /** Shows beamRate only in Free mode and beamDivision only in Sync mode. */
    void updateBeamControlVisibility();

    /** Lets a parameter changed from outside the editor take over the readout. */
    void trackChangedParameter();

    /** The hash of everything the panel shows that a parameter or the user can change. */
    std::uint64_t computeStateHash() const;

    //==============================================================================
    KelvaPanel& getPanel() noexcept { return panel; }
    KelvaProcessor& getProcessor() noexcept { return processor; }
    KelvaMenuStyle& getMenuStyle() noexcept { return menuStyle; }
    juce::TooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }
    KelvaAction* getPresetButton() const noexcept { return presetButton; }
    int getTimerHz() const noexcept { return timerHz; }

    //==============================================================================
    /** Test hook: while set, the tick and controlChanged note their repaint requests here. */
    struct RepaintTrace
    {
        int wholePanel = 0;
        std::vector<juce::Rectangle<int>> regions;
    };

    RepaintTrace* repaintTrace = nullptr;

    static constexpr int minimumWidth = 594, minimumHeight = 548;
    static constexpr int maximumWidth = 1188, maximumHeight = 1097;

private:
    friend struct KelvaEditorTestAccess;

    struct WatchEntry
    {
        std::atomic<float>* raw = nullptr;
        float last = 0.0f;
        juce::String paramId;
    };

    std::shared_ptr<const EditorClock> clock;

    std::vector<WatchEntry> watchList;
    juce::String lastChangedId;
    std::uint32_t holdUntilMs = 0;
    double lastTickMs = 0.0;
    std::uint64_t lastHash = 0;
    int timerHz = 60;
    std::unique_ptr<PresetWindows> presetWindows;   // destroyed after the panel
    KelvaProcessor& processor;
    KelvaMenuStyle menuStyle;
    KelvaPanel panel;
    kelva_ui::TooltipStyle tooltipStyle;
    juce::TooltipWindow tooltipWindow { this, 600 };
    std::uint32_t lastStrikeCount = 0;
    std::unique_ptr<juce::Component> trimControl;
    juce::OwnedArray<KelvaControl> controls;
    juce::OwnedArray<KelvaAction> actions;
    KelvaAction* presetButton = nullptr;

    void addControl (const juce::String& parameterId, juce::Rectangle<int> bounds, KelvaControl::Kind);
    void addAction (const juce::String& text, juce::Rectangle<int> bounds, std::function<void()> callback,
                    bool fireOnPress);
    void copyPresetName();
    void updateReadoutText();
    void repaintWholePanel();
    void repaintPanelRegion (juce::Rectangle<int>);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaEditor)
};
