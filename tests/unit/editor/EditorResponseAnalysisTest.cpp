/*
 * Checks the numbers behind a response curve: the band derived from cutoff, spread, tilt and an
 * offset, the all-pass sections laid across that band, the group delay at logarithmic points, and
 * a filter response evaluated directly. ResponseAnalysis keeps its last four inputs as a key;
 * update recomputes and returns true when they differ, and its arrays are read afterwards. Band
 * edges expected in one test return as literal inputs in later ones.
 */
#include <gtest/gtest.h>

#include "editor/sections/ResponseAnalysis.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr double pi = 3.141592653589793;

    // The tolerance scales with the expected value, so one setting suits 20 Hz and 20 kHz alike.
    // An expected 0 would demand an exact match.
    void expectRelativelyNear (double actual, double expected, double relative)
    {
        EXPECT_NEAR (actual, expected, std::abs (expected) * relative);
    }

    // Measures the error of both parts together against the magnitude, so a part near zero needs
    // no tolerance of its own. The comparison is strict: an expected 0 cannot pass, nor can a NaN.
    void expectComplexNear (std::complex<double> actual, std::complex<double> expected)
    {
        EXPECT_LT (std::abs (actual - expected), 1.0e-12 * std::abs (expected)) << actual << " " << expected;
    }

    // A fresh object has no matching key, so update must report a change. EXPECT is used because
    // the fatal ASSERT form returns void and does not compile in a function with a result.
    ResponseAnalysis analysed (float sr, float bend, float lo, float hi)
    {
        ResponseAnalysis analysis;
        EXPECT_TRUE (analysis.update (sr, bend, lo, hi));
        return analysis;
    }
}

//==============================================================================
TEST (EditorResponseAnalysis, PointsSpanTwentyHertzToTwentyKilohertzLogarithmically)
{
    const ResponseAnalysis analysis;

    struct Case
    {
        int index;
        float hz;
    };

    // Point i lies at 20 * 1000^(i / 95), so i = 1 gives 20 * 1.075422 = 21.508 Hz.
    for (const auto& c : { Case { 0, 20.0f }, Case { 1, 21.508442f }, Case { 47, 609.87463f }, Case { 95, 20000.0f } })
        expectRelativelyNear (analysis.frequencies[(size_t) c.index], c.hz, 1.0e-6);

    for (auto value : analysis.groupDelayMs)
        EXPECT_EQ (value, 0.0f);
}

TEST (EditorResponseAnalysis, BandEdgesFollowCutoffSpreadTiltAndShimmer)
{
    struct Case
    {
        float cutoff, spread, tilt, sr, offset, lo, hi;
    };

    // The edges lie half the spread, in octaves, around a centre that tilt moves by up to half the
    // spread. Spread 6 with tilt 0 gives 1000 / 2^3 = 125 and 1000 * 2^3 = 8000; tilt -1 puts the
    // top at the cutoff. The upper limit is 0.45 of the sample rate, 21600 at 48 kHz. The offset
    // shifts the limited edges by octaves: 25 * 2^1.5 = 70.71, not 15.625 * 2^1.5 = 44.19. The
    // limits then apply again, as the last row's 25 shows.
    for (const auto& c : { Case { 1000.0f, 6.0f, -1.0f, 48000.0f, 0.0f, 25.0f, 1000.0f },   // 15.625 raised to 25
                           Case { 1000.0f, 6.0f, 0.0f, 48000.0f, 0.0f, 125.0f, 8000.0f },
                           Case { 1000.0f, 1.0f, 0.0f, 48000.0f, 0.0f, 707.10675f, 1414.2135f },
                           Case { 15000.0f, 6.0f, 1.0f, 48000.0f, 0.0f, 15000.0f, 21600.0f },
                           Case { 20000.0f, 6.0f, 1.0f, 44100.0f, 0.0f, 19845.0f, 19845.0f },   // no room to widen
                           Case { 20.0f, 6.0f, -1.0f, 48000.0f, 0.0f, 25.0f, 26.25f },          // widened by 5 %
                           Case { 1000.0f, 6.0f, -1.0f, 48000.0f, 1.5f, 70.710678f, 2828.4271f },
                           Case { 1000.0f, 6.0f, -1.0f, 48000.0f, -1.5f, 25.0f, 353.55339f } })
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " " << c.spread << " " << c.tilt << " " << c.sr << " "
                                         << c.offset);
        const auto band = kelva_ui::computeRefractionBand (c.cutoff, c.spread, c.tilt, c.sr, c.offset);
        expectRelativelyNear (band.lo, c.lo, 1.0e-6);
        expectRelativelyNear (band.hi, c.hi, 1.0e-6);
    }
}

