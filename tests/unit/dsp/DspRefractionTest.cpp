/*
 * Checks a chain of all-pass sections and the slow oscillator that shifts its band. Settings lead
 * to band edges, then to log-spaced section frequencies, then to a1 and a2, which the sections
 * hold as lattice values. Settings are plain fields, so updateCoefficients has to follow a change;
 * it retunes at once or over a glide that process carries forward sample by sample. ShimmerLfo
 * moves in control steps of 32 samples and yields an offset in octaves, the unit of the first
 * argument of updateCoefficients. The closing tests hold the lattice against a direct form and
 * keep account of its energy.
 */
#include <gtest/gtest.h>

#include "dsp/RefractionChain.h"
#include "dsp/ShimmerLfo.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double pi = 3.141592653589793;

    // Expected frequencies run from 25 to 21600 Hz, too wide a range for one absolute tolerance.
    void expectRelativelyNear (double actual, double expected, double relative)
    {
        EXPECT_NEAR (actual, expected, std::abs (expected) * relative);
    }

    RefractionChain makeChain (double amount, double centre = 1000.0, double spread = 6.0, double tilt = -1.0)
    {
        RefractionChain chain;
        chain.amount = amount;
        chain.centreHz = centre;
        chain.spread = spread;
        chain.tilt = tilt;
        // A glide of 0 samples tunes at once, here with no offset. A caller that changes a field
        // or wants an offset has to update again.
        chain.updateCoefficients (0.0, 0);
        return chain;
    }
}

//==============================================================================
TEST (DspRefraction, BandEdgesAt48k)
{
    struct Case
    {
        double centre, spread, tilt, offset, lo, hi;
    };

    // Unlimited edges are centre * 2^(spread * (tilt - 1) / 2) and centre * 2^(spread * (tilt + 1)
    // / 2). They are held between 25 Hz and 0.45 of the rate, shifted by the offset, then held
    // again. Offset 1.5 shows the order: 1000 / 64 is raised to 25 before the shift, giving 25 *
    // 2^1.5 = 70.7. A collapsed band is opened to a ratio of 1.05, so 25 to 26.25, unless the
    // upper limit stands in the way, as in the last case. A spread of 0.1 counts as 0.5.
    for (const auto& c :
         { Case { 1000.0, 6.0, -1.0, 0.0, 25.0, 1000.0 }, Case { 1000.0, 6.0, 0.0, 0.0, 125.0, 8000.0 },
           Case { 1000.0, 6.0, 1.0, 0.0, 1000.0, 21600.0 }, Case { 20.0, 6.0, -1.0, 0.0, 25.0, 26.25 },
           Case { 1000.0, 6.0, -1.0, 1.5, 70.71067811865476, 2828.42712474619 },
           Case { 1000.0, 6.0, -1.0, -1.5, 25.0, 353.5533905932738 },
           Case { 1000.0, 0.1, 0.0, 0.0, 1000.0 / std::sqrt (std::sqrt (2.0)), 1000.0 * std::sqrt (std::sqrt (2.0)) },
           Case { 1000.0, 20.0, 3.0, 0.0, 1000.0, 21600.0 }, Case { 30000.0, 2.0, 1.0, 0.0, 21600.0, 21600.0 } })
    {
        SCOPED_TRACE (testing::Message() << c.centre << " " << c.spread << " " << c.tilt << " " << c.offset);
        const auto band = RefractionChain::bandEdges (48000.0, c.centre, c.spread, c.tilt, c.offset);
        expectRelativelyNear (band.lo, c.lo, 1.0e-9);
        expectRelativelyNear (band.hi, c.hi, 1.0e-9);
    }
}

TEST (DspRefraction, SectionFrequenciesAreLogSpacedWithAnExactTop)
{
    std::array<double, RefractionChain::numSections> f {};
    RefractionChain::sectionFrequencies (RefractionChain::bandEdges (48000.0, 1000.0, 2.0, 0.0, 0.0), f);

    // The band of 500 to 2000 Hz is a ratio of 4, covered by 48 sections in 47 equal steps: each
    // multiplies by 4^(1/47) = 1.0299, so 500 is followed by 514.97.
    EXPECT_NEAR (f[0], 500.0, 1.0e-9);
    EXPECT_NEAR (f[1], 514.9674645962782, 1.0e-9);
    EXPECT_NEAR (f[23], 985.3604039943019, 1.0e-9);
    EXPECT_NEAR (f[46], 1941.870251519628, 1.0e-9);
    // Compared exactly, because the top has to be the band edge itself and not a product that
    // carries rounding error.
    EXPECT_EQ (f[47], 2000.0);

    for (size_t i = 1; i < f.size(); ++i)
        EXPECT_NEAR (f[i] / f[i - 1], std::pow (4.0, 1.0 / 47.0), 1.0e-12) << i;
}

