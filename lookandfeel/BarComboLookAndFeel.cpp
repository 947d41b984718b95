/*
 * Draws the closed combo box, its text placement and the rows of its pop-up menu, all in the one
 * font from getPopupMenuFont. Sizes must agree between methods: getIdealPopupMenuItemSize reserves
 * the margins and gutter that drawPopupMenuItem then uses, and positionComboBoxText starts the
 * label to the right of the segment that drawComboBox paints. Row heights come from itemHeight,
 * both in the menu options and in the ideal size. Widths are clamped at zero in many places, so
 * very narrow areas give empty rectangles instead of negative ones.
 */
#include "lookandfeel/BarComboLookAndFeel.h"

#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/PlateDrawing.h"

#include <algorithm>
#include <cmath>

namespace vensa
{

    namespace
    {
        // The width stops at zero, but the left edge still moves by the full amount: an area 15
        // wide reduced by 10 starts 10 further right with width 0. The height is untouched.
        juce::Rectangle<int> reducedSides (juce::Rectangle<int> area, int amount)
        {
            return { area.getX() + amount, area.getY(), std::max (area.getWidth() - 2 * amount, 0), area.getHeight() };
        }

        juce::PathStrokeType roundedStroke (float width)
        {
            return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        }
    }

    BarComboLookAndFeel::BarComboLookAndFeel() = default;
    BarComboLookAndFeel::~BarComboLookAndFeel() = default;

