/*
 * Covers the menu side of the editor controls without opening a real pop-up: the Access helper
 * hands over the menu and its result callback, and the tests inspect or call them directly. The
 * right-click test checks that switches have no such reaction. Each test adds its control for a
 * parameter id and judges the outcome by the parameter's value.
 */
#include "unit/editor/EditorControlTestSupport.h"

namespace
{
    using namespace controltest;

    TEST_F (EditorControlTest, RightClickOnASwitchDoesNothing)
    {
        for (const char* id : { "bypass", "beamSourceAudio" })
        {
            SCOPED_TRACE (id);
            auto& c = addControl (id);
            const auto before = value (id);
            const auto children = parent.getNumChildComponents();

            press (c, { 5, 5 }, Button::right);

            EXPECT_EQ (value (id), before);
            EXPECT_EQ (parent.getNumChildComponents(), children);
            EXPECT_FALSE (Access::entryOpen (c));
        }
    }

    TEST_F (EditorControlTest, ChoiceMenuListsTheChoicesWithTheCurrentOneTicked)
    {
        struct Case
        {
            const char* id;
            float startPlain;
            juce::StringArray texts;
            int ticked;
        };

        const Case cases[] = {
            { "slope", 0.0f, { "12 dB", "24 dB" }, 0 },
            { "beamTrig", 1.0f, { "Free", "Sync", "Hit" }, 1 },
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
                // JUCE reserves id 0 for "nothing chosen", so ids start at 1 and a result maps
                // back to index id - 1.
                EXPECT_EQ (item.itemID, index + 1);
                EXPECT_TRUE (item.isEnabled);
                EXPECT_EQ (item.isTicked, index == tc.ticked);
            }

            EXPECT_EQ (texts, tc.texts);
        }
    }

    TEST_F (EditorControlTest, ChoiceMenuResultSetsTheChoiceUnlessDismissedOrTheControlIsGone)
    {
        start ("beamTrig", 0.0f);
        auto& trig = addControl ("beamTrig");
        auto& gestures = countGestures ("beamTrig");
        auto callback = Access::menuCallbackOf (trig);

        callback (0);
        EXPECT_EQ (value ("beamTrig"), 0.0f) << "dismissed";

        // Result 3 is index 2 of three choices, normalised 2 / 2 = 1.0; result 2 is index 1, so
        // 0.5. The dismissal adds no gesture, hence two in total.
        callback (3);
        EXPECT_EQ (value ("beamTrig"), 1.0f);
        callback (2);
        EXPECT_EQ (value ("beamTrig"), 0.5f);
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);

        undo();
        EXPECT_EQ (value ("beamTrig"), 1.0f);

        // The callback outlives its control here, and trig dangles from now on.
        controls.clear();
        callback (1);
        EXPECT_EQ (value ("beamTrig"), 1.0f) << "the late result does nothing";
        EXPECT_EQ (gestures.begins, 2);
    }

    //==============================================================================
}
