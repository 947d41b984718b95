/*
 * Sizes and paints tooltips in two separate calls that must agree. Each one balances the raw text
 * into one or two lines and lays it out again, so no layout is cached between them. The bounds add
 * 14 px in width and 10 px in height to the text, and the painting takes the same margins off
 * again, so these numbers have to change together.
 */
#include "lookandfeel/TooltipStyle.h"

#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/Palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelva_ui
{

    namespace
    {
        constexpr float tooltipFontHeight = 12.0f;
        constexpr float singleLineLimit = 190.0f;
        constexpr float layoutWidth = 210.0f;

        juce::Font tooltipFont() { return vensa::text::defaultFont (tooltipFontHeight); }

        juce::String joinWords (const juce::StringArray& words, int start, int end)
        {
            return words.joinIntoString (" ", start, end - start);
        }
    }

    juce::String balanceTooltipLines (const juce::String& text)
    {
        juce::StringArray words;
        words.addTokens (text, " \r\n\t", {});
        words.removeEmptyStrings (true);

        const auto joined = words.joinIntoString (" ");
        const auto n = words.size();

        if (n < 2)
            return joined;

        const auto font = tooltipFont();

        // The line feed is looked for in the original text because joining has already replaced it
        // with a space. It only forces two lines; where it stood does not decide the break.
        if (! text.containsChar ('\n') && vensa::text::stringWidth (font, joined) <= singleLineLimit)
            return joined;

        auto bestSplit = 1;
        auto bestDifference = std::numeric_limits<float>::max();

        // i is the number of words on the first line, so neither line is ever empty. For word
        // widths 30, 30 and 60 with 3 px spaces, i = 1 differs by 63 and i = 2 by 3, so the break
        // falls after the second word. On a tie the earlier break stays.
        for (int i = 1; i < n; ++i)
        {
            const auto difference = std::abs (vensa::text::stringWidth (font, joinWords (words, 0, i))
                                              - vensa::text::stringWidth (font, joinWords (words, i, n)));
            if (difference < bestDifference)
            {
                bestDifference = difference;
                bestSplit = i;
            }
        }

        return joinWords (words, 0, bestSplit) + "\n" + joinWords (words, bestSplit, n);
    }

    juce::TextLayout layoutTooltipText (const juce::String& text)
    {
        juce::AttributedString attributed;
        attributed.append (balanceTooltipLines (text), tooltipFont(), vensa::palette::tooltipText);

        juce::TextLayout layout;
        // This width exceeds the single-line limit, so a text accepted as one line is not wrapped
        // here, while a long half of a split text still can be.
        layout.createLayout (attributed, layoutWidth);
        return layout;
    }

    //==============================================================================
    TooltipStyle::TooltipStyle() = default;
    TooltipStyle::~TooltipStyle() = default;

    juce::Rectangle<int> TooltipStyle::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                         juce::Rectangle<int> parentArea)
    {
        const auto layout = layoutTooltipText (tipText);
        // Rounding up keeps a fractional width from squeezing the text: 83.2 becomes 84, and the
        // box 98.
        const auto w = (int) std::ceil (layout.getWidth()) + 14;
        const auto h = (int) std::ceil (layout.getHeight()) + 10;

        // Near an edge the box is moved back inside the parent area, so it may then lie over the
        // pointer position.
        return juce::Rectangle<int> (screenPos.x + 12, screenPos.y + 18, w, h).constrainedWithin (parentArea);
    }

    void TooltipStyle::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
    {
        const juce::Rectangle<float> b (0.5f, 0.5f, std::max ((float) width - 1.0f, 0.0f),
                                        std::max ((float) height - 1.0f, 0.0f));
        g.setColour (vensa::palette::tooltipBody);
        g.fillRoundedRectangle (b, 3.0f);
        g.setColour (vensa::palette::tooltipOutline);
        g.drawRoundedRectangle (b, 3.0f, 0.7f);

        layoutTooltipText (text).draw (
            g, juce::Rectangle<float> (7.0f, 5.0f, (float) width - 14.0f, (float) height - 10.0f));
    }

}   // namespace kelva_ui
