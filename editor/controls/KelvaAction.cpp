/*
 * Runs its callback from a press, a release or a key, with these paths meeting in fire().
 */
#include "editor/controls/KelvaAction.h"

KelvaAction::KelvaAction (std::function<void()> callbackToFire, bool shouldFireOnPress)
    : callback (std::move (callbackToFire)), fireOnPress (shouldFireOnPress)
{
    setWantsKeyboardFocus (true);
}

KelvaAction::~KelvaAction() = default;

void KelvaAction::fire()
{
    // The callback may close the editor and with it this action: nothing may follow it.
    if (callback != nullptr)
        callback();
}

void KelvaAction::mouseDown (const juce::MouseEvent&)
{
    if (fireOnPress)
        fire();
}

void KelvaAction::mouseUp (const juce::MouseEvent& e)
{
    // Leaving the bounds before the release cancels the click.
    if (! fireOnPress && getLocalBounds().contains (e.getPosition()))
        fire();
}

bool KelvaAction::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Returning false lets JUCE offer the key to the parent component.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    if (key.getKeyCode() != juce::KeyPress::returnKey && key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;

    fire();
    // Touches no member, since the callback may have deleted this action.
    return true;
}