//==============================================================================
TEST (EditorResponseAnalysis, UpdateRecomputesOnlyWhenTheKeyChanges)
{
    ResponseAnalysis analysis;
    EXPECT_TRUE (analysis.update (48000.0f, 1.0f, 25.0f, 1000.0f));
    EXPECT_FALSE (analysis.update (48000.0f, 1.0f, 25.0f, 1000.0f));

    struct Case
    {
        float sr, bend, lo, hi;
    };

    // Each row changes one input from the call before it, so each part of the key is tested alone.
    for (const auto& c : { Case { 44100.0f, 1.0f, 25.0f, 1000.0f }, Case { 44100.0f, 0.5f, 25.0f, 1000.0f },
                           Case { 44100.0f, 0.5f, 26.0f, 1000.0f }, Case { 44100.0f, 0.5f, 26.0f, 1001.0f } })
    {
        EXPECT_TRUE (analysis.update (c.sr, c.bend, c.lo, c.hi));
        EXPECT_FALSE (analysis.update (c.sr, c.bend, c.lo, c.hi));
        EXPECT_EQ (analysis.sampleRate, c.sr);
        EXPECT_EQ (analysis.bend, c.bend);
        EXPECT_EQ (analysis.bandLo, c.lo);
        EXPECT_EQ (analysis.bandHi, c.hi);
    }
}

TEST (EditorResponseAnalysis, NotANumberNeverMatchesAndLeavesTheDelayFinite)
{
    struct Case
    {
        float sr, bend, lo, hi;
    };

    // NaN is unequal to itself, so a stored NaN never matches and the second identical call
    // recomputes too. The delay must then be zero, which keeps NaN out of the curve.
    for (const auto& c : { Case { notANumber, 1.0f, 25.0f, 1000.0f }, Case { 48000.0f, notANumber, 25.0f, 1000.0f },
                           Case { 48000.0f, 1.0f, notANumber, 1000.0f }, Case { 48000.0f, 1.0f, 25.0f, notANumber } })
    {
        ResponseAnalysis analysis;
        EXPECT_TRUE (analysis.update (c.sr, c.bend, c.lo, c.hi));
        EXPECT_TRUE (analysis.update (c.sr, c.bend, c.lo, c.hi));

        for (auto value : analysis.groupDelayMs)
            EXPECT_EQ (value, 0.0f);
    }
}

//==============================================================================
TEST (EditorResponseAnalysis, SectionsSpreadAcrossTheBandWithPoleRadiusFromBend)
{
    const auto analysis = analysed (48000.0f, 0.5f, 25.0f, 1000.0f);
    // The pole radius is 0.97 times bend, so even bend 1 keeps the poles inside the unit circle. A
    // pole pair at angle w gives a1 = -2 r cos w and a2 = r * r.
    const double r = 0.97 * 0.5;

    EXPECT_NEAR (analysis.a1.front(), -2.0 * r * std::cos (2.0 * pi * 25.0 / 48000.0), 1.0e-12);
    EXPECT_NEAR (analysis.a1.back(), -2.0 * r * std::cos (2.0 * pi * 1000.0 / 48000.0), 1.0e-12);
    // The sections are spaced by equal ratios. 1000 / 25 = 40 spread over 47 steps puts the second
    // one at 25 * 40^(1/47), about 27.04 Hz.
    EXPECT_NEAR (analysis.a1[1], -2.0 * r * std::cos (2.0 * pi * 25.0 * std::pow (40.0, 1.0 / 47.0) / 48000.0),
                 1.0e-12);

    for (auto value : analysis.a2)
        EXPECT_NEAR (value, r * r, 1.0e-15);

    // A band of zero width puts every section on the same frequency.
    const auto collapsed = analysed (44100.0f, 1.0f, 19845.0f, 19845.0f);
    const double a1AtEdge = -2.0 * 0.97 * std::cos (2.0 * pi * 19845.0 / 44100.0);

    for (auto value : collapsed.a1)
        EXPECT_NEAR (value, a1AtEdge, 1.0e-12);
}

