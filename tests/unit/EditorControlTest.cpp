/*
 * Drives KelvaControl and KelvaAction by calling their mouse, wheel and key handlers with built
 * events, then checks the parameter value, the gesture notifications, the undo history and the
 * calls to the owner. The fixture holds one processor and a plain parent component; tests set a
 * start value through it, place controls on the parent and attach listeners that count gestures.
 * Parameter writes can be pending in the preset state, so a flush has to come before the undo
 * history is cleared or stepped back. The press, drag and step rules sit in tables whose rows loop
 * through one test body, with the old controls deleted before each row.
 */
#include <gtest/gtest.h>

#include "editor/controls/KelvaAction.h"
#include "editor/controls/KelvaControl.h"
#include "editor/panel/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"
#include "state/ParameterText.h"
#include "unit/EditorWindowTestSupport.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using Kind = KelvaControl::Kind;

// The choice menu is checked without showing it (showing one needs a display),
// and the value-entry box through the control that owns it.
struct KelvaControlTestAccess
{
    static juce::PopupMenu menuOf (KelvaControl& c)                       { return c.makeChoiceMenu(); }
    static std::function<void (int)> menuCallbackOf (KelvaControl& c)     { return c.makeChoiceMenuCallback(); }
    static bool entryOpen (const KelvaControl& c)                        { return c.entryOpen; }
    // Refers to a member of the control, so the reference is good only while that control lives;
    // controls.clear() ends it.
    static juce::TextEditor& entryOf (KelvaControl& c)                    { return c.valueEntry; }
};

namespace
{
    using Access = KelvaControlTestAccess;
    using kelva_test::mouseEvent;

    struct Placement
    {
        // Serves as the lookup key and as the parameter id, so one string picks both the rectangle
        // and the parameter.
        const char* id;
        // Two entries may share a rectangle, as beamRate and beamDivision do; the tests put only
        // one of that pair on the parent at a time.
        juce::Rectangle<int> bounds;
        Kind kind;
    };

    // The rectangles the editor lays the controls out at.
    const Placement placements[] = {
        { "cutoff",          { 35, 199, 94, 94 },   Kind::knob },
        { "res",             { 155, 189, 47, 47 },  Kind::knob },
        { "mode",            { 43, 308, 78, 18 },   Kind::horizontalSlider },
        { "slope",           { 202, 304, 68, 22 },  Kind::toggle },
        { "fan",             { 278, 190, 112, 112 }, Kind::knob },
        { "tilt",            { 412, 193, 48, 18 },  Kind::horizontalSlider },
        { "rate",            { 444, 291, 36, 36 },  Kind::knob },
        { "beamTrig",        { 140, 368, 40, 65 },  Kind::selector },
        { "beamRate",        { 232, 385, 36, 36 },  Kind::knob },
        { "beamDivision",    { 232, 385, 36, 36 },  Kind::knob },
        { "beamSens",        { 274, 364, 28, 58 },  Kind::verticalFader },
        { "beamSourceAudio", { 139, 346, 85, 18 },  Kind::toggle },
        { "bypass",          { 446, 9, 39, 27 },    Kind::toggle },
    };

    const Placement& placementOf (const juce::String& id)
    {
        // A plain search in table order. An id that is not in the table throws, so a mistyped id
        // fails the test at once instead of running it with a wrong rectangle.
        for (const auto& p : placements)
            if (id == p.id)
                return p;

        throw std::invalid_argument (id.toStdString());
    }

    // Listens to the parameter, not to the control, so it still counts the gesture end that a
    // control sends while it is being deleted.
    struct GestureCounter final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // The conditional yields one of the two members itself, not a copy, so the increment lands
        // in the chosen counter.
        void parameterGestureChanged (int, bool starting) override   { ++(starting ? begins : ends); }

