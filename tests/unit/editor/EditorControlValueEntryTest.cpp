/*
 * Checks the text box for typing a value: where it opens, what it shows, which texts it accepts
 * and how it closes. A right press or the Return key opens it on a knob; the tests then set its
 * text and call its callbacks directly, so no keyboard focus or message loop is involved. An
 * accepted text must produce one gesture and one undo step, while other ways of closing must leave
 * the parameter alone. The box is a child of the control's parent, which is why tests also check
 * that it goes away with its control.
 */
#include "unit/editor/EditorControlTestSupport.h"

namespace
{
    using namespace controltest;

    TEST_F (EditorControlTest, ValueEntryOpensCentredOnTheControlWithTheValueWithoutUnit)
    {
        struct Case
        {
            const char* id;
            juce::Rectangle<int> bounds;
            Kind kind;
            juce::Rectangle<int> expected;
        };

        // The box is 64 by 18. For cutoff, centred at (82, 246), it starts at (82 - 32, 246 - 9) =
        // (50, 237); for res the halves are dropped, 146.5 to 146. The box of fan is centred
        // sideways only and sits 4 below the knob's lower edge at 302. For rate, centring would
        // give (453, 441), but the 495 by 457 parent limits it to (431, 439).
        const Case cases[] = {
            { "fan", placementOf ("fan").bounds, Kind::knob, { 302, 306, 64, 18 } },
            { "cutoff", placementOf ("cutoff").bounds, Kind::knob, { 50, 237, 64, 18 } },
            { "res", placementOf ("res").bounds, Kind::knob, { 146, 203, 64, 18 } },
            { "mode", placementOf ("mode").bounds, Kind::horizontalSlider, { 50, 308, 64, 18 } },
            { "rate", { 480, 445, 10, 10 }, Kind::knob, { 431, 439, 64, 18 } },   // kept inside
        };

        for (const auto& tc : cases)
        {
            SCOPED_TRACE (tc.id);
            auto& c = addControlAt (tc.id, tc.bounds, tc.kind);
            const auto valueBefore = value (tc.id);

            // For fan this point lies outside the circle that takes hits, but calling the handler
            // directly bypasses the hit test.
            press (c, { 1, 1 }, Button::right);

            auto* entry = findEntry (tc.id);
            ASSERT_NE (entry, nullptr);
            // Finding the box by its component ID and reaching it through the control must lead to
            // the same object.
            EXPECT_EQ (entry, &Access::entryOf (c));
            EXPECT_TRUE (entry->isVisible());
            EXPECT_EQ (entry->getBounds(), tc.expected);
            EXPECT_EQ (entry->getText(), parameterDisplayText (param (tc.id), false));
            EXPECT_EQ (entry->getTitle(), param (tc.id).getName (80) + " value");
            EXPECT_EQ (entry->findColour (juce::TextEditor::outlineColourId), juce::Colour (0xff7cc4f0));
            EXPECT_EQ (value (tc.id), valueBefore);
        }
    }

