/*
 * Sends mouse events straight to single controls and checks the parameter value, the gesture count
 * and the undo history that result. The table-driven test rebuilds its state for each row: old
 * controls go first, then the start value is set with an empty history, then the control and its
 * counter are added. The other tests cover dragging through whole choices, the order of calls to
 * the owner and the round hit area of one knob. Positions are local to the control, except in the
 * hit test, which starts from panel points.
 */
#include "unit/editor/EditorControlTestSupport.h"

namespace
{
    using namespace controltest;

    // startPlain is in the parameter's own units while expected is normalised, so a fader row can
    // start at -60 and expect 1. A row without dragTo is a press and release on one spot.
    struct DragCase
    {
        const char* name;
        const char* id;
        float startPlain;
        juce::Point<float> down;
        std::optional<juce::Point<float>> dragTo;
        bool shift;
        float expected;   // normalised
    };

    // Knobs sweep their range in 200 units: 100 up adds 0.5, and shift cuts that to a tenth, 0.05.
    // The 78-wide slider has a 5-unit margin at both ends, so x 20 gives (20 - 5) / 68. Its fine
    // drag is relative and on the knob scale: 40 / 200 / 10 adds 0.02. The 58-high fader has
    // margins of 9, which puts y 29 in the middle. The 65-high selector splits into thirds, so y
    // 42 lies just above the limit at 43.3.
    const DragCase dragCases[] = {
        { "knob up 100", "res", 0.3f, { 20, 120 }, { { 20, 20 } }, false, 0.8f },
        { "knob right 100", "res", 0.3f, { 20, 20 }, { { 120, 20 } }, false, 0.8f },
        { "knob up 100 fine", "res", 0.3f, { 20, 120 }, { { 20, 20 } }, true, 0.35f },
        { "knob down past the end", "res", 0.3f, { 20, 20 }, { { 20, 220 } }, false, 0.0f },
        { "bend right 100 ignored", "fan", 0.0f, { 10, 56 }, { { 110, 56 } }, false, 0.0f },
        { "bend up 100", "fan", 0.0f, { 56, 110 }, { { 56, 10 } }, false, 0.5f },
        { "slider jumps to press", "mode", 0.0f, { 20, 9 }, std::nullopt, false, 15.0f / 68.0f },
        { "slider margin clamps", "mode", 0.5f, { 2, 9 }, std::nullopt, false, 0.0f },
        { "slider fine keeps value", "mode", 0.5f, { 20, 9 }, std::nullopt, true, 0.5f },
        { "slider fine drag", "mode", 0.5f, { 20, 9 }, { { 60, 9 } }, true, 0.52f },
        { "short slider right end", "tilt", -1.0f, { 43, 9 }, std::nullopt, false, 1.0f },
        { "fader top", "beamSens", -60.0f, { 14, 9 }, std::nullopt, false, 1.0f },
        { "fader bottom", "beamSens", 0.0f, { 14, 49 }, std::nullopt, false, 0.0f },
        { "fader middle", "beamSens", 0.0f, { 14, 29 }, std::nullopt, false, 0.5f },
        { "selector bottom third", "beamTrig", 0.0f, { 20, 60 }, std::nullopt, false, 1.0f },
        { "selector y 42 is the middle", "beamTrig", 0.0f, { 20, 42 }, std::nullopt, false, 0.5f },
        { "selector drag hit to free", "beamTrig", 1.0f, { 20, 60 }, { { 20, 5 } }, false, 0.0f },
        { "selector drag above the top", "beamTrig", 1.0f, { 20, 60 }, { { 20, -30 } }, false, 0.0f },
        { "toggle click", "slope", 0.0f, { 10, 10 }, std::nullopt, false, 1.0f },
        { "toggle click back", "slope", 1.0f, { 10, 10 }, std::nullopt, false, 0.0f },
    };

