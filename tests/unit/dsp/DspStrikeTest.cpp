/*
 * Drives StrikeGenerator one sample at a time and compares its strikes, returned excitation and
 * public state with exact or tightly bounded numbers. A strike starts either from a free-running
 * phase clock or, in hit mode, from a detector on the main or sidechain input. It then pays out a
 * short burst of energy or, with beamSourceAudio set, opens a decaying gate on the input. Tests
 * normally get their generator from preparedGenerator, whose call order matters, and notice a
 * strike by a change in strikeCount. Expected lengths and heights depend on the sample rate, so
 * several tests repeat at different rates.
 */
#include <gtest/gtest.h>

#include "dsp/EngineSettings.h"
#include "dsp/StrikeGenerator.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // The default beamLevel of 0.0 is in decibels and gives a linear level of 1.0, so expected
    // heights need no scaling.
    EngineSettings strikeSettings (double strikeRateHz, double beamLevel = 0.0)
    {
        EngineSettings s;
        s.strikeRateHz = strikeRateHz;
        s.beamLevel = beamLevel;
        return s;
    }

    // Settings come after prepare, and snapRamps after the settings, so that the ramps already
    // stand on their targets at the first sample. Without the snap a level still ramping would
    // spoil tests that expect a full-height 1.0 at once. The closing reset leaves the phase at
    // 1.0, ready to strike.
    StrikeGenerator preparedGenerator (double sampleRate, const EngineSettings& s)
    {
        StrikeGenerator generator;
        generator.prepare (sampleRate);
        generator.setParameters (s);
        generator.snapRamps();
        generator.reset();
        return generator;
    }

    // Sample indices of the first `count` strikes on silent input.
    std::vector<int> strikeIndices (StrikeGenerator& generator, int count)
    {
        std::vector<int> indices;

        // Ends only when enough strikes have come, so the clock must be running: a rate of 0 or a
        // level that is off would keep it looping. Indices count from this call, not from the last
        // reset, and the generator is left just past the last strike.
        for (int i = 0; (int) indices.size() < count; ++i)
        {
            const auto before = generator.strikeCount;
            generator.processSample (0.0, 0.0, false);

            if (generator.strikeCount != before)
                indices.push_back (i);
        }

        return indices;
    }
}

//==============================================================================
TEST (DspStrike, CoefficientsAndLengths)
{
    StrikeGenerator generator;
    generator.prepare (48000.0);
    // The coefficients match one-pole time constants at 48000 Hz: attack 1 - exp(-1/33.6) is 0.7
    // ms, decay exp(-1/768) is 16 ms, fast 1 - exp(-1/48) is 1 ms and slow 1 - exp(-1/5760) is 120
    // ms.
    EXPECT_NEAR (generator.attackCoeff, 0.029323380481980355, 1.0e-15);
    EXPECT_NEAR (generator.decayCoeff, 0.99869876400936, 1.0e-14);
    EXPECT_NEAR (generator.fastCoeff, 0.02061781866875989, 1.0e-15);
    EXPECT_NEAR (generator.slowCoeff, 0.00017359604157429764, 1.0e-17);
    EXPECT_EQ (generator.holdSamples, 1920);
    EXPECT_EQ (generator.levelRamp.length, 240);
    EXPECT_EQ (generator.sourceMixRamp.length, 960);
    // A full phase makes the very first processed sample a strike, hence the leading 0 in the
    // index lists of FreeRunningTiming.
    EXPECT_EQ (generator.phase, 1.0);

    generator.prepare (44100.0);
    // Lengths are times rounded to the nearest sample, halves upward: 40 ms is 1764 samples, 5 ms
    // is 220.5 and becomes 221, 20 ms is 882. At 11025 Hz, 5 ms is 55.125 and becomes 55.
    EXPECT_EQ (generator.holdSamples, 1764);
    EXPECT_EQ (generator.levelRamp.length, 221);
    EXPECT_EQ (generator.sourceMixRamp.length, 882);

    generator.prepare (11025.0);
    EXPECT_EQ (generator.levelRamp.length, 55);
    EXPECT_EQ (generator.sourceMixRamp.length, 221);
}

