#include <benchmark/benchmark.h>

#include "editor/panel/KelvaPanel.h"
#include "editor/render/RefractionVisual.h"
#include "plugin/KelvaProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>

// One frame of the refraction animation: the shimmer moves by about 22 steps
// of 1/120 octave per 30 Hz frame at the default rate, so every frame has a
// new offset. Reported apart: the fan image render (at a new offset, and after
// a change of fan, tilt or spread), the knob-rim overlay, and the whole paint
// of the refraction region as the editor's animation repaint does it.
namespace
{
    constexpr float stepPerFrame = 22.0f / 120.0f;

    struct Shimmer
    {
        float offset = 0.0f;

        float next() noexcept
        {
            offset += stepPerFrame;
            if (offset > 1.5f)
                offset -= 3.0f;
            return offset;
        }
    };

    void setPlain (KelvaProcessor& processor, const char* id, float plain)
    {
        if (auto* parameter = processor.presetState.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    void RefractionRenderShimmerStep (benchmark::State& state)
    {
        RefractionVisual visual { juce::Image() };
        Shimmer shimmer;
        visual.renderRefractionImage (0.7f, -0.4f, 4.0f, 0.0f);

        for (auto _ : state)
        {
            visual.renderRefractionImage (0.7f, -0.4f, 4.0f, kelva_ui::quantiseShimmerOffset (shimmer.next()));
            benchmark::ClobberMemory();
        }
    }

    // A drag of Bend, Tilt or Spread: every frame rebuilds the per-pixel table.
    void RefractionRenderNewSetting (benchmark::State& state)
    {
        RefractionVisual visual { juce::Image() };
        Shimmer shimmer;
        int frame = 0;

        for (auto _ : state)
        {
            const auto fan = (++frame & 1) != 0 ? 0.7f : 0.71f;
            visual.renderRefractionImage (fan, -0.4f, 4.0f, kelva_ui::quantiseShimmerOffset (shimmer.next()));
            benchmark::ClobberMemory();
        }
    }

    void RefractionOverlay (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const RefractionVisual visual { juce::Image() };
        const auto scale = (float) state.range (0);
        const auto tilt = state.range (1) == 0 ? -0.4f : -1.0f;
        const auto spread = state.range (1) == 0 ? 4.0f : 8.0f;
        Shimmer shimmer;

        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true,
                           juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            visual.paintSpectrumOverlay (g, 1.0f, tilt, spread, shimmer.next());
            benchmark::ClobberMemory();
        }
    }

    // The stretched blit of the fan image alone: 0 the plain stretched draw,
    // 1 RefractionVisual::drawRefractionImage, which leaves out the runs that
    // come out transparent.
    void RefractionImageBlit (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        RefractionVisual visual { juce::Image() };
        const auto scale = (float) state.range (0);
        const auto skipTransparent = state.range (1) != 0;
        const auto spread = state.range (2) == 0 ? 4.0f : 8.0f;
        Shimmer shimmer;

        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true,
                           juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colours::darkgrey);

        for (auto _ : state)
        {
            state.PauseTiming();
            visual.renderRefractionImage (0.7f, -0.4f, spread, kelva_ui::quantiseShimmerOffset (shimmer.next()));
            state.ResumeTiming();

            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));

            if (skipTransparent)
            {
                visual.drawRefractionImage (g);
            }
            else
            {
                g.reduceClipRegion (230, 158, 265, 184);
                g.drawImage (visual.refractionImage, { 230.0f, 158.0f, 265.0f, 184.0f },
                             juce::RectanglePlacement::stretchToFit);
            }

            benchmark::ClobberMemory();
        }
    }

    void RefractionRegionPaint (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KelvaProcessor processor;
        KelvaPanel panel (processor);

        setPlain (processor, "fan", 0.7f);
        setPlain (processor, "tilt", -0.4f);
        setPlain (processor, "spread", 4.0f);
        setPlain (processor, "shimmer", 0.6f);

        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true,
                           juce::SoftwareImageType());
        Shimmer shimmer;

        const auto paintFrame = [&]
        {
            processor.shimmerOffset[0] = shimmer.next();
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (228, 156, 267, 188);
            panel.paint (g);
        };

        paintFrame();   // the caches that do not move

        for (auto _ : state)
        {
            paintFrame();
            benchmark::ClobberMemory();
        }
    }
    // The whole repaint of one animated tick: every live region the editor
    // asks for while animating (meters, beam display, response display and
    // the refraction area), painted in one pass as the peer merges them.
    void RefractionAnimationFrame (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KelvaProcessor processor;
        KelvaPanel panel (processor);

        setPlain (processor, "fan", 0.7f);
        setPlain (processor, "tilt", -0.4f);
        setPlain (processor, "spread", 4.0f);
        setPlain (processor, "shimmer", 0.6f);

        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true,
                           juce::SoftwareImageType());
        Shimmer shimmer;
        juce::RectangleList<int> dirty;

        for (const auto& r : panel.getRepaintRegions())
            dirty.add (r);

        const auto paintFrame = [&]
        {
            processor.shimmerOffset[0] = shimmer.next();
            panel.animationClock += 1.0 / 30.0;
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (dirty);
            panel.paint (g);
        };

        paintFrame();

        for (auto _ : state)
        {
            paintFrame();
            benchmark::ClobberMemory();
        }
    }
}

BENCHMARK (RefractionRenderShimmerStep)->Unit (benchmark::kMicrosecond);
BENCHMARK (RefractionRenderNewSetting)->Unit (benchmark::kMicrosecond);
BENCHMARK (RefractionOverlay)->ArgsProduct ({ { 1, 2 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (RefractionImageBlit)->ArgsProduct ({ { 1, 2 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (RefractionRegionPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (RefractionAnimationFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