    TEST_F (EditorControlTest, ValueEntryTakesThePanelFontOnlyOnThePanel)
    {
        // This control sits on the fixture's plain component, so its box falls back to a height of
        // 12.
        auto& loose = addControl ("res");
        press (loose, { 20, 20 }, Button::right);
        EXPECT_FLOAT_EQ (Access::entryOf (loose).getFont().getHeight(), 12.0f);

        // Declared before the control so that it is destroyed after it; the control's box is a
        // child of this panel.
        KelvaPanel panel (processor);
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
        struct Case
        {
            const char* name;
            const char* text;
            bool valid;
            float expectedPlain;
        };

        // A number outside the range is accepted and clamped, so 5 becomes 1.0. Refused texts
        // expect 0.3, the start value. Every accepted row differs from 0.3, so it must make
        // exactly one gesture.
        const Case cases[] = {
            { "plain number", "0.5", true, 0.5f },  { "foreign unit", "0.4 %", false, 0.3f },
            { "above range", "5", true, 1.0f },     { "below range", "-3", true, 0.0f },
            { "not a number", "abc", false, 0.3f }, { "empty", "", false, 0.3f },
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

            // The false suppresses the change notification, which is why the callback is called by
            // hand on the next line.
            entry.setText (tc.text, false);
            entry.onTextChange();
            EXPECT_EQ (entry.findColour (juce::TextEditor::outlineColourId),
                       juce::Colour (tc.valid ? 0xff7cc4f0 : 0xffdf8888));
            EXPECT_EQ (entry.findColour (juce::TextEditor::focusedOutlineColourId),
                       juce::Colour (tc.valid ? 0xff7cc4f0 : 0xffdf8888));

            // Return commits an accepted text and closes the box; after a refused one, the box
            // stays open for correction.
            entry.onReturnKey();
            EXPECT_NEAR (param ("res").convertFrom0to1 (value ("res")), tc.expectedPlain, 1.0e-4f);
            EXPECT_EQ (entry.isVisible(), ! tc.valid) << "a refused text keeps the box open";
            EXPECT_EQ (Access::entryOpen (res), ! tc.valid);
            if (! tc.valid)
            {
                EXPECT_EQ (entry.getText(), tc.text) << "the text stays as typed";
            }

            const int pairs = tc.valid ? 1 : 0;
            EXPECT_EQ (gestures.begins, pairs);
            EXPECT_EQ (gestures.ends, pairs);

            if (tc.valid)
            {
                // A single undo must restore the start value, even when the typed number was
                // clamped.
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

        // Both callbacks are members of the same type, so a pointer to member lets one loop body
        // run either of them. The second round also shows that the box can be opened again after
        // closing.
        for (auto close : { &juce::TextEditor::onEscapeKey, &juce::TextEditor::onFocusLost })
        {
            press (res, { 20, 20 }, Button::right);
            ASSERT_TRUE (Access::entryOpen (res));

            // A valid text that differs from the start value, so an unwanted commit would show in
            // the value check.
            entry.setText ("0.9", false);
            (entry.*close)();

            EXPECT_FALSE (Access::entryOpen (res));
            EXPECT_FALSE (entry.isVisible());
            EXPECT_EQ (entry.getParentComponent(), &parent) << "the box stays a child, hidden";
            EXPECT_NEAR (value ("res"), 0.3f, 1.0e-6f);
        }

        // Reopening starts from the current value again.
        press (res, { 20, 20 }, Button::right);
        // The box still held 0.9 from the last round, so opening has to refill it from the
        // parameter.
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
        // Picks a value far from the current one, 0.9 or 0.1 of the range, so that a write could
        // not go unnoticed.
        const auto other = param ("beamRate").convertFrom0to1 (before < 0.5f ? 0.9f : 0.1f);
        entry.setText (juce::String (other), false);
        // Makes sure that the text would be accepted; otherwise the value could stay the same just
        // because the text was refused.
        ASSERT_TRUE (std::isfinite (textToNormalisedValue (param ("beamRate"), entry.getText())));

        rate.setVisible (false);
        EXPECT_FALSE (Access::entryOpen (rate));
        EXPECT_FALSE (entry.isVisible());

        // The box still holds a valid text at this point, so the closed state alone has to stop
        // the commit.
        entry.onReturnKey();   // a Return that was already on its way
        EXPECT_EQ (value ("beamRate"), before);
        EXPECT_EQ (gestures.begins, 0);
    }

    TEST_F (EditorControlTest, AnOpenGestureEndsWhenTheEntryOpensAndAControlWithoutParentOpensNone)
    {
        auto& res = addControl ("res");
        auto& gestures = countGestures ("res");

        press (res, { 20, 20 });
        // The right press has to end the gesture the left press opened, and it starts none itself,
        // which keeps the count at one pair.
        press (res, { 20, 20 }, Button::right);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);

        // Never added to a component, so there is nowhere to put the box. The key still counts as
        // consumed, but the entry stays closed.
        KelvaControl loose (param ("drive"), &processor.undoManager, Kind::knob, {});
        EXPECT_TRUE (loose.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_FALSE (Access::entryOpen (loose));
        EXPECT_EQ (Access::entryOf (loose).getParentComponent(), nullptr);
    }

    TEST_F (EditorControlTest, DeletingAControlWithAnOpenEntryRemovesTheBoxFromTheParent)
    {
        auto& res = addControl ("res");
        press (res, { 20, 20 }, Button::right);
        ASSERT_NE (findEntry ("res"), nullptr);

        // Destroys the control behind res, so the checks go through the parent. No children may
        // remain, neither the control nor its box.
        controls.clear();
        EXPECT_EQ (findEntry ("res"), nullptr);
        EXPECT_EQ (parent.getNumChildComponents(), 0);
    }

    //==============================================================================
}
