#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** A small mark drawn for the preview: a "K" of two classes ("st1" stem,
        "st2" arms) plus an unclassed underline, with its own group transform. */
    juce::String makeMarkSvg();
}
