#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** Builds a processor and its panel without a screen and writes the Bend
        section with its refraction fan, cropped from the panel, to dir as
        bend@1x.png and bend@2x.png: one row of Bend at 0, 0.3, 0.7 and 1 with
        the shimmer running, then bypassed at 0.6, and tilt +1 at spread 8.
        Returns false when a file cannot be written. */
    bool writeBendPreviews (const juce::File& dir);
}