TEST (DspRefraction, SectionCoefficients)
{
    double a1 = 0.0, a2 = 0.0;
    // With r for the third argument, a1 = -2 * r * cos (2 * pi * f / sampleRate) and a2 = r * r,
    // here 0.97 * 0.97 = 0.9409.
    RefractionChain::sectionCoefficients (48000.0, 1000.0, 0.97, a1, a2);
    EXPECT_NEAR (a1, -1.9234030310651922, 1.0e-12);
    EXPECT_NEAR (a2, 0.9409, 1.0e-12);

    RefractionChain::sectionCoefficients (48000.0, 30000.0, 0.5, a1, a2);
    EXPECT_NEAR (a1, -2.0 * 0.5 * std::cos (2.0 * pi * 21600.0 / 48000.0), 1.0e-12);

    RefractionChain::sectionCoefficients (48000.0, 10.0, 0.5, a1, a2);
    EXPECT_NEAR (a1, -2.0 * 0.5 * std::cos (2.0 * pi * 25.0 / 48000.0), 1.0e-12);

    // The radius is limited to 0 to 0.999, which keeps the poles inside the unit circle. The
    // frequency is limited too, to the same 25 and 21600 Hz as the band edges.
    RefractionChain::sectionCoefficients (48000.0, 1000.0, 1.2, a1, a2);
    EXPECT_NEAR (a2, 0.999 * 0.999, 1.0e-12);

    RefractionChain::sectionCoefficients (48000.0, 1000.0, -0.5, a1, a2);
    EXPECT_EQ (a1, 0.0);
    EXPECT_EQ (a2, 0.0);
}

TEST (DspRefraction, UpdateTunesEverySectionToTheBand)
{
    auto chain = makeChain (0.5, 1000.0, 2.0, 0.0);

    std::array<double, RefractionChain::numSections> f {};
    RefractionChain::sectionFrequencies (RefractionChain::bandEdges (48000.0, 1000.0, 2.0, 0.0, 0.0), f);

    for (size_t i = 0; i < f.size(); ++i)
    {
        double a1 = 0.0, a2 = 0.0;
        // Amount scales the pole radius, so 0.5 gives 0.485, and an amount of 0 puts the poles at
        // the origin.
        RefractionChain::sectionCoefficients (48000.0, f[i], 0.97 * 0.5, a1, a2);
        EXPECT_NEAR (chain.sections[i].a1(), a1, 1.0e-15) << i;
        EXPECT_EQ (chain.sections[i].a2(), a2) << i;
        EXPECT_EQ (chain.sections[i].glideRemaining, 0);
    }
}

TEST (DspRefraction, AmountZeroIsAPureDelay)
{
    auto chain = makeChain (0.0);

    // With a radius of 0 both coefficients vanish and each section only delays by two samples: 48
    // sections make 96.
    for (int i = 0; i < 200; ++i)
    {
        const double out = chain.process (i == 0 ? 1.0 : 0.0);
        ASSERT_EQ (out, i == 96 ? 1.0 : 0.0) << i;
    }
}

TEST (DspRefraction, FullAmountIsAllPass)
{
    auto chain = makeChain (1.0);
    double energy = 0.0;

    // An all-pass changes phase but not magnitude, so by Parseval's theorem the squares of its
    // impulse response add up to 1. The run is long enough for the tail to die away.
    for (int i = 0; i < 480000; ++i)
    {
        const double out = chain.process (i == 0 ? 1.0 : 0.0);
        energy += out * out;
    }

    EXPECT_NEAR (energy, 1.0, 1.0e-9);
}

