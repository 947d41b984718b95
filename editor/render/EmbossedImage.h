#pragma once

#include <juce_graphics/juce_graphics.h>

/** Artwork rendered once at 8 pixels per design unit, with the design-unit
    rectangle it covers; drawn scaled by 1/8 onto the canvas.
*/
struct EmbossedImage
{
    static constexpr float pixelsPerUnit = 8.0f;

    juce::Image image;             // ARGB software pixels; null when nothing was rendered
    juce::Rectangle<float> area;   // never of negative size

    /** Blits the image over area at full opacity; a null image draws nothing.
        Leaves the context's state as it found it. */
    void draw (juce::Graphics&) const;
};
