/*
 * Pins the colours and typefaces that the main look hands to components. Colour ids are looked up
 * on a constructed look and compared with palette constants, with literal ARGB values added where
 * a change to the palette itself should be noticed. The typeface tests check the name, metrics and
 * outlines of the faces that a look instance holds, then that two instances do not share them.
 */
#include "lookandfeel/LookAndFeel.h"
#include "lookandfeel/Palette.h"

#include <gtest/gtest.h>

namespace
{

    TEST (LookAndFeelPalette, ColourSchemeComesFromThePalette)
    {
        using namespace vensa::palette;
        // Rows that name a palette constant follow a palette edit, while the rows with a literal
        // fail until they are updated as well.
        const struct
        {
            int id;
            juce::Colour expected;
        } cases[] = {
            { juce::Label::textColourId, inkDim },
            { juce::Slider::textBoxTextColourId, ink },
            { juce::ComboBox::backgroundColourId, surface },
            { juce::ComboBox::textColourId, inkDim },
            { juce::ComboBox::outlineColourId, outline },
            { juce::ComboBox::arrowColourId, inkDim },
            { juce::PopupMenu::backgroundColourId, surface },
            { juce::PopupMenu::textColourId, ink },
            { juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffe9a13b) },
            { juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff0f1011) },
            { juce::TooltipWindow::backgroundColourId, surface },
            { juce::TooltipWindow::textColourId, ink },
            { juce::AlertWindow::backgroundColourId, surface },
            { juce::AlertWindow::textColourId, ink },
            { juce::AlertWindow::outlineColourId, outline },
            { juce::TextEditor::backgroundColourId, well },
            { juce::TextEditor::textColourId, ink },
            { juce::TextEditor::outlineColourId, outline },
            { juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffe9a13b) },
            { juce::TextButton::buttonColourId, surface },
            { juce::TextButton::textColourOffId, ink },
        };

        vensa::LookAndFeel lf;
        for (const auto& c : cases)
            EXPECT_EQ (lf.findColour (c.id), c.expected) << "colour id 0x" << juce::String::toHexString (c.id);

        // The table compares inkDim only with itself as the look returns it, so its actual value
        // is fixed here.
        EXPECT_EQ (inkDim.getARGB(), 0xff979d9fu);

        // A component that sets nothing itself picks the scheme up.
        juce::Label label;
        // With no colour set on the label, findColour falls through to the look attached here. The
        // label is detached again before the two objects go out of scope.
        label.setLookAndFeel (&lf);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), inkDim);
        label.setLookAndFeel (nullptr);
    }

    TEST (LookAndFeelPalette, GlowAmberEqualsPaletteAmber)
    {
        // The two constants live in different namespaces and must stay equal. The literal below
        // keeps them from changing together unnoticed.
        EXPECT_EQ (kelva_ui::glowAmber, vensa::palette::amber);
        EXPECT_EQ (kelva_ui::glowAmber.getARGB(), 0xffe9a13bu);
    }

    TEST (LookAndFeelTypefaces, EmbeddedFacesLoadWithTheirNamesAndGlyphs)
    {
        vensa::LookAndFeel lf;
        const struct
        {
            juce::Typeface::Ptr face;
            const char* family;
            const char* style;
        } cases[] = {
            { lf.monoRegular, "Geist Mono", "Regular" },
            { lf.monoMedium, "Geist Mono", "Medium" },
            { lf.sansSemiBold, "Geist", "SemiBold" },
        };

        for (const auto& c : cases)
        {
            // Stops the test on a missing face, since the lines below dereference it.
            ASSERT_NE (c.face, nullptr);
            EXPECT_EQ (c.face->getName(), c.family);
            EXPECT_EQ (c.face->getStyle(), c.style);
            // JUCE gives the ascent as a proportion of the font height, so 1005 of 1300 units is
            // about 0.773. All three faces share this ratio.
            EXPECT_NEAR (c.face->getAscent(), 1005.0f / 1300.0f, 1.0e-3f) << c.family << " " << c.style;

            // Correct names do not prove that there are drawable glyphs, so a sample text with
            // letters, digits and punctuation is turned into a path.
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (juce::Font (c.face).withHeight (12.0f), "INIT -12.5 dB", 0.0f, 0.0f);
            juce::Path outlines;
            glyphs.createPath (outlines);
            EXPECT_FALSE (outlines.isEmpty()) << c.family << " " << c.style;
        }
    }

    TEST (LookAndFeelTypefaces, EachInstanceOwnsItsFaces)
    {
        // Both instances are alive at once, so differing addresses really mean separate typeface
        // objects and not reused memory.
        vensa::LookAndFeel a, b;
        EXPECT_NE (a.monoRegular.get(), b.monoRegular.get());
        EXPECT_NE (a.monoMedium.get(), b.monoMedium.get());
        EXPECT_NE (a.sansSemiBold.get(), b.sansSemiBold.get());
    }

    TEST (LookAndFeelTypefaces, MonoCharacterIsSixHundredUnitsWide)
    {
        // No pair kerning: a string is exactly the sum of its advances.
        vensa::LookAndFeel lf;
        // A font height of 9.5 covers 1300 units, so a character 600 units wide measures 600 /
        // 1300 * 9.5, about 4.385 px.
        const auto font = juce::Font (lf.monoRegular).withHeight (9.5f);
        EXPECT_NEAR (font.getStringWidthFloat ("M"), 600.0f / 1300.0f * 9.5f, 1.0e-3f);
    }

}   // namespace