TEST (DspRefraction, GlideArrivesAfterItsLength)
{
    auto chain = makeChain (0.6);
    chain.centreHz = 3000.0;
    chain.updateCoefficients (0.7, 32);

    auto target = makeChain (0.6, 3000.0);
    // makeChain has tuned without an offset, so this second call brings in the 0.7 octaves that
    // the glide is heading for.
    target.updateCoefficients (0.7, 0);

    for (int i = 0; i < 31; ++i)
        chain.process (0.0);

    // One sample short of the end the section is still moving. The 32nd sample lands it and zeroes
    // the steps, so no later sample can carry it past its target.
    EXPECT_EQ (chain.sections[10].glideRemaining, 1);
    EXPECT_NE (chain.sections[10].step.k1, 0.0);
    chain.process (0.0);

    for (size_t i = 0; i < chain.sections.size(); ++i)
    {
        const auto& s = chain.sections[i];
        EXPECT_EQ (s.glideRemaining, 0);
        EXPECT_EQ (s.step.k1, 0.0);
        EXPECT_EQ (s.step.c1, 0.0);
        EXPECT_EQ (s.step.k2, 0.0);
        EXPECT_EQ (s.step.c2, 0.0);
        EXPECT_NEAR (s.a1(), target.sections[i].a1(), 1.0e-12) << i;
        EXPECT_NEAR (s.a2(), target.sections[i].a2(), 1.0e-12) << i;
    }
}

TEST (DspRefraction, NewTuningMidGlideStartsFromTheCurrentCoefficients)
{
    auto chain = makeChain (0.6);
    chain.updateCoefficients (1.0, 32);

    for (int i = 0; i < 10; ++i)
        chain.process (0.0);

    const double c2 = chain.sections[5].lattice.c2;
    // A retune in mid-glide sets out from the values reached so far and takes the full 32 samples
    // again. Finishing the old glide first would make the coefficients jump.
    chain.updateCoefficients (-1.0, 32);

    auto target = makeChain (0.6);
    target.updateCoefficients (-1.0, 0);

    EXPECT_EQ (chain.sections[5].glideRemaining, 32);
    EXPECT_EQ (chain.sections[5].step.c2, (target.sections[5].lattice.c2 - c2) / 32.0);
}

TEST (DspRefraction, NonFiniteCoefficientsTakeTheirTuningAtOnce)
{
    auto chain = makeChain (0.8);
    chain.centreHz = notANumber;
    chain.updateCoefficients (0.0, 32);

    for (int i = 0; i < 40; ++i)
        chain.process (0.1);

    // Confirms that the NaN did reach the coefficients; without that the recovery below would
    // prove nothing.
    ASSERT_TRUE (std::isnan (chain.sections[0].a1()));

    // The setting recovers: the next glide must not start from NaN.
    chain.centreHz = 1000.0;
    // States that have mixed with NaN stay NaN whatever the coefficients become, so they are
    // cleared as well. A glide out of NaN would have NaN steps, which is why the tuning is
    // expected at once although 32 samples are asked for.
    chain.clearStates();
    chain.updateCoefficients (0.0, 32);

    const auto clean = makeChain (0.8);

    for (size_t i = 0; i < chain.sections.size(); ++i)
    {
        EXPECT_EQ (chain.sections[i].a1(), clean.sections[i].a1()) << i;
        EXPECT_EQ (chain.sections[i].glideRemaining, 0) << i;
    }

    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE (std::isfinite (chain.process (i == 0 ? 1.0 : 0.0)));
}

//==============================================================================
TEST (DspShimmer, PrepareTakesTheFractionalPhase)
{
    struct Case
    {
        double offset, phase;
    };

    // The phase is x - floor (x), so -0.25 becomes 0.75. For -1.0e-17 that difference rounds to
    // 1.0, outside the range of 0 up to but not including 1, and has to come out as 0.
    for (const auto& c :
         { Case { 0.0, 0.0 }, Case { 0.05, 0.05 }, Case { 1.25, 0.25 }, Case { -0.25, 0.75 }, Case { -1.0e-17, 0.0 },
           Case { notANumber, 0.0 }, Case { std::numeric_limits<double>::infinity(), 0.0 } })
    {
        ShimmerLfo lfo;
        lfo.prepare (48000.0, c.offset);
        EXPECT_EQ (lfo.phase, c.phase) << c.offset;
    }
}

TEST (DspShimmer, DepthRampMovesInControlSteps)
{
    struct Case
    {
        double sampleRate;
        int steps;
    };

    // 960 samples are 30 steps; 882 are 27 full steps and one of 18.
    for (const auto& c : { Case { 48000.0, 30 }, Case { 44100.0, 28 } })
    {
        SCOPED_TRACE (c.sampleRate);
        ShimmerLfo lfo;
        lfo.prepare (c.sampleRate, 0.0);
        lfo.setDepthTarget (1.0);

        int steps = 0;

        while (lfo.depthRampRemaining > 0)
        {
            lfo.controlStep();
            ++steps;
            ASSERT_LE (steps, 100);
        }

        EXPECT_EQ (steps, c.steps);
        EXPECT_EQ (lfo.depth, 1.0);
    }
}

