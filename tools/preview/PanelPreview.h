#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** Builds a processor and its panel without a screen and writes the whole
        panel to dir as panel-default@1x.png, panel-default@2x.png and the same
        for a busier setting (panel-busy@...): bend, shimmer, tilt, a 24 dB
        band-pass, a running beam, lit meters and an open preset menu.
        Returns false when a file cannot be written. */
    bool writePanelPreviews (const juce::File& dir);
}
