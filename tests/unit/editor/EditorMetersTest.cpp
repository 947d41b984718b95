/*
 * Paints the level meters and reads pixels back to check which segments light, where the peak
 * marker sits, when the clip lamp is on and which side the scale takes. All tests but the last
 * paint into a MeterImage, a transparent patch of canvas, and sample it at canvas positions. The
 * last one paints a whole panel instead and shows that the housing comes from a cached layer while
 * the segments follow the current levels.
 */
#include "EditorPanelTestSupport.h"

#include "editor/sections/LevelMeters.h"

#include <cmath>
#include <limits>

namespace
{
    const juce::Rectangle<float> inputMeter { 344.0f, 361.0f, 16.8f, 59.0f };
    const juce::Rectangle<float> outputMeter { 455.0f, 361.0f, 16.8f, 59.0f };
    const juce::Colour meterColour { 0xff42b9ff };
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    /** A patch of the canvas, (330, 350) to (480, 425), painted at a scale. */
    struct MeterImage
    {
        // The canvas point that falls on pixel (0, 0). Both paint() and at() subtract it, so
        // drawing and sampling agree.
        static constexpr float originX = 330.0f, originY = 350.0f;

        // The image starts out transparent, which lets a test tell painted from untouched pixels
        // by their alpha. At scale 8 the patch is 1200 by 600 pixels.
        explicit MeterImage (float s = 8.0f)
            : scale (s), image (juce::Image::ARGB, (int) (150.0f * s), (int) (75.0f * s), true)
        {}

        template <typename Painter>
        void paint (Painter&& painter)
        {
            juce::Graphics g (image);
            // Translation applies first and scaling second, so a canvas point lands on (point -
            // origin) * scale, the mapping that at() repeats.
            g.addTransform (juce::AffineTransform::translation (-originX, -originY).scaled (scale));
            painter (g);
        }

        /** The meter as the panel paints it: housing and unlit segments, then the live pass. */
        void paintMeter (juce::Rectangle<float> meter, bool scaleOnRight, const std::array<MeterState, 2>& m)
        {
            paint (
                [&] (juce::Graphics& g)
                {
                    // The housing goes first because it also paints the unlit segments, which
                    // would otherwise cover the lit ones.
                    kelva_ui::drawMeterHousingAndScale (g, meter, scaleOnRight, juce::Font (10.0f));
                    kelva_ui::drawMeterLeds (g, meter, m, meterColour, 0);
                    kelva_ui::drawMeterLeds (g, meter, m, meterColour, 1);
                });
        }

        juce::Colour at (float canvasX, float canvasY) const
        {
            return image.getPixelAt ((int) std::floor ((canvasX - originX) * scale),
                                     (int) std::floor ((canvasY - originY) * scale));
        }

        float scale;
        juce::Image image;
    };

    bool channelsWithin (juce::Colour a, juce::Colour b, int tolerance)
    {
        // The channel values are promoted to int, so a negative difference does not wrap. Alpha is
        // compared as well, so a translucent pixel cannot pass for an opaque colour.
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance
               && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    ::testing::AssertionResult isNear (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        if (channelsWithin (actual, expected, tolerance))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance
                                             << " of " << expected.toDisplayString (true);
    }

    // The unlit segment colours reach 0x30 = 48 in their strongest channel, while lit segments and
    // peak markers lie far above 150.
    bool isLit (juce::Colour c) { return std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) > 150; }

    /** Canvas centre of segment i of channel k of the input meter. */
    juce::Point<float> segmentCentre (int k, int i)
    {
        // Two columns 5.35 units wide stand either side of the housing's middle, 344 + 8.4 =
        // 352.4, with a gap of 1.1 between them. Segment 0 is the lowest; segment 17 of channel 0
        // has its centre at (349.175, 365.311).
        const auto columnX = k == 0 ? -5.9f : 0.55f;
        return { 352.4f + columnX + 2.675f, 361.0f + level_meters::segmentTop (i) + 1.071f };
    }
}

//==============================================================================
TEST (EditorMeters, SegmentsLightFromTheBottomUpToTheLevel)
{
    const struct
    {
        float level;
        // The expected counts fit thresholds 60 / 18 = 3.33 dB apart, from -60 dBFS up. The last
        // is at -3.33 dB, about 0.68129, so 0.68 lights 17 segments and 0.6813 all 18; 0.4641
        // falls just short of segment 16. Positive infinity fills the column, while NaN and
        // negative levels leave it dark.
        int lit;
    } cases[] = {
        { 0.0f, 0 },  { 0.000999f, 0 }, { 0.001f, 1 }, { 0.4641f, 16 },   { 0.68f, 17 }, { 0.6813f, 18 },
        { 1.0f, 18 }, { 4.0f, 18 },     { inf, 18 },   { notANumber, 0 }, { -1.0f, 0 },  { -inf, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);

        // Each case needs a new image, since painting goes over what is already there and an
        // earlier lit segment could show through.
        MeterImage image;
        image.paintMeter (inputMeter, true, { MeterState { c.level, 0.0f, 0.0f, 0.0f }, MeterState {} });

        for (int i = 0; i < level_meters::numSegments; ++i)
        {
            const auto p0 = segmentCentre (0, i), p1 = segmentCentre (1, i);
            // Tests the segments one by one, so a gap within the lit part fails as well as a wrong
            // count.
            EXPECT_EQ (isLit (image.at (p0.x, p0.y)), i < c.lit) << "segment " << i;
            EXPECT_FALSE (isLit (image.at (p1.x, p1.y))) << "the other channel, segment " << i;
        }
    }
}

