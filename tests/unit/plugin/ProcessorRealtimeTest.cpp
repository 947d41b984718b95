/*
 * Counts memory allocations and lock attempts made inside processBlock and expects none, over
 * several sample rates, block sizes and bus layouts. For each case one prepared harness runs
 * through a list of parameter changes, with eight blocks of noise after each, and a new probe
 * around every block adds to the totals. A second test makes the probe count known allocations and
 * locks, so that zeros in the first one mean something.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "support/ProcessorHarness.h"
#include "support/RealtimeProbe.h"

using kelva_test::ProcessorHarness;

namespace
{
    struct RealtimeCase
    {
        double sampleRate;
        int blockSize;
        juce::AudioChannelSet main, sidechain;
    };

    std::string describe (const RealtimeCase& c)
    {
        return std::to_string ((int) c.sampleRate) + " Hz, block " + std::to_string (c.blockSize) + ", "
               + c.main.getDescription().toStdString() + " + sidechain " + c.sidechain.getDescription().toStdString();
    }
}

// The audio callback must not allocate or lock, whatever the settings, while
// parameters move, the transport starts and stops and bypass toggles.
TEST (ProcessorRealtime, ProcessBlockNeitherAllocatesNorLocks)
{
    // Without the hooks the counts would mean nothing, so the test is skipped and not passed.
    if (! kelva_test::RealtimeProbe::isAvailable)
        GTEST_SKIP() << "no allocation hooks under a sanitizer";

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto off = juce::AudioChannelSet::disabled();

    // Includes blocks of a single sample and of 17, and layouts where main and sidechain differ in
    // channel count.
    const RealtimeCase cases[] = {
        { 48000.0, 512, stereo, off }, { 44100.0, 17, stereo, stereo }, { 96000.0, 64, mono, mono },
        { 192000.0, 1, stereo, mono }, { 8000.0, 512, mono, stereo },   { 384000.0, 256, stereo, stereo },
    };

    // (parameter, plain value) changes applied between blocks, in turn.
    const std::pair<const char*, float> changes[] = {
        { "beamLevel", 0.0f },    { "beamTrig", 0.0f }, { "fan", 1.0f },        { "shimmer", 0.8f },
        { "slope", 1.0f },        { "drive", 0.7f },    { "res", 0.99f },       { "beamTrig", 1.0f },
        { "beamDivision", 6.0f }, { "beamTrig", 2.0f }, { "beamSource", 1.0f }, { "beamSourceAudio", 1.0f },
        { "cutoff", 300.0f },     { "spread", 2.0f },   { "tilt", 0.5f },       { "mode", 0.6f },
        { "mix", 0.4f },          { "outGain", 6.0f },  { "inGain", 12.0f },    { "bypass", 1.0f },
        { "bypass", 0.0f },       { "rate", 8.0f },     { "beamRate", 20.0f },  { "beamSens", -50.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c));

        ProcessorHarness h (c.sampleRate, c.blockSize, c.main, c.sidechain);
        h.prepare();

        // processBlock works in place, so the buffer needs room for whichever is larger, inputs or
        // outputs.
        const int channels = std::max (h.totalInputChannels(), h.processor->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, c.blockSize);
        juce::MidiBuffer midi;
        // A fixed seed makes a failing run repeatable.
        juce::Random random (7);

        std::size_t allocations = 0, locks = 0;
        int block = 0;

        for (const auto& [id, value] : changes)
        {
            h.set (id, value);

            // Alternate between no play head position, a playing and a stopped transport.
            if (block % 3 == 1)
                h.startTransport (128.0, block * 0.37);
            else if (block % 3 == 2)
                h.playHead.position->setIsPlaying (false);
            else
                h.playHead.position.reset();

            for (int repeat = 0; repeat < 8; ++repeat, ++block)
            {
                // Refilled each time, because the previous call left its output in the same
                // buffer.
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < c.blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);

                // One NaN sample in the fourth of eight blocks, so the handling of bad input and
                // the four blocks after it are measured as well. Sample 0 exists even with a block
                // size of 1.
                if (repeat == 3)
                    buffer.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());

                // Made after the buffer is filled and the parameter is set, so that only the audio
                // callback lies between here and the readings.
                kelva_test::RealtimeProbe probe;
                h.processor->processBlock (buffer, midi);
                allocations += probe.allocations();
                locks += probe.lockAttempts();
            }
        }

        EXPECT_EQ (allocations, 0u);
        EXPECT_EQ (locks, 0u);
    }
}

// The probe itself must see what it is meant to catch, or the test above proves nothing.
TEST (ProcessorRealtime, ProbeDetectsAllocationsAndLocks)
{
    if (! kelva_test::RealtimeProbe::isAvailable)
        GTEST_SKIP() << "no allocation hooks under a sanitizer";

    kelva_test::RealtimeProbe probe;

    // Two allocations: one for the vector object and one for its 100 doubles.
    auto block = std::make_unique<std::vector<double>> (100);
    std::mutex mutex;
    {
        const std::lock_guard<std::mutex> lock (mutex);
    }
    // JUCE's own lock type is tried next to std::mutex, as the processor code could use either.
    juce::CriticalSection section;
    {
        const juce::ScopedLock lock (section);
    }

    // Lower bounds, since the library may allocate or lock more than the two times counted on
    // here.
    EXPECT_GE (probe.allocations(), 2u);
    EXPECT_GE (probe.lockAttempts(), 2u);
}
