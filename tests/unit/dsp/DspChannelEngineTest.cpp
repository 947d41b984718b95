/*
 * Drives ChannelEngine with seeded noise or silence and judges both the samples it writes and the
 * members it keeps. The reference is usually a second engine: prepared alike, given the same
 * parameters in the same order, then compared bit for bit in output and in state. Other tests step
 * one sample at a time to see when ramps, control steps and retunes happen. The last group feeds
 * NaN settings, resets the engine when its output stops being finite, and checks that good
 * settings bring it back. In each test prepare comes before setParameters and process, so a
 * setting changed after prepare starts a glide instead of applying at once.
 */
#include <gtest/gtest.h>

#include "dsp/ChannelEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

    // Equal arguments give equal samples, so a test can rebuild its input from the seed alone.
    // With the default amplitude the values lie in [-0.25, 0.25). n must not be negative, because
    // it is cast to size_t for the vector's length.
    std::vector<double> noise (int n, unsigned seed, double amplitude = 0.25)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<double> dist (-amplitude, amplitude);
        std::vector<double> v ((size_t) n);

        for (auto& x : v)
            x = dist (random);

        return v;
    }

    // Fan, shimmer and beam are all switched on, so a test that uses this exercises the allpass
    // sections, the oscillator and the strikes together. Tests that need quiet lower beamLevel to
    // -60 afterwards. Members not set here keep the defaults of EngineSettings.
    EngineSettings busySettings()
    {
        EngineSettings s;
        s.fan = 0.5;
        s.shimmer = 0.7;
        s.rate = 3.0;
        s.beamLevel = 0.0;
        s.strikeRateHz = 7.0;
        s.res = 0.8;
        s.drive = 0.3;
        return s;
    }

    // Bitwise, so that NaN states compare as equal to themselves.
    template <typename T>
    bool sameBits (const T& a, const T& b)
    {
        // Stricter than == in one way: 0.0 and -0.0 count as different. T must have no padding
        // bytes, since memcmp would compare those too.
        return std::memcmp (&a, &b, sizeof (T)) == 0;
    }

    // The step and the remaining count are compared as well as the value, because two ramps can
    // agree now and still part on the next sample.
    bool sameRamp (const LinearRamp& a, const LinearRamp& b)
    {
        return sameBits (a.current, b.current) && sameBits (a.target, b.target) && sameBits (a.step, b.step)
               && a.remaining == b.remaining && a.length == b.length;
    }

    bool sameDetector (const TransientDetector& a, const TransientDetector& b)
    {
        return sameBits (a.fast, b.fast) && sameBits (a.slow, b.slow) && a.hold == b.hold;
    }

    bool sameLattice (const AllpassSection::Lattice& a, const AllpassSection::Lattice& b)
    {
        return sameBits (a.k1, b.k1) && sameBits (a.c1, b.c1) && sameBits (a.k2, b.k2) && sameBits (a.c2, b.c2);
    }

    // Compares internal state, so a difference shows even when it has not reached the output yet.
    // The members are listed by hand: one added to the engine goes unchecked until it is added
    // here. allpassKernel is left out, since the pair test sets it on one side only.
    void expectSameState (const ChannelEngine& a, const ChannelEngine& b)
    {
        for (size_t i = 0; i < 2; ++i)
        {
            const auto& x = a.stages[i];
            const auto& y = b.stages[i];
            EXPECT_TRUE (sameBits (x.g, y.g) && sameBits (x.k, y.k) && sameBits (x.a1, y.a1) && sameBits (x.a2, y.a2)
                         && sameBits (x.a3, y.a3) && sameBits (x.clipLevel, y.clipLevel) && sameBits (x.ic1eq, y.ic1eq)
                         && sameBits (x.ic2eq, y.ic2eq) && sameBits (x.lp, y.lp) && sameBits (x.bp, y.bp)
                         && sameBits (x.hp, y.hp))
                << "stage " << i;
        }

        const auto& ra = a.refraction;
        const auto& rb = b.refraction;
        EXPECT_TRUE (sameBits (ra.amount, rb.amount) && sameBits (ra.spread, rb.spread) && sameBits (ra.tilt, rb.tilt)
                     && sameBits (ra.centreHz, rb.centreHz) && sameBits (ra.sampleRate, rb.sampleRate));

        for (size_t i = 0; i < ra.sections.size(); ++i)
        {
            const auto& x = ra.sections[i];
            const auto& y = rb.sections[i];
            EXPECT_TRUE (sameLattice (x.lattice, y.lattice) && sameLattice (x.step, y.step) && sameBits (x.s0, y.s0)
                         && sameBits (x.s1, y.s1) && x.glideRemaining == y.glideRemaining)
                << "section " << i;
        }

        EXPECT_TRUE (sameBits (a.lfo.depth, b.lfo.depth) && sameBits (a.lfo.depthTarget, b.lfo.depthTarget)
                     && sameBits (a.lfo.depthStep, b.lfo.depthStep) && sameBits (a.lfo.rateHz, b.lfo.rateHz)
                     && sameBits (a.lfo.phase, b.lfo.phase) && a.lfo.depthRampRemaining == b.lfo.depthRampRemaining);

        const auto& sa = a.strike;
        const auto& sb = b.strike;
        EXPECT_TRUE (sameBits (sa.impulseEnergy, sb.impulseEnergy) && sameBits (sa.rateHz, sb.rateHz)
                     && sameBits (sa.phase, sb.phase) && sameBits (sa.level, sb.level)
                     && sameBits (sa.remainingEnergy, sb.remainingEnergy) && sameBits (sa.impulseCap, sb.impulseCap)
                     && sameRamp (sa.sourceMixRamp, sb.sourceMixRamp) && sameRamp (sa.levelRamp, sb.levelRamp)
                     && sameBits (sa.envelope, sb.envelope) && sameBits (sa.smoothedEnvelope, sb.smoothedEnvelope)
                     && sa.synced == sb.synced && sa.strikeCount == sb.strikeCount && sa.hitMode == sb.hitMode
                     && sameBits (sa.threshold, sb.threshold) && sameDetector (sa.mainDetector, sb.mainDetector)
                     && sameDetector (sa.sideDetector, sb.sideDetector) && sa.lastUseSidechain == sb.lastUseSidechain
                     && sa.lastHitMode == sb.lastHitMode);

        EXPECT_EQ (a.controlCounter, b.controlCounter);
        EXPECT_TRUE (sameBits (a.cutoffHz, b.cutoffHz) && sameBits (a.latchedCutoffHz, b.latchedCutoffHz)
                     && sameBits (a.latchedFanTarget, b.latchedFanTarget) && sameBits (a.latchedSpread, b.latchedSpread)
                     && sameBits (a.latchedTilt, b.latchedTilt) && a.bandDirty == b.bandDirty);

        // Both tables must keep the same order, because entries are compared by index. The index
        // is also what a failure prints: ramp 0 is cutoffLogRamp, ramp 6 is fanRamp and ramp 9 is
        // slopeRamp.
        const LinearRamp* rampsA[] = { &a.cutoffLogRamp, &a.resRamp, &a.driveRamp,  &a.modeRamp, &a.mixRamp,
                                       &a.outGainRamp,   &a.fanRamp, &a.spreadRamp, &a.tiltRamp, &a.slopeRamp };
        const LinearRamp* rampsB[] = { &b.cutoffLogRamp, &b.resRamp, &b.driveRamp,  &b.modeRamp, &b.mixRamp,
                                       &b.outGainRamp,   &b.fanRamp, &b.spreadRamp, &b.tiltRamp, &b.slopeRamp };

        for (size_t i = 0; i < std::size (rampsA); ++i)
            EXPECT_TRUE (sameRamp (*rampsA[i], *rampsB[i])) << "ramp " << i;
    }

    // Random settings that cover every mode and stage, sometimes with fan 0.
    EngineSettings randomSettings (std::mt19937& random)
    {
        // Both helpers advance the caller's generator, so the order and number of draws decide
        // every later setting. Inserting a draw changes all the settings that follow for the same
        // seed.
        auto u = [&random] (double lo, double hi) { return std::uniform_real_distribution<double> (lo, hi) (random); };
        auto coin = [&random] (double p) { return std::bernoulli_distribution (p) (random); };

        EngineSettings s;
        // Uniform in the logarithm, so each octave is equally likely. Half of the draws fall below
        // sqrt (20 * 20000), about 632 Hz; a draw uniform in Hz would put nearly all of them far
        // above that.
        s.cutoff = std::exp (u (std::log (20.0), std::log (20000.0)));
        s.res = u (0.0, 1.0);
        s.drive = u (0.0, 1.0);
        s.mode = u (0.0, 1.0);
        // A continuous draw would practically never land on an end value, so the coin forces
        // exactly 1.0 in about three of ten cases. The zero fan, zero shimmer and -60 beam level
        // below are forced in the same way.
        s.mix = coin (0.3) ? 1.0 : u (0.0, 1.0);
        s.outGain = u (-18.0, 18.0);
        s.slopeDb = coin (0.5) ? 24 : 12;
        s.fan = coin (0.25) ? 0.0 : u (0.0, 1.0);
        s.spread = u (0.5, 8.0);
        s.tilt = u (-1.0, 1.0);
        s.shimmer = coin (0.3) ? 0.0 : u (0.0, 1.0);
        s.rate = u (0.0, 20.0);
        s.beamLevel = coin (0.2) ? -60.0 : u (-40.0, 0.0);
        s.strikeRateHz = u (0.0, 100.0);
        s.beamSourceAudio = coin (0.5);
        s.hitMode = coin (0.3);
        s.beamSens = u (-60.0, 0.0);
        return s;
    }

    // The chunks need not add up to the buffer's length. A chunk that is too long is cut to what
    // is left, and the final call takes the rest: { 1, 31, 32, 33, 1000 } covers 1097 of 8192
    // samples and leaves 7095. If nothing is left, that call has a count of 0, which must do
    // nothing.
    void processInChunks (ChannelEngine& engine, std::vector<double>& io, const std::vector<int>& chunks)
    {
        int start = 0;

        for (const int chunk : chunks)
        {
            const int n = std::min (chunk, (int) io.size() - start);
            engine.process (io.data() + start, nullptr, n, false);
            start += n;
        }

        engine.process (io.data() + start, nullptr, (int) io.size() - start, false);
    }
}

