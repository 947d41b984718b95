#pragma once

#include <array>
#include <complex>

//==============================================================================
/** The refraction band in Hz, as the engine tunes it. */
struct RefractionBand
{
    float lo = 0.0f;
    float hi = 0.0f;
};

namespace kelva_ui
{
    /** The band for the plain cutoff (Hz), spread (octaves) and tilt values at the
    display sample rate, moved by the shimmer offset in octaves (pass 0 while the
    shimmer is off). It comes from the engine's own band rules.
*/
    RefractionBand computeRefractionBand (float cutoff, float spread, float tilt, float sampleRate,
                                          float shimmerOffset) noexcept;

    /** The settled, linear response of the two filter stages at a frequency in Hz for
    the plain cutoff (Hz), res, mode (0 low-pass .. 0.5 band-pass .. 1 high-pass)
    and slope (above 0.5: 24 dB) values. Frequencies above 0.49 sampleRate read the
    response there.
*/
    std::complex<double> evaluateFilterResponse (double frequency, double sampleRate, double cutoff, double res,
                                                 double mode, double slope) noexcept;
}

//==============================================================================
/** The displays' analysis of the refraction bank: the coefficients of its 48
    sections and the smoothed group delay of the dry/cascade blend at 96 points
    from 20 Hz to 20 kHz.

    It recomputes only when its key (sample rate, bend amount, band edges) changes,
    so callers may update it on every paint. Message thread only.
*/
struct ResponseAnalysis
{
    static constexpr int numPoints = 96;
    static constexpr int numSections = 48;

    ResponseAnalysis() noexcept;

    /** Recomputes for the given key and returns true, or returns false and changes
        nothing when all four equal the last key exactly (NaN never matches).
        The sample rate should be the display rate limited to at least 8000 Hz.
    */
    bool update (float sampleRateHz, float bendAmount, float lo, float hi) noexcept;

    /** The blend (1 - bend) + bend * cascade at a frequency in Hz, from the
        coefficients and key of the last update; only meaningful after one.
    */
    std::complex<double> allpassResponse (double frequency) const noexcept;

    // The key of the last update. The initial bend of -1 matches no real input.
    float sampleRate = 0.0f;
    float bend = -1.0f;
    float bandLo = 0.0f;
    float bandHi = 0.0f;

    std::array<float, numPoints> frequencies {};   // 20 * 1000^(i / 95) Hz
    std::array<float, numPoints> groupDelayMs {};
    std::array<double, numSections> a1 {};
    std::array<double, numSections> a2 {};
};