TEST (DspStrike, SettingsMapToLevelsAndRates)
{
    StrikeGenerator generator;
    generator.prepare (96000.0);

    // 250 lies above the rate limit and must come back as 100. At 96000 Hz the impulse energy is
    // twice the level, the ratio of the sample rate to 48000, and a sensitivity of -24 dB becomes
    // the linear threshold 10^(-24/20), about 0.0631.
    auto s = strikeSettings (250.0, -6.0);
    s.beamSens = -24.0;
    s.hitMode = true;
    s.beamSourceAudio = true;
    generator.setParameters (s);

    EXPECT_EQ (generator.rateHz, 100.0);
    EXPECT_EQ (generator.level, std::pow (10.0, -6.0 / 20.0));
    EXPECT_EQ (generator.impulseEnergy, 2.0 * generator.level);
    EXPECT_NEAR (generator.threshold, 0.06309573444801933, 1.0e-15);
    EXPECT_TRUE (generator.hitMode);
    EXPECT_EQ (generator.sourceMixRamp.target, 1.0);
    EXPECT_EQ (generator.levelRamp.target, generator.level);

    // A negative rate is held at 0, and -60 dB counts as off: the level is exactly 0.0, not the
    // 0.001 that the decibel formula would give.
    generator.setParameters (strikeSettings (-3.0, -60.0));
    EXPECT_EQ (generator.rateHz, 0.0);
    EXPECT_EQ (generator.level, 0.0);
    EXPECT_EQ (generator.impulseEnergy, 0.0);
}