//==============================================================================
TEST (DspChannelEngine, SilenceInGivesExactSilenceWithoutStrikes)
{
    auto s = busySettings();
    // Strikes would add sound of their own, so they are turned down here. Fan, shimmer, resonance
    // and drive stay on and must not produce anything from zeros.
    s.beamLevel = -60.0;

    ChannelEngine engine;
    engine.prepare (48000.0, s, 0.0);

    std::vector<double> io (20000, 0.0);
    engine.process (io.data(), nullptr, (int) io.size(), false);

    for (size_t i = 0; i < io.size(); ++i)
        ASSERT_EQ (io[i], 0.0) << i;
}

// Cutoff and spread change after prepare, so their glides are under way while the calls are split.
// Chunks of 31, 32 and 33 samples end just before, on and after the length of a 32-sample control
// step, and the zero in one pattern puts an empty call in mid-stream.
TEST (DspChannelEngine, OutputDoesNotDependOnHowCallsAreSplit)
{
    const auto input = noise (8192, 1);
    auto settings = busySettings();

    auto reference = input;
    ChannelEngine whole;
    whole.prepare (48000.0, settings, 0.0);
    settings.cutoff = 3000.0;
    settings.spread = 3.0;
    whole.setParameters (settings);
    whole.process (reference.data(), nullptr, (int) reference.size(), false);

    // One sample per call is the plain sample-by-sample reference.
    const std::vector<int> patterns[] = { { 1, 31, 32, 33, 1000 },
                                          { 7, 7, 7, 7, 7, 7, 7, 5000 },
                                          { 512, 512, 0, 512, 1 },
                                          { 4095, 1, 2 },
                                          std::vector<int> (8192, 1) };

    for (const auto& chunks : patterns)
    {
        auto io = input;
        auto s = busySettings();
        ChannelEngine split;
        split.prepare (48000.0, s, 0.0);
        split.setParameters (settings);
        processInChunks (split, io, chunks);

        // ASSERT stops at the first differing sample, which is the useful one: with feedback in
        // the filters, the later ones would mostly differ as a consequence.
        for (size_t i = 0; i < io.size(); ++i)
            ASSERT_TRUE (sameBits (io[i], reference[i])) << i;

        expectSameState (split, whole);
    }
}

