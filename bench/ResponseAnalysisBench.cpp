#include <benchmark/benchmark.h>

#include "editor/sections/ResponseAnalysis.h"

// One recomputation of the displays' analysis, as a paint triggers it when the
// band moves (the shimmer moves it on most paints): the band alternates between
// two nearby positions so that every update sees a new key.
static void ResponseAnalysisUpdateAfterKeyChange (benchmark::State& state)
{
    ResponseAnalysis analysis;
    const RefractionBand bands[] = { kelva_ui::computeRefractionBand (1000.0f, 6.0f, -1.0f, 48000.0f, 0.0f),
                                     kelva_ui::computeRefractionBand (1000.0f, 6.0f, -1.0f, 48000.0f, 0.01f) };
    int next = 0;

    for (auto _ : state)
    {
        const auto& band = bands[next];
        next ^= 1;
        benchmark::DoNotOptimize (analysis.update (48000.0f, 1.0f, band.lo, band.hi));
        benchmark::DoNotOptimize (analysis.groupDelayMs.data());
    }
}

BENCHMARK (ResponseAnalysisUpdateAfterKeyChange)->Unit (benchmark::kMicrosecond);
