#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vensa
{
    class PresetState;
}

//==============================================================================
/** An invisible input component for one parameter, laid over the panel that
    paints it.

    It turns mouse, wheel and key input into parameter changes with the rules of
    its kind, offers a menu of the choices for a choice parameter and a small
    value-entry box for typed values. Every change goes through a
    ParameterAttachment carrying the undo manager, so each one is a host gesture
    and an undo step. Positions are in the units of the parent (the canvas).

    Message thread only.
*/
class KelvaControl final : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** The input rules; 3 is not used. */
    enum class Kind
    {
        knob = 0,
        horizontalSlider = 1,
        toggle = 2,
        selector = 4,   // three positions, top to bottom
        verticalFader = 5
    };

    /** Called with true after every user action on the control, and with false
        after every change of the parameter's value from any source.
    */
    using ChangeCallback = std::function<void (bool byUser)>;

    /** Writes the parameter values still pending in the parameter state into its
        tree. Called before each new undo transaction, so that a transaction holds
        exactly the edits of one user action; may be empty.
    */
    using FlushCallback = std::function<void()>;

    KelvaControl (juce::RangedAudioParameter& parameterToControl, juce::UndoManager* undoManager, Kind kindOfControl,
                  ChangeCallback ownerCallback, FlushCallback flushPendingChanges = {});

    ~KelvaControl() override;

    /** A flush of the given parameter state, under its state lock. */
    static FlushCallback makeStateFlush (vensa::PresetState&);

    /** Sets a normalised value (clamped to 0..1) as one complete gesture and
        reports a user action. NaN is ignored.
    */
    void setNormalisedValue (float normalisedValue);

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }
    Kind getKind() const noexcept { return kind; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;

private:
    friend struct KelvaControlTestAccess;

    juce::TextEditor valueEntry;
    bool entryOpen = false;
    juce::RangedAudioParameter& parameter;
    const Kind kind;
    FlushCallback flush;
    juce::ParameterAttachment attachment;
    std::function<void()> onUserEdit;
    float dragStartValue = 0.0f;
    bool gestureActive = false;

    bool isBendKnob() const;
    float stepSize() const;
    void setValueAsPartOfGesture (float normalisedValue);
    void openGesture();
    void closeGesture();

    void showMenuOrEntry();
    void showValueEntry();
    void closeValueEntry (bool returnFocus);
    void dragToValue (const juce::MouseEvent&);
    void selectPosition (const juce::MouseEvent&);

    juce::PopupMenu makeChoiceMenu();
    std::function<void (int)> makeChoiceMenuCallback();
    void choiceMenuFinished (int result);

    void entryTextChanged();
    void entryReturnPressed();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaControl)
};