        int begins = 0, ends = 0;
    };

    enum class Button { left, right };

    // Builds the flags an event carries while the button is down. Shift is the modifier that the
    // fine rows of the drag table use.
    juce::ModifierKeys buttonMods (Button button, bool shift = false)
    {
        int flags = button == Button::left ? juce::ModifierKeys::leftButtonModifier
                                           : juce::ModifierKeys::rightButtonModifier;
        if (shift)
            flags |= juce::ModifierKeys::shiftModifier;

        return juce::ModifierKeys (flags);
    }

    //==============================================================================
    /** A processor, a stand-in for the panel and the controls on it. */
    class EditorControlTest : public ::testing::Test
    {
    protected:
        EditorControlTest()
        {
            // The size matters to the tests: a value box of 64 by 18 that has to stay inside can
            // start no further than x 495 - 64 = 431 and y 457 - 18 = 439.
            parent.setBounds (0, 0, 495, 457);
            parent.setVisible (true);   // hit tests look at visible components only
        }

        ~EditorControlTest() override
        {
            // The controls go first, while the processor, the parent, the counters and ownerCalls
            // all still exist, because a control may end a gesture or call its owner as it is
            // deleted. Left to the members' own order, ownerCalls and the counters would be
            // destroyed before the controls.
            controls.clear();

            // The parameters hold bare pointers to the counters, so each one is taken off before
            // the vector frees it.
            for (auto& [param, counter] : counters)
                param->removeListener (counter.get());
        }

        juce::RangedAudioParameter& param (const juce::String& id)
        {
            // The id must name an existing parameter, since the pointer is dereferenced straight
            // away.
            return *processor.presetState.getParameter (id);
        }

        KelvaControl& addControl (const juce::String& id)
        {
            const auto& p = placementOf (id);
            return addControlAt (id, p.bounds, p.kind);
        }

        // Takes the rectangle and kind from the caller, for tests that need a control somewhere
        // other than in the table.
        KelvaControl& addControlAt (const juce::String& id, juce::Rectangle<int> bounds, Kind kind)
        {
            // The vector owns the control through a unique_ptr, so the returned reference stays
            // good when the vector grows and more controls are added. It ends with
            // controls.clear(). The owner callback records its flag in ownerCalls, which all
            // controls of a test share, so the order of calls across controls is kept.
            auto& c = *controls.emplace_back (std::make_unique<KelvaControl> (
                param (id), &processor.undoManager, kind,
                [this] (bool byUser) { ownerCalls.push_back (byUser); },
                KelvaControl::makeStateFlush (processor.presetState)));

            // The parent does not take ownership; a control removes itself from it when deleted.
            parent.addAndMakeVisible (c);
            c.setBounds (bounds);
            return c;
        }

        /** Sets a start value with nothing left in the undo history. */
        void start (const juce::String& id, float plainValue)
        {
            auto& p = param (id);
            // Parameters take normalised values from 0 to 1, so the plain value is converted
            // first. With beamTrig, which has three choices, plain 1 becomes 0.5.
            p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
            // The flush has to come before the clearing. Otherwise the start value could still be
            // pending and turn up later as an undo step of its own.
            flush();
            processor.undoManager.clearUndoHistory();
        }

        void flush()
        {
            processor.presetState.flushPendingValues();
        }

        /** The editor's Undo: flush, then take back one transaction. */
        void undo()
        {
            // The lock spans both calls, so no other code that takes it can get in between the
            // flush and the undo.
            const juce::ScopedLock lock (processor.presetState.stateLock);
            processor.presetState.flushPendingValues();
            processor.undoManager.undo();
        }

        GestureCounter& countGestures (const juce::String& id)
        {
            // The local reference points into the vector and is used only before it can grow
            // again. What is returned is the heap object, which stays put. Calling this again for
            // the same parameter adds another counter that starts at zero, so each table row reads
            // only its own gestures while the earlier counters go on listening.
            auto& counter = counters.emplace_back (&param (id), std::make_unique<GestureCounter>()).second;
            param (id).addListener (counter.get());
            return *counter;
        }

        float value (const juce::String& id)   { return param (id).getValue(); }

        // Looks through the direct children of the parent, because the value box is a sibling of
        // its control and not a child of it. Gives null when no box has that id.
        juce::TextEditor* findEntry (const juce::String& id)
        {
            for (auto* child : parent.getChildren())
                if (child->getComponentID() == "value-entry-" + id)
                    return dynamic_cast<juce::TextEditor*> (child);

            return nullptr;
        }

        // Sends no release, so a left press on a knob leaves its gesture open. The tests on
        // hiding, deleting and opening the entry rely on that.
        static void press (KelvaControl& c, juce::Point<float> at, Button button = Button::left, bool shift = false)
        {
            c.mouseDown (mouseEvent (c, at, at, buttonMods (button, shift)));
        }

        static void click (KelvaControl& c, juce::Point<float> at, Button button = Button::left, int clicks = 1)
        {
            c.mouseDown (mouseEvent (c, at, at, buttonMods (button), clicks));
            c.mouseUp (mouseEvent (c, at, at, buttonMods (button), clicks));
        }

        // Declared first and so destroyed last: the controls and the counters refer to its
        // parameters.
        KelvaProcessor processor;
        juce::Component parent;
        std::vector<std::unique_ptr<KelvaControl>> controls;
        std::vector<std::pair<juce::RangedAudioParameter*, std::unique_ptr<GestureCounter>>> counters;
        // One flag for each owner call, in order: true for a user action, false for a value
        // change.
        std::vector<bool> ownerCalls;
    };

    //==============================================================================
    struct DragCase
    {
        const char* name;
        const char* id;
        // In the parameter's own units, unlike expected: beamSens starts from -60 in one row and
        // is still checked against 1.0.
        float startPlain;
        juce::Point<float> down;
        // Empty means a press and release on the same spot with no drag event between.
        std::optional<juce::Point<float>> dragTo;
        bool shift;
        float expected;     // normalised
    };

    // A knob needs 200 units for its full sweep: 100 up from 0.3 gives 0.3 + 100/200 = 0.8, and
    // shift cuts that to a tenth, 0.35. A slider leaves 5 units free at both ends, so x 20 on the
    // 78 wide one gives (20 - 5) / 68. The fader's track runs from y 9 to y 49, making y 29 the
    // middle. The selector is 65 high and split in thirds, so y 42 lies just above the border at
    // 43.3 and still picks the middle choice.
    const DragCase dragCases[] = {
        { "knob up 100",                 "res",      0.3f,  { 20, 120 }, { { 20, 20 } },   false, 0.8f },
        { "knob right 100",              "res",      0.3f,  { 20, 20 },  { { 120, 20 } },  false, 0.8f },
        { "knob up 100 fine",            "res",      0.3f,  { 20, 120 }, { { 20, 20 } },   true,  0.35f },
        { "knob down past the end",      "res",      0.3f,  { 20, 20 },  { { 20, 220 } },  false, 0.0f },
        { "bend right 100 ignored",      "fan",      0.0f,  { 10, 56 },  { { 110, 56 } },  false, 0.0f },
        { "bend up 100",                 "fan",      0.0f,  { 56, 110 }, { { 56, 10 } },   false, 0.5f },
        { "slider jumps to press",       "mode",     0.0f,  { 20, 9 },   std::nullopt,     false, 15.0f / 68.0f },
        { "slider margin clamps",        "mode",     0.5f,  { 2, 9 },    std::nullopt,     false, 0.0f },
        { "slider fine keeps value",     "mode",     0.5f,  { 20, 9 },   std::nullopt,     true,  0.5f },
        { "slider fine drag",            "mode",     0.5f,  { 20, 9 },   { { 60, 9 } },    true,  0.52f },
        { "short slider right end",      "tilt",     -1.0f, { 43, 9 },   std::nullopt,     false, 1.0f },
        { "fader top",                   "beamSens", -60.0f, { 14, 9 },  std::nullopt,     false, 1.0f },
        { "fader bottom",                "beamSens", 0.0f,  { 14, 49 },  std::nullopt,     false, 0.0f },
        { "fader middle",                "beamSens", 0.0f,  { 14, 29 },  std::nullopt,     false, 0.5f },
        { "selector bottom third",       "beamTrig", 0.0f,  { 20, 60 },  std::nullopt,     false, 1.0f },
        { "selector y 42 is the middle", "beamTrig", 0.0f,  { 20, 42 },  std::nullopt,     false, 0.5f },
        { "selector drag hit to free",   "beamTrig", 1.0f,  { 20, 60 },  { { 20, 5 } },    false, 0.0f },
        { "selector drag above the top", "beamTrig", 1.0f,  { 20, 60 },  { { 20, -30 } },  false, 0.0f },
        { "toggle click",                "slope",    0.0f,  { 10, 10 },  std::nullopt,     false, 1.0f },
        { "toggle click back",           "slope",    1.0f,  { 10, 10 },  std::nullopt,     false, 0.0f },
    };

    TEST_F (EditorControlTest, PressAndDragFollowTheRulesOfEachKindAsOneGestureAndOneUndoStep)
    {
        for (const auto& tc : dragCases)
        {
            SCOPED_TRACE (tc.name);

            // Removes the previous row's control first, so that it neither reacts to the new start
            // value nor stays on the parent.
            controls.clear();
            start (tc.id, tc.startPlain);
            // Read back instead of taken from the table, so that the exact comparison after the
            // undo is made with the value the parameter really held.
            const auto before = value (tc.id);

            auto& c = addControl (tc.id);
            auto& gestures = countGestures (tc.id);
            const auto mods = buttonMods (Button::left, tc.shift);

            c.mouseDown (mouseEvent (c, tc.down, tc.down, mods));

            if (tc.dragTo.has_value())
            {
                // Through a point halfway, so that the gesture really has several steps.
                const auto halfway = (tc.down + *tc.dragTo) / 2.0f;
                // The third argument stays at the press point throughout, as it does in a real
                // drag, while the second one moves.
                c.mouseDrag (mouseEvent (c, halfway, tc.down, mods));
                c.mouseDrag (mouseEvent (c, *tc.dragTo, tc.down, mods));
            }

            c.mouseUp (mouseEvent (c, tc.dragTo.value_or (tc.down), tc.down, mods));

            EXPECT_NEAR (value (tc.id), tc.expected, 0.001f);
            // Holds for the rows that leave the value alone too: a press opens and closes one
            // gesture even if nothing changes, unlike a wheel or key step.
            EXPECT_EQ (gestures.begins, 1);
            EXPECT_EQ (gestures.ends, 1);

            // Rows such as the ignored sideways bend end where they began, so there is no step to
            // take back. In the drag from hit to free the start is 0.5, the press sets 1.0 and the
            // drag ends at 0.0; a single undo must return to 0.5, not to 1.0.
            if (value (tc.id) != before)
            {
                undo();
                EXPECT_EQ (value (tc.id), before) << "one undo step takes back the whole gesture";
                // Nothing may be left after one undo, which shows that the drag did not leave
                // further steps behind.
                EXPECT_FALSE (processor.undoManager.canUndo());
            }
        }
    }

    TEST_F (EditorControlTest, ChoiceKnobStepsThroughTheChoicesWhileDragged)
    {
        start ("beamDivision", 0.0f);
        auto& c = addControl ("beamDivision");
        const auto mods = buttonMods (Button::left);

        c.mouseDown (mouseEvent (c, { 18, 30 }, { 18, 30 }, mods));

        // Each move is 3 units, 3/200 of the sweep or 0.12 of a choice. A control that added each
        // move to the already rounded value would never leave choice 0, so this shows that the
        // fractions are carried along.
        for (int y = 27; y >= -40; y -= 3)
        {
            c.mouseDrag (mouseEvent (c, { 18, (float) y }, { 18, 30 }, mods));
            // Nine choices lie at multiples of 1/8, so the product is a whole number exactly when
            // the value sits on a choice.
            const auto index = value ("beamDivision") * 8.0f;
            EXPECT_NEAR (index, std::round (index), 1.0e-5f) << "only whole choices, at y " << y;
        }

        c.mouseUp (mouseEvent (c, { 18, -40 }, { 18, 30 }, mods));
        // 0.35 times 8 is 2.8, which rounds to choice 3.
        EXPECT_NEAR (value ("beamDivision"), 3.0f / 8.0f, 1.0e-6f);   // 70 units: 0.35 of the sweep
    }

    //==============================================================================
    TEST_F (EditorControlTest, HidingOrDeletingTheControlClosesAnOpenGesture)
    {
        auto& rate = addControl ("beamRate");
        auto& gestures = countGestures ("beamRate");

        press (rate, { 18, 18 });
        // No release has come yet, so hiding has to end the gesture itself; a host would otherwise
        // go on treating the parameter as held.
        rate.setVisible (false);
        EXPECT_EQ (gestures.ends, 1);

        rate.mouseUp (mouseEvent (rate, { 18, 18 }, { 18, 18 }, buttonMods (Button::left)));
        EXPECT_EQ (gestures.ends, 1) << "the late release does not end it twice";

        rate.setVisible (true);
        press (rate, { 18, 18 });
        // Deletes the control in the middle of its second gesture. The local reference to it must
        // not be used from here on, but the counter belongs to the fixture and can still be read.
        controls.clear();
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);
    }

    //==============================================================================
    enum class Input { wheelUp, wheelDown, wheelSideways, up, down, left, right, shiftUp, ctrlDown, returnKey, letter };

    struct StepCase
    {
        const char* name;
        const char* id;
        float startPlain;
        Input input;
        float expected;     // normalised
        // Says whether the key handler reports the key as used. A key that is not taken has to
        // return false so that it can travel on to other components.
        bool consumed;
    };

    // One step is a whole choice for parameters with choices (1/8 for beamDivision, 1/2 for
    // beamTrig) and 0.01 for continuous ones. Steps stop at the ends of the range, and a key that
    // cannot move the value further still counts as taken. Return flips a toggle, while on a knob
    // it opens the value entry instead.
    const StepCase stepCases[] = {
        { "division wheel up",         "beamDivision", 0.0f, Input::wheelUp,       0.125f, true },
        { "division wheel down at 0",  "beamDivision", 0.0f, Input::wheelDown,     0.0f,   true },
        { "bool wheel up",             "bypass",       0.0f, Input::wheelUp,       1.0f,   true },
        { "three-way wheel up",        "beamTrig",     0.0f, Input::wheelUp,       0.5f,   true },
        { "float wheel up",            "res",          0.3f, Input::wheelUp,       0.31f,  true },
        { "float wheel down",          "res",          0.3f, Input::wheelDown,     0.29f,  true },
        { "sideways wheel lowers",     "res",          0.3f, Input::wheelSideways, 0.29f,  true },
        { "up key",                    "res",          0.3f, Input::up,            0.31f,  true },
        { "right key",                 "res",          0.3f, Input::right,         0.31f,  true },
        { "down key",                  "res",          0.3f, Input::down,          0.29f,  true },
        { "left key",                  "res",          0.3f, Input::left,          0.29f,  true },
        { "up key at the top",         "res",          1.0f, Input::up,            1.0f,   true },
        { "up key on a selector",      "beamTrig",     0.0f, Input::up,            0.5f,   true },
        { "shift up not taken",        "res",          0.3f, Input::shiftUp,       0.3f,   false },
        { "ctrl down not taken",       "res",          0.3f, Input::ctrlDown,      0.3f,   false },
        { "other key not taken",       "res",          0.3f, Input::letter,        0.3f,   false },
        { "return flips a toggle on",  "slope",        0.0f, Input::returnKey,     1.0f,   true },
        { "return flips a toggle off", "slope",        1.0f, Input::returnKey,     0.0f,   true },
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

            // The wheel handler returns nothing, so the wheel rows keep this value and their table
            // entry is true.
            bool consumed = true;
            const auto wheel = [&] (float deltaY)
            {
                // Only the vertical delta differs between the wheel rows. Its size does not scale
                // the step: 0.2 moves res by 0.01 here, just as 1.0 does in the undo test. A delta
                // of zero counts as downwards.
                juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
                c.mouseWheelMove (mouseEvent (c, { 5, 5 }, { 5, 5 }, {}), details);
            };

            switch (tc.input)
            {
                case Input::wheelUp:       wheel (0.2f); break;
                case Input::wheelDown:     wheel (-0.2f); break;
                case Input::wheelSideways: wheel (0.0f); break;
                case Input::up:        consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); break;
                case Input::down:      consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::downKey)); break;
                case Input::left:      consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)); break;
                case Input::right:     consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)); break;
                case Input::returnKey: consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); break;
                case Input::letter:    consumed = c.keyPressed (juce::KeyPress ('a')); break;
                case Input::shiftUp:
                    consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0));
                    break;
                case Input::ctrlDown:
                    consumed = c.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0));
                    break;
            }

            EXPECT_EQ (consumed, tc.consumed);
            EXPECT_NEAR (value (tc.id), tc.expected, 1.0e-4f);

            // A step that changes nothing, such as wheel down at 0 or up at the top, must not open
            // a gesture at all, so the expected count follows the value and not the consumed flag.
            const int pairs = value (tc.id) != before ? 1 : 0;
            EXPECT_EQ (gestures.begins, pairs);
            EXPECT_EQ (gestures.ends, pairs);
        }
    }

    TEST_F (EditorControlTest, EachStepIsItsOwnUndoTransactionEvenAcrossControls)
    {
        // Both start values are set before any step, because each call clears the whole undo
        // history that the controls share.
        start ("res", 0.3f);
        start ("slope", 0.0f);
        auto& res = addControl ("res");
        auto& slope = addControl ("slope");
        const juce::MouseWheelDetails up { 0.0f, 1.0f, false, false, false };

        // No flush by the parameter state's timer in between: the steps come faster than it.
        res.mouseWheelMove (mouseEvent (res, { 5, 5 }, { 5, 5 }, {}), up);
        res.mouseWheelMove (mouseEvent (res, { 5, 5 }, { 5, 5 }, {}), up);
        res.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        click (slope, { 10, 10 });

        // Three steps of 0.01 on top of 0.3.
        EXPECT_NEAR (value ("res"), 0.33f, 1.0e-4f);
        EXPECT_EQ (value ("slope"), 1.0f);

        // Undo runs from the newest step back: the first one takes back only the click on slope
        // and leaves res at 0.33, and the next three each lower res by one step. Had steps been
        // merged, res would fall by more than 0.01 at once.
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

        press (res, { 20, 20 }, Button::right);
        // Stops here if the box did not open, since the checks on closing it would then pass
        // without proving anything.
        ASSERT_TRUE (Access::entryOpen (res));

        res.mouseDoubleClick (mouseEvent (res, { 20, 20 }, { 20, 20 }, buttonMods (Button::left), 2));
        EXPECT_FALSE (Access::entryOpen (res));
        EXPECT_FALSE (Access::entryOf (res).isVisible());
        EXPECT_NEAR (value ("res"), param ("res").getDefaultValue(), 1.0e-6f);
        // The right press opened only the box, so the single pair comes from setting the default.
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);

        // A right-button double-click is ignored.
        start ("res", 0.8f);
        res.mouseDoubleClick (mouseEvent (res, { 20, 20 }, { 20, 20 }, buttonMods (Button::right), 2));
        EXPECT_NEAR (value ("res"), 0.8f, 1.0e-6f);
    }

    TEST_F (EditorControlTest, DoubleClickOnAToggleLandsOnItsDefault)
    {
        // The start from 1 is the telling one: if both presses flip the toggle, it is back at 1
        // when the double-click arrives, and only setting the default brings it to 0.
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
    TEST_F (EditorControlTest, ValueEntryOpensCentredOnTheControlWithTheValueWithoutUnit)
    {
        struct Case { const char* id; juce::Rectangle<int> bounds; Kind kind; juce::Rectangle<int> expected; };

        // The 64 by 18 box is centred on the control: cutoff has its centre at 82, 246, which
        // gives 82 - 32 = 50 and 246 - 9 = 237. For fan the box is centred sideways only and sits
        // 4 units below the knob, at 190 + 112 + 4 = 306. For the rate row the centred place would
        // be 453, 441, and it is pushed back to 431, 439.
        const Case cases[] = {
            { "fan",    placementOf ("fan").bounds,    Kind::knob,             { 302, 306, 64, 18 } },
            { "cutoff", placementOf ("cutoff").bounds, Kind::knob,             { 50, 237, 64, 18 } },
            { "res",    placementOf ("res").bounds,    Kind::knob,             { 146, 203, 64, 18 } },
            { "mode",   placementOf ("mode").bounds,   Kind::horizontalSlider, { 50, 308, 64, 18 } },
            { "rate",   { 480, 445, 10, 10 },          Kind::knob,             { 431, 439, 64, 18 } },   // kept inside
        };

        for (const auto& tc : cases)
        {
            SCOPED_TRACE (tc.id);
            auto& c = addControlAt (tc.id, tc.bounds, tc.kind);
            const auto valueBefore = value (tc.id);

            // The handler is called directly, without a hit test, so this corner point works for
            // fan too, although its round area does not include it.
            press (c, { 1, 1 }, Button::right);

            auto* entry = findEntry (tc.id);
            ASSERT_NE (entry, nullptr);
            // Ties the child found by its id to the control's own box, so that the checks below
            // look at the right one.
            EXPECT_EQ (entry, &Access::entryOf (c));
            EXPECT_TRUE (entry->isVisible());
            EXPECT_EQ (entry->getBounds(), tc.expected);
            EXPECT_EQ (entry->getText(), parameterDisplayText (param (tc.id), false));
            EXPECT_EQ (entry->getTitle(), param (tc.id).getName (80) + " value");
            EXPECT_EQ (entry->findColour (juce::TextEditor::outlineColourId), juce::Colour (0xff7cc4f0));
            // Opening the box must not write to the parameter.
            EXPECT_EQ (value (tc.id), valueBefore);
        }
    }

    TEST_F (EditorControlTest, ValueEntryTakesThePanelFontOnlyOnThePanel)
    {
        // The parent here is a plain component that has no panel font to offer, so the box keeps a
        // height of 12.
        auto& loose = addControl ("res");
        press (loose, { 20, 20 }, Button::right);
        EXPECT_FLOAT_EQ (Access::entryOf (loose).getFont().getHeight(), 12.0f);

        KelvaPanel panel (processor);
        // Has an empty owner callback and no flush argument, so the entry must open without
        // either. Declared after the panel, it is destroyed before it.
        KelvaControl onPanel (param ("drive"), &processor.undoManager, Kind::knob, {});
        panel.addAndMakeVisible (onPanel);
        onPanel.setBounds (215, 228, 43, 43);

        press (onPanel, { 20, 20 }, Button::right);

        const auto font = Access::entryOf (onPanel).getFont();
        const auto expected = panel.getPanelFont (10.5f);
        EXPECT_EQ (font.getTypefaceName(), expected.getTypefaceName());
        EXPECT_EQ (font.getTypefaceStyle(), expected.getTypefaceStyle());
        EXPECT_FLOAT_EQ (font.getHeight(), 10.5f);
        EXPECT_EQ (Access::entryOf (onPanel).getParentComponent(), &panel);
    }

    TEST_F (EditorControlTest, TypedValuesAreCommittedClampedOrRefused)
    {
        // For a refused text expectedPlain is the start value, 0.3. Numbers outside the range are
        // accepted and clamped, so 5 becomes 1 and -3 becomes 0.
        struct Case { const char* name; const char* text; bool valid; float expectedPlain; };

        const Case cases[] = {
            { "plain number",   "0.5",   true,  0.5f },
            { "foreign unit",   "0.4 %", false, 0.3f },
            { "above range",    "5",     true,  1.0f },
            { "below range",    "-3",    true,  0.0f },
            { "not a number",   "abc",   false, 0.3f },
            { "empty",          "",      false, 0.3f },
        };

        for (const auto& tc : cases)
        {
            SCOPED_TRACE (tc.name);

            controls.clear();
            start ("res", 0.3f);
            auto& res = addControl ("res");
            auto& gestures = countGestures ("res");

            ASSERT_TRUE (res.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
            auto& entry = Access::entryOf (res);
            ASSERT_TRUE (entry.isVisible());

            // The false argument keeps the editor from sending its own change message, so the
            // callback is called by hand on the next line.
            entry.setText (tc.text, false);
            entry.onTextChange();
            // Both outline colours must follow the validity of the text, since which of them is
            // drawn depends on the keyboard focus.
            EXPECT_EQ (entry.findColour (juce::TextEditor::outlineColourId), juce::Colour (tc.valid ? 0xff7cc4f0 : 0xffdf8888));
            EXPECT_EQ (entry.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (tc.valid ? 0xff7cc4f0 : 0xffdf8888));

            entry.onReturnKey();
            EXPECT_NEAR (param ("res").convertFrom0to1 (value ("res")), tc.expectedPlain, 1.0e-4f);
            EXPECT_EQ (entry.isVisible(), ! tc.valid) << "a refused text keeps the box open";
            EXPECT_EQ (Access::entryOpen (res), ! tc.valid);
            if (! tc.valid)
            {
                EXPECT_EQ (entry.getText(), tc.text) << "the text stays as typed";
            }

            // Opening the box and refusing a text open no gesture; only a committed value does,
            // exactly once.
            const int pairs = tc.valid ? 1 : 0;
            EXPECT_EQ (gestures.begins, pairs);
            EXPECT_EQ (gestures.ends, pairs);

            if (tc.valid)
            {
                // One undo is enough to return to 0.3, so a commit is a single transaction.
                undo();
                EXPECT_NEAR (param ("res").convertFrom0to1 (value ("res")), 0.3f, 1.0e-4f);
            }
        }
    }

    TEST_F (EditorControlTest, EscapeAndFocusLossCloseTheEntryWithoutAChange)
    {
        start ("res", 0.3f);
        auto& res = addControl ("res");
        auto& entry = Access::entryOf (res);

        // Each item is a pointer to a callback member of TextEditor. Both members have the same
        // type, so one loop body can call either of them on the box.
        for (auto close : { &juce::TextEditor::onEscapeKey, &juce::TextEditor::onFocusLost })
        {
            press (res, { 20, 20 }, Button::right);
            ASSERT_TRUE (Access::entryOpen (res));

            // A valid number well away from 0.3, so that a close which committed by mistake would
            // show up in the value.
            entry.setText ("0.9", false);
            (entry.*close)();

            EXPECT_FALSE (Access::entryOpen (res));
            EXPECT_FALSE (entry.isVisible());
            EXPECT_EQ (entry.getParentComponent(), &parent) << "the box stays a child, hidden";
            EXPECT_NEAR (value ("res"), 0.3f, 1.0e-6f);
        }

        // Reopening starts from the current value again.
        press (res, { 20, 20 }, Button::right);
        // The 0.9 left over from the loop must be gone, as the box is filled anew on every
        // opening.
        EXPECT_EQ (entry.getText(), parameterDisplayText (param ("res"), false));
    }

    TEST_F (EditorControlTest, HidingTheControlClosesItsEntryWithoutWritingTheParameter)
    {
        auto& rate = addControl ("beamRate");
        auto& entry = Access::entryOf (rate);
        auto& gestures = countGestures ("beamRate");
        const auto before = value ("beamRate");

        press (rate, { 18, 18 }, Button::right);
        ASSERT_TRUE (Access::entryOpen (rate));
        // Picks a value far from the current one: from below 0.5 it goes to 0.9, otherwise to 0.1.
        // Writing it by mistake could then not go unnoticed.
        const auto other = param ("beamRate").convertFrom0to1 (before < 0.5f ? 0.9f : 0.1f);
        entry.setText (juce::String (other), false);
        // The text has to be one that would be accepted. With a refused text, the late Return
        // below would change nothing in any case and the test would prove nothing.
        ASSERT_TRUE (std::isfinite (textToNormalisedValue (param ("beamRate"), entry.getText())));

        rate.setVisible (false);
        EXPECT_FALSE (Access::entryOpen (rate));
        EXPECT_FALSE (entry.isVisible());

        entry.onReturnKey();   // a Return that was already on its way
        EXPECT_EQ (value ("beamRate"), before);
        EXPECT_EQ (gestures.begins, 0);
    }

    TEST_F (EditorControlTest, AnOpenGestureEndsWhenTheEntryOpensAndAControlWithoutParentOpensNone)
    {
        auto& res = addControl ("res");
        auto& gestures = countGestures ("res");

        // Left open on purpose: the right press that follows is what has to end the gesture, and
        // it must not begin another.
        press (res, { 20, 20 });
        press (res, { 20, 20 }, Button::right);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);

        KelvaControl loose (param ("drive"), &processor.undoManager, Kind::knob, {});
        // The key still counts as taken, although without a parent there is no component to put
        // the box on.
        EXPECT_TRUE (loose.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_FALSE (Access::entryOpen (loose));
        EXPECT_EQ (Access::entryOf (loose).getParentComponent(), nullptr);
    }

    TEST_F (EditorControlTest, DeletingAControlWithAnOpenEntryRemovesTheBoxFromTheParent)
    {
        auto& res = addControl ("res");
        press (res, { 20, 20 }, Button::right);
        ASSERT_NE (findEntry ("res"), nullptr);

        // The box is a child of the parent, not of the control, so the control has to take it away
        // as it goes. A count of zero shows that neither of the two stays behind.
        controls.clear();
        EXPECT_EQ (findEntry ("res"), nullptr);
        EXPECT_EQ (parent.getNumChildComponents(), 0);
    }

    //==============================================================================
    TEST_F (EditorControlTest, RightClickOnASwitchDoesNothing)
    {
        for (const char* id : { "bypass", "beamSourceAudio" })
        {
            SCOPED_TRACE (id);
            auto& c = addControl (id);
            const auto before = value (id);
            // Counted after the control was added, so a value box put on the parent would raise
            // the number.
            const auto children = parent.getNumChildComponents();

            press (c, { 5, 5 }, Button::right);

            EXPECT_EQ (value (id), before);
            EXPECT_EQ (parent.getNumChildComponents(), children);
            EXPECT_FALSE (Access::entryOpen (c));
        }
    }

    TEST_F (EditorControlTest, ChoiceMenuListsTheChoicesWithTheCurrentOneTicked)
    {
        // The field ticked is an index from 0, while the menu's item ids start at 1.
        struct Case { const char* id; float startPlain; juce::StringArray texts; int ticked; };

        const Case cases[] = {
            { "slope",    0.0f, { "12 dB", "24 dB" },        0 },
            { "beamTrig", 1.0f, { "Free", "Sync", "Hit" },   1 },
        };

        for (const auto& tc : cases)
        {
            SCOPED_TRACE (tc.id);
            start (tc.id, tc.startPlain);
            auto& c = addControl (tc.id);
            auto menu = Access::menuOf (c);

            juce::StringArray texts;
            int index = 0;

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
            {
                const auto& item = it.getItem();
                texts.add (item.text);
                // Ids start at 1 because a JUCE menu reports 0 when it is dismissed, so no choice
                // may use 0.
                EXPECT_EQ (item.itemID, index + 1);
                EXPECT_TRUE (item.isEnabled);
                EXPECT_EQ (item.isTicked, index == tc.ticked);
            }

            // The loop checks only the items it finds; comparing the whole lists also catches a
            // missing or additional one.
            EXPECT_EQ (texts, tc.texts);
        }
    }

    TEST_F (EditorControlTest, ChoiceMenuResultSetsTheChoiceUnlessDismissedOrTheControlIsGone)
    {
        start ("beamTrig", 0.0f);
        auto& trig = addControl ("beamTrig");
        auto& gestures = countGestures ("beamTrig");
        // The callback is a separate object that outlives the control, as it does when a menu is
        // still open while the editor closes.
        auto callback = Access::menuCallbackOf (trig);

        callback (0);
        EXPECT_EQ (value ("beamTrig"), 0.0f) << "dismissed";

        // Menu results count from 1: 3 means choice 2 of 0 to 2, normalised 1.0, and 2 means
        // choice 1, normalised 0.5.
        callback (3);
        EXPECT_EQ (value ("beamTrig"), 1.0f);
        callback (2);
        EXPECT_EQ (value ("beamTrig"), 0.5f);
        // The dismissed menu opened no gesture, so only the two real choices are counted.
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);

        // Returns to the first of the two choices and not to the start, so each result is an undo
        // step of its own.
        undo();
        EXPECT_EQ (value ("beamTrig"), 1.0f);

        controls.clear();
        // A result of 1 would set the value to 0.0 if it still had an effect, so the unchanged 1.0
        // shows that it had none.
        callback (1);
        EXPECT_EQ (value ("beamTrig"), 1.0f) << "the late result does nothing";
        EXPECT_EQ (gestures.begins, 2);
    }

    //==============================================================================
    TEST_F (EditorControlTest, OwnerHearsUserActionsAndEveryValueChange)
    {
        auto& slope = addControl ("slope");
        auto& res = addControl ("res");
        EXPECT_EQ (slope.getTitle(), "Slope");
        EXPECT_TRUE (slope.getWantsKeyboardFocus());

        res.mouseEnter (mouseEvent (res, { 1, 1 }, { 1, 1 }, {}));
        EXPECT_EQ (ownerCalls, std::vector<bool> ({ true }));

        ownerCalls.clear();
        // Set on the parameter itself, past the control. The owner must have been told by the time
        // the call returns, since the list is checked right after it.
        param ("res").setValueNotifyingHost (0.6f);
        EXPECT_EQ (ownerCalls, std::vector<bool> ({ false })) << "an outside change";

        ownerCalls.clear();
        press (slope, { 10, 10 });
        // The press reports a user action both before and after the value change that it causes.
        EXPECT_EQ (ownerCalls, std::vector<bool> ({ true, false, true }));
    }

    TEST_F (EditorControlTest, BendKnobAcceptsOnlyItsCircle)
    {
        auto& fan = addControl ("fan");
        auto& res = addControl ("res");

        struct Case { juce::Point<int> panelPoint; bool hit; };

        // The circle has its centre at 334, 246 and a radius of 56, and its edge counts as inside.
        // A point 39, 39 away is at distance 55.2 and hits; one 40, 40 away is at 56.6 and misses.
        const Case cases[] = {
            { { 279, 191 }, false },   // corner of the rectangle
            { { 334, 246 }, true },
            { { 334, 190 }, true },    // exactly 56 above the centre
            { { 278, 246 }, true },
            { { 374, 286 }, false },   // 40, 40 from the centre
            { { 373, 285 }, true },
        };

        for (const auto& tc : cases)
        {
            // Hit tests take coordinates relative to the control, so its position is subtracted
            // first.
            const auto local = tc.panelPoint - fan.getPosition();
            EXPECT_EQ (fan.hitTest (local.x, local.y), tc.hit) << tc.panelPoint.toString();
        }

        // Other knobs keep their whole rectangle, corners included.
        EXPECT_TRUE (res.hitTest (0, 0));
        // Where the circle does not reach, the click falls through to the parent, so whatever lies
        // near the knob's corners stays reachable.
        EXPECT_EQ (parent.getComponentAt (279, 191), &parent);
        EXPECT_EQ (parent.getComponentAt (334, 191), &fan);
    }

    //==============================================================================
    struct ActionCase
    {
        const char* name;
        bool fireOnPress;
        // Relative to the action, which is 30 wide and 27 high: x 40 lies past the right edge and
        // y -2 above the top.
        juce::Point<float> release;
        int firesOnPress, firesOnRelease;
    };

    const ActionCase actionCases[] = {
        { "fires on press",            true,  { 10, 10 }, 1, 0 },
        { "fires on release inside",   false, { 10, 10 }, 0, 1 },
        { "release outside",           false, { 40, 10 }, 0, 0 },
        { "release above",             false, { 10, -2 }, 0, 0 },
    };

    TEST (EditorActionTest, FiresOnPressOrOnReleaseInsideItsOwnBounds)
    {
        for (const auto& tc : actionCases)
        {
            SCOPED_TRACE (tc.name);
            int fired = 0;
            KelvaAction action ([&fired] { ++fired; }, tc.fireOnPress);
            // With this offset, a check of the release point against the bounds in the parent
            // would fail: x 10 is left of 228, so the release inside would not fire.
            action.setBounds (228, 9, 30, 27);   // away from the origin, as the Undo button

            action.mouseDown (mouseEvent (action, { 10, 10 }, { 10, 10 }, buttonMods (Button::left)));
            EXPECT_EQ (fired, tc.firesOnPress);

            action.mouseUp (mouseEvent (action, tc.release, { 10, 10 }, buttonMods (Button::left)));
            // The count runs on from the press, so an action that has fired on press must not fire
            // again on release.
            EXPECT_EQ (fired, tc.firesOnPress + tc.firesOnRelease);
        }
    }

    TEST (EditorActionTest, ReturnAndSpaceFireWithoutModifiers)
    {
        int fired = 0;
        // Keys fire although the action is set to fire on release; that flag concerns the mouse
        // only.
        KelvaAction action ([&fired] { ++fired; }, false);
        EXPECT_TRUE (action.getWantsKeyboardFocus());

        EXPECT_TRUE (action.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_TRUE (action.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_FALSE (action.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_FALSE (action.keyPressed (juce::KeyPress ('u')));
        EXPECT_EQ (fired, 2);

        // A right-button press fires an action that fires on press.
        KelvaAction menu ([&fired] { ++fired; }, true);
        menu.mouseDown (mouseEvent (menu, { 1, 1 }, { 1, 1 }, buttonMods (Button::right)));
        // Both actions raise the same counter, so this is the two key presses plus the one mouse
        // press.
        EXPECT_EQ (fired, 3);
    }
}
