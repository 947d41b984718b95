/*
 * Times processBlock on a whole KelvaProcessor, either with its default parameters or with a set
 * that turns the stages on. runProcessor sets the parameters before prepareToPlay, then fills the
 * first two channels with noise and keeps a copy. Each iteration starts from that copy because
 * processBlock writes its output over its input, while the processor's own state runs on from
 * block to block.
 */
#include <benchmark/benchmark.h>

#include "plugin/KelvaProcessor.h"

#include <juce_events/juce_events.h>

// The whole audio callback, as a host runs it: stereo, 48 kHz, 512-sample blocks.
// The realtime factor is seconds of audio processed per second of CPU time.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    void setPlain (KelvaProcessor& p, const char* id, float value)
    {
        auto* param = p.presetState.getParameter (id);
        // The host-facing setter takes a normalised value, so the plain one goes through the
        // parameter's own range first.
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    void runProcessor (benchmark::State& state, bool everyStage)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KelvaProcessor processor;

        if (everyStage)
        {
            for (const auto& [id, value] : { std::pair { "slope", 1.0f },
                                             { "drive", 0.5f },
                                             { "res", 0.8f },
                                             { "fan", 1.0f },
                                             { "shimmer", 1.0f },
                                             { "rate", 2.0f },
                                             { "beamLevel", 0.0f },
                                             { "beamRate", 4.0f },
                                             { "mix", 1.0f } })
                setPlain (processor, id, value);
        }

        // prepareToPlay does not record the rate and block size in the JUCE base class; this call
        // does, so that getSampleRate() and getBlockSize() agree with it.
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        // nextFloat() lies in 0 to 1, so samples lie within ±0.125; the fixed seed repeats them in
        // every run.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.25f * (random.nextFloat() - 0.5f));

        const juce::AudioBuffer<float> input (buffer);

        for (auto _ : state)
        {
            // Passing true keeps the buffer's existing storage, so the timed loop does not
            // allocate here.
            buffer.makeCopyOf (input, true);
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.counters["realtime"] =
            benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
    }
}

static void Processor_Default (benchmark::State& state) { runProcessor (state, false); }
static void Processor_EveryStage (benchmark::State& state) { runProcessor (state, true); }

BENCHMARK (Processor_Default)->Unit (benchmark::kMicrosecond);
BENCHMARK (Processor_EveryStage)->Unit (benchmark::kMicrosecond);