TEST (DspChannelEngine, NonPositiveCountsDoNothing)
{
    ChannelEngine engine;
    engine.prepare (48000.0, busySettings(), 0.0);
    const auto before = engine;

    double sample = 0.5;
    engine.process (&sample, nullptr, 0, false);
    engine.process (&sample, nullptr, -5, false);
    // The same engine and the same sample stand on both sides. That is acceptable only because the
    // negative count must return before anything is touched.
    ChannelEngine::processPair (engine, engine, &sample, &sample, nullptr, nullptr, -1, false);

    EXPECT_EQ (sample, 0.5);
    expectSameState (engine, before);
}

// The pair loop must be an exact stand-in for two process calls, with every
// kernel this processor runs.
class DspChannelEnginePair : public ::testing::TestWithParam<PackedAllpass::Kernel>
{};

namespace
{
    // The result becomes the suffix of a test name, which googletest requires to be unique and
    // made of letters, digits and underscores. A further kernel needs its own branch, otherwise it
    // would also be called "portable" and clash.
    const char* kernelName (PackedAllpass::Kernel kernel)
    {
        return kernel == PackedAllpass::Kernel::avx2 ? "avx2"
                                                     : (kernel == PackedAllpass::Kernel::sse2 ? "sse2" : "portable");
    }
}

