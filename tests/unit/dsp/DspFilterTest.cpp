/*
 * Tests the filter from its helper curves up to long runs of audio. A SvfStage is tuned by
 * computeFilterCoefficients, fed through process, and then read through its public outputs and
 * states. Tuning comes first, since it sets both the coefficients and the clip level that limits
 * the two states. The cutoff is passed as the natural logarithm of a frequency in Hz, hence the
 * std::log in the calls.
 */
#include <gtest/gtest.h>

#include "dsp/ChannelEngine.h"
#include "dsp/SvfStage.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double tolerance = 1.0e-12;
    constexpr double pi = 3.141592653589793;
}

//==============================================================================
TEST (DspFilter, ResonanceToDamping)
{
    struct Case
    {
        double resonance, damping;
    };

    // Damping is 2 - 2r up to r = 0.9. Beyond that, with d = r - 0.9, a further 4 * d * d comes
    // off: 0.95 gives 0.1 - 0.01 = 0.09. The last case is the root of that curve, and inputs
    // outside 0 to 1 are clamped.
    for (const auto& c : { Case { 0.0, 2.0 }, Case { 0.3, 1.4 }, Case { 0.5, 1.0 }, Case { 0.9, 0.2 },
                           Case { 0.95, 0.09 }, Case { 0.99, -0.0124 }, Case { 1.0, -0.04 }, Case { -1.0, 2.0 },
                           Case { 2.0, -0.04 }, Case { 0.9 + (std::sqrt (1.8) - 1.0) / 4.0, 0.0 } })
    {
        SCOPED_TRACE (c.resonance);
        EXPECT_NEAR (resonanceToDamping (c.resonance), c.damping, tolerance);
    }
}

TEST (DspFilter, SoftClip)
{
    EXPECT_EQ (softClip (0.5, 1.0), 0.5);
    EXPECT_EQ (softClip (1.0, 1.0), 1.0);
    EXPECT_EQ (softClip (-0.03, 0.03125), -0.03);
    // Only the excess over the level is squashed: 1 + 0.15 * tanh (1 / 0.15), just short of 1.15.
    EXPECT_NEAR (softClip (2.0, 1.0), 1.1499995141217492, tolerance);
    EXPECT_NEAR (softClip (-2.0, 1.0), -1.1499995141217492, tolerance);

    // Continuous at the knee and bounded by level + 0.15.
    EXPECT_NEAR (softClip (1.0 + 1.0e-9, 1.0), 1.0 + 1.0e-9, 1.0e-15);
    EXPECT_LE (softClip (1.0e300, 0.03125), 0.03125 + 0.15);
    EXPECT_TRUE (std::isnan (softClip (std::nan (""), 1.0)));
}

TEST (DspFilter, WorkedCoefficients)
{
    SvfStage stage;
    computeFilterCoefficients (48000.0, std::log (1000.0), 0.3, 0.0, stage);

    // g is tan (pi * 1000 / 48000). From it follow a1 = 1 / (1 + g * (g + k)) = 1 / 1.09606, a2 =
    // g * a1 and a3 = g * a2.
    EXPECT_NEAR (stage.g, 0.06554346281523822, tolerance);
    EXPECT_NEAR (stage.k, 1.4, tolerance);
    EXPECT_NEAR (stage.a1, 0.9123614816017046, tolerance);
    EXPECT_NEAR (stage.a2, 0.05979933084341697, tolerance);
    EXPECT_NEAR (stage.a3, 0.003919455217511628, tolerance);
    EXPECT_EQ (stage.clipLevel, 1.0);
    EXPECT_EQ (stage.k, resonanceToDamping (0.3));

    computeFilterCoefficients (48000.0, std::log (1000.0), 0.3, 1.0, stage);
    EXPECT_EQ (stage.clipLevel, 0.03125);
    computeFilterCoefficients (48000.0, std::log (1000.0), 0.3, 7.0, stage);
    EXPECT_EQ (stage.clipLevel, 0.03125);
}

TEST (DspFilter, CutoffLimitsDependOnTheSampleRate)
{
    struct Case
    {
        double sampleRate, cutoff, expectedFc;
    };

    // The cutoff is held between 20 Hz and 0.49 of the sample rate. At a rate of 30 these limits
    // cross and the upper one, 14.7, wins, which keeps the tangent below its pole at half the
    // rate.
    for (const auto& c : { Case { 48000.0, 30000.0, 23520.0 }, Case { 48000.0, 10.0, 20.0 },
                           Case { 32000.0, 20000.0, 15680.0 }, Case { 30.0, 20.0, 14.7 }, Case { 30.0, 5.0, 14.7 } })
    {
        SCOPED_TRACE (c.sampleRate);
        SvfStage stage;
        computeFilterCoefficients (c.sampleRate, std::log (c.cutoff), 0.0, 0.0, stage);
        EXPECT_NEAR (stage.g, std::tan (pi * c.expectedFc / c.sampleRate), tolerance);
    }
}

