#pragma once

#include "editor/panel/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace paneltest
{
    inline void setPlain (KelvaProcessor& processor, const juce::String& id, float plain)
    {
        auto* parameter = processor.presetState.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** Paints the panel alone into an image at the given scale, with the clip
        reduced to repaintArea (design units) when it is not empty. */
    inline juce::Image paintPanel (KelvaPanel& panel, float scale, juce::Rectangle<int> repaintArea = {})
    {
        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));

        if (! repaintArea.isEmpty())
            g.reduceClipRegion (repaintArea);

        panel.paint (g);
        return image;
    }

    /** The steps that one paint of repaintArea runs, in order. */
    inline std::vector<int> stepsFor (KelvaPanel& panel, juce::Rectangle<int> repaintArea)
    {
        KelvaPanel::PaintTrace trace;
        panel.paintTrace = &trace;
        paintPanel (panel, 1.0f, repaintArea);
        panel.paintTrace = nullptr;
        return trace.steps;
    }

    /** A processor with its panel, built on the message thread. */
    struct PanelRig
    {
        PanelRig() : panel (std::make_unique<KelvaPanel> (*processor)) {}
        explicit PanelRig (const PanelResourceLookup& lookup)
            : panel (std::make_unique<KelvaPanel> (*processor, lookup))
        {}

        std::unique_ptr<KelvaProcessor> processor = std::make_unique<KelvaProcessor>();
        std::unique_ptr<KelvaPanel> panel;
    };
}
