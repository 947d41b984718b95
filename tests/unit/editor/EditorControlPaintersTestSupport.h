#pragma once

#include <gtest/gtest.h>

#include "editor/sections/ControlPainters.h"
#include "editor/panel/KelvaPanel.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/knob/SculptedTimeKnob.h"
#include "plugin/KelvaProcessor.h"
#include "unit/lookandfeel/LookAndFeelTestImage.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// What the control painter tests share: a canvas at a device scale and colour sums.
namespace painterstest
{
    inline constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    inline const juce::Colour accent { 0xff7cc4f0 };
    inline const juce::Colour text { 0xffcfe9ff };

    /** A design-unit area painted at s device pixels per unit over an opaque background. */
    struct Canvas
    {
        Canvas (juce::Rectangle<float> designArea, float scale, juce::Colour background,
                const std::function<void (juce::Graphics&)>& painter)
            : area (designArea), s (scale), image (juce::Image::ARGB, (int) std::ceil (area.getWidth() * s),
                                                   (int) std::ceil (area.getHeight() * s), true)
        {
            juce::Graphics g (image);
            g.fillAll (background);
            g.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (s));
            painter (g);
        }

        int px (float x) const { return (int) std::floor ((x - area.getX()) * s); }
        int py (float y) const { return (int) std::floor ((y - area.getY()) * s); }

        juce::Colour at (float x, float y) const { return image.getPixelAt (px (x), py (y)); }

        /** Device pixels whose colour differs from the other canvas's, within a disc (design units). */
        int differingPixelsInDisc (const Canvas& other, juce::Point<float> centre, float radius, int tolerance) const
        {
            int count = 0;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const juce::Point<float> p (area.getX() + ((float) x + 0.5f) / s,
                                                area.getY() + ((float) y + 0.5f) / s);

                    if (p.getDistanceFrom (centre) < radius
                        && ! laftest::colourNear (image.getPixelAt (x, y), other.image.getPixelAt (x, y), tolerance))
                        ++count;
                }

            return count;
        }

        /** Device pixels whose colour differs from the other canvas's, within region (design units). */
        int differingPixels (const Canvas& other, juce::Rectangle<float> region, int tolerance = 0) const
        {
            int count = 0;

            for (int y = py (region.getY()); y < py (region.getBottom()); ++y)
                for (int x = px (region.getX()); x < px (region.getRight()); ++x)
                    if (! laftest::colourNear (image.getPixelAt (x, y), other.image.getPixelAt (x, y), tolerance))
                        ++count;

            return count;
        }

        juce::Rectangle<float> area;
        float s;
        juce::Image image;
    };

    /** Straight colour c over an opaque background at alpha a. */
    inline juce::Colour over (juce::Colour background, juce::Colour c, float a)
    {
        return background.interpolatedWith (c.withAlpha (1.0f), a);
    }

    inline float distance (juce::Colour a, juce::Colour b)
    {
        return (float) (std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                        + std::abs (a.getBlue() - b.getBlue()));
    }
}   // namespace painterstest
