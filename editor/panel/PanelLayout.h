#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the controls sit on the 495 x 457 design canvas.

    The editor lays each control's invisible input component on its box and the
    panel paints the control into the same box, so a control is only ever moved
    here. juce::Rectangle has no constexpr constructor in JUCE 7, hence Box.
*/
namespace panel_layout
{
    struct Box
    {
        int x, y, width, height;

        constexpr float centreX() const noexcept { return (float) x + (float) width / 2.0f; }
        constexpr float centreY() const noexcept { return (float) y + (float) height / 2.0f; }

        juce::Rectangle<int> toRectangle() const noexcept { return { x, y, width, height }; }
        juce::Point<float> centre() const noexcept { return { centreX(), centreY() }; }
    };

    // Filter section.
    constexpr Box cutoff { 35, 199, 94, 94 };
    constexpr Box res { 155, 189, 47, 47 };
    constexpr Box drive { 215, 228, 43, 43 };
    constexpr Box mix { 157, 279, 43, 43 };
    constexpr Box mode { 43, 308, 78, 18 };
    constexpr Box slope { 202, 304, 68, 22 };

    // Refraction section.
    constexpr Box fan { 278, 190, 112, 112 };
    constexpr Box tilt { 412, 193, 48, 18 };
    constexpr Box spread { 418, 236, 36, 36 };
    constexpr Box shimmer { 392, 291, 36, 36 };
    constexpr Box rate { 444, 291, 36, 36 };

    // Beam section; the rate and the division knob share one place, only one is shown.
    constexpr Box beamTrig { 140, 368, 40, 65 };
    constexpr Box beamLevel { 190, 385, 36, 36 };
    constexpr Box beamRate { 232, 385, 36, 36 };
    constexpr Box beamDivision = beamRate;
    constexpr Box beamSens { 274, 364, 28, 58 };
    constexpr Box beamSource { 196, 362, 66, 14 };
    constexpr Box beamSourceAudio { 139, 346, 85, 18 };

    // Output section.
    constexpr Box inputTrim { 316, 349, 25, 84 };
    constexpr Box outGain { 389, 378, 43, 43 };

    // Top bar.
    constexpr Box undo { 228, 9, 30, 27 };
    constexpr Box savePreset { 258, 9, 30, 27 };
    constexpr Box choosePreset { 288, 9, 158, 27 };
    constexpr Box bypass { 446, 9, 39, 27 };

    /** The small knobs whose shadows the panel caches in one image, in drawing order. */
    constexpr Box shadowedKnobs[] { res, drive, mix, spread, shimmer, rate, beamLevel, beamRate, outGain };
}
