/*
 * Pins number conversions, settings comparison and gain ramps to values worked by hand. A duration
 * in seconds becomes a whole number of samples, that number becomes a ramp's length, and
 * LinearRamp spreads a change of target over it. InputGainStage does this for a decibel setting
 * and multiplies a buffer by the moving gain. Several cases feed NaN, infinities or huge values,
 * for which a bare cast to an integer would be undefined behaviour. The ramp tests write the
 * length before calling setTarget, because the step is worked out from it.
 */
#include <gtest/gtest.h>

#include "dsp/EngineSettings.h"
#include "dsp/InputGainStage.h"
#include "dsp/LinearRamp.h"
#include "dsp/SafeConversions.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
}

//==============================================================================
TEST (DspSafeConversions, RampLengthsAtCommonRates)
{
    struct Case
    {
        double sampleRate;
        std::int32_t rounded20ms, truncated20ms, rounded5ms;
    };

    // 11025 x 0.02 and 44100 x 0.005 are exactly 220.5: halves round away from zero.
    for (const auto& c :
         { Case { 48000.0, 960, 960, 240 }, Case { 44100.0, 882, 882, 221 }, Case { 11025.0, 221, 220, 55 } })
    {
        SCOPED_TRACE (c.sampleRate);
        EXPECT_EQ (rampLength (c.sampleRate, 0.02, RampRounding::round), c.rounded20ms);
        EXPECT_EQ (rampLength (c.sampleRate, 0.02, RampRounding::truncate), c.truncated20ms);
        EXPECT_EQ (rampLength (c.sampleRate, 0.005, RampRounding::round), c.rounded5ms);
    }
}

TEST (DspSafeConversions, RampLengthsOfUnusableRatesStayInRange)
{
    struct Case
    {
        double sampleRate;
        std::int32_t expected;
    };

    // The floor is 1 because a ramp divides by its length. A rate of 10 gives 10 x 0.02 = 0.2
    // samples, which is 0 under either rounding and is raised to 1. At the other end 1.0e15 gives
    // 2.0e13, far beyond an int32, and is held at its maximum.
    for (const auto& c : { Case { notANumber, 1 }, Case { -infinity, 1 }, Case { -48000.0, 1 }, Case { 0.0, 1 },
                           Case { 10.0, 1 }, Case { infinity, int32Max }, Case { 1.0e15, int32Max } })
    {
        SCOPED_TRACE (c.sampleRate);
        EXPECT_EQ (rampLength (c.sampleRate, 0.02, RampRounding::round), c.expected);
        EXPECT_EQ (rampLength (c.sampleRate, 0.02, RampRounding::truncate), c.expected);
    }
}

TEST (DspSafeConversions, SampleCountsMayBeZero)
{
    EXPECT_EQ (sampleCount (48000.0, 0.04), 1920);
    EXPECT_EQ (sampleCount (44100.0, 0.04), 1764);
    // A plain count has no floor of 1, unlike a ramp length: 10 x 0.04 = 0.4 comes to 0, and so
    // does NaN.
    EXPECT_EQ (sampleCount (10.0, 0.04), 0);
    EXPECT_EQ (sampleCount (notANumber, 0.04), 0);
    EXPECT_EQ (sampleCount (infinity, 0.04), int32Max);
}

TEST (DspSafeConversions, DivisionIndexTruncatesAndClamps)
{
    struct Case
    {
        double raw;
        int expected;
    };

    // The result indexes a table of nine divisions, so it has to stay within 0 to 8. Fractions are
    // cut off rather than rounded: 2.9 gives 2, and -0.5 gives 0.
    for (const auto& c :
         { Case { 0.0, 0 }, Case { 2.9, 2 }, Case { 8.0, 8 }, Case { 8.9, 8 }, Case { -1.0, 0 }, Case { -0.5, 0 },
           Case { notANumber, 0 }, Case { -infinity, 0 }, Case { infinity, 8 }, Case { 1.0e30, 8 } })
    {
        SCOPED_TRACE (c.raw);
        EXPECT_EQ (divisionIndex (c.raw), c.expected);
    }
}

