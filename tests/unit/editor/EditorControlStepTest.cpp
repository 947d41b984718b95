/*
 * Checks that discrete input (wheel, keys, double-click) changes a parameter in complete gestures,
 * and that an open gesture is closed when its control is hidden or deleted. The table-driven test
 * sends one input per row to a fresh control and compares value, consumption and gesture count. A
 * further test mixes steps on two controls and walks the undo history back one transaction at a
 * time. The double-click tests check that the default wins over whatever the clicks before it did.
 */
#include "unit/editor/EditorControlTestSupport.h"

namespace
{
    using namespace controltest;

    TEST_F (EditorControlTest, HidingOrDeletingTheControlClosesAnOpenGesture)
    {
        // The press leaves the gesture open on purpose, as no release follows until after the
        // control is hidden.
        auto& rate = addControl ("beamRate");
        auto& gestures = countGestures ("beamRate");

        press (rate, { 18, 18 });
        rate.setVisible (false);
        EXPECT_EQ (gestures.ends, 1);

        rate.mouseUp (mouseEvent (rate, { 18, 18 }, { 18, 18 }, buttonMods (Button::left)));
        EXPECT_EQ (gestures.ends, 1) << "the late release does not end it twice";

        rate.setVisible (true);
        press (rate, { 18, 18 });
        // Destroys the control while its second gesture is open, so rate must not be used from
        // here on. The counter belongs to the fixture and can still be read.
        controls.clear();
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);
    }

    //==============================================================================
    enum class Input
    {
        wheelUp,
        wheelDown,
        // Sent with a vertical delta of 0, for which the table expects a step down: 0.3 becomes
        // 0.29.
        wheelSideways,
        up,
        down,
        left,
        right,
        shiftUp,
        ctrlDown,
        returnKey,
        letter
    };

    // consumed is what keyPressed should return. A wheel move returns nothing, so its rows hold
    // true, the value the test's local variable starts with.
    struct StepCase
    {
        const char* name;
        const char* id;
        float startPlain;
        Input input;
        float expected;   // normalised
        bool consumed;
    };

    // The step depends on the parameter: a continuous one moves by 0.01 of its range, a choice by
    // one entry. The nine divisions therefore step by 1 / 8 = 0.125, the three-way selector by 0.5
    // and a switch by 1. At the end of the range the input is still consumed although the value
    // stays. Arrow keys with shift or ctrl are left to others.
    const StepCase stepCases[] = {
        { "division wheel up", "beamDivision", 0.0f, Input::wheelUp, 0.125f, true },
        { "division wheel down at 0", "beamDivision", 0.0f, Input::wheelDown, 0.0f, true },
        { "bool wheel up", "bypass", 0.0f, Input::wheelUp, 1.0f, true },
        { "three-way wheel up", "beamTrig", 0.0f, Input::wheelUp, 0.5f, true },
        { "float wheel up", "res", 0.3f, Input::wheelUp, 0.31f, true },
        { "float wheel down", "res", 0.3f, Input::wheelDown, 0.29f, true },
        { "sideways wheel lowers", "res", 0.3f, Input::wheelSideways, 0.29f, true },
        { "up key", "res", 0.3f, Input::up, 0.31f, true },
        { "right key", "res", 0.3f, Input::right, 0.31f, true },
        { "down key", "res", 0.3f, Input::down, 0.29f, true },
        { "left key", "res", 0.3f, Input::left, 0.29f, true },
        { "up key at the top", "res", 1.0f, Input::up, 1.0f, true },
        { "up key on a selector", "beamTrig", 0.0f, Input::up, 0.5f, true },
        { "shift up not taken", "res", 0.3f, Input::shiftUp, 0.3f, false },
        { "ctrl down not taken", "res", 0.3f, Input::ctrlDown, 0.3f, false },
        { "other key not taken", "res", 0.3f, Input::letter, 0.3f, false },
        { "return flips a toggle on", "slope", 0.0f, Input::returnKey, 1.0f, true },
        { "return flips a toggle off", "slope", 1.0f, Input::returnKey, 0.0f, true },
    };

    TEST_F (EditorControlTest, WheelAndKeysStepTheValueAsOneCompleteGestureEach)
    {
        for (const auto& tc : stepCases)
        {
            SCOPED_TRACE (tc.name);

            controls.clear();
            start (tc.id, tc.startPlain);
            const auto before = value (tc.id);
            auto& c = addControl (tc.id);
            auto& gestures = countGestures (tc.id);

            bool consumed = true;
            // Builds the wheel event from the vertical delta alone; the horizontal one stays 0. A
            // delta of 0.2 is expected to give one step, not a fraction of one.
            const auto wheel = [&] (float deltaY)
            {
                juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
                c.mouseWheelMove (mouseEvent (c, { 5, 5 }, { 5, 5 }, {}), details);
            };

            switch (tc.input)
            {
                case Input::wheelUp:
                    wheel (0.2f);
                    break;
                case Input::wheelDown:
                    wheel (-0.2f);
                    break;
                case Input::wheelSideways:
                    wheel (0.0f);
                    break;
                case Input::up:
                    consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
                    break;
                case Input::down:
                    consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
                    break;
                case Input::left:
                    consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
                    break;
                case Input::right:
                    consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
                    break;
                case Input::returnKey:
                    consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                    break;
                case Input::letter:
                    consumed = c.keyPressed (juce::KeyPress ('a'));
                    break;
                case Input::shiftUp:
                    consumed =
                        c.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0));
                    break;
                case Input::ctrlDown:
                    consumed =
                        c.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0));
                    break;
            }

            EXPECT_EQ (consumed, tc.consumed);
            EXPECT_NEAR (value (tc.id), tc.expected, 1.0e-4f);

            // A step that changes nothing, such as the up key at 1.0, must not open a gesture at
            // all. This differs from a mouse press, which makes a pair even when the value stays.
            const int pairs = value (tc.id) != before ? 1 : 0;
            EXPECT_EQ (gestures.begins, pairs);
            EXPECT_EQ (gestures.ends, pairs);
        }
    }

    TEST_F (EditorControlTest, EachStepIsItsOwnUndoTransactionEvenAcrossControls)
    {
        start ("res", 0.3f);
        start ("slope", 0.0f);
        auto& res = addControl ("res");
        auto& slope = addControl ("slope");
        // Five times the delta of the table test above, yet it moves the value by the same 0.01:
        // one wheel event is one step whatever its size.
        const juce::MouseWheelDetails up { 0.0f, 1.0f, false, false, false };

        // No flush by the parameter state's timer in between: the steps come faster than it.
        res.mouseWheelMove (mouseEvent (res, { 5, 5 }, { 5, 5 }, {}), up);
        res.mouseWheelMove (mouseEvent (res, { 5, 5 }, { 5, 5 }, {}), up);
        res.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        // The toggle comes last, so its change has to be the first one undone.
        click (slope, { 10, 10 });

        EXPECT_NEAR (value ("res"), 0.33f, 1.0e-4f);
        EXPECT_EQ (value ("slope"), 1.0f);

        // The first undo takes back the toggle and leaves res at 0.33; the next three remove one
        // step of 0.01 each. If fast steps were merged into one transaction, res would drop from
        // 0.33 to 0.30 at once.
        const float expectedRes[] = { 0.33f, 0.32f, 0.31f, 0.30f };

        for (auto expected : expectedRes)
        {
            undo();
            EXPECT_NEAR (value ("res"), expected, 1.0e-4f);
            EXPECT_EQ (value ("slope"), 0.0f);
        }

        EXPECT_FALSE (processor.undoManager.canUndo());
    }

    //==============================================================================
    TEST_F (EditorControlTest, DoubleClickSetsTheDefaultAfterClosingEntryAndGesture)
    {
        start ("res", 0.8f);
        auto& res = addControl ("res");
        auto& gestures = countGestures ("res");

        // A right press opens the entry box without starting a gesture, so the one pair counted
        // below comes from the double-click.
        press (res, { 20, 20 }, Button::right);
        ASSERT_TRUE (Access::entryOpen (res));

        res.mouseDoubleClick (mouseEvent (res, { 20, 20 }, { 20, 20 }, buttonMods (Button::left), 2));
        EXPECT_FALSE (Access::entryOpen (res));
        EXPECT_FALSE (Access::entryOf (res).isVisible());
        EXPECT_NEAR (value ("res"), param ("res").getDefaultValue(), 1.0e-6f);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);

        // A right-button double-click is ignored.
        start ("res", 0.8f);
        // The click count is 2 as before and just the button differs. The value was put back to
        // 0.8 first, so a wrongly applied default would show.
        res.mouseDoubleClick (mouseEvent (res, { 20, 20 }, { 20, 20 }, buttonMods (Button::right), 2));
        EXPECT_NEAR (value ("res"), 0.8f, 1.0e-6f);
    }

    TEST_F (EditorControlTest, DoubleClickOnAToggleLandsOnItsDefault)
    {
        // Both starts are needed: a control that merely flipped with each click would end on
        // opposite values for 0 and 1. Landing on 0 from both shows that the default is written.
        for (float startPlain : { 0.0f, 1.0f })
        {
            controls.clear();
            start ("slope", startPlain);
            auto& slope = addControl ("slope");

            // The order the framework delivers it in: two presses and releases, then the double-click.
            click (slope, { 10, 10 });
            slope.mouseDown (mouseEvent (slope, { 10, 10 }, { 10, 10 }, buttonMods (Button::left), 2));
            slope.mouseUp (mouseEvent (slope, { 10, 10 }, { 10, 10 }, buttonMods (Button::left), 2));
            slope.mouseDoubleClick (mouseEvent (slope, { 10, 10 }, { 10, 10 }, buttonMods (Button::left), 2));

            EXPECT_EQ (value ("slope"), 0.0f) << "from " << startPlain;
        }
    }

    //==============================================================================
}
