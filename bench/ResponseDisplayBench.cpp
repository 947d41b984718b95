#include <benchmark/benchmark.h>

#include "editor/panel/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"

#include <cmath>
#include <memory>

namespace
{
    /** A panel whose refraction animation runs: live, bend and shimmer on. */
    struct AnimatingPanel
    {
        AnimatingPanel()
        {
            for (const auto& [id, plain] :
                 { std::pair<const char*, float> { "fan", 0.6f }, { "shimmer", 0.5f }, { "res", 0.6f } })
            {
                auto* parameter = processor->presetState.getParameter (id);
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
            }
        }

        juce::ScopedJuceInitialiser_GUI juce;
        std::unique_ptr<KelvaProcessor> processor = std::make_unique<KelvaProcessor>();
        std::unique_ptr<KelvaPanel> panel = std::make_unique<KelvaPanel> (*processor);
    };

    /** One 30 Hz tick of the display: the shimmer has moved, the clock advanced,
        and the panel repaints the display's region (analysis update included). */
    void paintAnimatingFrames (benchmark::State& state, float scale)
    {
        AnimatingPanel rig;
        auto& panel = *rig.panel;

        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true);
        int frame = 0;

        for (auto _ : state)
        {
            ++frame;
            rig.processor->shimmerOffset[0].store (0.3f * std::sin (0.05f * (float) frame));
            panel.animationClock += 1.0 / 30.0;

            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (juce::Rectangle<int> (8, 46, 479, 114));
            panel.paint (g);
        }
    }
}

static void ResponseDisplayAnimatingFrame (benchmark::State& state)
{
    paintAnimatingFrames (state, (float) state.range (0));
}

BENCHMARK (ResponseDisplayAnimatingFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The display's painter alone, with the analysis settled: range(1) 1 with the
// shimmer bands (bend on), 0 without (the curve and frame only).
static void ResponseDisplayPainterOnly (benchmark::State& state)
{
    AnimatingPanel rig;
    auto& panel = *rig.panel;

    if (state.range (1) == 0)
        rig.processor->presetState.getParameter ("fan")->setValueNotifyingHost (0.0f);

    const auto scale = (float) state.range (0);
    juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true);
    panel.analysis.update (48000.0f, panel.bendAmount(), 300.0f, 3000.0f);

    for (auto _ : state)
    {
        panel.animationClock += 1.0 / 30.0;

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paintResponseDisplay (g);
    }
}

BENCHMARK (ResponseDisplayPainterOnly)
    ->Args ({ 1, 1 })
    ->Args ({ 2, 1 })
    ->Args ({ 1, 0 })
    ->Args ({ 2, 0 })
    ->Unit (benchmark::kMillisecond);