TEST (EditorResponseAnalysis, CascadeIsAllPassAndBlendsWithTheDrySignal)
{
    const auto full = analysed (48000.0f, 1.0f, 25.0f, 1000.0f);
    const auto none = analysed (48000.0f, 0.0f, 25.0f, 1000.0f);

    // The frequencies lie inside the band, on its upper edge and outside it, all below the 24 kHz
    // Nyquist limit. Bend 0 must give exactly 1, without phase shift, so a check of the magnitude
    // would not be enough there.
    for (double f : { 20.0, 100.0, 611.0, 1000.0, 5000.0, 21000.0 })
    {
        EXPECT_NEAR (std::abs (full.allpassResponse (f)), 1.0, 1.0e-12) << f;
        EXPECT_EQ (none.allpassResponse (f), std::complex<double> (1.0, 0.0)) << f;
    }
}

//==============================================================================
TEST (EditorResponseAnalysis, GroupDelayReferencePoints)
{
    struct Point
    {
        int index;
        float ms;
    };
    struct Case
    {
        float bend, lo, hi;
        int peakIndex;
        std::vector<Point> points;
    };

    // The wide band peaks at the first point, 20 Hz. The one-octave band around 1000 Hz peaks at
    // point 53, which is 20 * 1000^(53 / 95), about 943 Hz.
    for (const auto& c : { Case { 1.0f, 25.0f, 1000.0f, 0, { { 0, 78.246f }, { 47, 27.241f }, { 95, 0.0341f } } },
                           Case { 1.0f, 707.10675f, 1414.2135f, 53, { { 53, 42.833f } } } })
    {
        SCOPED_TRACE (testing::Message() << c.lo << " " << c.hi);
        const auto analysis = analysed (48000.0f, c.bend, c.lo, c.hi);
        const auto& gd = analysis.groupDelayMs;

        EXPECT_EQ (std::distance (gd.begin(), std::max_element (gd.begin(), gd.end())), c.peakIndex);

        for (const auto& point : c.points)
            expectRelativelyNear (gd[(size_t) point.index], point.ms, 1.0e-3);

        for (auto value : gd)
            EXPECT_GT (value, 0.0f);
    }
}

TEST (EditorResponseAnalysis, DeepNotchesAndZeroBendGiveNoDelay)
{
    ResponseAnalysis analysis;
    // Bend 1 fills the curve with delays above zero, as the reference test shows for these inputs,
    // so the zero at point 20 cannot be left over from construction.
    ASSERT_TRUE (analysis.update (48000.0f, 1.0f, 25.0f, 1000.0f));

    // The masked points pull their neighbours' averages down; 85.6 Hz sits in a
    // run of them.
    ASSERT_TRUE (analysis.update (48000.0f, 0.5f, 25.0f, 1000.0f));
    EXPECT_EQ (analysis.groupDelayMs[20], 0.0f);

    ASSERT_TRUE (analysis.update (48000.0f, 0.0f, 25.0f, 1000.0f));

    for (auto value : analysis.groupDelayMs)
        EXPECT_EQ (value, 0.0f);
}

