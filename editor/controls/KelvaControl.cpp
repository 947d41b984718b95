/*
 * Turns mouse, wheel, key, menu and typed input into changes of one parameter. Single changes go
 * through setNormalisedValue, a complete gesture in itself; a drag opens a gesture in mouseDown,
 * writes with setValueAsPartOfGesture and ends it in mouseUp. The owner hears of user actions,
 * including a mere hover, with true and of parameter changes with false. The text box for typed
 * values is a member but is placed on the parent, so it has to be closed separately when the
 * control is hidden.
 */
#include "editor/controls/KelvaControl.h"

#include "editor/panel/KelvaPanel.h"
#include "editor/panel/PanelLayout.h"
#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/Palette.h"
#include "plugin/ParameterIds.h"
#include "state/ParameterText.h"
#include "state/PresetState.h"

#include <cmath>

namespace
{
    // The Bend knob takes only the circle inscribed in its box.
    constexpr auto bendBox = panel_layout::fan;
    static_assert (bendBox.width == bendBox.height, "the Bend knob's box is square");
    constexpr int bendRadius = bendBox.width / 2;
    constexpr int bendCentreX = bendBox.x + bendRadius, bendCentreY = bendBox.y + bendRadius;
    constexpr int bendEntryCentreY = 315;

    bool hasKeyModifiers (const juce::ModifierKeys& mods) noexcept
    {
        return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
    }
}

//==============================================================================
KelvaControl::KelvaControl (juce::RangedAudioParameter& parameterToControl, juce::UndoManager* undoManager,
                            Kind kindOfControl, ChangeCallback ownerCallback, FlushCallback flushPendingChanges)
    : valueEntry ({}, 0), parameter (parameterToControl), kind (kindOfControl), flush (std::move (flushPendingChanges)),
      attachment (
          parameterToControl,
          [this, ownerCallback] (float)
          {
              repaint();

              if (ownerCallback != nullptr)
                  ownerCallback (false);
          },
          undoManager),
      onUserEdit (
          [ownerCallback]
          {
              if (ownerCallback != nullptr)
                  ownerCallback (true);
          })
{
    setWantsKeyboardFocus (true);
    // The editor finds controls by this title, so it has to stay the parameter's name.
    setTitle (parameter.getName (80));

    valueEntry.setComponentID ("value-entry-" + parameter.paramID);
    valueEntry.setTitle (parameter.getName (80) + " value");
    valueEntry.setMultiLine (false, true);
    valueEntry.setPopupMenuEnabled (false);
    valueEntry.setFont (vensa::text::defaultFont (12.0f));
    valueEntry.setJustification (juce::Justification::centred);
    valueEntry.setBorder (juce::BorderSize<int> (1));
    valueEntry.setIndents (3, 1);
    valueEntry.setColour (juce::TextEditor::backgroundColourId, vensa::palette::entryBackground);
    valueEntry.setColour (juce::TextEditor::textColourId, vensa::palette::entryText);
    valueEntry.setColour (juce::TextEditor::highlightColourId, vensa::palette::textSelection);
    valueEntry.setColour (juce::TextEditor::highlightedTextColourId, vensa::palette::entrySelectedText);
    valueEntry.setColour (juce::CaretComponent::caretColourId, vensa::palette::litText);

    valueEntry.onTextChange = [this] { entryTextChanged(); };
    valueEntry.onReturnKey = [this] { entryReturnPressed(); };
    // Escape and a loss of focus both drop the typed text; only Return stores it.
    valueEntry.onEscapeKey = [this] { closeValueEntry (true); };
    valueEntry.onFocusLost = [this] { closeValueEntry (false); };
}

KelvaControl::~KelvaControl()
{
    // Destroying a focused box would otherwise call back into this half-destroyed control.
    valueEntry.onFocusLost = nullptr;
    // The host would otherwise see a gesture that begins and never ends.
    closeGesture();
}

KelvaControl::FlushCallback KelvaControl::makeStateFlush (vensa::PresetState& state)
{
    // Holds a reference, so the state must outlive the control that gets this callback.
    return [&state] { state.flushPendingValues(); };
}

//==============================================================================
void KelvaControl::setNormalisedValue (float normalisedValue)
{
    if (std::isnan (normalisedValue))
        return;

    // Earlier changes still pending go into the undo history first, so that they do not become
    // part of this edit's undo step.
    if (flush != nullptr)
        flush();

    attachment.setValueAsCompleteGesture (parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
    // Reported even if the value stays the same, so the readout can still move to this control.
    onUserEdit();
}

void KelvaControl::setValueAsPartOfGesture (float normalisedValue)
{
    if (! std::isnan (normalisedValue))
        attachment.setValueAsPartOfGesture (parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));

    onUserEdit();
}

