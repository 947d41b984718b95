#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** Builds a processor and its panel without a screen and writes the Beam
        section with its group-delay display, cropped from the panel, to dir as
        beam@1x.png and beam@2x.png: FREE, SYNC and HIT (EXT, source lamp on,
        a fresh strike) at Bend 0.8, then FREE with Bend 0, bypassed, and HIT
        on INT at Bend 1 and spread 8. Returns false when a file cannot be written. */
    bool writeBeamPreviews (const juce::File& dir);
}
