/*
 * Pins down the layout and colours of the bar-style combo box and its popup menu by calling the
 * BarComboLookAndFeel methods directly. Drawing methods paint into an off-screen image, which is
 * then probed at single pixels or measured by the bounds of its ink; sizing, font and option
 * methods are checked by their results. No window or running message loop is needed. Positions in
 * one test often depend on numbers fixed in another, such as the 10.5 px mono font, the 23 px row
 * and the label starting at x = 47, so a layout change tends to touch several tests.
 */
#include "LookAndFeelTestImage.h"

#include "lookandfeel/BarComboLookAndFeel.h"
#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/KelvaMenuStyle.h"
#include "lookandfeel/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

    using laftest::pixelNear;
    namespace palette = vensa::palette;

    const juce::Colour transparent (0x00000000);

    TEST (LookAndFeelBarCombo, IdealMenuItemSize)
    {
        vensa::BarComboLookAndFeel lf;
        const auto font = lf.getPopupMenuFont();
        // The unclamped width: the text rounded up to whole pixels plus 48 px. Menu items are then
        // held between 160 and 360.
        const auto widthOf = [&] (const juce::String& s)
        { return (int) std::ceil (font.getStringWidthFloat (s)) + 48; };

        const auto forty = juce::String::repeatedString ("M", 40);
        // A character advances about 5.21 px, so 21 of them need 110 + 48 = 158 and are raised to
        // 160. Forty need about 257 and pass through unchanged, while seventy would need about 413
        // and are cut to 360.
        const struct
        {
            juce::String text;
            bool separator;
            int width, height;
        } cases[] = {
            { "", false, 160, 23 },
            { "", true, 160, 8 },
            { juce::String::repeatedString ("M", 21), false, 160, 23 },
            { forty, false, widthOf (forty), 23 },
            { forty + " ", false, widthOf (forty + " "), 23 },
            { juce::String::repeatedString ("M", 70), false, 360, 23 },
        };

        for (const auto& c : cases)
        {
            int w = 0, h = 0;
            // The standard height of 40 passed in has no influence: rows are expected to be 23
            // high and separators 8.
            lf.getIdealPopupMenuItemSize (c.text, c.separator, 40, w, h);
            EXPECT_EQ (w, c.width) << c.text.length() << " characters";
            EXPECT_EQ (h, c.height) << c.text.length() << " characters";
        }

        EXPECT_GT (widthOf (forty + " "), widthOf (forty));   // the trailing blank counts
        // Keeps the 40-character cases strictly between the two limits. If a font change pushed
        // them past either one, the table would no longer test the unclamped path.
        EXPECT_GT (widthOf (forty), 160);
        EXPECT_LT (widthOf (forty), 360);
    }

    TEST (LookAndFeelBarCombo, FontsAreTheKernedMenuFont)
    {
        vensa::BarComboLookAndFeel lf;
        juce::ComboBox box;
        juce::Label label;

        // The menu, the box and the label must agree on typeface, height and kerning, or the
        // selected text would look different from the same entry in the open menu.
        for (const auto& font : { lf.getPopupMenuFont(), lf.getComboBoxFont (box), lf.getLabelFont (label) })
        {
            EXPECT_EQ (font.getTypefacePtr(), lf.monoRegular);
            EXPECT_FLOAT_EQ (font.getHeight(), 10.5f);
            EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.035f);
        }

        // "INIT " measured on one line, trailing blank included.
        EXPECT_NEAR (vensa::text::stringWidth (lf.getPopupMenuFont(), "INIT "),
                     5.0f * (600.0f / 1300.0f + 0.035f) * 10.5f, 1.0e-3f);
    }

    TEST (LookAndFeelBarCombo, MenuBackground)
    {
        vensa::BarComboLookAndFeel lf;
        const auto image =
            laftest::paint (100, 50, [&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, 100, 50); });
        // The centre shows the fill; the top row and the left column show the border colour.
        EXPECT_TRUE (pixelNear (image, 50, 25, juce::Colour (0xff1c2022)));
        EXPECT_TRUE (pixelNear (image, 50, 0, juce::Colour (0xff50575b)));
        EXPECT_TRUE (pixelNear (image, 0, 25, juce::Colour (0xff50575b)));
    }

    // One row state and the fill expected for it. menuStyle selects which of the two look-and-feel
    // objects draws the row.
    struct MenuItemCase
    {
        bool highlighted, ticked;
        bool menuStyle;
        juce::Colour fill;
    };

    TEST (LookAndFeelBarCombo, MenuItemFills)
    {
        vensa::BarComboLookAndFeel bar;
        KelvaMenuStyle menuStyle;

        // Highlight wins over tick: the first two rows expect the same fill although only one is
        // ticked. A row with neither has no fill, which the text opacity test below relies on.
        const MenuItemCase cases[] = {
            { true, true, false, juce::Colour (0xff39362f) },  { true, false, false, juce::Colour (0xff39362f) },
            { false, true, false, juce::Colour (0xff292a27) }, { false, false, false, transparent },
            { true, true, true, juce::Colour (0xff293b46) },   { false, true, true, juce::Colour (0xff242f36) },
        };

        for (const auto& c : cases)
        {
            // Both operands are lvalues, so this binds to the chosen object itself and a
            // KelvaMenuStyle keeps its own behaviour when called through the base type.
            vensa::BarComboLookAndFeel& lf = c.menuStyle ? menuStyle : bar;
            const auto image =
                laftest::paint (200, 23,
                                [&] (juce::Graphics& g)
                                {
                                    // The flags after the area are, in order: separator, active,
                                    // highlighted, ticked and has-submenu.
                                    lf.drawPopupMenuItem (g, { 0, 0, 200, 23 }, false, true, c.highlighted, c.ticked,
                                                          false, "", "", nullptr, nullptr);
                                });
            EXPECT_TRUE (pixelNear (image, 3, 2, c.fill)) << c.highlighted << c.ticked << c.menuStyle;
            EXPECT_TRUE (pixelNear (image, 1, 2, transparent));   // 2 px margin either side
            EXPECT_TRUE (pixelNear (image, 198, 2, transparent));
        }
    }

    TEST (LookAndFeelBarCombo, MenuSeparator)
    {
        vensa::BarComboLookAndFeel lf;
        const auto image = laftest::paint (
            100, 8,
            [&] (juce::Graphics& g) {
                // The other flags and a text are set on purpose: the separator flag must override
                // them all. The exact ink bounds below prove that just a 1 px line is drawn, inset
                // by 10 px on both sides.
                lf.drawPopupMenuItem (g, { 0, 0, 100, 8 }, true, true, true, true, true, "text", "", nullptr, nullptr);
            });
        EXPECT_TRUE (pixelNear (image, 10, 4, juce::Colour (0xff3b4246)));
        EXPECT_TRUE (pixelNear (image, 89, 4, juce::Colour (0xff3b4246)));
        EXPECT_TRUE (pixelNear (image, 9, 4, transparent));
        EXPECT_TRUE (pixelNear (image, 90, 4, transparent));
        EXPECT_EQ (laftest::inkBounds (image, { 0, 0, 100, 8 }), juce::Rectangle<int> (10, 4, 80, 1));
    }

    TEST (LookAndFeelBarCombo, InactiveItemDimsTextButNotTick)
    {
        vensa::BarComboLookAndFeel lf;
        const juce::Colour white (0xffffffff);

        const auto draw = [&] (bool active, bool ticked, const juce::String& text)
        {
            return laftest::paint (200, 23,
                                   [&] (juce::Graphics& g) {
                                       lf.drawPopupMenuItem (g, { 0, 0, 200, 23 }, false, active, false, ticked, false,
                                                             text, "", nullptr, &white);
                                   });
        };

        // The tick sits in the icon column, centred on (20, 11), at full strength either way.
        const auto tick = draw (true, true, "");
        EXPECT_TRUE (laftest::sameImages (tick, draw (false, true, "")));
        juce::Rectangle<int> tickInk;
        // Collects the bounding box of the bright pixels. The ticked fill has a red value of only
        // 0x29, so the 0x80 threshold separates the tick from its background.
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 200; ++x)
                if (tick.getPixelAt (x, y).getRed() > 0x80)   // accent over the ticked fill
                    tickInk = tickInk.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : tickInk.getUnion ({ x, y, 1, 1 });
        EXPECT_FALSE (tickInk.isEmpty());
        EXPECT_TRUE (juce::Rectangle<int> (14, 6, 14, 11).contains (tickInk)) << tickInk.toString();

        // The strongest alpha in the image stands for the text's opacity, so the result does not
        // depend on where a glyph's edges happen to fall.
        const auto maxAlpha = [] (const juce::Image& image)
        {
            int best = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    best = std::max (best, (int) image.getPixelAt (x, y).getAlpha());
            return best;
        };

        // These rows are neither ticked nor highlighted, so they have no fill and the alpha comes
        // from the text alone. If active text peaks at 255, inactive text should peak near 102.
        const auto activeAlpha = maxAlpha (draw (true, false, "MENU ITEM"));
        const auto inactiveAlpha = maxAlpha (draw (false, false, "MENU ITEM"));
        EXPECT_NEAR ((float) inactiveAlpha / (float) activeAlpha, 0.4f, 0.03f);

        // The text starts after the icon column.
        EXPECT_GE (laftest::inkBounds (draw (true, false, "MENU"), { 0, 0, 200, 23 }).getX(), 31);
    }

    TEST (LookAndFeelBarCombo, SubMenuArrowAndShortcutSitAtTheRight)
    {
        vensa::BarComboLookAndFeel lf;
        const juce::Colour white (0xffffffff);
        const auto image = laftest::paint (
            200, 23,
            [&] (juce::Graphics& g) {
                lf.drawPopupMenuItem (g, { 0, 0, 200, 23 }, false, true, false, false, true, "A", "S", nullptr, &white);
            });

        // Text area 31..190: ">" centred in 176..190, the shortcut right-aligned in 121..176.
        const auto arrow = laftest::inkBounds (image, { 176, 0, 24, 23 });
        EXPECT_FALSE (arrow.isEmpty());
        EXPECT_GE (arrow.getX(), 178);
        EXPECT_LE (arrow.getRight(), 188);

        const auto shortcut = laftest::inkBounds (image, { 121, 0, 55, 23 });
        EXPECT_FALSE (shortcut.isEmpty());
        EXPECT_GE (shortcut.getRight(), 170);

        const auto text = laftest::inkBounds (image, { 0, 0, 121, 23 });
        EXPECT_GE (text.getX(), 31);
        // One character is about 5 px wide, so "A" starting at 31 ends well before 40. Ink beyond
        // that would mean another element had strayed into the text area.
        EXPECT_LE (text.getRight(), 40);
    }

    TEST (LookAndFeelBarCombo, ComboBoxBar)
    {
        vensa::BarComboLookAndFeel lf;
        juce::ComboBox box;
        box.setBounds (0, 0, 158, 27);

        // Captures by reference, so each call reflects the current state of lf and box. The
        // button-down flag and the button rectangle are passed as false and zeros; the pressed
        // look must therefore come from the box itself.
        const auto draw = [&] {
            return laftest::paint (158, 27,
                                   [&] (juce::Graphics& g) { lf.drawComboBox (g, 158, 27, false, 0, 0, 0, 0, box); });
        };

        // Largest excess of red over blue around the chevron. Neutral greys stay near 0 and amber
        // scores high, so the two states can be told apart without matching an antialiased pixel
        // exactly.
        const auto chevronWarmth = [] (const juce::Image& image)
        {
            int best = -255;
            for (int y = 8; y < 19; ++y)
                for (int x = 13; x < 25; ++x)
                {
                    const auto c = image.getPixelAt (x, y);
                    best = std::max (best, (int) c.getRed() - (int) c.getBlue());
                }
            return best;
        };

        const auto closed = draw();
        EXPECT_TRUE (pixelNear (closed, 100, 13, juce::Colour (0xff1c2022)));   // body
        EXPECT_TRUE (pixelNear (closed, 157, 13, palette::hairline));           // right edge
        EXPECT_TRUE (pixelNear (closed, 156, 13, juce::Colour (0xff1c2022)));
        EXPECT_TRUE (pixelNear (closed, 8, 13, palette::barMid));      // segment at half height
        EXPECT_TRUE (pixelNear (closed, 37, 13, palette::hairline));   // segment's flat right side
        EXPECT_TRUE (pixelNear (closed, 0, 0, transparent));           // rounded left corner
        EXPECT_LE (chevronWarmth (closed), 4);                         // inkDim

        // Stays off for the rest of the test; the later probes avoid the corner it affects.
        lf.roundLeftSegment = false;
        EXPECT_FALSE (pixelNear (draw(), 0, 0, transparent));

        box.addItem ("one", 1);
        // Return opens the menu from the message loop, which never runs here; the
        // box counts as active at once, which is all the drawing reads.
        box.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (box.isPopupActive());
        const auto open = draw();
        // Must follow the drawing, since closing the popup ends the active state that the image is
        // meant to show.
        box.hidePopup();
        EXPECT_TRUE (pixelNear (open, 8, 13, juce::Colour (0xff0e0f10)));   // pressed segment
        EXPECT_GT (chevronWarmth (open), 60);                               // amber

        juce::Label label;
        lf.positionComboBoxText (box, label);
        // The text starts at 47, past the segment that ends at x = 37, and 158 - 47 - 107 leaves 4
        // px free at the right.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (47, 0, 107, 27));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 10.5f);
    }

    TEST (LookAndFeelBarCombo, PopupOptions)
    {
        vensa::BarComboLookAndFeel lf;
        // The menu is at least as wide as its box but never below 160: a 120 px box gives 160, a
        // 200 px box gives 200.
        const struct
        {
            int boxWidth, minimumWidth;
        } cases[] = { { 120, 160 }, { 200, 200 } };

        for (const auto& c : cases)
        {
            juce::ComboBox box;
            box.addItem ("one", 1);
            // The id 7 differs from the item's index, 1, so options built from the index by
            // mistake would fail the two checks against 7.
            box.addItem ("two", 7);
            box.setSelectedId (7, juce::dontSendNotification);
            box.setBounds (0, 0, c.boxWidth, 27);
            juce::Label label;

            const auto options = lf.getOptionsForComboBoxPopupMenu (box, label);
            EXPECT_EQ (options.getTargetComponent(), &box);
            EXPECT_EQ (options.getMinimumWidth(), c.minimumWidth);
            EXPECT_EQ (options.getItemThatMustBeVisible(), 7);
            EXPECT_EQ (options.getInitiallySelectedItemId(), 7);
            EXPECT_EQ (options.getMaximumNumColumns(), 1);
            EXPECT_EQ (options.getStandardItemHeight(), 23);
        }
    }

    TEST (LookAndFeelBarCombo, TextWhenNothingSelectedStaysInTheLabel)
    {
        vensa::BarComboLookAndFeel lf;
        juce::ComboBox box;
        box.setBounds (0, 0, 158, 27);
        // At about 5.2 px per character these 39 characters need some 203 px, far more than the
        // 107 px label, so the text has to be fitted to stay inside.
        box.setTextWhenNothingSelected ("Choose a preset and more words than fit");
        box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffff0000));

        juce::Label label;
        // Comes before drawing because the placeholder is expected within the label's bounds,
        // which are set here.
        lf.positionComboBoxText (box, label);
        const auto image = laftest::paint (
            158, 27, [&] (juce::Graphics& g) { lf.drawComboBoxTextWhenNothingSelected (g, box, label); });

        const auto border = lf.getLabelBorderSize (label);
        const auto ink = laftest::inkBounds (image, { 0, 0, 158, 27 });
        EXPECT_FALSE (ink.isEmpty());
        EXPECT_GE (ink.getX(), 47 + border.getLeft());
        EXPECT_LE (ink.getRight(), 47 + 107 - border.getRight());

        // The text colour is pure red, so green stays 0 at any degree of antialiasing coverage.
        const auto sample = image.getPixelAt (ink.getX() + 1, ink.getCentreY());
        EXPECT_EQ (sample.getGreen(), 0);
    }

}   // namespace
