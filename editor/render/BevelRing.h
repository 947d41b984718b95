#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelva_ui
{
    /** The Bend lens's bevel ring: a soft ridge between radius 43.8 and 68 design
    units, lit from the upper left (white) and shaded at the lower right
    (black). A new 544 x 544 ARGB software image at 4 pixels per unit,
    centred on the ring's centre. */
    juce::Image makeBevelRingImage();
}
