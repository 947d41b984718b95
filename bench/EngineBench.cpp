/*
 * Times ChannelEngine on a fixed block of noise, with the two channels run together through
 * processPair or one after the other through process. runEngines does the work for every case: it
 * prepares both engines, makes the input once and restores it before each pass, because the
 * engines process in place. Filter and LFO state carries on from one iteration to the next. The
 * Engines_ functions only choose settings, path and kernel.
 */
#include <benchmark/benchmark.h>

#include "dsp/ChannelEngine.h"
#include "dsp/EngineSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// The two channel engines alone: stereo, 48 kHz, 512-sample blocks. The realtime
// factor is seconds of audio processed per second of CPU time on one core.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    EngineSettings everyStageOn()
    {
        EngineSettings s;
        // From 24 up, the slope ramp goes to 1 and the output is the second filter stage's alone;
        // both stages run at any slope.
        s.slopeDb = 24;
        s.drive = 0.5;
        s.res = 0.8;
        s.fan = 1.0;
        s.shimmer = 1.0;
        s.rate = 2.0;
        s.beamLevel = 0.0;
        s.strikeRateHz = 4.0;
        s.mix = 1.0;
        return s;
    }

    // Full Bend standing still: the chain runs, nothing re-tunes it.
    EngineSettings bendStill()
    {
        auto s = everyStageOn();
        // After prepare the ramps are snapped and the band is not dirty, so only a moving shimmer
        // could still bring a re-tuning.
        s.shimmer = 0.0;
        return s;
    }

    void runEngines (benchmark::State& state, const EngineSettings& settings, bool asPair,
                     PackedAllpass::Kernel kernel = PackedAllpass::widest())
    {
        // Tested before the kernel reaches the engines; after SkipWithError the function may
        // return without entering the timing loop.
        if (! PackedAllpass::canRun (kernel))
        {
            state.SkipWithError ("this processor cannot run the kernel");
            return;
        }

        juce::ScopedNoDenormals noDenormals;

        std::array<ChannelEngine, 2> engines;
        // The pair path reads the kernel from engine 0. The separate path runs the scalar sections
        // whatever is set here.
        engines[0].allpassKernel = engines[1].allpassKernel = kernel;
        engines[0].prepare (sampleRate, settings, 0.0);
        engines[1].prepare (sampleRate, settings, 0.05);

        juce::Random random (1);
        std::array<std::vector<double>, 2> input, io, sidechain;

        for (size_t ch = 0; ch < 2; ++ch)
        {
            input[ch].resize (blockSize);
            sidechain[ch].assign (blockSize, 0.0);

            for (auto& sample : input[ch])
                sample = 0.25 * (random.nextDouble() - 0.5);

            // Gives io its size now, so that the copies in the loop reuse its storage and allocate
            // nothing.
            io[ch] = input[ch];
        }

        for (auto _ : state)
        {
            // These copies are timed too, equally for both paths.
            io[0] = input[0];
            io[1] = input[1];

            if (asPair)
            {
                ChannelEngine::processPair (engines[0], engines[1], io[0].data(), io[1].data(), sidechain[0].data(),
                                            sidechain[1].data(), blockSize, false);
            }
            else
            {
                engines[0].process (io[0].data(), sidechain[0].data(), blockSize, false);
                engines[1].process (io[1].data(), sidechain[1].data(), blockSize, false);
            }

            benchmark::DoNotOptimize (io[0].data());
            benchmark::DoNotOptimize (io[1].data());
            benchmark::ClobberMemory();
        }

        // One iteration is 512 / 48000 s, about 10.7 ms of audio; at 100 µs of CPU time each, the
        // counter shows about 107.
        state.counters["realtime"] =
            benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
    }
}

static void Engines_Default_Pair (benchmark::State& state) { runEngines (state, {}, true); }
static void Engines_Default_Separate (benchmark::State& state) { runEngines (state, {}, false); }
static void Engines_EveryStage_Pair (benchmark::State& state) { runEngines (state, everyStageOn(), true); }
static void Engines_EveryStage_Separate (benchmark::State& state) { runEngines (state, everyStageOn(), false); }
static void Engines_BendStill_Pair (benchmark::State& state) { runEngines (state, bendStill(), true); }

// The pair with each chain kernel: 0 portable, 1 SSE2, 2 AVX2.
static void Engines_EveryStage_PairKernel (benchmark::State& state)
{
    runEngines (state, everyStageOn(), true, (PackedAllpass::Kernel) state.range (0));
}

BENCHMARK (Engines_Default_Pair)->Unit (benchmark::kMicrosecond);
BENCHMARK (Engines_Default_Separate)->Unit (benchmark::kMicrosecond);
BENCHMARK (Engines_EveryStage_Pair)->Unit (benchmark::kMicrosecond);
BENCHMARK (Engines_EveryStage_Separate)->Unit (benchmark::kMicrosecond);
BENCHMARK (Engines_BendStill_Pair)->Unit (benchmark::kMicrosecond);
// A kernel this processor lacks shows up as an error entry instead of a time.
BENCHMARK (Engines_EveryStage_PairKernel)->DenseRange (0, 2)->Unit (benchmark::kMicrosecond);