TEST_P (DspChannelEnginePair, IsBitIdenticalToSeparateCalls)
{
    const auto kernel = GetParam();

    if (! PackedAllpass::canRun (kernel))
        GTEST_SKIP() << "this processor cannot run the kernel";

    // The fixed seed gives each kernel the same settings, block lengths and sidechain choices, so
    // a block and sample number from one failure can be compared with another kernel's run.
    std::mt19937 random (7);

    for (int run = 0; run < 6; ++run)
    {
        SCOPED_TRACE (run);
        const double sampleRate = run % 3 == 0 ? 48000.0 : (run % 3 == 1 ? 44100.0 : 96000.0);
        const auto first = randomSettings (random);

        // Only the engines in pair get the kernel under test; those in single keep their default.
        // Each engine shares its phase offset with its counterpart: 0 for the first, 0.05 for the
        // second.
        std::array<ChannelEngine, 2> pair, single;

        for (size_t e = 0; e < 2; ++e)
        {
            pair[e].allpassKernel = kernel;
            pair[e].prepare (sampleRate, first, 0.05 * (double) e);
            single[e].prepare (sampleRate, first, 0.05 * (double) e);
        }

        for (int block = 0; block < 300; ++block)
        {
            // New settings arrive on 60 of the 300 blocks, and on 15 of those the two channels get
            // different ones. The blocks in between let glides run on across calls of changing
            // length.
            if (block % 5 == 0)
            {
                // Mostly the same settings on both, as the processor does; sometimes not.
                const auto left = randomSettings (random);
                const auto right = block % 20 == 0 ? randomSettings (random) : left;
                pair[0].setParameters (left);
                single[0].setParameters (left);
                pair[1].setParameters (right);
                single[1].setParameters (right);
            }

            const int n = std::uniform_int_distribution<int> (1, 700) (random);
            const bool useSidechain = std::bernoulli_distribution (0.5) (random);
            // The three seeds differ within a block, so the signals are unrelated: block 12 of run
            // 2 uses 2012, 2512 and 2912.
            const auto left = noise (n, (unsigned) (run * 1000 + block));
            const auto right = noise (n, (unsigned) (run * 1000 + block + 500));
            const auto sideL = noise (n, (unsigned) (run * 1000 + block + 900), 0.8);
            // Every seventh block passes a null sidechain while useSidechain may still be true, so
            // that combination is compared too.
            const bool withSidechain = block % 7 != 0;

            auto pairL = left, pairR = right, singleL = left, singleR = right;
            const double* side = withSidechain ? sideL.data() : nullptr;

            ChannelEngine::processPair (pair[0], pair[1], pairL.data(), pairR.data(), side, side, n, useSidechain);
            single[0].process (singleL.data(), side, n, useSidechain);
            single[1].process (singleR.data(), side, n, useSidechain);

            for (int i = 0; i < n; ++i)
            {
                ASSERT_TRUE (sameBits (pairL[(size_t) i], singleL[(size_t) i])) << "block " << block << " sample " << i;
                ASSERT_TRUE (sameBits (pairR[(size_t) i], singleR[(size_t) i])) << "block " << block << " sample " << i;
            }

            // The processor's guard.
            for (size_t e = 0; e < 2; ++e)
            {
                // Looking at the pair's output is enough, because the loop above has just shown
                // that the single engines wrote the same bits. Both sides must be reset together
                // or their states would part here.
                const auto& out = e == 0 ? pairL : pairR;

                if (std::any_of (out.begin(), out.end(), [] (double v) { return ! std::isfinite (v); }))
                {
                    pair[e].reset();
                    single[e].reset();
                }
            }
        }

        expectSameState (pair[0], single[0]);
        expectSameState (pair[1], single[1]);
        // Without any strike the comparison would say nothing about the strike path.
        EXPECT_GT (single[0].strike.strikeCount + single[1].strike.strikeCount, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P (DspKernels, DspChannelEnginePair,
                          ::testing::Values (PackedAllpass::Kernel::portable, PackedAllpass::Kernel::sse2,
                                             PackedAllpass::Kernel::avx2),
                          [] (const auto& testInfo) { return std::string (kernelName (testInfo.param)); });

//==============================================================================
TEST (DspChannelEngine, ShimmerPhaseOffset)
{
    struct Case
    {
        double offset, phase;
    };

    // The offset is taken into [0, 1): 1.25 loses a whole turn and gives 0.25, -0.25 gains one and
    // gives 0.75. These values are exact in binary, so plain equality works.
    for (const auto& c : { Case { 0.05, 0.05 }, Case { 1.25, 0.25 }, Case { -0.25, 0.75 } })
    {
        ChannelEngine engine;
        engine.prepare (48000.0, {}, c.offset);
        EXPECT_EQ (engine.lfo.phase, c.phase) << c.offset;
    }

    std::array<ChannelEngine, 2> engines;
    engines[0].prepare (44100.0, busySettings(), 0.0);
    engines[1].prepare (44100.0, busySettings(), 0.05);

    for (int block = 0; block < 200; ++block)
    {
        auto l = noise (333, (unsigned) block), r = l;
        ChannelEngine::processPair (engines[0], engines[1], l.data(), r.data(), nullptr, nullptr, 333, false);

        // The leading oscillator wraps first, which makes the plain difference negative for a
        // while: 0.02 - 0.97 is -0.95, and subtracting its floor of -1 gives 0.05 again.
        double ahead = engines[1].lfo.phase - engines[0].lfo.phase;
        ahead -= std::floor (ahead);
        ASSERT_NEAR (ahead, 0.05, 1.0e-12) << block;
    }
}

TEST (DspChannelEngine, CutoffGlideUpdatesTheFilterEverySampleThenSettles)
{
    EngineSettings s;
    s.fan = 0.5;
    ChannelEngine engine;
    engine.prepare (48000.0, s, 0.0);

    // This engine is prepared directly at the target cutoff, so it has no glide and supplies the
    // exact coefficients that the gliding one must end on.
    s.cutoff = 2000.0;
    ChannelEngine settled;
    settled.prepare (48000.0, s, 0.0);
    engine.setParameters (s);

    double previousG = engine.stages[0].g;
    std::vector<double> centres;
    double sample = 0.0;

    for (int i = 0; i < 1100; ++i)
    {
        const auto counter = engine.controlCounter;
        engine.process (&sample, nullptr, 1, false);

        // The glide lasts 960 samples, which is 20 ms at 48 kHz. Counting from 0, sample 959 is
        // the first at the target, and from there g must equal the settled value exactly, without
        // a rounding residue.
        if (i < 959)
            ASSERT_NE (engine.stages[0].g, previousG) << i;
        else
            ASSERT_EQ (engine.stages[0].g, settled.stages[0].g) << i;

        // The count is read before the call, so a multiple of 32 that then moves on marks a sample
        // on which a control step ran. Those are samples 0, 32, ... 928 during the glide, 30 in
        // all, and sample 960 after it.
        if (counter != engine.controlCounter && counter % 32 == 0)
            centres.push_back (engine.refraction.centreHz);

        previousG = engine.stages[0].g;
    }

    EXPECT_EQ (engine.stages[1].a1, settled.stages[1].a1);

    // 30 steps during the glide, then one more with the final setting.
    ASSERT_EQ (centres.size(), 31u);
    // The first step still sees the starting cutoff, because it reads the value before the glide
    // has moved it. The last step has to come after the glide's end, or the sections would stay
    // tuned slightly below 2000 Hz.
    EXPECT_NEAR (centres.front(), 1000.0, 1.0e-9);
    EXPECT_LT (centres[29], 2000.0);
    EXPECT_EQ (centres.back(), 2000.0);
    EXPECT_FALSE (engine.bandDirty);

    // Nothing moves any more: the control count stands still.
    const auto counter = engine.controlCounter;
    engine.process (&sample, nullptr, 1, false);
    EXPECT_EQ (engine.controlCounter, counter);
}

TEST (DspChannelEngine, ModeChangeRetunesNothing)
{
    ChannelEngine engine;
    EngineSettings s;
    s.fan = 0.4;
    engine.prepare (48000.0, s, 0.0);
    s.mode = 0.8;
    engine.setParameters (s);
    // The mode only changes how the filter outputs are blended, so it must not mark the band as
    // dirty. The count of 0 below confirms that no control step ran in 2000 samples, although the
    // mode ramp itself reached its target.
    EXPECT_FALSE (engine.bandDirty);

    std::vector<double> io (2000, 0.1);
    engine.process (io.data(), nullptr, (int) io.size(), false);
    EXPECT_EQ (engine.controlCounter, 0);
    EXPECT_EQ (engine.modeRamp.current, 0.8);
}

TEST (DspChannelEngine, ShimmerRetunesEveryControlStep)
{
    auto s = busySettings();
    s.beamLevel = -60.0;
    ChannelEngine engine;
    engine.prepare (48000.0, s, 0.0);

    int retunes = 0;
    double a1 = engine.refraction.sections[20].a1();
    double sample = 0.0;

    for (int i = 0; i < 3200; ++i)
    {
        engine.process (&sample, nullptr, 1, false);

        // A retune starts a 32-sample glide, and the sample that starts it also uses up its first
        // step, leaving 31. Seeing 31 therefore counts each retune once: 3200 / 32 = 100.
        if (engine.refraction.sections[20].glideRemaining == 31)
            ++retunes;

        // The coefficient has to move on every sample, not just on control steps, since a jump
        // every 32 samples would be a staircase.
        EXPECT_NE (engine.refraction.sections[20].a1(), a1);
        a1 = engine.refraction.sections[20].a1();
    }

    EXPECT_EQ (retunes, 100);

    // Without shimmer and with nothing else moving, no control step runs.
    s.shimmer = 0.0;
    engine.prepare (48000.0, s, 0.0);
    std::vector<double> io (3200, 0.0);
    engine.process (io.data(), nullptr, (int) io.size(), false);
    EXPECT_EQ (engine.controlCounter, 0);
}

TEST (DspChannelEngine, FanZeroBypassesTheChainAndFreezesIt)
{
    auto s = busySettings();
    s.fan = 0.0;
    ChannelEngine engine;
    engine.prepare (48000.0, s, 0.0);

    // The states are made non-zero so that a chain that still ran would show: it would add their
    // decay to the output and change the values checked at the end.
    for (auto& section : engine.refraction.sections)
    {
        section.s0 = 0.25;
        section.s1 = -0.5;
    }

    // The copy differs from the original only in the k1 set below. Equal outputs then show that
    // the coefficients have no influence when fan is 0.
    auto other = engine;

    for (auto& section : other.refraction.sections)
        section.lattice.k1 = 0.3;

    auto a = noise (5000, 3), b = a;
    engine.process (a.data(), nullptr, 5000, false);
    other.process (b.data(), nullptr, 5000, false);

    EXPECT_EQ (a, b);
    EXPECT_EQ (engine.refraction.sections[7].s0, 0.25);
    EXPECT_EQ (engine.refraction.sections[7].s1, -0.5);
}

TEST (DspChannelEngine, MixZeroIsTheDryInputTimesTheOutputGain)
{
    struct Case
    {
        double outGainDb, factor;
    };

    // The factors are 10^(dB / 20): 10^0.9 is about 7.943 and 10^-0.9 about 0.126.
    for (const auto& c : { Case { 18.0, 7.943282347242816 }, Case { -18.0, 0.12589254117941673 } })
    {
        SCOPED_TRACE (c.outGainDb);
        auto s = busySettings();
        s.mix = 0.0;
        ChannelEngine engine;
        engine.prepare (48000.0, s, 0.0);

        // Set after prepare, so the gain glides while the mix is already at 0 from the first
        // sample.
        s.outGain = c.outGainDb;
        engine.setParameters (s);

        auto io = noise (2000, 5);
        const auto input = io;
        engine.process (io.data(), nullptr, 2000, false);

        // Strikes did fire, so the exact comparison below also shows that none of their sound gets
        // into the dry signal.
        EXPECT_GT (engine.strike.strikeCount, 0u);

        // The gain is settled from sample 959 on. The engine's own final gain is used as the
        // factor so that equality can be exact; its closeness to the decibel value is checked
        // separately.
        for (size_t i = 959; i < io.size(); ++i)
            ASSERT_EQ (io[i], input[i] * engine.outGainRamp.current) << i;

        EXPECT_NEAR (engine.outGainRamp.current, c.factor, 1.0e-12);
        EXPECT_GT (std::abs (io[100] - input[100]), 0.0);
    }
}

TEST (DspChannelEngine, SlopeCrossfadesToTheSecondStage)
{
    EngineSettings s;
    ChannelEngine engine;
    engine.prepare (48000.0, s, 0.0);
    s.slopeDb = 24;
    engine.setParameters (s);

    auto io = noise (960, 9);
    const auto input = io;

    // One sample per call, because the stages and the ramp must be read right after the sample
    // they produced.
    for (int i = 0; i < 960; ++i)
    {
        engine.process (&io[(size_t) i], nullptr, 1, false);
        const double s2 = morphOutput (engine.stages[1], 0.0);
        const double s1 = morphOutput (engine.stages[0], 0.0);
        const double w = engine.slopeRamp.current;

        // The last sample is compared with s2 itself: in floating point s1 + (s2 - s1) * 1 need
        // not give exactly s2, so the engine has to drop the blend once the ramp arrives.
        if (i < 959)
            ASSERT_EQ (io[(size_t) i], s1 + (s2 - s1) * w) << i;
        else
            ASSERT_EQ (io[(size_t) i], s2);
    }

    EXPECT_EQ (engine.slopeRamp.current, 1.0);
}

//==============================================================================
// Simulates the processor's guard: non-finite output resets the engine.
class DspEngineRecovery : public testing::Test
{
protected:
    ChannelEngine engine;

    // Call prepare first. The result tells only whether the last block was finite; earlier bad
    // blocks merely cause a reset. The settings are applied again before each block, so a NaN
    // setting comes back after every reset. Input seeds restart at 0 on each call.
    bool runBlocks (int blocks, const EngineSettings& s)
    {
        bool finite = true;

        for (int b = 0; b < blocks; ++b)
        {
            engine.setParameters (s);
            auto io = noise (256, (unsigned) b);
            engine.process (io.data(), nullptr, 256, false);
            finite = std::all_of (io.begin(), io.end(), [] (double v) { return std::isfinite (v); });

            if (! finite)
                engine.reset();
        }

        return finite;
    }
};

TEST_F (DspEngineRecovery, NaNShimmerRate)
{
    auto s = busySettings();
    engine.prepare (48000.0, s, 0.0);

    // The oscillator steps while its depth ramps, so change the depth too.
    auto broken = s;
    broken.rate = notANumber;
    broken.shimmer = 0.3;
    // The result is ignored on purpose: what matters here is that the phase stays finite, whether
    // or not the output did.
    runBlocks (20, broken);
    EXPECT_TRUE (std::isfinite (engine.lfo.phase));

    EXPECT_TRUE (runBlocks (20, s));
    EXPECT_TRUE (std::isfinite (engine.lfo.offsetOctaves()));
}

TEST_F (DspEngineRecovery, NaNBand)
{
    // The list holds pointers to members, which must all have the same type, so only double
    // settings can be added to it.
    for (const auto field :
         { &EngineSettings::spread, &EngineSettings::tilt, &EngineSettings::cutoff, &EngineSettings::shimmer })
    {
        auto s = busySettings();
        engine.prepare (48000.0, s, 0.0);

        auto broken = s;
        broken.*field = notANumber;
        // The last broken block must be non-finite, otherwise the NaN never reached the output and
        // the recovery below would prove nothing.
        EXPECT_FALSE (runBlocks (20, broken));

        EXPECT_TRUE (runBlocks (40, s));

        // The output alone is not enough: each section's coefficients must be finite again as
        // well.
        for (const auto& section : engine.refraction.sections)
            ASSERT_TRUE (section.lattice.isFinite());
    }
}

TEST (DspChannelEngine, LongDecaysStayFiniteWithFlushedDenormals)
{
    juce::ScopedNoDenormals noDenormals;

    auto s = busySettings();
    s.beamLevel = -60.0;
    s.fan = 1.0;
    ChannelEngine engine;
    engine.prepare (96000.0, s, 0.0);

    // 4800 samples of noise last 0.05 s at 96 kHz. The resize keeps them and appends zeros up to 5
    // s, leaving 4.95 s in which the filters and sections ring out towards denormal values.
    auto io = noise (4800, 11);
    io.resize (96000 * 5, 0.0);
    engine.process (io.data(), nullptr, (int) io.size(), false);

    EXPECT_TRUE (std::all_of (io.begin(), io.end(), [] (double v) { return std::isfinite (v); }));
    EXPECT_LT (std::abs (io.back()), 1.0e-6);
}