TEST (DspSafeConversions, TriggerModeRoundsHalvesAwayFromZero)
{
    struct Case
    {
        double raw;
        int mode;
    };

    for (const auto& c : { Case { 0.0, 0 }, Case { 0.49, 0 }, Case { -0.4, 0 }, Case { 0.5, 1 }, Case { 1.4, 1 },
                           Case { 1.5, 2 }, Case { 2.4, 2 } })
    {
        SCOPED_TRACE (c.raw);

        for (int mode = 0; mode <= 2; ++mode)
            EXPECT_EQ (isTriggerMode (c.raw, mode), mode == c.mode) << "mode " << mode;
    }

    // Values that no mode can stand for match none of them, whereas divisionIndex moves such input
    // to a valid index.
    for (const double raw : { notANumber, infinity, 1.0e30 })
        for (int mode = 0; mode <= 2; ++mode)
            EXPECT_FALSE (isTriggerMode (raw, mode)) << raw << " mode " << mode;
}

//==============================================================================
TEST (DspEngineSettings, DivisionTableInQuarterNotes)
{
    // Lengths in quarter notes, so 4.0 is a whole note. From 2.0 / 3.0 on, triplets alternate with
    // plain halvings: three notes of 2/3 fill the time of two quarter notes.
    const double expected[] = { 4.0, 2.0, 1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (quarterNotesForDivision (i), expected[i]) << i;

    // An index outside the table takes the entry at the nearer end.
    EXPECT_EQ (quarterNotesForDivision (-1), 4.0);
    EXPECT_EQ (quarterNotesForDivision (std::numeric_limits<int>::min()), 4.0);
    EXPECT_EQ (quarterNotesForDivision (9), 0.125);
    EXPECT_EQ (quarterNotesForDivision (divisionIndex (8.9)), 0.125);
}

TEST (DspEngineSettings, EqualityComparesEveryField)
{
    using Change = std::function<void (EngineSettings&)>;

    // Each entry moves one field away from its default, so the comparison has to notice that field
    // alone. The list is kept by hand: a field added to EngineSettings needs an entry here, or its
    // comparison goes untested. The number in a failure message is the position in this list.
    const Change changes[] = {
        [] (auto& s) { s.cutoff = 999.0; },
        [] (auto& s) { s.res = 0.31; },
        [] (auto& s) { s.drive = 0.1; },
        [] (auto& s) { s.mode = 0.5; },
        [] (auto& s) { s.mix = 0.5; },
        [] (auto& s) { s.outGain = 1.0; },
        [] (auto& s) { s.slopeDb = 24; },
        [] (auto& s) { s.fan = 0.2; },
        [] (auto& s) { s.spread = 2.0; },
        [] (auto& s) { s.tilt = 0.0; },
        [] (auto& s) { s.shimmer = 0.3; },
        [] (auto& s) { s.rate = 1.0; },
        [] (auto& s) { s.beamLevel = 0.0; },
        [] (auto& s) { s.strikeRateHz = 3.0; },
        [] (auto& s) { s.beamSourceAudio = true; },
        [] (auto& s) { s.hitMode = true; },
        [] (auto& s) { s.beamSens = -12.0; },
    };

    EXPECT_TRUE (EngineSettings {} == EngineSettings {});

    for (size_t i = 0; i < std::size (changes); ++i)
    {
        EngineSettings changed;
        changes[i](changed);
        EXPECT_TRUE (changed != EngineSettings {}) << "field " << i;
        EXPECT_FALSE (changed == EngineSettings {}) << "field " << i;
    }
}

TEST (DspEngineSettings, NegativeZeroIsEqualAndNaNIsNever)
{
    EngineSettings a, b;
    a.drive = 0.0;
    b.drive = -0.0;
    // Fields compare by value and not by bit pattern. The two zeros are equal although their sign
    // bits differ, while a single NaN makes settings unequal even to their own copy.
    EXPECT_EQ (a, b);

    a.fan = notANumber;
    const EngineSettings copy = a;
    EXPECT_NE (a, copy);
}

//==============================================================================
TEST (DspLinearRamp, LandsExactlyOnTarget)
{
    LinearRamp ramp;
    EXPECT_EQ (ramp.length, 1);
    EXPECT_EQ (ramp.current, 0.0);

    ramp.length = 960;
    ramp.setTarget (1.0);
    EXPECT_EQ (ramp.remaining, 960);

    // Adding 1/960 over and over gathers rounding error, so the last advance has to land on the
    // target itself for the exact comparison below to hold.
    for (int i = 0; i < 959; ++i)
        ramp.advance();

    EXPECT_LT (ramp.current, 1.0);
    EXPECT_TRUE (ramp.isMoving());

    ramp.advance();
    EXPECT_EQ (ramp.current, 1.0);
    EXPECT_FALSE (ramp.isMoving());

    ramp.advance();
    EXPECT_EQ (ramp.current, 1.0);
}

TEST (DspLinearRamp, SameTargetKeepsCourseAndNewTargetRestarts)
{
    LinearRamp ramp;
    ramp.length = 100;
    ramp.setTarget (1.0);

    for (int i = 0; i < 40; ++i)
        ramp.advance();

    const double step = ramp.step;
    // Repeating a target must not restart the ramp, or a caller that sets it on each block might
    // never arrive. After 40 of 100 steps, 60 are left.
    ramp.setTarget (1.0);
    EXPECT_EQ (ramp.remaining, 60);
    EXPECT_EQ (ramp.step, step);

    const double from = ramp.current;
    ramp.setTarget (-1.0);
    EXPECT_EQ (ramp.remaining, 100);
    // A new target takes the full length again, starting from the value reached: about (-1.0 -
    // 0.4) / 100 = -0.014 per step.
    EXPECT_EQ (ramp.step, (-1.0 - from) / 100.0);
}

TEST (DspLinearRamp, LengthOneAndSnap)
{
    LinearRamp ramp;
    ramp.setTarget (0.25);
    // setTarget alone moves nothing; even at length 1 the value changes with the next advance.
    EXPECT_EQ (ramp.current, 0.0);
    ramp.advance();
    EXPECT_EQ (ramp.current, 0.25);

    ramp.length = 10;
    ramp.setTarget (3.0);
    ramp.advance();
    ramp.snap();
    EXPECT_EQ (ramp.current, 3.0);
    EXPECT_EQ (ramp.step, 0.0);
    EXPECT_EQ (ramp.remaining, 0);
}

TEST (DspLinearRamp, NaNTargetAlwaysRestartsAndRecovers)
{
    LinearRamp ramp;
    ramp.length = 4;
    ramp.setTarget (notANumber);
    ramp.advance();
    // NaN is unequal to itself, so the same target looks new and the count goes back from 3 to 4.
    ramp.setTarget (notANumber);
    EXPECT_EQ (ramp.remaining, 4);

    ramp.setTarget (2.0);

    for (int i = 0; i < 4; ++i)
        ramp.advance();

    // The steps before the last are NaN too, because they set out from a NaN value. The landing on
    // the target is what brings the ramp back.
    EXPECT_EQ (ramp.current, 2.0);
}

//==============================================================================
TEST (DspInputGain, GainFactors)
{
    struct Case
    {
        float db;
        bool bypassed;
        double expected;
    };

    const auto floatInfinity = std::numeric_limits<float>::infinity();

    // Finite settings are clamped to -24 to 12 dB, so 20 dB gives 10^(12 / 20) = 3.98. Infinities
    // are not clamped but count as 0 dB, just as NaN does.
    for (const auto& c :
         { Case { 12.0f, false, 3.9810717055349722 }, Case { -24.0f, false, 0.06309573444801933 },
           Case { 20.0f, false, 3.9810717055349722 }, Case { -40.0f, false, 0.06309573444801933 },
           Case { 0.0f, false, 1.0 }, Case { std::numeric_limits<float>::quiet_NaN(), false, 1.0 },
           Case { floatInfinity, false, 1.0 }, Case { -floatInfinity, false, 1.0 }, Case { 12.0f, true, 1.0 } })
    {
        SCOPED_TRACE (c.db);
        EXPECT_DOUBLE_EQ (InputGainStage::gainFor (c.db, c.bypassed), c.expected);
    }

    // EXPECT_DOUBLE_EQ lets a few units in the last place pass; 0 dB has to give exactly 1.
    EXPECT_EQ (InputGainStage::gainFor (0.0f, false), 1.0);
}

TEST (DspInputGain, PrepareJumpsWithTruncatedLength)
{
    InputGainStage stage;
    stage.prepare (11025.0, -6.0f, false);
    // 11025 x 0.02 is 220.5, which this stage truncates; rounding would give 221.
    EXPECT_EQ (stage.length, 220);
    EXPECT_EQ (stage.remaining, 0);
    EXPECT_EQ (stage.step, 0.0);
    EXPECT_EQ (stage.current, InputGainStage::gainFor (-6.0f, false));
    EXPECT_EQ (stage.target, stage.current);

    // A steady setting starts no ramp on the first block.
    juce::AudioBuffer<float> buffer (1, 8);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    stage.process (buffer, 1, -6.0f, false);
    EXPECT_EQ (stage.remaining, 0);
    EXPECT_EQ (buffer.getSample (0, 0), (float) InputGainStage::gainFor (-6.0f, false));
}

TEST (DspInputGain, UnityAtRestLeavesAClearBufferFlagged)
{
    InputGainStage stage;
    stage.prepare (48000.0, 0.0f, false);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    ASSERT_TRUE (buffer.hasBeenCleared());

    stage.process (buffer, 2, 0.0f, false);
    // JUCE drops this flag when a buffer is written through setSample or getWritePointer, so a
    // flag still set shows that the samples were left alone.
    EXPECT_TRUE (buffer.hasBeenCleared());

    // Bypass asks for unity too.
    stage.process (buffer, 2, 9.0f, true);
    EXPECT_TRUE (buffer.hasBeenCleared());
}

TEST (DspInputGain, RampsPerSampleAcrossChannels)
{
    InputGainStage stage;
    stage.prepare (48000.0, 0.0f, false);

    juce::AudioBuffer<float> buffer (3, 1000);

    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 1000; ++i)
            buffer.setSample (ch, i, 1.0f);

    // Only two of the three channels are handed over; the third has to keep its ones.
    stage.process (buffer, 2, 12.0f, false);

    // Model: one advance per sample, the last one landing on the target.
    double current = 1.0;
    const double target = InputGainStage::gainFor (12.0f, false);
    const double step = (target - 1.0) / 960.0;

    for (int i = 0; i < 1000; ++i)
    {
        // The gain advances before it is applied, so sample 0 is already scaled by 1 + 2.981 / 960
        // = 1.0031, and from sample 959 on the target holds. Both channels must match at the same
        // index: advancing once per channel would run the ramp at double speed.
        current = i == 959 ? target : (i < 959 ? current + step : current);
        ASSERT_EQ (buffer.getSample (0, i), (float) current) << i;
        ASSERT_EQ (buffer.getSample (1, i), (float) current) << i;
        ASSERT_EQ (buffer.getSample (2, i), 1.0f) << i;
    }

    EXPECT_EQ (stage.current, target);
}

