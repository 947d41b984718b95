/*
 * Gives a slider a track rectangle of 23 by 45 pixels at (0, 18), whatever its size, and an empty
 * text box.
 */
#include "lookandfeel/InputTrimAppearance.h"

namespace quorvel
{

    InputTrimAppearance::InputTrimAppearance() = default;
    InputTrimAppearance::~InputTrimAppearance() = default;

    juce::Slider::SliderLayout InputTrimAppearance::getSliderLayout (juce::Slider&)
    {
        juce::Slider::SliderLayout layout;
        layout.sliderBounds = { 0, 18, 23, 45 };
        layout.textBoxBounds = {};
        return layout;
    }

}   // namespace quorvel
