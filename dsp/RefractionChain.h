#pragma once

#include <array>
#include <cmath>
#include <cstdint>

//==============================================================================
/** One second-order all-pass section, transposed direct form II, whose
    coefficients can glide linearly towards a new tuning.
*/
struct AllpassSection
{
    double a1 = 0.0;            // -2 R cos (2 pi f / sr)
    double a2 = 0.0;            // R^2
    double s1 = 0.0;
    double s2 = 0.0;
    double a1Step = 0.0;
    double a2Step = 0.0;
    std::int32_t glideRemaining = 0;

    /** Tunes to (a1Target, a2Target): at once when glideSamples <= 0 or when the
        current coefficients are not finite (a glide from there would never leave
        them), else gliding there over glideSamples samples.
    */
    void retune (double a1Target, double a2Target, int glideSamples) noexcept
    {
        if (glideSamples <= 0 || ! std::isfinite (a1) || ! std::isfinite (a2))
        {
            a1 = a1Target;
            a2 = a2Target;
            a1Step = a2Step = 0.0;
            glideRemaining = 0;
        }
        else
        {
            a1Step = (a1Target - a1) / (double) glideSamples;
            a2Step = (a2Target - a2) / (double) glideSamples;
            glideRemaining = glideSamples;
        }
    }

    double process (double x) noexcept
    {
        if (glideRemaining > 0)
        {
            a1 += a1Step;
            a2 += a2Step;

            // Ends on the accumulated value; the next tuning starts from there.
            if (--glideRemaining == 0)
                a1Step = a2Step = 0.0;
        }

        const double o = a2 * x + s1;
        s1 = a1 * x - a1 * o + s2;
        s2 = x - a2 * o;
        return o;
    }
};

//==============================================================================
/** A cascade of all-pass sections spaced logarithmically across a band around a
    centre frequency. It delays the frequencies of the band by different amounts;
    the pole radius grows with the amount.
*/
struct RefractionChain
{
    static constexpr int numSections = 48;

    double sampleRate = 48000.0;
    double amount = 0.0;        // 0..1
    double spread = 6.0;        // octaves, clamped to 0.5..8 on use
    double tilt = -1.0;         // -1 band below the centre .. 1 band above it
    double centreHz = 1000.0;
    std::array<AllpassSection, numSections> sections {};

    struct BandEdges
    {
        double lo, hi;
    };

    /** The band's lower and upper frequency, each limited to 25 Hz .. 0.45 sr, and
        moved by the octave offset after that limit. A band collapsed at a limit
        keeps a width of 5 % where the upper limit allows it.
    */
    static BandEdges bandEdges (double sampleRate, double centreHz, double spread, double tilt,
                                double octaveOffset) noexcept;

    /** The sections' frequencies across a band, lowest first, evenly spaced in log
        frequency; the last one is the band's upper edge exactly.
    */
    static void sectionFrequencies (BandEdges band, std::array<double, numSections>& frequencies) noexcept;

    /** The coefficients of a section tuned to f (limited to 25 Hz .. 0.45 sr) with
        pole radius R (limited to 0..0.999).
    */
    static void sectionCoefficients (double sampleRate, double f, double R, double& a1, double& a2) noexcept;

    /** Every section's coefficients for the current band moved by the offset. */
    struct Tuning
    {
        std::array<double, numSections> a1, a2;
    };

    void computeTuning (double octaveOffset, Tuning&) const noexcept;

    /** Tunes every section to the current band moved by the offset (see
        AllpassSection::retune).
    */
    void updateCoefficients (double octaveOffset, int glideSamples) noexcept;

    double process (double x) noexcept
    {
        for (auto& section : sections)
            x = section.process (x);

        return x;
    }

    void clearStates() noexcept;
};