//==============================================================================
TEST (EditorResponseAnalysis, FilterResponseAtTheCutoff)
{
    using C = std::complex<double>;
    struct Case
    {
        double cutoff, res, mode, slope;
        C expected;
    };

    // The damping k is 2 * (1 - res), here 1.4. At the cutoff s = j, so the low-pass 1 / (s^2 + k
    // s + 1) becomes 1 / (j k) = -j g; the band-pass gives g and the high-pass j g. Slope 1
    // squares the low-pass: (-j g)^2 = -g * g.
    constexpr double g = 1.0 / 1.4;   // 1 / k at res 0.3

    // At res 1 the damping would be 0 and the peak infinite; the floor of 0.001 limits it to 1 /
    // 0.001 = 1000.
    for (const auto& c : { Case { 1000.0, 0.3, 0.0, 0.0, C (0.0, -g) }, Case { 1000.0, 0.3, 0.0, 1.0, C (-g * g, 0.0) },
                           Case { 1000.0, 0.3, 0.5, 0.0, C (g, 0.0) }, Case { 1000.0, 0.3, 1.0, 0.0, C (0.0, g) },
                           Case { 1000.0, 1.0, 0.0, 0.0, C (0.0, -1000.0) },   // damping held at 0.001
                           Case { 23520.0, 0.3, 0.0, 0.0, C (0.0, -g) } })     // 0.49 sr
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " " << c.res << " " << c.mode << " " << c.slope);
        const auto h = kelva_ui::evaluateFilterResponse (c.cutoff, 48000.0, c.cutoff, c.res, c.mode, c.slope);
        // One part of each expected value is 0, so the tolerance is taken from the magnitude of
        // the whole.
        EXPECT_NEAR (h.real(), c.expected.real(), 1.0e-9 * std::abs (c.expected));
        EXPECT_NEAR (h.imag(), c.expected.imag(), 1.0e-9 * std::abs (c.expected));
    }

    // The same low-pass gain in decibels: 20 * log10 (1 / 1.4) = -2.9226.
    EXPECT_NEAR (
        20.0 * std::log10 (std::abs (kelva_ui::evaluateFilterResponse (1000.0, 48000.0, 1000.0, 0.3, 0.0, 0.0))),
        -2.9226, 1.0e-4);
}

TEST (EditorResponseAnalysis, FilterResponseLimitsFrequencyAndCutoff)
{
    // Above 0.49 sr the response is read at 0.49 sr.
    expectComplexNear (kelva_ui::evaluateFilterResponse (30000.0, 48000.0, 1000.0, 0.3, 0.0, 0.0),
                       kelva_ui::evaluateFilterResponse (23520.0, 48000.0, 1000.0, 0.3, 0.0, 0.0));

    // A cutoff above 0.49 sr sits at 0.49 sr, one below 20 Hz at 20 Hz.
    expectComplexNear (kelva_ui::evaluateFilterResponse (5000.0, 48000.0, 30000.0, 0.3, 0.5, 0.0),
                       kelva_ui::evaluateFilterResponse (5000.0, 48000.0, 23520.0, 0.3, 0.5, 0.0));
    // Only the cutoff differs between the two calls; the frequency of 100 Hz is within the limits,
    // so equality comes from raising 5 Hz to 20 Hz.
    expectComplexNear (kelva_ui::evaluateFilterResponse (100.0, 48000.0, 5.0, 0.3, 0.5, 0.0),
                       kelva_ui::evaluateFilterResponse (100.0, 48000.0, 20.0, 0.3, 0.5, 0.0));

    // Far from the cutoff: low-pass passes the bass, high-pass the treble.
    EXPECT_NEAR (std::abs (kelva_ui::evaluateFilterResponse (20.0, 48000.0, 5000.0, 0.3, 0.0, 1.0)), 1.0, 1.0e-3);
    // One second-order high-pass stage already falls to the order of (20 / 5000)^2 = 1.6e-5 here,
    // well below the bound.
    EXPECT_LT (std::abs (kelva_ui::evaluateFilterResponse (20.0, 48000.0, 5000.0, 0.3, 1.0, 1.0)), 1.0e-4);
    EXPECT_NEAR (std::abs (kelva_ui::evaluateFilterResponse (20000.0, 48000.0, 50.0, 0.3, 1.0, 0.0)), 1.0, 1.0e-3);
}
