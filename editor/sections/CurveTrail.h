#pragma once

#include <juce_graphics/juce_graphics.h>

/** One fading after-image of the response curve. */
struct CurveTrail
{
    juce::Path path;
    double time = -10.0;   // the panel's animation clock when it was taken; -10 means none

    /** The coverage of its two strokes (3.3 and 0.7 wide) at device
        resolution, which a trail keeps while it fades: made for the trail of
        strokesTime, at strokesScale, covering strokesDevice; a scale of 0
        means none. */
    juce::Image wideStroke, narrowStroke;
    double strokesTime = 0.0;
    float strokesScale = 0.0f;
    juce::Rectangle<int> strokesDevice;
};