    //==============================================================================
    void BarComboLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
    {
        g.fillAll (palette::menuBody);
        g.setColour (palette::menuOutline);
        // The half-pixel inset centres the 1-px outline on the edge pixels, so its full width
        // stays inside the menu.
        g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 4.0f, 1.0f);
    }

    void BarComboLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                 bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                 const juce::String& text, const juce::String& shortcutKeyText,
                                                 const juce::Drawable* icon, const juce::Colour* textColour)
    {
        if (isSeparator)
        {
            const auto y = area.getY() + area.getHeight() / 2;
            g.setColour (palette::menuSeparator);
            g.fillRect (area.getX() + 10, y, std::max (area.getWidth() - 20, 0), 1);
            return;
        }

        if (isHighlighted || isTicked)
        {
            // The highlight wins on a row that is also ticked. The second colour starts as a
            // default, fully transparent one, so a ticked row shows no fill until a colour is set.
            g.setColour (isHighlighted ? itemHighlightColours[0] : itemHighlightColours[1]);
            g.fillRect (reducedSides (area, 2));
        }

        const auto r = reducedSides (area, 10);
        // The left 21 px of the row are a gutter for the tick or icon. In a 160-px row, r is 140
        // wide and the text area 119; a submenu arrow then takes 14 and a shortcut 55 from its
        // right, leaving 50 for the text.
        const auto c = std::min (21, r.getWidth());
        auto textArea = r.withTrimmedLeft (c);
        const auto alpha = isActive ? 1.0f : 0.4f;

        if (isTicked)
        {
            // Integer centre, as for every other measure of the row.
            const auto x0 = (float) (r.getX() + c / 2);
            const auto y0 = (float) (area.getY() + area.getHeight() / 2);

            // For a row 23 high at (0, 0) the centre is (20, 11), so the tick spans x 15 to 26 and
            // y 7 to 15.
            juce::Path tick;
            tick.startNewSubPath (x0 - 5.0f, y0);
            tick.lineTo (x0 - 1.0f, y0 + 4.0f);
            tick.lineTo (x0 + 6.0f, y0 - 4.0f);
            g.setColour (accentColour);
            g.strokePath (tick, roundedStroke (1.7f));
        }
        else if (icon != nullptr)
        {
            // Reached only for rows without a tick, since both use the gutter. With the full 21-px
            // gutter and a 23-px row the icon gets 15 by 17 px.
            const juce::Rectangle<float> iconArea ((float) area.getX() + 13.0f, (float) area.getY() + 3.0f,
                                                   (float) std::max (c - 6, 0),
                                                   (float) std::max (area.getHeight() - 6, 0));
            icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, alpha);
        }

        g.setFont (getPopupMenuFont());
        const auto colour = textColour != nullptr ? *textColour : palette::inkDim;
        // Multiplying keeps any transparency a caller's own text colour already has, while
        // inactive rows drop to 40 percent of it.
        g.setColour (colour.withMultipliedAlpha (alpha));

        if (hasSubMenu)
            g.drawText (">", textArea.removeFromRight (std::min (14, textArea.getWidth())),
                        juce::Justification::centred, true);

        if (shortcutKeyText.isNotEmpty())
            g.drawText (shortcutKeyText, textArea.removeFromRight (std::min (55, textArea.getWidth())),
                        juce::Justification::centredRight, true);

        g.drawText (text, textArea, juce::Justification::centredLeft, true);
    }

    juce::Font BarComboLookAndFeel::getPopupMenuFont() { return text::makeFont (monoRegular, 10.5f, 0.035f); }

    void BarComboLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int,
                                                         int& idealWidth, int& idealHeight)
    {
        idealHeight = isSeparator ? 8 : itemHeight;

        // The 48 px hold the 20 px of side margins and the 21-px gutter, with 7 to spare. Text
        // 100.3 wide gives 101 + 48 = 149, raised to 160; text 400 wide is held at 360 and drawn
        // with an ellipsis.
        const auto width = std::ceil (text::stringWidth (getPopupMenuFont(), text)) + 48.0f;
        idealWidth = (int) juce::jlimit (160.0f, 360.0f, width);
    }

    //==============================================================================
    void BarComboLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                            juce::ComboBox& box)
    {
        const auto w = (float) width, h = (float) height;
        const auto open = box.isPopupActive();

        drawBarSegment (g, { 0.0f, 0.0f, segmentWidth, h }, 4.8f, roundLeftSegment, false, open);

        const auto bw = std::max (w - segmentWidth, 0.0f);
        // The body is inset by 0.6 at top and bottom, so the well colour filled first stays
        // visible as two thin edges. A height of 27 gives 25.8.
        const auto h2 = std::max (std::max (h - 0.6f, 0.0f) - 0.6f, 0.0f);

        g.setColour (palette::well);
        g.fillRect (juce::Rectangle<float> (segmentWidth, 0.0f, bw, h));
        g.setColour (palette::menuBody);
        g.fillRect (juce::Rectangle<float> (segmentWidth, 0.6f, bw, h2));

        // At height 27 this is 25.9, so the 0.6-thick line covers 25.6 to 26.2 and stays above the
        // lower edge strip, which starts at 26.4.
        const auto shadowY = 0.6f + h2 - 0.5f;
        if (bw > 0.0f)
        {
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.drawLine (segmentWidth, shadowY, segmentWidth + bw, shadowY, 0.6f);
        }

        g.setColour (palette::hairline);
        g.fillRect (juce::Rectangle<float> (segmentWidth + bw - 1.0f, 0.6f, 1.0f, h2));

        juce::Path chevron;
        chevron.startNewSubPath (15.4f, h / 2.0f - 1.8f);
        chevron.lineTo (19.0f, h / 2.0f + 1.8f);
        chevron.lineTo (22.6f, h / 2.0f - 1.8f);
        g.setColour (open ? palette::amber : palette::inkDim);
        g.strokePath (chevron, roundedStroke (1.34f));
    }

    juce::Font BarComboLookAndFeel::getComboBoxFont (juce::ComboBox&) { return getPopupMenuFont(); }

    void BarComboLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        // The text starts 9 px after the 38-px segment and ends 4 px before the right edge, hence
        // 47 + 4 = 51. drawTopBar places the preset name at the same x of 47.
        label.setBounds (47, 0, std::max (box.getWidth() - 51, 0), box.getHeight());
        label.setFont (getComboBoxFont (box));
    }

    juce::PopupMenu::Options BarComboLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
    {
        // The menu is never narrower than its box, and it opens with the selected item in view and
        // preselected.
        return juce::PopupMenu::Options()
            .withTargetComponent (&box)
            .withItemThatMustBeVisible (box.getSelectedId())
            .withInitiallySelectedItem (box.getSelectedId())
            .withMinimumWidth (std::max (160, box.getWidth()))
            .withMaximumNumColumns (1)
            .withStandardItemHeight (itemHeight);
    }

    void BarComboLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box,
                                                                   juce::Label& label)
    {
        g.setColour (box.findColour (juce::ComboBox::textColourId));
        g.setFont (getComboBoxFont (box));

        // Taking off the label's border puts the placeholder where the label would draw its own
        // text.
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getBounds());
        g.drawText (box.getTextWhenNothingSelected(), textArea, label.getJustificationType(), true);
    }

    juce::Font BarComboLookAndFeel::getLabelFont (juce::Label&) { return getPopupMenuFont(); }

}   // namespace vensa
