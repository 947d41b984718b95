#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The six pastel streaks that orbit the lens in the Bend section. */
struct BandSprites
{
    static constexpr int count = 6;
    static constexpr int width = 128;
    static constexpr int height = 64;

    std::array<juce::Image, count> images;

    /** All six sprites, sprite i from makeBandSpriteImage (i). */
    static BandSprites render();
};

namespace kelva_ui
{
    /** Streak sprite index (0..5, clamped) as a new 128 x 64 ARGB software image:
    brightest and widest at 0.3 + 0.065 index of its length. */
    juce::Image makeBandSpriteImage (int index);
}
