/*
 * Helpers that let a test paint through a callback into an off-screen image and then examine the
 * result. Comparisons return GoogleTest assertion results, so a failure reports the colours and
 * the position involved.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

// Painting into images and comparing pixels, which are stored premultiplied:
// colours match within a couple of steps per channel.
namespace laftest
{
    inline juce::Image paint (int width, int height, const std::function<void (juce::Graphics&)>& painter)
    {
        // The last argument clears the image to transparent, so pixels that the painter leaves
        // alone compare equal to a transparent colour.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        painter (g);
        return image;
    }

    inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        // The tolerance applies to each channel separately, alpha included, and its limit is
        // inclusive.
        const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

        if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
            && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure()
               << "colour " << actual.toDisplayString (true) << ", expected " << expected.toDisplayString (true);
    }

    inline ::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected,
                                                 int tolerance = 2)
    {
        // JUCE returns a transparent colour for coordinates outside the image, so sample points
        // should lie inside it when transparency is expected.
        return colourNear (image.getPixelAt (x, y), expected, tolerance) << " at (" << x << ", " << y << ")";
    }

    inline bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        // An exact comparison without tolerance, over the width and height of the first image.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    /** Bounds of the pixels whose alpha exceeds the threshold; empty when none. */
    inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area, int alphaThreshold = 40)
    {
        juce::Rectangle<int> ink;
        // Tells whether a first pixel has been found; until then the result is still the empty
        // rectangle.
        bool any = false;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > alphaThreshold)
                {
                    const juce::Rectangle<int> px (x, y, 1, 1);
                    // For example, ink at (3, 4) and (6, 4) gives x 3, y 4, width 4, height 1.
                    // Alpha equal to the threshold does not count as ink.
                    ink = any ? ink.getUnion (px) : px;
                    any = true;
                }

        return ink;
    }
}
