#pragma once

#include <juce_graphics/juce_graphics.h>

/** One fading after-image of the response curve. */
struct CurveTrail
{
    juce::Path path;
    double time = -10.0;    // the panel's animation clock when it was taken; -10 means none
};
