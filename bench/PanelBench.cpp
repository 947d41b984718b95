/*
 * Times the creation of a KelvaPanel and its full paint into a software image. JUCE and the
 * processor are set up outside the timed loops and outlive the panels that use them. What the
 * first panel leaves behind in the process decides the order: one case refuses to run once knob
 * banks exist, while the others build or paint once before timing.
 */
#include <benchmark/benchmark.h>

#include "editor/panel/KelvaPanel.h"
#include "lookandfeel/knob/SculptedTimeKnob.h"
#include "plugin/KelvaProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>

// The panel's construction and its full paint. The first construction of a
// process also renders the knob banks; run it alone for that figure:
//   kelva_bench --benchmark_filter=PanelConstructionFirst
namespace
{
    bool banksExist()
    {
        // One bank is enough to refuse, since even that would shorten the construction being
        // measured.
        return skin::graphite::SculptedTimeKnob::sharedBuildCount() > 0
               || skin::GraphiteKnobLookAndFeel::buildCounts().frameBank > 0;
    }

    void PanelConstructionFirst (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KelvaProcessor processor;

        if (banksExist())
        {
            state.SkipWithError ("the knob banks already exist: run this benchmark alone");
            return;
        }

        for (auto _ : state)
        {
            // The panel is destroyed at the end of each iteration, so its destructor is timed as
            // well.
            KelvaPanel panel (processor);
            benchmark::DoNotOptimize (panel.getWidth());
        }
    }

    void PanelConstruction (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KelvaProcessor processor;
        {
            KelvaPanel warm (processor);
        }

        for (auto _ : state)
        {
            KelvaPanel panel (processor);
            benchmark::DoNotOptimize (panel.getWidth());
        }
    }

    void PanelPaint (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KelvaProcessor processor;
        KelvaPanel panel (processor);

        const auto scale = (float) state.range (0);
        // Scale 2 gives 990 by 914 pixels; rounding up keeps the edge pixels at a fractional
        // scale.
        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true,
                           juce::SoftwareImageType());

        const auto paintOnce = [&]
        {
            // A fresh context for each paint, as the scale would otherwise be applied on top of
            // the previous one.
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            panel.paint (g);
        };

        paintOnce();   // warms the caches

        for (auto _ : state)
        {
            paintOnce();
            benchmark::ClobberMemory();
        }
    }
}

// A second iteration would find the banks already built and pull the average down.
BENCHMARK (PanelConstructionFirst)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (PanelConstruction)->Unit (benchmark::kMillisecond);
BENCHMARK (PanelPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
