#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** Paints the panel's controls (knobs, CUTOFF, sliders, the fader and the
        SLOPE switch) at normalised values 0, 0.5 and 1 into
        DIR/kelva-controls-<value>@2x.png, plus one sheet of the shading
        primitives. Returns false when a file cannot be written.
    */
    bool writeControlPainterPreviews (const juce::File& dir);
}