TEST (EditorMeters, SegmentGridAndColours)
{
    // Compared exactly, because a level of 0.001 has to light the first segment.
    EXPECT_EQ (level_meters::segmentThreshold (0), 0.001f);
    EXPECT_NEAR (level_meters::segmentTop (17), 3.24f, 1.0e-5f);
    EXPECT_NEAR (361.0f + level_meters::segmentTop (0), 415.618f, 1.0e-3f);

    MeterImage unlit, lit;
    unlit.paintMeter (inputMeter, true, {});
    // Full level lights segment 17 of channel 0, which has a colour of its own. 0.5 is about -6
    // dBFS and lights segments 0 to 16 of channel 1, so segment 10 there shows the ordinary
    // colour.
    lit.paintMeter (inputMeter, true, { MeterState { 1.0f, 0.0f, 0.0f, 0.0f }, MeterState { 0.5f, 0.0f, 0.0f, 0.0f } });

    const auto top = segmentCentre (0, 17), ordinary = segmentCentre (1, 10);
    EXPECT_TRUE (isNear (unlit.at (top.x, top.y), juce::Colour (0xff30261b), 3));
    EXPECT_TRUE (isNear (unlit.at (ordinary.x, ordinary.y), juce::Colour (0xff1b2a30), 3));

    // A lit segment is shaded top to bottom; its middle is near the stop of the segment colour mixed toward white.
    const auto middleOf = [] (juce::Colour segment) { return segment.interpolatedWith (juce::Colours::white, 0.35f); };
    // The tolerance is wider than for the unlit segments because the sampled point lies within a
    // gradient.
    EXPECT_TRUE (isNear (lit.at (top.x, top.y), middleOf (juce::Colour (0xffffbd66)), 8));
    EXPECT_TRUE (isNear (lit.at (ordinary.x, ordinary.y), middleOf (meterColour), 8));
}

TEST (EditorMeters, PeakMarkerSitsOnTheScaleInItsColour)
{
    const struct
    {
        float peak;
        // The scale spans 54.4 units, from 363.8 at full level to 418.2 at -60 dBFS. A peak of 0.5
        // is 6.02 dB down and so 6.02 / 60 * 54.4 = 5.459 units below the top. Peaks above 1 stay
        // at the top.
        float y;
        juce::uint32 colour;
    } cases[] = {
        { 1.0f, 363.8f, 0xffff7770 },   { 2.0f, 363.8f, 0xffff7770 },   { inf, 363.8f, 0xffff7770 },
        { 0.5f, 369.259f, 0xffd9f2ff }, { 0.001f, 418.2f, 0xffd9f2ff },   // -60 dBFS, the bottom of the scale
    };

    const auto x = segmentCentre (0, 0).x;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.peak);
        MeterImage image;
        image.paintMeter (inputMeter, true, { MeterState { 0.0f, c.peak, 1.0f, 0.0f }, MeterState {} });

        EXPECT_TRUE (isNear (image.at (x, c.y), juce::Colour (c.colour), 3));
        // The level is 0, so the marker is the one light in this column, and it has to be less
        // than 1.2 units tall.
        EXPECT_FALSE (isLit (image.at (x, c.y - 0.6f)));
        EXPECT_FALSE (isLit (image.at (x, c.y + 0.6f)));
        EXPECT_FALSE (isLit (image.at (segmentCentre (1, 0).x, c.y))) << "the other channel has no peak";
    }

    // No marker below the floor or for a NaN: the column stays dark from top to bottom.
    for (const auto peak : { 0.0009f, 0.0f, notANumber, -1.0f })
    {
        SCOPED_TRACE (peak);
        MeterImage image;
        image.paintMeter (inputMeter, true, { MeterState { 0.0f, peak, 1.0f, 0.0f }, MeterState {} });

        // A step of 0.125 units is one pixel at scale 8, so even a thin marker would be hit.
        for (float y = 362.0f; y < 420.0f; y += 0.125f)
            ASSERT_FALSE (isLit (image.at (x, y))) << y;
    }
}

