#include <benchmark/benchmark.h>

#include "plugin/KelvaProcessor.h"
#include "support/TestData.h"

#include <juce_events/juce_events.h>

// Restoring a host state: a real saved one, and every hostile input of the
// tests' table, each of which must be refused in well under 10 ms.
namespace
{
    void restoreState (benchmark::State& state, const juce::MemoryBlock& block)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KelvaProcessor processor;

        for (auto _ : state)
            processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    const bool registered = []
    {
        for (const auto& file : kelva_test::testDataFiles ("states", "*.state"))
            benchmark::RegisterBenchmark (("StateRestore/saved/" + file.getFileName()).toRawUTF8(), restoreState,
                                          kelva_test::bytesOf (file))
                ->Unit (benchmark::kMicrosecond);

        for (const auto& [name, block] : kelva_test::hostileStateBlocks())
            benchmark::RegisterBenchmark (("StateRestore/hostile/" + name).toRawUTF8(), restoreState, block)
                ->Unit (benchmark::kMicrosecond);
        return true;
    }();
}
