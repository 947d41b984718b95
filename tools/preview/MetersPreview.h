#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** Builds a processor and its panel with the input trim on it, without a
        screen, and writes the meters' corner of the panel to dir as
        meters@1x.png and meters@2x.png: silent, moderate levels with held
        peaks, input clipping, both clipping with the trim at its ends.
        Returns false when a file cannot be written. */
    bool writeMeterPreviews (const juce::File& dir);
}