TEST (DspShimmer, SettingsClampAndRetargetFromTheCurrentDepth)
{
    ShimmerLfo lfo;
    lfo.prepare (48000.0, 0.0);
    lfo.setDepthTarget (2.0);
    EXPECT_EQ (lfo.depthTarget, 1.0);
    EXPECT_EQ (lfo.depthRampRemaining, 960);

    lfo.controlStep();
    const double depth = lfo.depth;
    // The target was stored as the clamped 1.0, so asking for 1.0 after 2.0 is no change. One
    // control step has used up 32 of the 960 samples.
    lfo.setDepthTarget (1.0);
    EXPECT_EQ (lfo.depthRampRemaining, 928);   // unchanged target: ramp runs on

    lfo.setDepthTarget (0.0);
    EXPECT_EQ (lfo.depthRampRemaining, 960);
    EXPECT_EQ (lfo.depthStep, -depth / 960.0);

    lfo.setRate (50.0);
    EXPECT_EQ (lfo.rateHz, 20.0);
    lfo.setRate (-1.0);
    EXPECT_EQ (lfo.rateHz, 0.0);
}

TEST (DspShimmer, PhaseAdvancesPerControlStepAndOffsetFollowsIt)
{
    ShimmerLfo lfo;
    lfo.prepare (48000.0, 0.0);
    lfo.setDepthTarget (1.0);
    lfo.snapDepth();
    lfo.setRate (15.0);

    double expected = 0.0;

    for (int i = 0; i < 1000; ++i)
    {
        lfo.controlStep();
        // One control step is 15 * 32 / 48000 = 0.01 cycles. The comparison is exact, so the model
        // has to do the same arithmetic in the same order as the oscillator.
        expected += 15.0 * 32.0 / 48000.0;
        expected -= std::floor (expected);
        ASSERT_EQ (lfo.phase, expected) << i;
    }

    // At full depth the band swings by 1.5 octaves either way.
    EXPECT_EQ (lfo.offsetOctaves(), 1.5 * std::sin (2.0 * pi * expected));
    EXPECT_TRUE (lfo.isMoving());

    lfo.setRate (0.0);
    EXPECT_FALSE (lfo.isMoving());
}

TEST (DspShimmer, NonFiniteRateHoldsThePhase)
{
    ShimmerLfo lfo;
    lfo.prepare (48000.0, 0.3);
    lfo.setDepthTarget (1.0);
    lfo.snapDepth();

    lfo.setRate (notANumber);
    lfo.controlStep();
    // A NaN added to the phase would never leave it, so the phase holds at 0.3 and moves on by 32
    // / 48000 once the rate is finite again.
    EXPECT_EQ (lfo.phase, 0.3);

    lfo.setRate (1.0);
    lfo.controlStep();
    EXPECT_TRUE (std::isfinite (lfo.offsetOctaves()));
    EXPECT_GT (lfo.phase, 0.3);

    // An unusable sample rate cannot poison it either.
    lfo.sampleRate = 0.0;
    // Here 1 * 32 / 0 is infinite, and infinity less its own floor would be NaN.
    lfo.controlStep();
    EXPECT_TRUE (std::isfinite (lfo.phase));
}

//==============================================================================
namespace
{
    // The transposed direct form II of the same sections: what the lattice must
    // sound like while nothing moves.
    struct DirectFormChain
    {
        struct Section
        {
            double a1, a2, s1 = 0.0, s2 = 0.0;
        };
        std::array<Section, RefractionChain::numSections> sections;

        // Takes a1 and a2 from the chain's settings at this moment and with an offset of 0. The
        // chain therefore has to be fully set beforehand, tuned without an offset, and left alone
        // while the two are compared.
        explicit DirectFormChain (const RefractionChain& chain)
        {
            std::array<double, RefractionChain::numSections> f {};
            RefractionChain::sectionFrequencies (
                RefractionChain::bandEdges (chain.sampleRate, chain.centreHz, chain.spread, chain.tilt, 0.0), f);

            for (size_t i = 0; i < f.size(); ++i)
                RefractionChain::sectionCoefficients (chain.sampleRate, f[i], 0.97 * chain.amount, sections[i].a1,
                                                      sections[i].a2);
        }

