#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

    /** The input trim control's slider layout: a fixed track rectangle, no text
    box. The trim control names it as its nested Appearance type. */
    class InputTrimAppearance : public juce::LookAndFeel_V4
    {
    public:
        InputTrimAppearance();
        ~InputTrimAppearance() override;

        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputTrimAppearance)
    };

}   // namespace quorvel
