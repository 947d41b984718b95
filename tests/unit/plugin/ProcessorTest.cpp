/*
 * Exercises the plugin processor from the outside: bus layouts, tail length, strike timing,
 * bypass, sidechain routing, published meters and bad input. Apart from a few checks on a bare
 * processor, the tests build a ProcessorHarness, set parameters by id in plain units and render
 * vectors of samples in blocks of given sizes. They then compare the output, or the processor's
 * peaks and strike counters, with expected values. Parameters are mostly set before prepare, so
 * that a render starts from settled values; the crossfade test changes one between renders. Tests
 * with a table of cases take a new harness for each row, so no engine state carries over.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

#include <cmath>

using kelva_test::noise;
using kelva_test::ProcessorHarness;

namespace
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    // Stands for an absent sidechain, or for a missing main bus, in the layouts below.
    const auto off = juce::AudioChannelSet::disabled();

    // The outer index is the channel and the inner one the sample, so constantInput (2, 16, 0.0f)
    // is two channels of 16 zeros. Neither count may be negative: the casts to size_t would turn
    // it into a huge size.
    std::vector<std::vector<float>> constantInput (int channels, int numSamples, float value)
    {
        return std::vector<std::vector<float>> ((size_t) channels, std::vector<float> ((size_t) numSamples, value));
    }
}

//==============================================================================
TEST (Processor, UnpreparedBlockIsSilentAndPublishesNothing)
{
    KelvaProcessor p;
    juce::AudioBuffer<float> buffer (3, 64);
    buffer.clear();
    // The third channel plays the sidechain behind a stereo main bus. All three start at 0.5, so a
    // channel the processor clears can be told from one it leaves alone.
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.5f);

    juce::MidiBuffer midi;
    // prepareToPlay has not run, so the main channels must come out as zeros instead of passing
    // the 0.5 through.
    p.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 0, 64), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 64), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (2, 0, 64), 0.5f) << "sidechain channels are never written";
    // The input held 0.5, so a peak of zero means the meters were skipped and not merely fed the
    // cleared output.
    EXPECT_EQ (p.inputPeak[0].load(), 0.0f);
    EXPECT_EQ (p.strikeCount.load(), 0u);
}

TEST (Processor, IdentityAndPrograms)
{
    KelvaProcessor p;
    EXPECT_EQ (p.getName(), "Kelva");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    // Compares pointers: the host's bypass and the saved "bypass" value must be one and the same
    // parameter object.
    EXPECT_EQ (p.getBypassParameter(), p.presetState.getParameter ("bypass"));
    // StateMigrationTest.cpp expects the same count of children in a saved tree, so adding a
    // parameter changes both numbers.
    EXPECT_EQ (p.getParameters().size(), 21);
    EXPECT_EQ (p.getBusCount (true), 2);
    EXPECT_EQ (p.getBusCount (false), 1);
}

TEST (Processor, BusLayouts)
{
    struct Case
    {
        juce::AudioChannelSet in, out, sidechain;
        bool accepted;
    };

    // The main input and output must match and be mono or stereo, while the sidechain may be mono,
    // stereo or off whatever the main width. The discreteChannels (2) row has two channels yet is
    // refused, so the rule goes by the channel set and not by the channel count.
    const Case cases[] = {
        { mono, mono, off, true },
        { mono, mono, mono, true },
        { mono, mono, stereo, true },
        { stereo, stereo, off, true },
        { stereo, stereo, mono, true },
        { stereo, stereo, stereo, true },
        { mono, stereo, off, false },
        { stereo, mono, off, false },
        { off, off, off, false },
        { stereo, stereo, juce::AudioChannelSet::createLCR(), false },
        { stereo, stereo, juce::AudioChannelSet::discreteChannels (2), false },
        { juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::createLCR(), off, false },
    };

    KelvaProcessor p;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // The order of the input buses carries their meaning: index 0 is the main bus and index 1
        // the sidechain.
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.sidechain);
        layout.outputBuses.add (c.out);

        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription() << ", sidechain "
            << c.sidechain.getDescription();
    }
}

//==============================================================================
TEST (Processor, TailLength)
{
    constexpr double infinite = std::numeric_limits<double>::infinity();

    struct Case
    {
        float cutoff, res, beamLevel;
        double seconds;
    };

    // A beam level of -60 dB counts as off; at -59.9 dB the tail is already infinite. Resonance
    // 0.98 still has a finite tail, 0.71044 s at 1000 Hz, but 0.99 does not. With resonance 0.3,
    // going from 1000 Hz down to 20 Hz lengthens the tail from 0.3 s to 0.46176 s.
    const Case cases[] = {
        { 1000.0f, 0.3f, -60.0f, 0.3 },      { 1000.0f, 0.98f, -60.0f, 0.71044 }, { 100.0f, 0.95f, -60.0f, 1.01440 },
        { 20.0f, 0.3f, -60.0f, 0.46176 },    { 1000.0f, 0.3f, -59.9f, infinite }, { 1000.0f, 0.99f, -60.0f, infinite },
        { 1000.0f, 1.0f, -60.0f, infinite },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.prepare();
        h.set ("cutoff", c.cutoff);
        h.set ("res", c.res);
        h.set ("beamLevel", c.beamLevel);

        const double tail = h.processor->getTailLengthSeconds();

        // The difference of two infinities is NaN, so the infinite rows are checked by kind and
        // sign instead of by distance.
        if (std::isinf (c.seconds))
            EXPECT_TRUE (std::isinf (tail) && tail > 0) << c.cutoff << " Hz, res " << c.res;
        else
            EXPECT_NEAR (tail, c.seconds, 5.0e-5) << c.cutoff << " Hz, res " << c.res;
    }
}

//==============================================================================
TEST (Processor, StrikeRateFollowsTriggerModeAndTempo)
{
    struct Case
    {
        float trigger, division;
        double bpm, rateHz;
        bool hit;
    };

    // In Sync the rate is bpm / 60 times the number of divisions in a quarter note. At 120 BPM
    // there are 2 quarters a second and 1/16T fits 6 into each, hence 12 Hz; at 90 BPM there are
    // 1.5, and a whole note lasts 4 quarters, hence 0.375 Hz.
    const Case cases[] = {
        { 1.0f, 2.0f, 120.0, 2.0, false },    // Sync, 1/4
        { 1.0f, 7.0f, 120.0, 12.0, false },   // Sync, 1/16T
        { 1.0f, 0.0f, 90.0, 0.375, false },   // Sync, 1/1
        { 1.0f, 8.0f, 120.0, 16.0, false },   // Sync, 1/32
        { 0.0f, 2.0f, 120.0, 2.0, false },    // Free: the beam rate
        { 2.0f, 2.0f, 120.0, 2.0, true },     // Hit
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.prepare();
        h.set ("beamTrig", c.trigger);
        h.set ("beamDivision", c.division);

        // A stopped transport still reports its tempo.
        h.startTransport (c.bpm);
        h.playHead.position->setIsPlaying (false);
        // One short block runs first, so that the processor has met the play head's tempo before
        // the settings are read.
        h.render (constantInput (2, 16, 0.0f), { 16 });

        const auto s = h.processor->makeEngineSettings();
        EXPECT_DOUBLE_EQ (s.strikeRateHz, c.rateHz) << "trigger " << c.trigger << ", division " << c.division;
        EXPECT_EQ (s.hitMode, c.hit);
    }
}

// The settings can be taken without prepare or a rendered block. Bypass replaces the beam level
// with -60 dB, the value that counts as off, while the slope still follows its parameter: choice 1
// becomes 24 dB with bypass on.
TEST (Processor, SnapshotWhileBypassedSilencesStrikes)
{
    ProcessorHarness h;
    h.set ("beamLevel", -6.0f);
    EXPECT_DOUBLE_EQ (h.processor->makeEngineSettings().beamLevel, -6.0);
    h.set ("bypass", 1.0f);
    EXPECT_DOUBLE_EQ (h.processor->makeEngineSettings().beamLevel, -60.0);
    h.set ("slope", 1.0f);
    EXPECT_EQ (h.processor->makeEngineSettings().slopeDb, 24);
}

//==============================================================================
TEST (Processor, BypassCrossfadeAndInputGainRampLengths)
{
    struct Case
    {
        double sampleRate;
        // A crossfade of N samples is fully dry on its last step, index N - 1. At 11025 Hz, 0.02 *
        // 11025 = 220.5 rounds to 221 and gives index 220; at 44100 Hz, 882 samples give 881.
        int firstDrySample;
    };

    // Crossfade max(1, round(0.02 sr)), gain ramp max(1, trunc(0.02 sr)): at 11025 Hz 221 and 220.
    const Case cases[] = { { 11025.0, 220 }, { 48000.0, 959 }, { 44100.0, 881 } };

    for (const auto& c : cases)
    {
        ProcessorHarness h (c.sampleRate, 4096);
        h.set ("inGain", 6.0f);
        h.prepare();

        // 2048 samples outlast the longest ramp in the table, 960 samples at 48 kHz, so the bypass
        // starts from a settled gain.
        h.render (constantInput (2, 2048, 0.25f), { 512 });
        h.set ("bypass", 1.0f);

        const auto out = h.render (constantInput (2, 2048, 0.25f), { 2048 });

        int firstDry = -1;
        // Scans backwards for the start of the unbroken dry run at the end of the block. A forward
        // search could stop at a wet sample that happens to equal 0.25. The result stays -1 if
        // even the last sample is not dry.
        for (int i = 2047; i >= 0 && out[0][(size_t) i] == 0.25f; --i)
            firstDry = i;

        EXPECT_EQ (firstDry, c.firstDrySample) << c.sampleRate;
        EXPECT_EQ (out[1], out[0]);
    }
}

TEST (Processor, BypassedOutputIsTheInputExceptNonFiniteSamples)
{
    ProcessorHarness h;
    // Bypass is on before prepare, so there is no crossfade and all 4096 samples can be compared.
    // Beam and fan are turned up so that engine sound leaking into the output would show.
    h.set ("bypass", 1.0f);
    h.set ("beamLevel", 0.0f);
    h.set ("fan", 1.0f);
    h.prepare();

    auto input = std::vector<std::vector<float>> { noise (4096, 0.8f, 1), noise (4096, 0.8f, 2) };
    input[0][100] = std::numeric_limits<float>::infinity();
    input[1][200] = std::numeric_limits<float>::quiet_NaN();

    const auto out = h.render (input, { 512 });

    // The bad samples are expected as zeros. The NaN has to be replaced here in any case, since it
    // compares unequal even to itself.
    input[0][100] = 0.0f;
    input[1][200] = 0.0f;
    EXPECT_EQ (out, input);
    EXPECT_EQ (h.processor->strikeCount.load(), 0u);
}

TEST (Processor, LongBlocksAreProcessedInChunks)
{
    const auto input = std::vector<std::vector<float>> { noise (3000, 0.5f, 3), noise (3000, 0.5f, 4) };

    // Renders the same 3000 samples as a single block, whatever size was prepared. With 64
    // prepared, that is 46 full chunks and one of 56.
    auto renderWithPreparedSize = [&] (int preparedSize)
    {
        ProcessorHarness h (48000.0, preparedSize);
        h.set ("beamLevel", -12.0f);
        h.set ("fan", 0.7f);
        h.set ("shimmer", 0.5f);
        h.set ("slope", 1.0f);
        h.prepare();
        return h.render (input, { 3000 });
    };

    // The comparison is exact, so filter state, strike clock and shimmer must carry over each
    // chunk boundary without restarting or being stepped twice.
    EXPECT_EQ (renderWithPreparedSize (64), renderWithPreparedSize (3000));
}

TEST (Processor, MonoLayoutRunsOnlyTheFirstEngine)
{
    ProcessorHarness h (48000.0, 512, mono);
    h.set ("beamLevel", 0.0f);
    h.prepare();

    const auto out = h.render ({ noise (1024) }, { 512 });

    EXPECT_GT (h.processor->inputPeak[0].load(), 0.0f);
    EXPECT_GT (h.processor->outputPeak[0].load(), 0.0f);
    // The second slot exists in a mono layout too, and must stay at zero instead of mirroring the
    // first.
    EXPECT_EQ (h.processor->inputPeak[1].load(), 0.0f);
    EXPECT_EQ (h.processor->outputPeak[1].load(), 0.0f);
    EXPECT_EQ (h.processor->strikeCount.load(), 1u) << "one strike, from engine 0 alone";
    juce::ignoreUnused (out);
}

//==============================================================================
TEST (Processor, TransportControlsClockDrivenStrikes)
{
    struct Case
    {
        const char* name;
        float trigger;
        int transport;
        bool strikes;
    };
    enum
    {
        none,
        playing,
        stopped
    };

    // Free runs when no transport was started, but holds still once the host reports a stop, as
    // Sync does. Hit answers to the audio and strikes even then.
    const Case cases[] = {
        { "Free, no play head", 0.0f, none, true }, { "Free, playing", 0.0f, playing, true },
        { "Free, stopped", 0.0f, stopped, false },  { "Sync, stopped", 1.0f, stopped, false },
        { "Hit, stopped", 2.0f, stopped, true },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.set ("beamLevel", 0.0f);
        h.set ("beamTrig", c.trigger);
        h.prepare();

        if (c.transport != none)
            h.startTransport (120.0);
        if (c.transport == stopped)
            h.playHead.position->setIsPlaying (false);

        // Silence, then a step: the transient detector strikes once in Hit mode.
        auto input = constantInput (2, 4800, 0.0f);
        // The step comes 2400 samples in, so the detector hears 50 ms of silence at 48 kHz before
        // it.
        for (auto& ch : input)
            std::fill (ch.begin() + 2400, ch.end(), 0.5f);

        h.render (input, { 480 });
        EXPECT_EQ (h.processor->strikeCount.load() > 0, c.strikes) << c.name;
    }
}

TEST (Processor, SidechainFeedsOnlyTheDetector)
{
    struct Case
    {
        juce::AudioChannelSet sidechain;
        float source;
        bool strikes;
    };

    // The main input is silent in every row, so a strike can come only from the sidechain, and
    // only while beamSource selects it.
    const Case cases[] = {
        { stereo, 1.0f, true },   // Ext: the sidechain's step strikes
        { mono, 1.0f, true },
        { off, 1.0f, false },      // a disabled sidechain is silence
        { stereo, 0.0f, false },   // Int: the silent main input decides
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h (48000.0, 512, stereo, c.sidechain);
        h.set ("beamLevel", 0.0f);
        h.set ("beamTrig", 2.0f);
        h.set ("beamSource", c.source);
        h.prepare();

        // The width follows the layout: 4 channels with a stereo sidechain, 3 with a mono one and
        // 2 with none.
        auto input = constantInput (h.totalInputChannels(), 4800, 0.0f);
        // Sidechain channels follow the two main ones. With the sidechain off this loop does not
        // run and the whole input stays silent.
        for (size_t ch = 2; ch < input.size(); ++ch)
            std::fill (input[ch].begin() + 1000, input[ch].end(), 0.5f);

        h.render (input, { 512 });

        const auto strikes = h.processor->strikeCount.load();
        EXPECT_EQ (strikes > 0, c.strikes) << c.sidechain.getDescription() << ", source " << c.source;

        if (c.strikes)
        {
            EXPECT_EQ (strikes, 2u) << "one strike per engine: a mono sidechain feeds both";
        }
    }
}

TEST (Processor, SyncAlignsTheStrikeClockToTheHostPosition)
{
    // 120 BPM, 1/4: one strike per quarter note; one sample is 1/24000 of a quarter.
    struct Case
    {
        double blockStartPpq;
        bool strikesOnFirstSample;
    };

    // One sample's step is about 4.17e-5 of a quarter, so 1.0e-6 past a boundary still belongs to
    // the first sample, while 1.0e-3 is 24 samples late. For -1.0 + 1.0e-6 the phase must be taken
    // downwards, giving 1.0e-6; cutting towards zero would give -0.999999 and miss the strike.
    const Case cases[] = {
        { 1.0 + 1.0e-6, true },    // just after a boundary: within one sample's step
        { 1.0 + 1.0e-3, false },   // well past it: the next strike waits for the next quarter
        { 0.5, false },          { -0.25 + 1.0e-6, false },
        { -1.0 + 1.0e-6, true },   // pre-roll positions are negative
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.set ("beamLevel", 0.0f);
        h.set ("beamTrig", 1.0f);
        h.set ("beamDivision", 2.0f);
        h.prepare();

        h.startTransport (120.0, 0.5);
        // Starts the clock in mid-quarter. 64 samples move it from 0.5 to about 0.5027, so the
        // next block is a jump of the host position for every row but the one that returns to 0.5.
        h.render (constantInput (2, 64, 0.0f), { 64 });
        const auto before = h.processor->strikeCount.load();

        h.startTransport (120.0, c.blockStartPpq);
        // With a block of one sample, a counted strike can only have fallen on the first sample.
        h.render (constantInput (2, 1, 0.0f), { 1 });

        // Subtracting the earlier count leaves out anything struck while the clock was started; 2
        // is one strike from each engine.
        EXPECT_EQ (h.processor->strikeCount.load() - before, c.strikesOnFirstSample ? 2u : 0u) << c.blockStartPpq;
    }
}

//==============================================================================
TEST (Processor, NonFiniteInputIsProcessedAsSilence)
{
    auto input = std::vector<std::vector<float>> { noise (2048, 0.5f, 5), noise (2048, 0.5f, 6) };
    auto clean = input;

    input[0][300] = std::numeric_limits<float>::quiet_NaN();
    input[1][301] = -std::numeric_limits<float>::infinity();
    clean[0][300] = 0.0f;
    clean[1][301] = 0.0f;

    auto render = [] (const std::vector<std::vector<float>>& in)
    {
        ProcessorHarness h;
        h.set ("fan", 0.6f);
        // High resonance keeps the filter ringing, so state lost at a bad sample would change the
        // samples after it.
        h.set ("res", 0.9f);
        h.prepare();
        return h.render (in, { 256 });
    };

    // Equal output means the engine was not reset by the bad samples.
    EXPECT_EQ (render (input), render (clean));
}

TEST (Processor, GainOverflowToInfinityIsCleaned)
{
    ProcessorHarness h;
    h.set ("inGain", 12.0f);
    h.prepare();

    auto input = constantInput (2, 512, 0.1f);
    // This sample is finite, so a check of the raw input lets it pass. The 12 dB gain, a factor of
    // about 4, then takes it beyond the float range to infinity.
    input[0][10] = std::numeric_limits<float>::max();

    for (const auto& ch : h.render (input, { 512 }))
        for (auto x : ch)
            ASSERT_TRUE (std::isfinite (x));
}

TEST (Processor, OutputGuardSilencesAndResetsTheEngine)
{
    ProcessorHarness h;
    h.set ("res", 0.9f);
    h.prepare();

    // A host can send a NaN normalised value; the engine output turns NaN.
    h.processor->presetState.getParameter ("outGain")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // The rest of the test relies on the NaN surviving the conversion to a plain value; if it were
    // clamped, the output would never turn bad.
    ASSERT_TRUE (std::isnan (h.get ("outGain")));

    const auto bad = h.render ({ noise (2048), noise (2048) }, { 256 });

    for (const auto& ch : bad)
        for (auto x : ch)
            ASSERT_EQ (x, 0.0f);

    // Only the gain is repaired, without a new prepare, so the engine has to recover by its own
    // reset. NaN left in the filter state would keep the output silent.
    h.set ("outGain", 0.0f);
    const auto recovered = h.render ({ noise (4800), noise (4800) }, { 256 });

    // Looks at the second half only, which leaves the restarted engine 2400 samples to come back
    // up.
    EXPECT_GT (juce::FloatVectorOperations::findMaximum (recovered[0].data() + 2400, 2400), 0.01f);
    for (const auto& ch : recovered)
        for (auto x : ch)
            ASSERT_TRUE (std::isfinite (x));
}

TEST (Processor, PublishesMetersShimmerAndStrikes)
{
    ProcessorHarness h (96000.0, 512);
    h.set ("beamLevel", 0.0f);
    h.set ("beamRate", 10.0f);
    h.set ("fan", 1.0f);
    h.set ("shimmer", 1.0f);
    h.set ("rate", 2.0f);
    h.prepare();

    EXPECT_EQ (h.processor->displaySampleRate.load(), 96000.0f);

    auto input = constantInput (2, 9600, 0.0f);
    // A single negative sample in the first block: the peak must be its absolute value, and the
    // silent blocks that follow must not lower it.
    input[1][50] = -0.75f;
    h.render (input, { 512 });

    // exchange reads a peak and clears it in one step, so a reader that polls this way starts a
    // new measuring period each time.
    EXPECT_EQ (h.processor->inputPeak[0].exchange (0.0f), 0.0f);
    EXPECT_EQ (h.processor->inputPeak[1].exchange (0.0f), 0.75f);
    // Channel 0 had no input, so its output level can come only from the strike.
    EXPECT_GT (h.processor->outputPeak[0].exchange (0.0f), 0.0f);
    EXPECT_EQ (h.processor->strikeCount.load(), 2u) << "10 Hz over 0.1 s: one strike per engine";
    EXPECT_NE (h.processor->shimmerOffset[0].load(), 0.0f);
    EXPECT_NE (h.processor->shimmerOffset[0].load(), h.processor->shimmerOffset[1].load());

    // A second prepare must clear what the first run published, or a display would show stale
    // levels and offsets.
    h.prepare();
    EXPECT_EQ (h.processor->outputPeak[0].load(), 0.0f);
    EXPECT_EQ (h.processor->shimmerOffset[0].load(), 0.0f);
}

TEST (Processor, HostileSampleRatesAndBlockSizesStayFinite)
{
    // At 8000 and 22050 Hz the 20 kHz cutoff lies above half the sample rate, and zero, negative
    // and NaN rates give no usable time step, so the engine has to limit both before computing
    // coefficients.
    for (const double rate : { 8000.0, 22050.0, 384000.0, 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN() })
    {
        ProcessorHarness h (rate, 256);
        h.set ("beamLevel", 0.0f);
        h.set ("fan", 1.0f);
        h.set ("res", 1.0f);
        h.set ("cutoff", 20000.0f);
        h.prepare();

        for (const auto& ch : h.render ({ noise (2000), noise (2000) }, { 1, 255, 256, 3 }))
            for (auto x : ch)
                ASSERT_TRUE (std::isfinite (x)) << rate;
    }

    // A host may announce any maximum block size, so memory must not be reserved in proportion to
    // it without a limit.
    ProcessorHarness huge (48000.0, std::numeric_limits<int>::max());
    EXPECT_NO_THROW (huge.prepare());
    // With a prepared size of zero, the chunk length must still be at least one sample, or a block
    // of 100 samples would never be used up.
    ProcessorHarness none (48000.0, 0);
    none.prepare();
    EXPECT_EQ (none.render ({ noise (100), noise (100) }, { 100 }).size(), 2u);
}