TEST (DspFilter, EngineSetsBothStagesAlike)
{
    ChannelEngine engine;
    engine.updateFilterCoefficients (std::log (2500.0), 0.7, 0.4);

    SvfStage expected;
    computeFilterCoefficients (48000.0, std::log (2500.0), 0.7, 0.4, expected);

    for (const auto& stage : engine.stages)
    {
        EXPECT_EQ (stage.g, expected.g);
        EXPECT_EQ (stage.k, expected.k);
        EXPECT_EQ (stage.a1, expected.a1);
        EXPECT_EQ (stage.a2, expected.a2);
        EXPECT_EQ (stage.a3, expected.a3);
        EXPECT_EQ (stage.clipLevel, expected.clipLevel);
    }
}

TEST (DspFilter, LowPassHasUnityGainAtDc)
{
    SvfStage stage;
    computeFilterCoefficients (48000.0, std::log (1000.0), 0.0, 0.0, stage);

    // With no drive the clip level is 1.0, and softClip returns 1.0 unchanged, so a steady input
    // of 1 is not squashed.
    for (int i = 0; i < 48000; ++i)
        stage.process (1.0);

    EXPECT_NEAR (stage.lp, 1.0, 1.0e-9);
    EXPECT_NEAR (stage.bp, 0.0, 1.0e-9);
    EXPECT_NEAR (stage.hp, 0.0, 1.0e-9);
}

TEST (DspFilter, StageOutputsUseUnclippedValues)
{
    SvfStage stage;
    computeFilterCoefficients (48000.0, std::log (5000.0), 0.5, 1.0, stage);

    stage.process (1.0);

    // First sample from rest: b = a2 v, l = a3 v; the states clip, the outputs do not.
    EXPECT_EQ (stage.bp, stage.a2);
    EXPECT_EQ (stage.lp, stage.a3);
    EXPECT_EQ (stage.hp, 1.0 - stage.k * stage.a2 - stage.a3);
    EXPECT_EQ (stage.ic1eq, softClip (2.0 * stage.a2, stage.clipLevel));
    EXPECT_EQ (stage.ic2eq, softClip (2.0 * stage.a3, stage.clipLevel));
    // Shows that the clip took hold: 2 * a2 is about 0.47 here, against a level of 0.03125.
    EXPECT_LT (stage.ic1eq, 2.0 * stage.a2);
}

TEST (DspFilter, ModeMorph)
{
    SvfStage stage;
    stage.lp = 1.0;
    stage.bp = 10.0;
    stage.hp = 100.0;

    struct Case
    {
        double mode, expected;
    };

    // Two straight segments meet at the band pass: 0.75 lies halfway between 10 and 100, so 55.
    for (const auto& c :
         { Case { 0.0, 1.0 }, Case { 0.25, 5.5 }, Case { 0.5, 10.0 }, Case { 0.75, 55.0 }, Case { 1.0, 100.0 } })
        EXPECT_DOUBLE_EQ (morphOutput (stage, c.mode), c.expected) << c.mode;
}

TEST (DspFilter, SelfOscillationStaysBounded)
{
    for (const double drive : { 0.0, 1.0 })
    {
        SCOPED_TRACE (drive);
        SvfStage stage;
        // Full resonance gives a damping of -0.04, so the ringing feeds itself and only the
        // clipped states hold it: to 1.15 without drive, 0.18125 at full drive.
        computeFilterCoefficients (48000.0, std::log (1000.0), 1.0, drive, stage);
        const double bound = stage.clipLevel + 0.15;

        double largestState = 0.0, lateOutput = 0.0;

        for (int i = 0; i < 480000; ++i)
        {
            stage.process (i == 0 ? 1.0 : 0.0);
            largestState = std::max ({ largestState, std::abs (stage.ic1eq), std::abs (stage.ic2eq) });

            if (i >= 470000)
                lateOutput = std::max (lateOutput, std::abs (stage.bp));
        }

        EXPECT_LE (largestState, bound);
        EXPECT_GT (lateOutput, 0.01 * bound);   // still ringing after 10 s
    }
}
