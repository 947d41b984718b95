#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** Writes the knob images into dir: a strip of every 20th frame of the
        graphite and the sculpted banks, both knob shadows, and the graphite
        look drawing knobs at several values with each accent (the panel's
        two and amber). Builds the process-wide banks. False when a file
        cannot be written.
    */
    bool writeKnobPreviews (const juce::File& dir);
}