        double process (double x)
        {
            for (auto& s : sections)
            {
                // The feedforward weights a2, a1, 1 mirror the feedback weights 1, a1, a2, which
                // makes the section all-pass. Order matters: s1 takes the old s2, so it is updated
                // first, and x is replaced last because both states still need the input. With a1
                // = a2 = 0 a sample passes through s2, then s1, and comes out two calls later.
                const double o = s.a2 * x + s.s1;
                s.s1 = s.a1 * x - s.a1 * o + s.s2;
                s.s2 = x - s.a2 * o;
                x = o;
            }

            return x;
        }
    };
}

TEST (DspRefraction, AtRestTheLatticeSoundsLikeTheDirectForm)
{
    struct Case
    {
        double sampleRate, amount, centre, spread, tilt;
    };

    for (const auto& c : { Case { 48000.0, 1.0, 1000.0, 6.0, -1.0 }, Case { 48000.0, 0.5, 1000.0, 2.0, 0.0 },
                           Case { 48000.0, 1.0, 20.0, 6.0, -1.0 },     // collapsed at 25 Hz
                           Case { 48000.0, 1.0, 20000.0, 8.0, 1.0 },   // collapsed at 0.45 sr
                           Case { 48000.0, 1.0, 20000.0, 0.5, -1.0 }, Case { 44100.0, 0.9, 300.0, 8.0, 0.0 },
                           Case { 96000.0, 1.0, 5000.0, 1.0, 1.0 }, Case { 192000.0, 0.25, 1000.0, 6.0, -0.3 },
                           Case { 22050.0, 1.0, 8000.0, 3.0, 0.5 } })
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, amount " << c.amount << ", centre " << c.centre
                                         << ", spread " << c.spread << ", tilt " << c.tilt);
        RefractionChain chain;
        chain.sampleRate = c.sampleRate;
        chain.amount = c.amount;
        chain.centreHz = c.centre;
        chain.spread = c.spread;
        chain.tilt = c.tilt;
        chain.updateCoefficients (0.0, 0);
        DirectFormChain oracle (chain);

        // The fixed seed gives each case the same noise on each run.
        juce::Random random (3);
        double peak = 0.0, worst = 0.0;

        for (int i = 0; i < 48000; ++i)
        {
            // Noise with a sine near full scale, so that every section rings.
            const double x = 0.5 * std::sin (2.0 * pi * 220.0 * i / c.sampleRate) + 0.45 * (random.nextDouble() - 0.5);
            const double expected = oracle.process (x);
            peak = std::max (peak, std::abs (expected));
            worst = std::max (worst, std::abs (chain.process (x) - expected));
        }

        // The error is measured against the loudest output, as the two forms round differently and
        // cannot agree bit for bit.
        EXPECT_LE (worst, 1.0e-9 * peak);
    }
}

TEST (DspRefraction, NoTuningPathAddsEnergy)
{
    // Lossless rotations: whatever the lattice values do, the states plus the output
    // never hold more energy than went in.
    auto chain = makeChain (0.0);
    juce::Random random (11);
    double energyIn = 0.0, energyOut = 0.0;

    for (int block = 0; block < 400; ++block)
    {
        chain.amount = random.nextDouble();
        chain.centreHz = 20.0 + 20000.0 * random.nextDouble();
        chain.spread = 0.5 + 7.5 * random.nextDouble();
        chain.tilt = 2.0 * random.nextDouble() - 1.0;
        // Glides last 1 to 32 samples, never longer than the block, so each one ends before the
        // next tuning arrives.
        chain.updateCoefficients (3.0 * random.nextDouble() - 1.5, 1 + random.nextInt (32));

        for (int i = 0; i < 32; ++i)
        {
            const double x = random.nextDouble() - 0.5;
            const double y = chain.process (x);
            energyIn += x * x;
            energyOut += y * y;
        }

        // Energy held in the states has gone in but not yet come out. Counting it catches a gain
        // in the block where it arises, not only once it reaches the output.
        double stored = 0.0;

        for (const auto& s : chain.sections)
            stored += s.s0 * s.s0 + s.s1 * s.s1;

        // The sums run on from the first block, and the bound is one-sided: losing energy passes,
        // gaining more than rounding error fails.
        ASSERT_LE (energyOut + stored, energyIn * (1.0 + 1.0e-9)) << block;
    }
}
