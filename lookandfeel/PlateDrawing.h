#pragma once

#include <juce_graphics/juce_graphics.h>

/** The recurring surfaces of the product: recessed plates and bar segments.
    They keep no state and leave the graphics context as they found it.
*/
namespace vensa
{
    /** A recessed plate in the well colour with a 12-px shadow under its top edge. */
    void drawPanelBackground (juce::Graphics&, juce::Rectangle<float> r, float cornerRadius);

    /** The glass overlay (sheen, wedge, slats, vignette) over an already painted plate. */
    void drawSlatPlate (juce::Graphics&, juce::Rectangle<float> r, float cornerRadius);

    /** One segment of a bar; a flat side butts against its neighbour, active draws it pressed. */
    void drawBarSegment (juce::Graphics&, juce::Rectangle<float> r, float cornerRadius, bool roundLeft, bool roundRight,
                         bool active);
}
