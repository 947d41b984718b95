/*
 * Paints plates and bar segments into small images and compares single pixels with colours worked
 * out from the palette. Pixel centres lie half a unit in, so row 5 stands for y = 5.5, and the
 * expected gradient values depend on this. The clip is also captured straight after each main
 * drawing call, because these functions must leave the caller's Graphics clip as they found it.
 */
#include "LookAndFeelTestImage.h"

#include "lookandfeel/Palette.h"
#include "lookandfeel/PlateDrawing.h"

#include <gtest/gtest.h>

namespace
{

    using laftest::pixelNear;
    namespace palette = vensa::palette;

    const juce::Colour transparent (0x00000000);

    TEST (LookAndFeelPlates, PanelBackgroundIsAWellWithATopShadow)
    {
        // Recorded inside the painter, as the Graphics object exists only during that call.
        juce::Rectangle<int> clipAfter;
        const auto image = laftest::paint (40, 30,
                                           [&] (juce::Graphics& g)
                                           {
                                               vensa::drawPanelBackground (g, { 0.0f, 0.0f, 40.0f, 30.0f }, 5.0f);
                                               clipAfter = g.getClipBounds();
                                           });

        EXPECT_EQ (clipAfter, juce::Rectangle<int> (0, 0, 40, 30));
        // Rows 12 and 20 lie below the 12 px shadow strip and show the plain well, while the
        // corner pixel is cut away by the 5 px radius.
        EXPECT_TRUE (pixelNear (image, 20, 20, palette::well));
        EXPECT_TRUE (pixelNear (image, 20, 12, palette::well));
        EXPECT_TRUE (pixelNear (image, 0, 0, transparent));

        // Half-way down the strip the shadow is black at 0.15 over the well.
        EXPECT_TRUE (pixelNear (image, 20, 5,
                                palette::well.interpolatedWith (juce::Colours::black, 0.3f * (1.0f - 5.5f / 12.0f))));

        // A short plate shows only the part of the strip inside it.
        const auto shortPlate = laftest::paint (40, 20,
                                                [] (juce::Graphics& g) {
                                                    vensa::drawPanelBackground (g, { 0.0f, 0.0f, 40.0f, 6.0f }, 2.0f);
                                                });
        // Row 8 is inside the 12 px strip but below the 6 px plate, so paint here would mean that
        // the shadow is not clipped to the plate.
        EXPECT_TRUE (pixelNear (shortPlate, 20, 8, transparent));
    }

    TEST (LookAndFeelPlates, SlatsEveryThreeRowsFromTheSecond)
    {
        // An opaque mid grey makes translucent darkening measurable: 5 % of 128 is about 6 steps,
        // which clears the threshold of 4 below.
        const juce::Colour grey (0xff808080);
        juce::Rectangle<int> clipAfter;
        const auto image = laftest::paint (40, 12,
                                           [&] (juce::Graphics& g)
                                           {
                                               g.fillAll (grey);
                                               vensa::drawSlatPlate (g, { 0.0f, 0.0f, 40.0f, 10.0f }, 2.0f);
                                               clipAfter = g.getClipBounds();
                                           });
        EXPECT_EQ (clipAfter, juce::Rectangle<int> (0, 0, 40, 12));

        // Right of the wedge, a slat row is about 5 % darker than the row below it.
        const auto darkerThanNext = [&] (int y)
        { return (int) image.getPixelAt (30, y + 1).getRed() - (int) image.getPixelAt (30, y).getRed(); };
        // Comparing neighbouring rows cancels most of the slow vignette shading. Rows 2, 5 and 8
        // are slats; rows 3 and 6 are followed by another plain row, so almost no difference is
        // allowed there.
        for (int y : { 2, 5, 8 })
            EXPECT_GE (darkerThanNext (y), 4) << "row " << y;
        for (int y : { 3, 6 })
            EXPECT_LE (darkerThanNext (y), 1) << "row " << y;

        EXPECT_TRUE (pixelNear (image, 30, 10, grey));     // nothing below the plate
        EXPECT_TRUE (pixelNear (image, 20, 7, grey, 2));   // the vignette is clear around the centre
    }

    // One combination of flags with its expected colours. The two edge colours are compared only
    // where that side is straight, since a rounded side is expected to show a blend of body and
    // well instead.
    struct SegmentCase
    {
        bool roundLeft, roundRight, active;
        juce::Colour atLeftEdge, atRightEdge, body;
    };

    TEST (LookAndFeelPlates, BarSegmentEdgesAndBody)
    {
        const auto inactiveMid = palette::barMid;
        const auto activeMid = juce::Colour (0xff0e0f10);
        // A straight left edge carries a faint highlight, 4 % white over the inactive body,
        // whereas a straight right edge shows the hairline.
        const auto lightEdge = inactiveMid.interpolatedWith (juce::Colours::white, 0.04f);

        // The first two rows differ only in the active flag, so they isolate its effect on the
        // body colour.
        const SegmentCase cases[] = {
            { true, false, false, transparent, palette::hairline, inactiveMid },
            { true, false, true, transparent, palette::hairline, activeMid },
            { false, false, false, lightEdge, palette::hairline, inactiveMid },
            { true, true, false, transparent, transparent, inactiveMid },
        };

        for (const auto& c : cases)
        {
            juce::Rectangle<int> clipAfter;
            const auto image = laftest::paint (300, 50,
                                               [&] (juce::Graphics& g)
                                               {
                                                   // The segment covers x 228 to 258 and y 9 to 36.
                                                   // Columns 228 and 257 are therefore its outermost
                                                   // pixels, and the centre of row 22 is exactly
                                                   // half-way down.
                                                   vensa::drawBarSegment (g, { 228.0f, 9.0f, 30.0f, 27.0f }, 4.8f,
                                                                          c.roundLeft, c.roundRight, c.active);
                                                   clipAfter = g.getClipBounds();
                                               });

            // Spells the flags as digits for failure messages, for example "101" for round left,
            // straight right, active.
            const auto name =
                juce::String ((int) c.roundLeft) + juce::String ((int) c.roundRight) + juce::String ((int) c.active);
            EXPECT_EQ (clipAfter, juce::Rectangle<int> (0, 0, 300, 50));
            EXPECT_TRUE (pixelNear (image, 240, 22, c.body)) << name;   // y 22.5: half-way
            EXPECT_TRUE (
                pixelNear (image, 228, 22, c.roundLeft ? palette::well.interpolatedWith (c.body, 0.4f) : c.atLeftEdge))
                << name;
            EXPECT_TRUE (pixelNear (image, 257, 22,
                                    c.roundRight ? palette::well.interpolatedWith (c.body, 0.4f) : c.atRightEdge))
                << name;
            if (c.roundLeft)
            {
                EXPECT_TRUE (pixelNear (image, 228, 9, transparent)) << name;   // rounded corner
            }
            // Row 40 is below the bottom edge at 36 and must stay unpainted.
            EXPECT_TRUE (pixelNear (image, 240, 40, transparent)) << name;
        }
    }

}   // namespace
