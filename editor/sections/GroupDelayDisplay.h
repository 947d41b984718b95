#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

/** The group-delay display's geometry and its pure rules: where a delay sits
    on the log-compressed +-125 ms axis, which delay the readout shows and how,
    and the readout layer's content key.
*/
namespace group_delay_display
{
    const juce::Rectangle<float> screenArea { 18.0f, 369.0f, 111.0f, 49.0f };
    const juce::Rectangle<float> screenLayerArea { 15.0f, 366.0f, 117.0f, 55.0f };   // background and bezel
    const juce::Rectangle<float> rulerLayerArea { 20.0f, 417.0f, 115.0f, 19.0f };
    const juce::Rectangle<float> readoutLayerArea { 74.0f, 371.0f, 51.0f, 15.0f };

    constexpr float curveLeft = 38.0f;     // 20 Hz
    constexpr float curveRight = 122.0f;   // 20 kHz
    constexpr float zeroLineY = 399.5f;
    constexpr float halfHeight = 12.5f;   // zero line to +-125 ms

    /** The height of a delay in ms: sign(d) ln(4|d| + 1) / ln 501, limited to
        +-1, times the half height above the zero line. A delay that is not
        finite sits on the zero line. */
    float delayToY (float delayMs) noexcept;

    /** The entry of largest magnitude, the first of equal ones; +0 when all are
        0. Entries that are not finite count as 0. */
    float peakDelay (const std::array<float, 96>& delaysMs) noexcept;

    /** "+12.3 ms", "-0.0 ms", ">125 ms" or "<-125 ms". */
    juce::String readoutText (float peakMs);
}