    TEST_F (EditorControlTest, PressAndDragFollowTheRulesOfEachKindAsOneGestureAndOneUndoStep)
    {
        for (const auto& tc : dragCases)
        {
            SCOPED_TRACE (tc.name);

            controls.clear();
            start (tc.id, tc.startPlain);
            // Read back rather than taken from the table, so that the undo check below can ask for
            // exact equality.
            const auto before = value (tc.id);

            auto& c = addControl (tc.id);
            auto& gestures = countGestures (tc.id);
            const auto mods = buttonMods (Button::left, tc.shift);

            c.mouseDown (mouseEvent (c, tc.down, tc.down, mods));

            if (tc.dragTo.has_value())
            {
                // Through a point halfway, so that the gesture really has several steps.
                const auto halfway = (tc.down + *tc.dragTo) / 2.0f;
                c.mouseDrag (mouseEvent (c, halfway, tc.down, mods));
                c.mouseDrag (mouseEvent (c, *tc.dragTo, tc.down, mods));
            }

            c.mouseUp (mouseEvent (c, tc.dragTo.value_or (tc.down), tc.down, mods));

            EXPECT_NEAR (value (tc.id), tc.expected, 0.001f);
            EXPECT_EQ (gestures.begins, 1);
            EXPECT_EQ (gestures.ends, 1);

            // Two rows end where they began, so they skip the undo check, yet their press still
            // counts as one begin and one end.
            if (value (tc.id) != before)
            {
                undo();
                EXPECT_EQ (value (tc.id), before) << "one undo step takes back the whole gesture";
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

        // A 3-unit move is 0.12 of a choice (3 / 200 * 8), so the control has to round the whole
        // distance dragged; rounding from the last rounded value would never leave choice 0. The
        // full 70 units make 2.8 choices, which round to 3.
        for (int y = 27; y >= -40; y -= 3)
        {
            c.mouseDrag (mouseEvent (c, { 18, (float) y }, { 18, 30 }, mods));
            const auto index = value ("beamDivision") * 8.0f;
            EXPECT_NEAR (index, std::round (index), 1.0e-5f) << "only whole choices, at y " << y;
        }

        c.mouseUp (mouseEvent (c, { 18, -40 }, { 18, 30 }, mods));
        EXPECT_NEAR (value ("beamDivision"), 3.0f / 8.0f, 1.0e-6f);   // 70 units: 0.35 of the sweep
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
        param ("res").setValueNotifyingHost (0.6f);
        EXPECT_EQ (ownerCalls, std::vector<bool> ({ false })) << "an outside change";

        // The false in the middle is the same report an outside change gives; the exact sequence
        // matters, so earlier calls are cleared first.
        ownerCalls.clear();
        press (slope, { 10, 10 });
        EXPECT_EQ (ownerCalls, std::vector<bool> ({ true, false, true }));
    }

    TEST_F (EditorControlTest, BendKnobAcceptsOnlyItsCircle)
    {
        auto& fan = addControl ("fan");
        auto& res = addControl ("res");

        struct Case
        {
            juce::Point<int> panelPoint;
            bool hit;
        };

        // The knob's centre is (334, 246) and its radius 56, with the edge included. 40, 40 from
        // the centre is 56.6 away and misses; 39, 39 is 55.2 away and hits.
        const Case cases[] = {
            { { 279, 191 }, false },                            // corner of the rectangle
            { { 334, 246 }, true },  { { 334, 190 }, true },    // exactly 56 above the centre
            { { 278, 246 }, true },  { { 374, 286 }, false },   // 40, 40 from the centre
            { { 373, 285 }, true },
        };

        for (const auto& tc : cases)
        {
            const auto local = tc.panelPoint - fan.getPosition();
            EXPECT_EQ (fan.hitTest (local.x, local.y), tc.hit) << tc.panelPoint.toString();
        }

        // An ordinary knob takes its corner too, so the circle rule is not shared by all knobs.
        EXPECT_TRUE (res.hitTest (0, 0));
        EXPECT_EQ (parent.getComponentAt (279, 191), &parent);
        EXPECT_EQ (parent.getComponentAt (334, 191), &fan);
    }
}
