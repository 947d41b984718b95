/*
 * Times the building of the knob frame banks and shadow images, each alone and then all together.
 * run takes the worker count from the benchmark's argument and passes it to a builder once per
 * iteration. Each builder's result is a local that goes away on return, so releasing it is part of
 * the time. The macro at the end registers every case with the same worker counts and clock.
 */
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/knob/KnobFrameBank.h"
#include "lookandfeel/knob/ParallelImageBuild.h"
#include "lookandfeel/knob/SculptedTimeKnob.h"

#include <benchmark/benchmark.h>

// What the first editor of a process waits for: every knob bank and shadow
// image, built afresh in each iteration. Argument: worker count (1 is the
// sequential build, 0 every hardware thread).
namespace
{
    void graphiteBank (int workers)
    {
        const veltrin::knob::FrameBank bank (skin::GraphiteKnobLookAndFeel::knobParams(),
                                             skin::GraphiteKnobLookAndFeel::frameSize, workers);
        benchmark::DoNotOptimize (bank.frames.data());
    }

    void shadowImage (int profile, int workers)
    {
        auto image = veltrin::knob::renderShadowImage (profile, workers);
        benchmark::DoNotOptimize (image);
    }

    void sculptedBank (int workers)
    {
        const skin::graphite::SculptedTimeKnob bank (skin::graphite::SculptedTimeKnob::sharedSize, workers);
        benchmark::DoNotOptimize (bank.frames.data());
    }

    template <typename Build>
    void run (benchmark::State& state, Build&& build)
    {
        const auto workers = (int) state.range (0);

        for (auto _ : state)
            build (workers);

        // With argument 0 the counter reports what defaultWorkerCount() returns, so the output
        // shows a real count instead of 0.
        state.counters["workers"] = workers == 0 ? skin::defaultWorkerCount() : workers;
    }

    void BM_GraphiteFrameBank (benchmark::State& state) { run (state, graphiteBank); }
    void BM_ShadowImageProfile0 (benchmark::State& state)
    {
        run (state, [] (int w) { shadowImage (0, w); });
    }
    void BM_ShadowImageProfile2 (benchmark::State& state)
    {
        run (state, [] (int w) { shadowImage (2, w); });
    }
    void BM_SculptedTimeKnobBank (benchmark::State& state) { run (state, sculptedBank); }

    // In the order the first editor builds them.
    void BM_AllKnobImages (benchmark::State& state)
    {
        run (state,
             [] (int w)
             {
                 // Each step returns before the next one starts, so workers share the load within
                 // a step but not across steps.
                 graphiteBank (w);
                 shadowImage (0, w);
                 shadowImage (2, w);
                 sculptedBank (w);
             });
    }
}

// Wall time is needed here: the default CPU time covers the main thread only and would miss what
// the workers do. The minimum of one second gives slow builds more iterations to average.
#define KELVA_KNOB_BENCH(fn) \
    BENCHMARK (fn)->ArgName ("workers")->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (1.0)

KELVA_KNOB_BENCH (BM_GraphiteFrameBank);
KELVA_KNOB_BENCH (BM_ShadowImageProfile0);
KELVA_KNOB_BENCH (BM_ShadowImageProfile2);
KELVA_KNOB_BENCH (BM_SculptedTimeKnobBank);
KELVA_KNOB_BENCH (BM_AllKnobImages);