// The clock accumulates its increment one addition per sample. Where sr / rate is
// an integer, that sum often falls just short of 1, so the second strike comes one
// sample late and every later interval is exact.
TEST (DspStrike, FreeRunningTiming)
{
    struct Case
    {
        double sampleRate;
        float rate;
        std::vector<int> first;
        int interval;
    };

    const Case cases[] = {
        { 48000.0, 2.0f, { 0, 24000, 48000, 72000, 96000 }, 24000 },
        { 48000.0, 4.0f, { 0, 12001, 24001, 36001, 48001 }, 12000 },
        { 48000.0, 3.0f, { 0, 16001, 32001, 48001, 64001 }, 16000 },
        { 48000.0, 6.0f, { 0, 8000, 16000, 24000, 32000 }, 8000 },
        { 48000.0, 100.0f, { 0, 481, 961, 1441, 1921 }, 480 },
        { 44100.0, 4.0f, { 0, 11025, 22050, 33075, 44100 }, 11025 },
        { 44100.0, 5.0f, { 0, 8821, 17641, 26461, 35281 }, 8820 },
        { 96000.0, 8.0f, { 0, 12001, 24001, 36001, 48001 }, 12000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, rate " << c.rate);
        auto generator = preparedGenerator (c.sampleRate, strikeSettings ((double) c.rate));
        const auto indices = strikeIndices (generator, 300);

        EXPECT_EQ (std::vector<int> (indices.begin(), indices.begin() + 5), c.first);

        // Starts at the second interval, since the first may be one sample longer: at 48000 Hz and
        // rate 4 it is 12001, then 12000 from there on.
        for (size_t k = 2; k < indices.size(); ++k)
            ASSERT_EQ (indices[k] - indices[k - 1], c.interval) << "strike " << k;

        EXPECT_EQ (generator.strikeCount, 300u);
    }
}

TEST (DspStrike, SyncedClockAcceptsABoundaryWithinTolerance)
{
    for (const bool synced : { false, true })
    {
        auto generator = preparedGenerator (48000.0, strikeSettings (8.0));
        // The increment at this rate, 8 / 48000, would carry the phase well past 1. That the
        // unsynced clock still stays silent shows the phase is compared before the increment is
        // added.
        generator.phase = 1.0 - 5.0e-11;
        generator.synced = synced;
        generator.processSample (0.0, 0.0, false);
        EXPECT_EQ (generator.strikeCount, synced ? 1u : 0u) << synced;
    }
}

TEST (DspStrike, ExcitationHeights)
{
    struct Case
    {
        double sampleRate;
        std::vector<double> excitation;
    };

    // Energy is sampleRate / 48000 times the level and leaves at no more than 1.0 per sample. At
    // 88200 Hz it is 1.8375, paid as 1.0 and then 0.8375; at 44100 Hz a single sample of 0.91875
    // holds it.
    const Case cases[] = {
        { 48000.0, { 1.0, 0.0, 0.0 } },
        { 96000.0, { 1.0, 1.0, 0.0 } },
        { 44100.0, { 44100.0 / 48000.0, 0.0, 0.0 } },
        { 88200.0, { 1.0, 88200.0 / 48000.0 - 1.0, 0.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        auto generator = preparedGenerator (c.sampleRate, strikeSettings (2.0));

        for (const double expected : c.excitation)
            EXPECT_DOUBLE_EQ (generator.processSample (0.0, 0.0, false), expected);
    }
}

TEST (DspStrike, OffLevelFreezesTheClock)
{
    auto generator = preparedGenerator (48000.0, strikeSettings (2.0));

    for (int i = 0; i < 1000; ++i)
        generator.processSample (0.0, 0.0, false);

    ASSERT_EQ (generator.strikeCount, 1u);
    const double phase = generator.phase;

    generator.setParameters (strikeSettings (2.0, -60.0));

    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ (generator.processSample (0.0, 0.0, false), 0.0);

    EXPECT_EQ (generator.phase, phase);
    EXPECT_EQ (generator.strikeCount, 1u);

    // Resumes where it stopped: the next strike 24000 clock samples after the first.
    generator.setParameters (strikeSettings (2.0, 0.0));
    // The clock had run 1000 samples before the level went off, and the 5000 silent ones did not
    // move it, so 24000 - 1000 = 23000 samples remain.
    const auto indices = strikeIndices (generator, 1);
    EXPECT_EQ (indices[0], 23000);
}

// The phase waits at 1.0 throughout, so a stopped clock must hold back even a strike that is
// already due. NaN must end up as a stopped clock too, not as a phase of NaN.
TEST (DspStrike, ZeroOrNaNRateStopsTheClock)
{
    for (const double rate : { 0.0, -5.0, std::numeric_limits<double>::quiet_NaN() })
    {
        auto generator = preparedGenerator (48000.0, strikeSettings (rate));

        for (int i = 0; i < 100; ++i)
            EXPECT_EQ (generator.processSample (0.0, 0.0, false), 0.0);

        EXPECT_EQ (generator.strikeCount, 0u) << rate;
        EXPECT_EQ (generator.phase, 1.0);
    }
}

TEST (DspStrike, ResetRearmsTheClockAndKeepsTheCount)
{
    auto generator = preparedGenerator (48000.0, strikeSettings (2.0));

    for (int i = 0; i < 100; ++i)
        generator.processSample (0.0, 0.0, false);

    // Reset restores the phase but not strikeCount, so code that watches the counter for changes
    // does not mistake a reset for a strike.
    generator.reset();
    EXPECT_EQ (generator.phase, 1.0);
    EXPECT_EQ (generator.strikeCount, 1u);
    EXPECT_EQ (generator.processSample (0.0, 0.0, false), 1.0);
    EXPECT_EQ (generator.strikeCount, 2u);
}

TEST (DspStrike, CountWrapsAsUnsigned)
{
    auto generator = preparedGenerator (48000.0, strikeSettings (2.0));
    // The largest count plus one wraps to 0. Observers should therefore compare with !=, as the
    // helpers here do, and not with <.
    generator.strikeCount = std::numeric_limits<std::uint32_t>::max();
    generator.processSample (0.0, 0.0, false);
    EXPECT_EQ (generator.strikeCount, 0u);
}

//==============================================================================
class DspHitMode : public testing::Test
{
protected:
    StrikeGenerator generator;

    // Replaces the whole generator, so calling it again midway through a test also clears the
    // detectors and their holds.
    void prepareHit (double sampleRate = 48000.0)
    {
        auto s = strikeSettings (2.0);
        s.hitMode = true;
        s.beamSens = -24.0;
        generator = preparedGenerator (sampleRate, s);
    }

    // Strike indices over n samples of a main (or sidechain) input.
    std::vector<int> run (int n, double mainLevel, double sideLevel, bool useSidechain)
    {
        std::vector<int> indices;

        for (int i = 0; i < n; ++i)
        {
            const auto before = generator.strikeCount;
            generator.processSample (mainLevel, sideLevel, useSidechain);

            if (generator.strikeCount != before)
                indices.push_back (i);
        }

        return indices;
    }
};

TEST_F (DspHitMode, StepStrikesOnceOnItsSeventhSample)
{
    prepareHit();
    EXPECT_TRUE (run (100, 0.0, 0.0, false).empty());

    // After n samples of a 0.5 step the fast follower stands at 0.5 * (1 - exp(-n / 48)): 0.0588
    // after six, below the threshold of 0.0631, and 0.0678 after seven, above it. The steady level
    // must not strike again, though the hold ends long before the 48000 samples do.
    const auto indices = run (48000, 0.5, 0.0, false);
    ASSERT_EQ (indices, std::vector<int> { 6 });

    // Just after the trigger the slow follower was pulled up to the fast one.
    prepareHit();
    run (7, 0.5, 0.0, false);
    EXPECT_NEAR (generator.mainDetector.fast, 0.0678491, 1.0e-7);
    EXPECT_EQ (generator.mainDetector.hold, 1920);
}

TEST_F (DspHitMode, HoldBlocksRetriggering)
{
    prepareHit();
    ASSERT_EQ (run (7, 0.5, 0.0, false).size(), 1u);

    // A fresh, larger step inside the hold is ignored; after it, it strikes.
    EXPECT_TRUE (run (1900, 0.0, 0.0, false).empty());
    // 1900 + 19 = 1919 samples have passed since the trigger set the hold to 1920, so one is left.
    EXPECT_TRUE (run (19, 1.0, 0.0, false).empty());
    EXPECT_EQ (generator.mainDetector.hold, 1);

    prepareHit();
    run (7, 0.5, 0.0, false);
    run (1920, 0.0, 0.0, false);
    EXPECT_EQ (run (20, 1.0, 0.0, false).size(), 1u);
}

TEST_F (DspHitMode, OnlyTheChosenDetectorCounts)
{
    prepareHit();
    EXPECT_TRUE (run (200, 0.5, 0.0, true).empty());
    // The sidechain detector saw only silence in the run before, so its step also strikes at index
    // 6.
    EXPECT_EQ (run (200, 0.0, 0.5, true), std::vector<int> { 6 });

    prepareHit();
    EXPECT_TRUE (run (200, 0.0, 0.5, false).empty());
}

TEST_F (DspHitMode, SwitchingTheSourceCancelsTheStrike)
{
    prepareHit (96000.0);   // a two-sample strike
    run (200, 0.0, 0.0, false);

    // Main transient and sidechain transient together, so both detectors fire.
    double excitation = 0.0;

    for (int i = 0; i < 20 && generator.strikeCount == 0; ++i)
        excitation = generator.processSample (0.5, 0.5, false);

    ASSERT_EQ (generator.strikeCount, 1u);
    EXPECT_EQ (excitation, 1.0);
    const double smoothed = generator.smoothedEnvelope;

    // One of the two units of energy is still unpaid here. Changing the source must drop it at
    // once, so this sample gives 0.0 where an undisturbed strike would give a second 1.0.
    EXPECT_EQ (generator.processSample (0.5, 0.5, true), 0.0);
    EXPECT_EQ (generator.envelope, 0.0);
    EXPECT_EQ (generator.remainingEnergy, 0.0);
    EXPECT_GT (generator.smoothedEnvelope, 0.0);   // fades on its own
    EXPECT_GT (smoothed, 0.0);
}

TEST (DspStrike, SwitchingBetweenHitAndFreeCancelsTheStrike)
{
    auto generator = preparedGenerator (96000.0, strikeSettings (2.0));
    EXPECT_EQ (generator.processSample (0.0, 0.0, false), 1.0);

    auto hit = strikeSettings (2.0);
    hit.hitMode = true;
    generator.setParameters (hit);

    // At 96000 Hz this would be the strike's second 1.0; the change of mode discards it.
    EXPECT_EQ (generator.processSample (0.0, 0.0, false), 0.0);
    EXPECT_EQ (generator.envelope, 0.0);
}

//==============================================================================
TEST (DspStrike, GatedInputOnSilenceAddsNothing)
{
    auto s = strikeSettings (50.0);
    s.beamSourceAudio = true;
    auto generator = preparedGenerator (48000.0, s);

    for (int i = 0; i < 4800; ++i)
        ASSERT_EQ (generator.processSample (0.0, 0.0, false), 0.0);

    // At 50 Hz strikes come about every 960 samples, so five fall within 4800. They are counted
    // although nothing sounds, because the gate only scales the input.
    EXPECT_EQ (generator.strikeCount, 5u);
}

TEST (DspStrike, GatedInputGainAndExactZerosBetweenStrikes)
{
    // At 0.5 Hz the next strike is 96000 samples away, so the 48000 samples below hold a single
    // decay.
    auto s = strikeSettings (0.5);
    s.beamSourceAudio = true;
    auto generator = preparedGenerator (48000.0, s);

    double envelope = 1.0, smoothed = 0.0, peak = 0.0;
    int zerosFrom = -1;

    for (int i = 0; i < 48000; ++i)
    {
        const double out = generator.processSample (0.5, 0.0, false);

        // Mirrors the generator's envelope step by step. The comparison is exact, so the order
        // matters: smoothing reads the envelope before it decays, and the product below keeps its
        // order of factors.
        smoothed += (envelope - smoothed) * generator.attackCoeff;
        envelope *= generator.decayCoeff;

        // Both values must be tiny before either is cleared, as the smoothed one trails the other.
        // With a 768-sample decay that happens after roughly 21000 samples, and from then on the
        // output is exactly 0.
        if (smoothed < 1.0e-12 && envelope < 1.0e-12)
            smoothed = envelope = 0.0;

        ASSERT_EQ (out, 0.5 * 2.4 * smoothed * 1.0) << i;
        peak = std::max (peak, out);

        if (out == 0.0 && zerosFrom < 0)
            zerosFrom = i;
    }

    EXPECT_GT (peak, 0.5);
    EXPECT_GT (zerosFrom, 0);
    EXPECT_EQ (generator.envelope, 0.0);
    EXPECT_EQ (generator.smoothedEnvelope, 0.0);
}

TEST (DspStrike, SourceSwitchCrossfadesOver20ms)
{
    auto s = strikeSettings (25.0);
    auto generator = preparedGenerator (48000.0, s);

    for (int i = 0; i < 100; ++i)
        generator.processSample (0.5, 0.0, false);

    s.beamSourceAudio = true;
    generator.setParameters (s);

    // The ramp is 960 samples long: 959 steps stay strictly between the ends, and the next one
    // must land on exactly 1.0.
    for (int i = 0; i < 959; ++i)
    {
        generator.processSample (0.5, 0.0, false);
        ASSERT_GT (generator.sourceMixRamp.current, 0.0);
        ASSERT_LT (generator.sourceMixRamp.current, 1.0);
    }

    generator.processSample (0.5, 0.0, false);
    EXPECT_EQ (generator.sourceMixRamp.current, 1.0);
}
