/*
 * Spreads a cascade of all-pass sections over a frequency band and retunes it. updateCoefficients
 * turns the band settings and an octave offset into two edges, then log-spaced frequencies, then
 * feedback coefficients, then one lattice per section, which retune takes up at once or by
 * gliding. The tuning steps before that last one leave the chain untouched.
 */
#include "dsp/RefractionChain.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    double limitFrequency (double f, double upper) noexcept { return f > upper ? upper : (f < 25.0 ? 25.0 : f); }

    // A band whose edges met (both at one limit) is widened to 5 %.
    void keepWidth (RefractionChain::BandEdges& band, double upper) noexcept
    {
        if (band.lo * 1.0001 >= band.hi)
            band.hi = std::min (upper, 1.05 * band.lo);
    }
}

RefractionChain::BandEdges RefractionChain::bandEdges (double sr, double centre, double spreadOctaves,
                                                       double tiltAmount, double octaveOffset) noexcept
{
    const double upper = 0.45 * sr;
    const double s = std::clamp (spreadOctaves, 0.5, 8.0);
    const double t = std::clamp (tiltAmount, -1.0, 1.0);
    // The band spans s octaves and tilt slides it: with s = 6, tilt -1 covers -6..0 octaves about
    // the centre, 0 covers -3..3 and 1 covers 0..6.
    const double lowerOctave = (t - 1.0) * 0.5 * s;

    BandEdges band { limitFrequency (centre * std::pow (2.0, lowerOctave), upper),
                     limitFrequency (centre * std::pow (2.0, lowerOctave + s), upper) };
    keepWidth (band, upper);

    if (octaveOffset != 0.0)
    {
        const double e = std::pow (2.0, octaveOffset);
        band.lo = limitFrequency (e * band.lo, upper);
        band.hi = limitFrequency (e * band.hi, upper);
        // The shift can press both edges onto one limit again, so the width is checked a second
        // time.
        keepWidth (band, upper);
    }

    return band;
}

void RefractionChain::sectionFrequencies (BandEdges band, std::array<double, numSections>& frequencies) noexcept
{
    const double logLo = std::log10 (band.lo);
    const double logHi = std::log10 (band.hi);
    const double logStep = (logHi - logLo) / (double) (numSections - 1);

    for (int i = 0; i < numSections - 1; ++i)
        frequencies[(size_t) i] = std::pow (10.0, logLo + (double) i * logStep);

    // Written directly, since the way through log10 and pow could miss the edge by a rounding
    // error.
    frequencies[(size_t) numSections - 1] = band.hi;
}

void RefractionChain::sectionCoefficients (double sr, double f, double R, double& a1, double& a2) noexcept
{
    const double radius = std::clamp (R, 0.0, 0.999);
    const double upper = 0.45 * sr;
    const double fc = f > upper ? upper : std::max (f, 25.0);

    a1 = -2.0 * radius * std::cos (twoPi * fc / sr);
    a2 = radius * radius;
}

void RefractionChain::computeTuning (double octaveOffset, Tuning& tuning) const noexcept
{
    std::array<double, numSections> frequencies;
    sectionFrequencies (bandEdges (sampleRate, centreHz, spread, tilt, octaveOffset), frequencies);

    // Amount 0 gives radius 0, hence a1 = a2 = 0: each section is then a plain two-sample delay,
    // 96 samples for the chain.
    const double radius = 0.97 * amount;

    for (size_t i = 0; i < frequencies.size(); ++i)
    {
        double a1 = 0.0, a2 = 0.0;
        sectionCoefficients (sampleRate, frequencies[i], radius, a1, a2);
        tuning[i] = AllpassSection::Lattice::fromCoefficients (a1, a2);
    }
}

void RefractionChain::updateCoefficients (double octaveOffset, int glideSamples) noexcept
{
    Tuning tuning;
    computeTuning (octaveOffset, tuning);

    for (size_t i = 0; i < sections.size(); ++i)
        sections[i].retune (tuning[i], glideSamples);
}

// Only the signal memory is cleared; tunings and running glides carry on.
void RefractionChain::clearStates() noexcept
{
    for (auto& section : sections)
        section.s0 = section.s1 = 0.0;
}
