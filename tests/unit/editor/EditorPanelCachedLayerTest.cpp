/*
 * Checks when a cached layer calls its paint callback again and whether its stored pixels look
 * like a direct paint. The rig draws the layer into a fresh transparent image under a scale
 * transform, and the callback counts its own runs, so an unchanged count means the layer reused
 * its pixels. The layer lives in the rig, so successive draws on one rig share its cache and their
 * order matters; a new rig starts cold.
 */
#include "editor/panel/CachedLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // Paints a layer through a context at the given scale and counts renders.
    struct LayerRig
    {
        CachedLayer layer;
        int renders = 0;

        juce::Image draw (float scale, std::uint64_t key, juce::Rectangle<float> area = { 10.0f, 20.0f, 30.0f, 15.0f },
                          juce::Point<float> offset = {})
        {
            juce::Image target (juce::Image::ARGB, 100, 100, true);
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale (scale));
            layer.draw (
                g, area, key,
                [this] (juce::Graphics& lg)
                {
                    ++renders;
                    paintContent (lg);
                },
                offset);
            return target;
        }

        // The ellipse spans 12 to 38 by 22 to 33, two units inside the default area of 10 to 40 by
        // 20 to 35, so the layer's edge cannot cut it.
        static void paintContent (juce::Graphics& g)
        {
            g.setColour (juce::Colours::orange);
            g.fillEllipse (12.0f, 22.0f, 26.0f, 11.0f);
        }
    };

    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                // The channel values are promoted to int before subtracting, so negative
                // differences survive until std::abs.
                largest =
                    std::max ({ largest, std::abs (p.getAlpha() - q.getAlpha()), std::abs (p.getRed() - q.getRed()),
                                std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()) });
            }
        return largest;
    }
}

TEST (EditorPanelCachedLayer, RendersAgainOnlyForANewKeyScaleOrDeviceRectangle)
{
    LayerRig rig;

    rig.draw (1.0f, 7);
    rig.draw (1.0f, 7);
    EXPECT_EQ (rig.renders, 1);
    EXPECT_EQ (rig.layer.deviceBounds, juce::Rectangle<int> (10, 20, 30, 15));
    EXPECT_EQ (rig.layer.key, 7u);

    rig.draw (1.0f, 8);
    EXPECT_EQ (rig.renders, 2);

    rig.draw (2.0f, 8);
    EXPECT_EQ (rig.renders, 3);
    EXPECT_EQ (rig.layer.scale, 2.0f);
    EXPECT_EQ (rig.layer.image.getWidth(), 60);
    EXPECT_EQ (rig.layer.image.getHeight(), 30);

    // An offset that keeps the device rectangle keeps the pixels; one that moves it does not.
    rig.draw (2.0f, 8, { 10.0f, 20.0f, 30.0f, 15.0f }, { 0.1f, 0.1f });
    EXPECT_EQ (rig.renders, 4);   // (20.2, 40.2)-(80.2, 70.2) needs one more pixel each way
    rig.draw (2.0f, 8, { 10.0f, 20.0f, 30.0f, 15.0f }, { 0.1f, 0.1f });
    EXPECT_EQ (rig.renders, 4);
}

TEST (EditorPanelCachedLayer, CachedPixelsMatchADirectPaint)
{
    // At 1.5 the area's bottom edge falls at 52.5, so this scale also covers a rectangle that does
    // not end on a whole pixel.
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
    {
        LayerRig rig;
        rig.draw (scale, 1);
        // The second draw is the one compared, since it comes from the cache and not from a first
        // render.
        const auto cached = rig.draw (scale, 1);
        ASSERT_EQ (rig.renders, 1);

        juce::Image direct (juce::Image::ARGB, 100, 100, true);
        {
            juce::Graphics g (direct);
            g.addTransform (juce::AffineTransform::scale (scale));
            LayerRig::paintContent (g);
        }

        EXPECT_LE (largestDifference (cached, direct), 2) << "scale " << scale;
    }
}

TEST (EditorPanelCachedLayer, OffsetNeverMovesWhatIsSeen)
{
    LayerRig plain, shifted;
    const auto a = plain.draw (2.0f, 1);
    const auto b = shifted.draw (2.0f, 1, { 10.0f, 20.0f, 30.0f, 15.0f }, { 0.5f, 0.5f });

    // Half a unit at scale 2 is one device pixel: (10.5, 20.5) lands on (21, 41) and the size
    // stays 60 by 30, while the picture must stay put.
    EXPECT_EQ (shifted.layer.deviceBounds, juce::Rectangle<int> (21, 41, 60, 30));
    EXPECT_LE (largestDifference (a, b), 2);
}

TEST (EditorPanelCachedLayer, EmptyAreaStillGetsOnePixel)
{
    LayerRig rig;
    rig.draw (1.0f, 1, { 10.0f, 10.0f, 0.0f, 0.0f });

    EXPECT_EQ (rig.renders, 1);
    EXPECT_EQ (rig.layer.image.getWidth(), 1);
    EXPECT_EQ (rig.layer.image.getHeight(), 1);
}

TEST (EditorPanelCachedLayer, UnusableScaleSkipsTheCache)
{
    const struct
    {
        float scale;
        bool usable;
    } cases[] = {
        { 1.0f, true },
        { 0.25f, true },
        { 64.0f, true },
        { 64.5f, false },
        { 0.0f, false },
        { -1.0f, false },
        { std::numeric_limits<float>::quiet_NaN(), false },
        { std::numeric_limits<float>::infinity(), false },
    };

    // The usable range includes 64 but not zero; NaN has its own row because ordered comparisons
    // with it are false.
    for (const auto& c : cases)
        EXPECT_EQ (CachedLayer::isUsableScale (c.scale), c.usable) << c.scale;

    LayerRig rig;
    rig.draw (1.0f, 1);
    const auto pixels = rig.layer.image.getPixelData();

    // Key 2 would force a render at a usable scale. Here the callback must not run, and the old
    // key and pixel address must stay.
    rig.draw (0.0f, 2);
    EXPECT_EQ (rig.renders, 1);
    EXPECT_EQ (rig.layer.key, 1u);
    EXPECT_EQ (rig.layer.image.getPixelData(), pixels);
}
