#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

//==============================================================================
/** One second-order all-pass section, realised as a normalised lattice of two
    rotations, whose lattice values can glide linearly towards a new tuning.

    Its transfer function is (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2), the
    same as the direct form's, but each stage only rotates the signal and its
    state: no path of the values, however fast, can add energy. A glide runs
    along straight lines inside the unit circle, so it only ever loses.
*/
struct AllpassSection
{
    /** Reflection coefficients k and their partners c = sqrt (1 - k^2); the inner
        stage is 1, the outer 2.
    */
    struct Lattice
    {
        double k1 = 0.0, c1 = 1.0, k2 = 0.0, c2 = 1.0;

        /** The lattice of the section with feedback coefficients a1, a2 (a2 >= 0). */
        static Lattice fromCoefficients (double a1, double a2) noexcept
        {
            const double k1 = a1 / (1.0 + a2);
            return { k1, partner (k1), a2, partner (a2) };
        }

        static double partner (double k) noexcept { return std::sqrt (std::max (0.0, 1.0 - k * k)); }

        bool isFinite() const noexcept
        {
            return std::isfinite (k1) && std::isfinite (c1) && std::isfinite (k2) && std::isfinite (c2);
        }
    };

    Lattice lattice;                       // zero reflection: a pure two-sample delay
    Lattice step { 0.0, 0.0, 0.0, 0.0 };   // per-sample increments while gliding
    double s0 = 0.0;                       // inner state
    double s1 = 0.0;                       // outer state
    std::int32_t glideRemaining = 0;

    /** The feedback coefficients the lattice stands for. */
    double a1() const noexcept { return lattice.k1 * (1.0 + lattice.k2); }
    double a2() const noexcept { return lattice.k2; }

    /** Tunes to target: at once when glideSamples <= 0 or when the current values
        are not finite (a glide from there would never leave them), else gliding
        there over glideSamples samples.
    */
    void retune (const Lattice& target, int glideSamples) noexcept
    {
        if (glideSamples <= 0 || ! lattice.isFinite())
        {
            lattice = target;
            step = { 0.0, 0.0, 0.0, 0.0 };
            glideRemaining = 0;
        }
        else
        {
            const auto n = (double) glideSamples;
            step = { (target.k1 - lattice.k1) / n, (target.c1 - lattice.c1) / n, (target.k2 - lattice.k2) / n,
                     (target.c2 - lattice.c2) / n };
            glideRemaining = glideSamples;
        }
    }

    double process (double x) noexcept
    {
        if (glideRemaining > 0)
        {
            lattice.k1 += step.k1;
            lattice.c1 += step.c1;
            lattice.k2 += step.k2;
            lattice.c2 += step.c2;

            // Ends on the accumulated values; the next tuning starts from there.
            if (--glideRemaining == 0)
                step = { 0.0, 0.0, 0.0, 0.0 };
        }

        const auto& l = lattice;
        const double f1 = l.c2 * x - l.k2 * s1;
        const double f0 = l.c1 * f1 - l.k1 * s0;
        const double g1 = l.k1 * f1 + l.c1 * s0;
        const double out = l.k2 * x + l.c2 * s1;
        s0 = f0;
        s1 = g1;
        return out;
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
    double amount = 0.0;   // 0..1
    double spread = 6.0;   // octaves, clamped to 0.5..8 on use
    double tilt = -1.0;    // -1 band below the centre .. 1 band above it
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

    /** Every section's lattice for the current band moved by the offset. */
    using Tuning = std::array<AllpassSection::Lattice, numSections>;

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