TEST (DspInputGain, AdvancesWithoutChannelsAndClampsTheChannelCount)
{
    InputGainStage stage;
    stage.prepare (48000.0, 0.0f, false);

    juce::AudioBuffer<float> buffer (1, 100);
    buffer.clear();

    // The ramp follows time, not channels: a block of 100 samples takes 960 to 860 with nothing to
    // scale. A count of -3 is treated as none, and 5 is cut to the one channel the buffer has.
    stage.process (buffer, 0, -12.0f, false);
    EXPECT_EQ (stage.remaining, 860);
    EXPECT_TRUE (buffer.hasBeenCleared());

    stage.process (buffer, -3, -12.0f, false);
    EXPECT_EQ (stage.remaining, 760);

    for (int i = 0; i < 100; ++i)
        buffer.setSample (0, i, 1.0f);

    stage.process (buffer, 5, -12.0f, false);
    EXPECT_EQ (stage.remaining, 660);
    EXPECT_LT (buffer.getSample (0, 99), 1.0f);
}

TEST (DspInputGain, BypassReturnsToUnityThenStopsTouching)
{
    InputGainStage stage;
    stage.prepare (48000.0, 6.0f, false);

    juce::AudioBuffer<float> buffer (1, 960);
    buffer.clear();
    stage.process (buffer, 1, 6.0f, true);
    EXPECT_EQ (stage.current, 1.0);
    EXPECT_EQ (stage.remaining, 0);

    // The ramp ended within the last block. Clearing sets the flag anew, so the next call can show
    // that a gain resting at unity writes nothing.
    buffer.clear();
    stage.process (buffer, 1, 6.0f, true);
    EXPECT_TRUE (buffer.hasBeenCleared());
}
