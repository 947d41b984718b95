#pragma once

#include "PictureRenderers.h"

/** The checks of the decoded pictures, as the panel relies on them. The
    generator runs them on what it writes; the unit tests on the embedded
    copies. Each returns false with a message on the first problem. */
namespace gen_assets
{
    /** The part of the lens picture that the panel crops into the lens image. */
    inline const juce::Rectangle<int> lensCrop { 94, 90, 1080, 1080 };

    /** The picture decoded at width x height as RGB without alpha; name is for the message. */
    bool checkDecodedPicture (const juce::Image&, const juce::String& name, int width, int height, juce::String& error);

    /** The stone the panel uses, the third of the strip: exactly black ground, no
        holes, and a keyed crop with the accent glyph's proportions. */
    bool checkGemstones (const juce::Image&, const kelva_pictures::GemstoneSettings&, double accentAspect,
                         juce::String& error);

    /** True for a pixel of the lens picture's checkerboard: the board is neutral
        and light (even in the ball's shadow), the crystal is tinted. */
    bool showsCheckerboard (juce::Colour, const kelva_pictures::LensSettings&);

    /** The crystal covers its outline: over lensCrop, no pixel a pixel or more
        inside the outline shows the checkerboard. */
    bool checkLens (const juce::Image&, const kelva_pictures::LensSettings&, juce::String& error);
}
