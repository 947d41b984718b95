#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelva_ui
{

    /** The tip text with its whitespace normalised, on one line when it fits in
    190 px and has no line feed, else on two lines of the closest widths. */
    juce::String balanceTooltipLines (const juce::String& text);

    /** The balanced tip text laid out at most 210 px wide. */
    juce::TextLayout layoutTooltipText (const juce::String& text);

    /** The editor's tooltip window: a dark rounded box below and to the right of the pointer. */
    class TooltipStyle : public juce::LookAndFeel_V4
    {
    public:
        TooltipStyle();
        ~TooltipStyle() override;

        juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                               juce::Rectangle<int> parentArea) override;
        void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipStyle)
    };

}   // namespace kelva_ui
