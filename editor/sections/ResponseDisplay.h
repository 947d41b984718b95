#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kelva_ui
{
    /** The response display's level-to-height mapping: 0 dB at y 91, levels above
    12 dB compressed towards the top of the plot. Levels are limited to
    -120..80 dB first; NaN reads as the bottom of that range.
*/
    float responseDecibelsToY (double decibels) noexcept;
}

/** The texts and sizes of the response display's header and readout row, from
    the plain parameter values. */
namespace response_display
{
    /** x on the plot of a frequency in Hz: 20 Hz at 20, 20 kHz at 475. */
    float frequencyToX (double frequencyHz) noexcept;

    /** "LOW-PASS", "BAND-PASS" or "HIGH-PASS" for a mode of exactly 0, 0.5 or 1,
        else "MORPH"; then " / 12 dB" or " / 24 dB" (slope above 0.5). */
    juce::String filterText (float mode, float slope);

    /** The short mode word of the readout row: "LOW", "BAND", "HIGH" or "MORPH". */
    juce::String modeWord (float mode);

    /** "RES 0.70": two decimals. */
    juce::String resonanceText (float res);

    /** "DRIVE 12.3%": the percentage in the general number format. */
    juce::String driveText (float drive);

    /** "BEND 045.50%": fan clamped to 0..1 (a non-finite fan reads 0), two
        decimals, padded to six characters. */
    juce::String bendText (float fan);

    /** The shimmer glow's blur: what a 9 x 9 juce::ImageConvolutionKernel made a
        Gaussian of radius 1.8 gives over the whole of source (the weights are
        truncated at the borders, not renormalised), computed as two 9-tap passes,
        so a channel may differ from the kernel's by one. Both images must be
        separate ARGB images of the same size, else nothing is written. scratch
        holds the rows between the passes (it grows once, then is reused).
    */
    void blurGlow (const juce::Image& source, juce::Image& destination, std::vector<float>& scratch);

    /** The height at which a readout of the given width at height 10 fits 63 units. */
    float readoutFontHeight (float widthAtHeight10) noexcept;
}
