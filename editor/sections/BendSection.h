#pragma once

#include <juce_graphics/juce_graphics.h>

struct BandSprites;

/** The painters of the Bend section around the lens at (334, 246). Each one
    keeps its clip, transform and opacity changes inside its own saved state.
    KelvaPanel::paintBendSection puts them together.
*/

namespace kelva_ui
{
    /** The six streaks orbiting the lens; nothing when amount is 0 or less.
    sigma is the sprite angle, beta the band offset in octaves. */
    void drawBandSprites (const BandSprites&, juce::Graphics&, float amount, float sigma, float beta);

    /** Rim outline, rim sheen and three rim glints of the lens. */
    void drawLensRim (juce::Graphics&, float amount);

    /** The Bend track and its value arc (the arc only when amount is above 0). */
    void drawBendArc (juce::Graphics&, float sweep, float handleAngle, float amount, float trackWidth,
                      float centreAngle);

    /** The Bend handle at its angle on radius 50. */
    void drawBendHandle (juce::Graphics&, const juce::Image& tallCapsule, float handleAngle);

    /** The handle angle for a normalised Bend value: -150 degrees at 0, -30 at 1. */
    float bendHandleAngle (float normalisedValue, float sweep, float centreAngle) noexcept;

    /** The band's offset from the cutoff in octaves, log2 (sqrt (lo hi) / cutoff);
    0 when that is not a finite number. */
    float bendBandOffset (float lo, float hi, float cutoff) noexcept;

    /** The readout's text: the Bend value as a zero-padded percentage, 0.5 reads
    050.00%; values outside 0..1 are clamped and a non-finite one reads 0. */
    juce::String bendReadoutText (float fan);
}
