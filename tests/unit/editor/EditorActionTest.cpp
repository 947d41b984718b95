/*
 * Sends synthetic mouse and key events straight to a KelvaAction and counts how often its callback
 * runs, covering firing on press, firing on release, and the keyboard.
 */
#include "unit/editor/EditorControlTestSupport.h"

namespace
{
    using namespace controltest;

    struct ActionCase
    {
        const char* name;
        bool fireOnPress;
        juce::Point<float> release;
        int firesOnPress, firesOnRelease;
    };

    // Release points are in the action's own coordinates, where it is 30 wide and 27 high: x = 40
    // lies past the right edge and y = -2 above the top. The first case also requires that the
    // release after a firing press does not fire again.
    const ActionCase actionCases[] = {
        { "fires on press", true, { 10, 10 }, 1, 0 },
        { "fires on release inside", false, { 10, 10 }, 0, 1 },
        { "release outside", false, { 40, 10 }, 0, 0 },
        { "release above", false, { 10, -2 }, 0, 0 },
    };

    TEST (EditorActionTest, FiresOnPressOrOnReleaseInsideItsOwnBounds)
    {
        for (const auto& tc : actionCases)
        {
            SCOPED_TRACE (tc.name);
            int fired = 0;
            KelvaAction action ([&fired] { ++fired; }, tc.fireOnPress);
            // With this offset, a release check that mixed local and parent coordinates would take
            // (10, 10) for outside and fail the second case.
            action.setBounds (228, 9, 30, 27);   // away from the origin, as the Undo button

            action.mouseDown (mouseEvent (action, { 10, 10 }, { 10, 10 }, buttonMods (Button::left)));
            EXPECT_EQ (fired, tc.firesOnPress);

            action.mouseUp (mouseEvent (action, tc.release, { 10, 10 }, buttonMods (Button::left)));
            EXPECT_EQ (fired, tc.firesOnPress + tc.firesOnRelease);
        }
    }

    TEST (EditorActionTest, ReturnAndSpaceFireWithoutModifiers)
    {
        int fired = 0;
        KelvaAction action ([&fired] { ++fired; }, false);
        EXPECT_TRUE (action.getWantsKeyboardFocus());

        EXPECT_TRUE (action.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_TRUE (action.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        // Returning false leaves the key unconsumed, so JUCE can offer it to parent components.
        EXPECT_FALSE (
            action.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_FALSE (action.keyPressed (juce::KeyPress ('u')));
        EXPECT_EQ (fired, 2);

        // A right-button press fires an action that fires on press.
        KelvaAction menu ([&fired] { ++fired; }, true);
        menu.mouseDown (mouseEvent (menu, { 1, 1 }, { 1, 1 }, buttonMods (Button::right)));
        EXPECT_EQ (fired, 3);
    }
}