void KelvaControl::openGesture()
{
    closeGesture();

    if (flush != nullptr)
        flush();

    // Relative drags count from this value, not from the last one written, so rounding does not
    // add up.
    dragStartValue = parameter.getValue();
    gestureActive = true;
    attachment.beginGesture();
}

void KelvaControl::closeGesture()
{
    if (gestureActive)
    {
        // Cleared first, so that a nested call cannot end the gesture twice.
        gestureActive = false;
        attachment.endGesture();
    }
}

bool KelvaControl::isBendKnob() const { return parameter.paramID == ParameterIds::fan; }

float KelvaControl::stepSize() const
{
    // One step of the parameter: three steps give 1/2. jmax keeps a single-step parameter from
    // dividing by zero.
    if (parameter.isDiscrete())
        return 1.0f / (float) juce::jmax (1, parameter.getNumSteps() - 1);

    return 0.01f;
}

//==============================================================================
void KelvaControl::mouseEnter (const juce::MouseEvent&) { onUserEdit(); }

void KelvaControl::mouseDown (const juce::MouseEvent& e)
{
    onUserEdit();
    grabKeyboardFocus();

    // No gesture is opened, so a drag that follows is ignored by mouseDrag.
    if (e.mods.isRightButtonDown())
    {
        showMenuOrEntry();
        return;
    }

    switch (kind)
    {
        case Kind::toggle:
            setNormalisedValue (parameter.getValue() > 0.5f ? 0.0f : 1.0f);
            break;

        case Kind::selector:
            openGesture();
            selectPosition (e);
            break;

        case Kind::horizontalSlider:
        case Kind::verticalFader:
            openGesture();
            dragToValue (e);
            break;

        // A knob waits for movement, while the sliders jump to the pointer at once unless Shift is
        // held.
        case Kind::knob:
            openGesture();
            break;
    }
}

void KelvaControl::mouseDrag (const juce::MouseEvent& e)
{
    if (! gestureActive)
        return;

    if (kind == Kind::selector)
        selectPosition (e);
    else
        dragToValue (e);
}

void KelvaControl::mouseUp (const juce::MouseEvent&) { closeGesture(); }

void KelvaControl::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // The flag goes first, as in closeValueEntry: the focus loss caused by hiding the box then
    // finds it closed.
    if (entryOpen)
    {
        entryOpen = false;
        valueEntry.setVisible (false);
    }

    closeGesture();
    setNormalisedValue (parameter.getDefaultValue());
}

void KelvaControl::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto step = stepSize();
    // Just the direction of the wheel counts, not its speed; setNormalisedValue stops at the ends
    // of the range.
    setNormalisedValue (parameter.getValue() + (wheel.deltaY > 0.0f ? step : -step));
}

bool KelvaControl::keyPressed (const juce::KeyPress& key)
{
    if (hasKeyModifiers (key.getModifiers()))
        return false;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey)
    {
        if (kind == Kind::toggle)
            setNormalisedValue (parameter.getValue() <= 0.5f ? 1.0f : 0.0f);
        else
            showMenuOrEntry();

        return true;
    }

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
    {
        setNormalisedValue (parameter.getValue() + stepSize());
        return true;
    }

    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
    {
        setNormalisedValue (parameter.getValue() - stepSize());
        return true;
    }

    return false;
}

bool KelvaControl::hitTest (int x, int y)
{
    if (! isBendKnob())
        return true;

    // x and y are local, the centre is in the parent's coordinates, hence getX() and getY(). A
    // point exactly on the circle still hits; the box's corners leave the mouse to what lies
    // beneath.
    const auto dx = getX() + x - bendCentreX;
    const auto dy = getY() + y - bendCentreY;
    return dx * dx + dy * dy <= bendRadius * bendRadius;
}

void KelvaControl::visibilityChanged()
{
    // A hidden control gets no mouse-up, so its gesture would stay open at the
    // host; and its value box, which lives on the parent, could still write it.
    if (! isVisible())
    {
        closeGesture();
        closeValueEntry (false);
    }
}

