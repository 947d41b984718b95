#pragma once

#include <juce_graphics/juce_graphics.h>

#include "editor/MeterState.h"

#include <array>

/** The panel's stereo LED meters.

    A meter is designed in a frame 16.8 wide and 59 high, x = 0 on its vertical
    centre line and y = 0 on its top edge, and drawn into a rectangle by scaling
    that frame to it. Each channel has a column of 18 segments from -60 dBFS up
    in steps of 10/3 dB; one clip LED above both columns serves the pair.
*/
namespace level_meters
{
    inline constexpr int numSegments = 18;

    /** The lowest level that lights segment i (0 bottom .. 17 top): 10^(dB_i / 20)
        with dB_i = -60 + i * 10/3. Segment 0 lights at exactly 0.001f. */
    float segmentThreshold (int i) noexcept;

    /** The top edge of segment i in the meter frame. */
    float segmentTop (int i) noexcept;

    /** Where a level of dB dBFS sits in the meter frame (0 dBFS at 2.8, -60 at 57.2);
        the scale marks and the peak markers use it. */
    float scaleY (float dB) noexcept;
}

namespace kelva_ui
{
    /** The meter housing, scale marks and labels, "dBFS" and the unlit clip LED. */
    void drawMeterHousingAndScale (juce::Graphics&, juce::Rectangle<float> meter, bool scaleOnRight, const juce::Font&);

    /** The meter's segments: mode 1 the lit ones, peak markers and clip LED;
    mode 0 the unlit ones; any other mode both. */
    void drawMeterLeds (juce::Graphics&, juce::Rectangle<float> meter, const std::array<MeterState, 2>& channels,
                        juce::Colour meterColour, int mode);
}
