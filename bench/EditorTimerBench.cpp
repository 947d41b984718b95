#include <benchmark/benchmark.h>

#include "support/ManualEditorClock.h"
#include "editor/KelvaEditor.h"
#include "plugin/KelvaProcessor.h"

#include <cmath>
#include <memory>

namespace
{
    /** An editor at scale 1 on a hand-moved clock, with the panel painted the way
        the repaint manager would paint the tick's requests. */
    struct TimerBench
    {
        TimerBench()
            : clock (std::make_shared<ManualEditorClock>()), editor (std::make_unique<KelvaEditor> (processor, clock)),
              image (juce::Image::ARGB, KelvaPanel::designWidth, KelvaPanel::designHeight, true)
        {
            editor->repaintTrace = &trace;

            // Settle the hash and render every cache once.
            for (int i = 0; i < 3; ++i)
                tickAndPaint();
        }

        ~TimerBench() { editor.reset(); }

        void tickAndPaint()
        {
            trace = {};
            clock->advance (1000.0 / 60.0);
            editor->timerCallback();

            juce::Graphics g (image);

            if (trace.wholePanel == 0)
            {
                juce::RectangleList<int> clip;
                for (const auto& r : trace.regions)
                    clip.add (r);

                if (clip.isEmpty())
                    return;

                g.reduceClipRegion (clip);
            }

            editor->getPanel().paint (g);
        }

        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        KelvaProcessor processor;
        std::shared_ptr<ManualEditorClock> clock;
        std::unique_ptr<KelvaEditor> editor;
        KelvaEditor::RepaintTrace trace;
        juce::Image image;
    };
}

// Nothing changes: the tick repaints only the two meter columns.
static void BM_EditorIdleTick (benchmark::State& state)
{
    TimerBench b;

    for (auto _ : state)
    {
        b.tickAndPaint();
        benchmark::DoNotOptimize (b.image.getPixelData());
    }

    state.counters["regions"] = (double) b.trace.regions.size();
    state.counters["wholePanel"] = b.trace.wholePanel;
}
BENCHMARK (BM_EditorIdleTick)->Unit (benchmark::kMicrosecond);

// One parameter moved since the last tick: the whole panel is repainted.
static void BM_EditorTickAfterParameterChange (benchmark::State& state)
{
    TimerBench b;
    auto& mix = *b.processor.presetState.getParameter ("mix");
    bool up = false;

    for (auto _ : state)
    {
        up = ! up;
        mix.setValueNotifyingHost (up ? 0.75f : 0.7f);
        b.tickAndPaint();
        benchmark::DoNotOptimize (b.image.getPixelData());
    }

    state.counters["wholePanel"] = b.trace.wholePanel;
}
BENCHMARK (BM_EditorTickAfterParameterChange)->Unit (benchmark::kMicrosecond);

// The timer's own work after a parameter change, without the paint it asks for.
static void BM_EditorTickWithoutPaint (benchmark::State& state)
{
    TimerBench b;
    auto& mix = *b.processor.presetState.getParameter ("mix");
    bool up = false;

    for (auto _ : state)
    {
        up = ! up;
        mix.setValueNotifyingHost (up ? 0.75f : 0.7f);
        b.clock->advance (1000.0 / 60.0);
        b.editor->timerCallback();
    }
}
BENCHMARK (BM_EditorTickWithoutPaint)->Unit (benchmark::kMicrosecond);