//==============================================================================
void KelvaControl::dragToValue (const juce::MouseEvent& e)
{
    const auto dx = e.getDistanceFromDragStartX();
    const auto dy = e.getDistanceFromDragStartY();
    // Right and up both raise the value; the Bend knob reads the vertical only. From 0.5, 30 right
    // and 10 up make a travel of 40 and give 0.7, or 0.52 with Shift.
    const auto travel = (float) (isBendKnob() ? -dy : dx - dy);
    const auto fine = e.mods.isShiftDown();

    auto v = dragStartValue + travel / (fine ? 2000.0f : 200.0f);

    if (! fine)
    {
        // Without Shift these follow the pointer's place, not its travel, with a margin of 5 at
        // each end: at a width of 110, x = 55 gives 0.5. The fader is turned round, with margins
        // of 9, since y grows downwards.
        if (kind == Kind::horizontalSlider)
            v = (float) (e.x - 5) / (float) (getWidth() - 10);
        else if (kind == Kind::verticalFader)
            v = 1.0f - (float) (e.y - 9) / (float) (getHeight() - 18);
    }

    // May lie outside 0..1 here; it is limited on writing.
    setValueAsPartOfGesture (v);
}

void KelvaControl::selectPosition (const juce::MouseEvent& e)
{
    // Three equal rows from the top: at a height of 60, y = 25 gives 1.25 and so row 1, value 0.5.
    // Above or below the control the end rows apply.
    const auto third = e.position.y / ((float) getHeight() / 3.0f);
    int index = 0;

    if (third >= 2.0f)
        index = 2;
    else if (third >= 1.0f)
        index = 1;

    setValueAsPartOfGesture ((float) index * 0.5f);
}

//==============================================================================
void KelvaControl::showMenuOrEntry()
{
    // Tested before the kind, so that a choice parameter gets its menu even on a toggle.
    if (dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr)
    {
        makeChoiceMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                        makeChoiceMenuCallback());
        return;
    }

    if (kind == Kind::toggle)
        return;

    showValueEntry();
}

juce::PopupMenu KelvaControl::makeChoiceMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        const auto current = choice->getIndex();

        // IDs start at 1 because JUCE reports 0 for a menu dismissed without a choice.
        for (int i = 0; i < choice->choices.size(); ++i)
            menu.addItem (i + 1, choice->choices[i], true, i == current);
    }

    return menu;
}

std::function<void (int)> KelvaControl::makeChoiceMenuCallback()
{
    // The menu is asynchronous and may outlast the control; the safe pointer is null by then.
    return [safeThis = juce::Component::SafePointer<KelvaControl> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->choiceMenuFinished (result);
    };
}

void KelvaControl::choiceMenuFinished (int result)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter);

    if (result <= 0 || choice == nullptr)
        return;

    // Back from ID to index: item 2 of 3 gives 1 / 2 = 0.5.
    setNormalisedValue ((float) (result - 1) / (float) juce::jmax (1, choice->choices.size() - 1));
}

//==============================================================================
void KelvaControl::showValueEntry()
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    closeGesture();
    entryOpen = true;

    // setFont only affects text added afterwards, so it comes before setText.
    if (auto* panel = dynamic_cast<KelvaPanel*> (parent))
        valueEntry.setFont (panel->getPanelFont (10.5f));

    // A child of the parent, so the box can be wider than the control without being clipped by it.
    parent->addAndMakeVisible (valueEntry);

    const auto centre = isBendKnob() ? juce::Point<int> (bendCentreX, bendEntryCentreY)
                                     : juce::Point<int> (getX() + getWidth() / 2, getY() + getHeight() / 2);

    valueEntry.setBounds (
        juce::Rectangle<int> (centre.x - 32, centre.y - 9, 64, 18).constrainedWithin (parent->getLocalBounds()));

    // The false suppresses onTextChange, so entryTextChanged is called by hand to set the outline
    // colour.
    valueEntry.setText (parameterDisplayText (parameter, false), false);
    entryTextChanged();

    valueEntry.toFront (false);
    valueEntry.grabKeyboardFocus();
    valueEntry.selectAll();
}

void KelvaControl::closeValueEntry (bool returnFocus)
{
    if (! entryOpen)
        return;

    // Cleared first: hiding the focused box reports a focus loss.
    entryOpen = false;
    valueEntry.setVisible (false);

    // Only a showing component can take the focus.
    if (returnFocus && isShowing())
        grabKeyboardFocus();
}

void KelvaControl::entryTextChanged()
{
    const auto v = textToNormalisedValue (parameter, valueEntry.getText());
    const auto outline = std::isfinite (v) ? vensa::palette::accent : vensa::palette::entryOutlineInvalid;

    valueEntry.setColour (juce::TextEditor::outlineColourId, outline);
    valueEntry.setColour (juce::TextEditor::focusedOutlineColourId, outline);
}

void KelvaControl::entryReturnPressed()
{
    if (! entryOpen)
        return;

    const auto v = textToNormalisedValue (parameter, valueEntry.getText());

    // Text that cannot be read as a value leaves the box open for correction.
    if (! std::isfinite (v))
        return;

    setNormalisedValue (v);
    closeValueEntry (true);
}
