/*
 * Checks a tooltip look, a preset dialog look and a slider appearance by what they return and by
 * the pixels they paint. The tooltip tests follow one text from line breaking through placement to
 * drawing, while the dialog tests first read colours and then render a button and a text editor.
 * Painted results are sampled at points chosen to lie on the fill, the outline or a rounded
 * corner, so changing a size or a sample point changes what is being tested. The tests build their
 * own look objects and share no mutable state.
 */
#include "LookAndFeelTestImage.h"

#include "lookandfeel/InputTrimAppearance.h"
#include "lookandfeel/PresetDialogLookAndFeel.h"
#include "lookandfeel/TooltipStyle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

    using laftest::pixelNear;
    const juce::Colour transparent (0x00000000);

    // Whitespace-only text must come back empty, and runs of spaces or tabs shrink to one space.
    // Short text without a break stays on one line, while text that brought its own break is split
    // again where the lines come out most even. In "aa b aa" the candidate lines "b aa" and "aa b"
    // are equally wide, so the earlier split is expected.
    TEST (LookAndFeelTooltip, BalancesLines)
    {
        // No line break of its own, so only its width can cause the split: 20 words become two
        // lines of 10.
        const auto many = juce::String::repeatedString ("word ", 20).trimEnd();
        const auto half = juce::String::repeatedString ("word ", 10).trimEnd();

        const struct
        {
            juce::String text, expected;
        } cases[] = {
            { "", "" },
            { "  \t \n ", "" },
            { "single", "single" },
            { "one  two\tthree", "one two three" },
            { "alpha\nbeta", "alpha\nbeta" },
            { "alpha beta", "alpha beta" },
            { "alpha\r\n  beta gamma", "alpha beta\ngamma" },   // own breaks dropped, re-broken
            { "aa b\naa", "aa\nb aa" },                         // equal splits: the first wins
            { many, half + "\n" + half },
        };

        for (const auto& c : cases)
            EXPECT_EQ (kelva_ui::balanceTooltipLines (c.text), c.expected) << c.text;

        // Short enough for one line only below 190 px.
        EXPECT_GT (juce::Font (12.0f).getStringWidthFloat (many), 190.0f);
    }

    TEST (LookAndFeelTooltip, BoundsSitBelowRightOfThePointer)
    {
        kelva_ui::TooltipStyle style;
        const juce::String tip ("Cutoff frequency of both filter stages");
        const auto layout = kelva_ui::layoutTooltipText (tip);
        // The box adds 7 px left and right and 5 px above and below the laid-out text. Rounding
        // the text size up first keeps a fractional width or height from being cut off.
        const auto w = (int) std::ceil (layout.getWidth()) + 14;
        const auto h = (int) std::ceil (layout.getHeight()) + 10;
        EXPECT_LE (layout.getWidth(), 210.0f);

        const juce::Rectangle<int> parent (0, 0, 1000, 800);
        // The box starts 12 px right of the pointer and 18 px below it, so (100, 100) gives (112,
        // 118).
        EXPECT_EQ (style.getTooltipBounds (tip, { 100, 100 }, parent), juce::Rectangle<int> (112, 118, w, h));

        // Near the right and bottom edges the box moves just inside; it never flips.
        EXPECT_EQ (style.getTooltipBounds (tip, { 990, 100 }, parent), juce::Rectangle<int> (1000 - w, 118, w, h));
        // Each axis is limited separately. Here 795 + 18 = 813 lies past 800, so y becomes 800 - h
        // while x stays at 112; in the case before, 990 + 12 = 1002 pushes only x back.
        EXPECT_EQ (style.getTooltipBounds (tip, { 100, 795 }, parent), juce::Rectangle<int> (112, 800 - h, w, h));
    }

    TEST (LookAndFeelTooltip, DrawsABoxAndInsetText)
    {
        kelva_ui::TooltipStyle style;

        // Drawing with no text gives the bare box, which serves as the baseline for finding the
        // text pixels below.
        const auto empty = laftest::paint (100, 40, [&] (juce::Graphics& g) { style.drawTooltip (g, "", 100, 40); });
        EXPECT_TRUE (pixelNear (empty, 50, 20, juce::Colour (0xff222628)));
        EXPECT_TRUE (pixelNear (empty, 0, 0, transparent));

        const auto withText =
            laftest::paint (100, 40, [&] (juce::Graphics& g) { style.drawTooltip (g, "Tip", 100, 40); });
        // Grows to enclose the pixels whose green value differs from the bare box by more than 40;
        // fainter antialiased fringes are left out.
        juce::Rectangle<int> ink;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                if (std::abs ((int) withText.getPixelAt (x, y).getGreen() - (int) empty.getPixelAt (x, y).getGreen())
                    > 40)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        ASSERT_FALSE (ink.isEmpty());
        // The text starts at the 7 px inset; two more pixels are allowed for the blank space a
        // glyph may have on its left. The vertical limits below allow one line, between rows 5 and
        // 19.
        EXPECT_GE (ink.getX(), 7);
        EXPECT_LE (ink.getX(), 9);
        EXPECT_GE (ink.getY(), 5);
        EXPECT_LE (ink.getBottom(), 5 + 14);
    }

    TEST (LookAndFeelDialog, ColoursFromTheCallerAndFixedGreys)
    {
        // Three distinct colours are set, so a mix-up between focus outline, caret and selection
        // would show in the table. The remaining rows do not depend on the caller.
        vensa::PresetDialogColours colours;
        colours.editorFocusOutline = juce::Colour (0xff7cc4f0);
        colours.caret = juce::Colour (0xffcfe9ff);
        colours.selection = juce::Colour (0xff263b48);
        vensa::PresetDialogLookAndFeel lf (colours);

        const struct
        {
            int id;
            juce::uint32 argb;
        } cases[] = {
            { juce::TextEditor::backgroundColourId, 0xff15191b },
            { juce::TextEditor::textColourId, 0xffd5d8da },
            { juce::TextEditor::outlineColourId, 0xff4a5053 },
            { juce::TextEditor::focusedOutlineColourId, 0xff7cc4f0 },
            { juce::TextEditor::highlightColourId, 0xff263b48 },
            { juce::CaretComponent::caretColourId, 0xffcfe9ff },
            { juce::TextButton::textColourOffId, 0xffbfc5c8 },
        };
        for (const auto& c : cases)
            EXPECT_EQ (lf.findColour (c.id).getARGB(), c.argb) << "colour id 0x" << juce::String::toHexString (c.id);

        // Read from a default-constructed set, because the one above has been modified.
        EXPECT_EQ (vensa::PresetDialogColours().accentText.getARGB(), 0xffe8b35eu);
    }

    TEST (LookAndFeelDialog, ButtonFillFollowsDownAndHighlight)
    {
        vensa::PresetDialogLookAndFeel lf;
        juce::TextButton button ("Save");
        button.setBounds (0, 0, 80, 24);

        // Being pressed wins over being highlighted: the last two rows expect the same fill.
        const struct
        {
            bool highlighted, down;
            juce::uint32 fill;
        } cases[] = {
            { false, false, 0xff222729 },
            { true, false, 0xff2a3033 },
            { false, true, 0xff15191b },
            { true, true, 0xff15191b },
        };

        for (const auto& c : cases)
        {
            // Red is passed as the button's background colour on purpose: none of the expected
            // fills contains it, so the look must ignore that argument.
            const auto image =
                laftest::paint (80, 24,
                                [&] (juce::Graphics& g)
                                { lf.drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down); });
            EXPECT_TRUE (pixelNear (image, 40, 12, juce::Colour (c.fill))) << c.highlighted << c.down;
            EXPECT_TRUE (pixelNear (image, 40, 0, juce::Colour (0xff454c50)));   // unfocused outline
            EXPECT_TRUE (pixelNear (image, 0, 0, transparent));
        }

        // The font height is fixed at 12 and does not follow the button height of 40 passed in.
        const auto font = lf.getTextButtonFont (button, 40);
        EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    }

    TEST (LookAndFeelDialog, TextEditorWithTheLook)
    {
        vensa::PresetDialogLookAndFeel lf;
        juce::TextEditor editor;
        editor.setLookAndFeel (&lf);
        editor.setBounds (0, 0, 120, 24);

        // The editor is rendered without being on screen and has no keyboard focus, so the plain
        // outline is expected at the top and bottom rows, not the focused one.
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (pixelNear (image, 60, 12, juce::Colour (0xff15191b)));
        EXPECT_TRUE (pixelNear (image, 60, 0, juce::Colour (0xff4a5053)));
        EXPECT_TRUE (pixelNear (image, 60, 23, juce::Colour (0xff4a5053)));
        EXPECT_TRUE (pixelNear (image, 0, 0, transparent));

        // A component does not own its look, and JUCE asserts when a look is destroyed while still
        // in use, so it is detached while both objects are alive.
        editor.setLookAndFeel (nullptr);
    }

    TEST (LookAndFeelInputTrim, FixedTrackAndNoTextBox)
    {
        quorvel::InputTrimAppearance appearance;

        // One slider with the exact track width and one far wider but only 10 px high must give
        // the same track, which shows that the layout ignores the component's size.
        for (const auto& size : { juce::Rectangle<int> (0, 0, 23, 80), juce::Rectangle<int> (0, 0, 200, 10) })
        {
            // A text box is requested here so that the empty box expected below can only come from
            // the appearance.
            juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
            slider.setBounds (size);
            const auto layout = appearance.getSliderLayout (slider);
            EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 18, 23, 45));
            EXPECT_TRUE (layout.textBoxBounds.isEmpty());
            // An empty rectangle can still carry a position, so the origin is checked separately.
            EXPECT_EQ (layout.textBoxBounds.getPosition(), juce::Point<int>());
        }
    }

}   // namespace