TEST (EditorMeters, OneClipLedServesBothChannels)
{
    const struct
    {
        // A value above zero in either channel lights the lamp, while NaN and negative values
        // count as off.
        float clip0, clip1;
        bool lit;
    } cases[] = {
        { 0.0f, 0.1f, true },  { 0.1f, 0.0f, true },        { 1.5f, 1.5f, true },
        { 0.0f, 0.0f, false }, { notANumber, 0.0f, false }, { -1.0f, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.clip0) + " " + juce::String (c.clip1));
        MeterImage image;
        image.paintMeter (inputMeter, true,
                          { MeterState { 0.0f, 0.0f, 0.0f, c.clip0 }, MeterState { 0.0f, 0.0f, 0.0f, c.clip1 } });

        // 352.4 is the middle of the housing, and 358.3 lies above its top edge at 361.
        EXPECT_TRUE (isNear (image.at (352.4f, 358.3f), juce::Colour (c.lit ? 0xffff8b7e : 0xff321c1b), 4));
    }
}

TEST (EditorMeters, ScaleAndTitleStandOnTheGivenSide)
{
    // Ink (anything painted) in a band of canvas columns, over rows y0..y1.
    const auto inkBetween = [] (const MeterImage& image, float x0, float x1, float y0, float y1)
    {
        // Returns at the first painted pixel. An alpha of 40 or less does not count, which leaves
        // out faint antialiased fringes.
        for (float y = y0; y < y1; y += 0.125f)
            for (float x = x0; x < x1; x += 0.125f)
                if (image.at (x, y).getAlpha() > 40)
                    return true;

        return false;
    };

    MeterImage input, output;
    input.paint ([] (juce::Graphics& g)
                 { kelva_ui::drawMeterHousingAndScale (g, inputMeter, true, juce::Font (10.0f)); });
    output.paint ([] (juce::Graphics& g)
                  { kelva_ui::drawMeterHousingAndScale (g, outputMeter, false, juce::Font (10.0f)); });

    // The input meter's labels and title right of x 365, none left of the housing.
    EXPECT_TRUE (inkBetween (input, 365.0f, 386.0f, 361.0f, 422.0f));
    EXPECT_TRUE (inkBetween (input, 365.0f, 386.0f, 353.8f, 360.8f));
    // The band ends at 343, one unit short of the housing's left edge, so the edge itself is not
    // taken for a label.
    EXPECT_FALSE (inkBetween (input, 330.0f, 343.0f, 350.0f, 425.0f));

    // The output meter's left of x 451, none right of the housing.
    EXPECT_TRUE (inkBetween (output, 430.0f, 451.0f, 361.0f, 422.0f));
    EXPECT_TRUE (inkBetween (output, 430.0f, 451.0f, 353.8f, 360.8f));
    EXPECT_FALSE (inkBetween (output, 473.5f, 480.0f, 350.0f, 425.0f));

    // Nothing of the title above its box.
    EXPECT_FALSE (inkBetween (input, 362.0f, 386.0f, 350.0f, 353.7f));
    EXPECT_FALSE (inkBetween (output, 430.0f, 454.0f, 350.0f, 353.7f));
}

//==============================================================================
TEST (EditorMeters, TheHousingIsCachedAndTheLiveSegmentsFollowTheLevels)
{
    paneltest::PanelRig rig;
    auto& panel = *rig.panel;
    // Covers the input meter and its clip lamp but ends at x 362, well before the output meter at
    // 455.
    const juce::Rectangle<int> inputRegion { 343, 356, 19, 66 };
    const auto top = segmentCentre (0, 17);

    const auto paintInput = [&] (float scale) { return paneltest::paintPanel (panel, scale, inputRegion); };
    const auto pixelAt = [] (const juce::Image& image, float scale, juce::Point<float> p)
    { return image.getPixelAt ((int) std::floor (p.x * scale), (int) std::floor (p.y * scale)); };

    panel.inputMeters[0].level = 1.0f;
    const auto first = paintInput (2.0f);
    ASSERT_TRUE (panel.layers[4].image.isValid());
    EXPECT_FALSE (panel.layers[5].image.isValid()) << "the output meter lies outside the repainted region";
    EXPECT_TRUE (isLit (pixelAt (first, 2.0f, top)));

    // The address serves as an identity and is compared, not read through: it stays the same as
    // long as the cached image is kept.
    const auto* pixels = juce::Image::BitmapData (panel.layers[4].image, juce::Image::BitmapData::readOnly).data;

    // A falling level redraws only the live pass: the layer keeps its pixels and the segment goes dark.
    panel.inputMeters[0].level = 0.0f;
    const auto second = paintInput (2.0f);
    EXPECT_EQ (juce::Image::BitmapData (panel.layers[4].image, juce::Image::BitmapData::readOnly).data, pixels);
    EXPECT_TRUE (isNear (pixelAt (second, 2.0f, top), juce::Colour (0xff30261b), 3));

    // A new pixel scale renders the layer once more, and then keeps it.
    paintInput (3.0f);
    const auto* rescaled = juce::Image::BitmapData (panel.layers[4].image, juce::Image::BitmapData::readOnly).data;
    EXPECT_NE (rescaled, pixels);
    EXPECT_EQ (panel.layers[4].scale, 3.0f);
    paintInput (3.0f);
    EXPECT_EQ (juce::Image::BitmapData (panel.layers[4].image, juce::Image::BitmapData::readOnly).data, rescaled);
}
