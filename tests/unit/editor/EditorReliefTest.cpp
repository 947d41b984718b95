/*
 * Exercises the relief renderers on small synthetic inputs: a distance transform and a blur on
 * plain float fields, an embossed path and an icon shadow that fill an EmbossedImage, and the
 * drawing of that result. An EmbossedImage pairs pixels with an area in design units at 8 pixels
 * per unit, so the tests convert between the two before they probe a pixel. Expected areas follow
 * from the path or icon bounds plus a margin. Refused inputs must leave a null image and the
 * caller's old area. The tests share only constants and helpers, so their order does not matter.
 */
#include "unit/lookandfeel/LookAndFeelTestImage.h"

#include "editor/render/ReliefRenderers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

    // Marks an area as untouched in the refusal tests. It matches no area expected from a render
    // here, so a renderer that writes the area before giving up is caught.
    const juce::Rectangle<float> sentinelArea (-7.0f, -7.0f, 1.0f, 1.0f);

    // The image is created uncleared, so the fill is what defines its pixels. With a flat colour a
    // texture lookup gives the same value wherever it lands, and differences in brightness come
    // from the renderer's own shading.
    juce::Image uniformBackground (juce::Colour colour, int w = 64, int h = 64)
    {
        juce::Image image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
        image.clear (image.getBounds(), colour);
        return image;
    }

    juce::Path rectanglePath (float x, float y, float w, float h)
    {
        juce::Path p;
        p.addRectangle (x, y, w, h);
        return p;
    }

    // Design-unit centre of a relief pixel.
    juce::Point<float> centreOf (const EmbossedImage& e, int x, int y)
    {
        // The half moves from the pixel's corner to its centre: with an area starting at 18.5,
        // pixel 0 is centred on 18.5 + 0.5 / 8 = 18.5625.
        return { e.area.getX() + ((float) x + 0.5f) / 8.0f, e.area.getY() + ((float) y + 0.5f) / 8.0f };
    }

    //==============================================================================
    TEST (EditorReliefFields, ChamferDistancesFromASinglePoint)
    {
        // Stored row by row, with the one zero in the middle. 10000 is far above any distance on
        // this grid, so the other cells must all be lowered.
        std::vector<float> field (25, 10000.0f);
        field[2 * 5 + 2] = 0.0f;
        kelva_ui::chamferDistanceTransform (field, 5, 5);

        struct Case
        {
            int x, y;
            float distance;
        };
        // Straight steps cost 1 and diagonal ones 1.414214, so the results are path lengths over
        // the grid, not Euclidean distances. (0, 1) takes one step of each kind, 2.414214, where
        // the direct line would be about 2.236.
        const Case cases[] = { { 2, 2, 0.0f },      { 1, 2, 1.0f },      { 2, 3, 1.0f },      { 1, 1, 1.414214f },
                               { 3, 3, 1.414214f }, { 0, 1, 2.414214f }, { 4, 3, 2.414214f }, { 0, 2, 2.0f },
                               { 0, 0, 2.828428f }, { 4, 4, 2.828428f } };

        for (const auto& c : cases)
            EXPECT_NEAR (field[(size_t) (c.y * 5 + c.x)], c.distance, 1e-5f) << c.x << ", " << c.y;

        // 24 values cannot form a 5 x 5 grid, and such a field has to come back unchanged.
        std::vector<float> wrongSize (24, 5.0f);
        kelva_ui::chamferDistanceTransform (wrongSize, 5, 5);
        EXPECT_EQ (wrongSize, std::vector<float> (24, 5.0f));
    }

    TEST (EditorReliefFields, BlurRadiusShowsAsTheBorderFade)
    {
        // The sides differ so that swapped axes show up. The middle row and column are more than
        // 15 pixels from the borders, so a probe along one axis loses no taps along the other.
        const int w = 48, h = 40;
        const std::vector<float> ones ((size_t) (w * h), 1.0f);

        struct Case
        {
            float sigma;
            int radius;
        };
        // Sigma is in design units and is scaled by the 8 pixels per unit. The radii are three
        // sigmas rounded up: 0.43 * 8 = 3.44 pixels, times 3 is 10.32, hence 11.
        for (const auto& c : { Case { 0.18f, 5 }, Case { 0.43f, 11 }, Case { 0.6f, 15 } })
        {
            const auto blurred = kelva_ui::blurField (ones, c.sigma, 8.0f, w, h);
            // Fatal on a mismatch, because the lambda below indexes the result without a range
            // check.
            ASSERT_EQ (blurred.size(), ones.size());
            const auto at = [&] (int x, int y) { return blurred[(size_t) (y * w + x)]; };

            // Full support from R pixels in, lost taps within R of the border.
            EXPECT_NEAR (at (c.radius, h / 2), 1.0f, 1e-5f) << c.sigma;
            EXPECT_NEAR (at (w / 2, c.radius), 1.0f, 1e-5f) << c.sigma;
            EXPECT_LT (at (c.radius - 1, h / 2), 1.0f - 1e-6f) << c.sigma;
            EXPECT_LT (at (w / 2, c.radius - 1), 1.0f - 1e-6f) << c.sigma;
            EXPECT_LT (at (0, 0), 0.45f) << c.sigma;   // renormalised taps would keep it at 1
        }

        // An impulse spreads symmetrically and keeps its mass away from the borders.
        std::vector<float> impulse ((size_t) (w * h), 0.0f);
        // With radius 11 the impulse at (24, 20) reaches columns 13 to 35 and rows 9 to 31, all
        // inside the field, so no mass is lost. The pairs compared below lie 3 pixels to either
        // side of it.
        impulse[(size_t) (20 * w + 24)] = 1.0f;
        const auto spread = kelva_ui::blurField (impulse, 0.43f, 8.0f, w, h);
        float mass = 0.0f;
        for (auto v : spread)
            mass += v;
        EXPECT_NEAR (mass, 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ (spread[(size_t) (20 * w + 21)], spread[(size_t) (20 * w + 27)]);
        EXPECT_FLOAT_EQ (spread[(size_t) (17 * w + 24)], spread[(size_t) (23 * w + 24)]);
    }

    TEST (EditorReliefFields, BlurWithoutSpreadReturnsItsInput)
    {
        const std::vector<float> field { 0.0f, 1.0f, 0.5f, 0.25f, 2.0f, 3.0f };
        // NaN fails every ordered comparison, so a guard written as sigma <= 0 would not catch it;
        // that is why it is listed beside zero and a negative value.
        for (const float sigma : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
            EXPECT_EQ (kelva_ui::blurField (field, sigma, 8.0f, 3, 2), field) << sigma;

        // 4 x 2 needs 8 values and the field has 6. The distance transform works in place and
        // leaves a wrong size alone; the blur returns a new vector and answers with an empty one.
        EXPECT_TRUE (kelva_ui::blurField (field, 0.5f, 8.0f, 4, 2).empty());
    }

    //==============================================================================
    TEST (EditorReliefEmboss, RectangleCoverageAndTransparency)
    {
        EmbossedImage out;
        kelva_ui::renderEmbossedPath (out, rectanglePath (20.0f, 20.0f, 10.0f, 5.0f),
                                      uniformBackground (juce::Colour (0xff404040)), { 0.0f, 0.0f, 64.0f, 64.0f }, 1,
                                      false);

        ASSERT_TRUE (out.image.isValid());
        // The margin is 1.5 units on each side: 20 - 1.5 = 18.5, and 10 + 3 = 13 units wide by 5 +
        // 3 = 8 high. At 8 pixels per unit that makes 104 x 64 pixels.
        EXPECT_EQ (out.area, juce::Rectangle<float> (18.5f, 18.5f, 13.0f, 8.0f));
        EXPECT_EQ (out.image.getBounds(), juce::Rectangle<int> (0, 0, 104, 64));
        EXPECT_EQ (out.image.getFormat(), juce::Image::ARGB);

        // Failures are counted and asserted once after the loops, so a broken render reports three
        // numbers instead of thousands of pixels.
        int badInside = 0, badFarOutside = 0, badBorder = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 104; ++x)
            {
                const auto c = centreOf (out, x, y);
                // The larger overshoot of the two axes, or 0 inside the rectangle. Near a corner
                // it is less than the true distance, so a pixel it places beyond the limit really
                // is that far out.
                const float outside = std::max ({ 20.0f - c.x, c.x - 30.0f, 20.0f - c.y, c.y - 25.0f, 0.0f });
                const int alpha = out.image.getPixelAt (x, y).getAlpha();

                if (juce::Rectangle<float> (20.0f, 20.0f, 10.0f, 5.0f).contains (c) && alpha != 255)
                    ++badInside;
                // The ridge ends 0.55 units outside the outline; the extra 0.125 allows one pixel
                // of tolerance.
                if (outside > 0.55f + 0.125f && alpha != 0)
                    ++badFarOutside;
                // A transparent outermost ring shows that the margin holds the whole ridge without
                // cutting it off.
                if ((x == 0 || y == 0 || x == 103 || y == 63) && alpha != 0)
                    ++badBorder;
            }

        EXPECT_EQ (badInside, 0);
        EXPECT_EQ (badFarOutside, 0);
        EXPECT_EQ (badBorder, 0);

        // Left of the outline the ridge fades in over the band 0.33 .. 0.55 units outside.
        const int row = 36;
        // This row is centred on y 23.0625, between the top and bottom edges, so only the
        // horizontal distance to x 20 decides the alpha.
        const auto alphaAt = [&] (int x) { return out.image.getPixelAt (x, row).getAlpha(); };
        EXPECT_EQ (alphaAt (7), 0);   // 0.56 outside
        EXPECT_GT (alphaAt (9), 0);   // 0.31 .. 0.44 outside
        EXPECT_LT (alphaAt (9), 255);
        // Alpha may stay level but must not dip on the way in; pixel 12 is the first one inside
        // the outline.
        for (int x = 8; x < 12; ++x)
            EXPECT_LE (alphaAt (x), alphaAt (x + 1)) << x;
        EXPECT_EQ (alphaAt (11), 255);   // 0.19 outside: fully on the ridge
    }

    TEST (EditorReliefEmboss, FloorIsTheTextureBrightenedAndLitFromAbove)
    {
        struct Case
        {
            int preset;
            float gain;
        };
        // One gain per preset, applied to a background level of 64, which gives 83, 95 and 112
        // after rounding.
        for (const auto& c : { Case { 1, 1.3f }, Case { 2, 1.48f }, Case { 3, 1.75f } })
        {
            EmbossedImage out;
            kelva_ui::renderEmbossedPath (out, rectanglePath (20.0f, 20.0f, 10.0f, 5.0f),
                                          uniformBackground (juce::Colour (0xff404040)), { 0.0f, 0.0f, 64.0f, 64.0f },
                                          c.preset, false);
            ASSERT_TRUE (out.image.isValid());

            // Deep in the flat floor only the floor gain (and preset 3's faint grain) acts.
            const int expected = (int) std::lround (64.0 * c.gain);
            EXPECT_TRUE (laftest::pixelNear (out.image, 52, 32, juce::Colour::greyLevel ((float) expected / 255.0f), 2))
                << "preset " << c.preset;

            // The upper wall faces down and sits in the top shadow; the lower one faces the light.
            const int upperWall = 13, lowerWall = 52;   // first and last inside rows
            // The background is grey, so red stands for brightness. Asking for more than 10 levels
            // keeps a rounding difference from passing as lighting.
            EXPECT_LT (out.image.getPixelAt (52, upperWall).getRed() + 10,
                       out.image.getPixelAt (52, lowerWall).getRed())
                << "preset " << c.preset;
        }
    }

    TEST (EditorReliefEmboss, TextureLookupsClampToTheBackgroundsEdge)
    {
        // The background covers units 0 to 10 while the path starts at 20, so lookups under it
        // fall past the lower right corner and must read pixel (3, 3). The other pixels are
        // cleared to black, which would show if a lookup wrapped around.
        juce::Image background (juce::Image::RGB, 4, 4, true, juce::SoftwareImageType());
        background.setPixelAt (3, 3, juce::Colour (0xff603010));

        EmbossedImage out;
        kelva_ui::renderEmbossedPath (out, rectanglePath (20.0f, 20.0f, 10.0f, 5.0f), background,
                                      { 0.0f, 0.0f, 10.0f, 10.0f }, 1, false);
        ASSERT_TRUE (out.image.isValid());
        // The factors are the corner pixel's bytes over 255, times preset 1's gain: 0x60 is 96,
        // and 96 / 255 = 0.3765.
        EXPECT_TRUE (laftest::pixelNear (
            out.image, 52, 32, juce::Colour::fromFloatRGBA (0.3765f * 1.3f, 0.1882f * 1.3f, 0.0627f * 1.3f, 1.0f)));
    }

    TEST (EditorReliefEmboss, BoldTailIsThickerAndBrighterRightOfSixtyTwoPercent)
    {
        const auto background = uniformBackground (juce::Colour (0xff404040));
        const auto path = rectanglePath (10.0f, 10.0f, 40.0f, 5.0f);   // the tail starts at x 34.8

        EmbossedImage plain, bold;
        kelva_ui::renderEmbossedPath (plain, path, background, { 0.0f, 0.0f, 64.0f, 64.0f }, 3, false);
        kelva_ui::renderEmbossedPath (bold, path, background, { 0.0f, 0.0f, 64.0f, 64.0f }, 3, true);
        ASSERT_TRUE (plain.image.isValid() && bold.image.isValid());
        ASSERT_EQ (plain.area, bold.area);

        // Counts from the area's left edge at 8.5, so x 36 gives (36 - 8.5) * 8 = 220. The areas
        // were asserted equal, which lets one lambda serve both images.
        const auto column = [&] (float x) { return (int) std::floor ((x - bold.area.getX()) * 8.0f); };

        // Row 32 is deep in the floor; row 8 lies on the ridge 4 pixels above the top edge,
        // one pixel nearer to it where the bold stroke has grown the outline.
        const int floorRow = 32, ridgeRow = 8;
        // Row 8 is centred 0.4375 units above the edge, inside the fade band. Alpha changes so
        // fast there that one pixel of growth shows clearly: about 33 without it, about 226 with
        // it.
        const int plainRidgeAlpha = plain.image.getPixelAt (column (20.0f), ridgeRow).getAlpha();
        EXPECT_NEAR (plainRidgeAlpha, 33, 3);

        struct Case
        {
            float x;
            int floorByte;
            bool thickened;
        };
        // The probes at 34 and 36 bracket the tail's start. The floor is 64 * 1.75 = 112 before it
        // and 64 * 2.35 = 150.4, rounded to 150, after it.
        const Case cases[] = {
            { 20.0f, (int) std::lround (64 * 1.75), false },
            { 34.0f, (int) std::lround (64 * 1.75), false },   // before the tail
            { 36.0f, (int) std::lround (64 * 2.35), true },
            { 45.0f, (int) std::lround (64 * 2.35), true },
        };

        for (const auto& c : cases)
        {
            EXPECT_NEAR ((int) bold.image.getPixelAt (column (c.x), floorRow).getRed(), c.floorByte, 2) << c.x;
            EXPECT_NEAR ((int) plain.image.getPixelAt (column (c.x), floorRow).getRed(), (int) std::lround (64 * 1.75),
                         2)
                << c.x;
            // Without the bold stroke the ridge must not vary along x, hence the exact match with
            // the first column.
            EXPECT_EQ ((int) plain.image.getPixelAt (column (c.x), ridgeRow).getAlpha(), plainRidgeAlpha) << c.x;
            EXPECT_NEAR ((int) bold.image.getPixelAt (column (c.x), ridgeRow).getAlpha(),
                         c.thickened ? 226 : plainRidgeAlpha, 3)
                << c.x;
        }
    }

    TEST (EditorReliefEmboss, RefusedInputsLeaveANullImageAndTheOldArea)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const auto background = uniformBackground (juce::Colours::grey);
        const auto good = rectanglePath (20.0f, 20.0f, 10.0f, 5.0f);

        // A single NaN vertex among finite ones must be enough to refuse the whole path.
        juce::Path withNaN;
        withNaN.startNewSubPath (0.0f, 0.0f);
        withNaN.lineTo (nan, 4.0f);
        withNaN.lineTo (4.0f, 4.0f);
        withNaN.closeSubPath();

        struct Case
        {
            const char* what;
            juce::Path path;
            juce::Image image;
            juce::Rectangle<float> bgArea;
            int preset;
        };
        // Each row spoils one argument of an otherwise good call. Preset 0 means refusal, unlike 4
        // or -2, which fall back to preset 3 in the next test.
        const Case cases[] = {
            { "preset 0", good, background, { 0, 0, 64, 64 }, 0 },
            { "empty path", juce::Path(), background, { 0, 0, 64, 64 }, 3 },
            { "no background", good, juce::Image(), { 0, 0, 64, 64 }, 3 },
            { "background area without extent", good, background, { 0, 0, 0, 64 }, 3 },
            { "NaN background area", good, background, { 0, nan, 64, 64 }, 3 },
            { "NaN in the path", withNaN, background, { 0, 0, 64, 64 }, 3 },
        };

        for (const auto& c : cases)
        {
            // Starting from a valid image proves that the renderer resets it; an early return that
            // left the old pixels in place would fail.
            EmbossedImage out { juce::Image (juce::Image::ARGB, 2, 2, true), sentinelArea };
            kelva_ui::renderEmbossedPath (out, c.path, c.image, c.bgArea, c.preset, true);
            EXPECT_FALSE (out.image.isValid()) << c.what;
            EXPECT_EQ (out.area, sentinelArea) << c.what;

            // Drawing a refused result has to be a no-op, so the red fill must come through.
            const auto drawn = laftest::paint (8, 8,
                                               [&] (juce::Graphics& g)
                                               {
                                                   g.fillAll (juce::Colours::red);
                                                   out.draw (g);
                                               });
            EXPECT_EQ (drawn.getPixelAt (4, 4), juce::Colours::red) << c.what;
        }
    }

    TEST (EditorReliefEmboss, PresetsOutsideTheTableRenderAsTheGrainedOne)
    {
        const auto background = uniformBackground (juce::Colour (0xff505050));
        const auto path = rectanglePath (2.0f, 3.0f, 6.0f, 3.0f);

        EmbossedImage three, other, one;
        kelva_ui::renderEmbossedPath (three, path, background, { 0, 0, 64, 64 }, 3, false);
        kelva_ui::renderEmbossedPath (one, path, background, { 0, 0, 64, 64 }, 1, false);
        // Each preset is rendered by its own call, so the grain has to come out alike from call to
        // call for the images to match.
        for (const int preset : { 4, -2 })
        {
            kelva_ui::renderEmbossedPath (other, path, background, { 0, 0, 64, 64 }, preset, false);
            EXPECT_TRUE (laftest::sameImages (other.image, three.image)) << preset;
        }
        // Guards the loop above: if the preset had no effect at all, its comparisons would pass
        // without proving anything.
        EXPECT_FALSE (laftest::sameImages (one.image, three.image));
    }

    //==============================================================================
    juce::Image opaqueIcon()
    {
        // 64 pixels over the 8 units of the icon area below is the relief's own density. White is
        // brighter than the tint, so icon colour leaking into the shadow would be counted as too
        // bright.
        juce::Image icon (juce::Image::ARGB, 64, 64, true, juce::SoftwareImageType());
        icon.clear (icon.getBounds(), juce::Colours::white);
        return icon;
    }

    TEST (EditorReliefIconShadow, ShadowFallsBelowAndNeverOnTheIcon)
    {
        const juce::Colour tint (0xff8daec1);
        const juce::Rectangle<float> iconArea (10.0f, 10.0f, 8.0f, 8.0f);

        EmbossedImage out;
        kelva_ui::renderIconShadow (out, opaqueIcon(), iconArea, tint);
        ASSERT_TRUE (out.image.isValid());
        // The margin here is 4.5 units on each side: 10 - 4.5 = 5.5 and 8 + 9 = 17, which is 136
        // pixels.
        EXPECT_EQ (out.area, juce::Rectangle<float> (5.5f, 5.5f, 17.0f, 17.0f));
        EXPECT_EQ (out.image.getBounds(), juce::Rectangle<int> (0, 0, 136, 136));

        int onIcon = 0, tooBright = 0;
        for (int y = 0; y < 136; ++y)
            for (int x = 0; x < 136; ++x)
            {
                const auto c = out.image.getPixelAt (x, y);
                // Shrinking the icon by one pixel leaves out its edge, where partial coverage may
                // let some shadow show.
                if (iconArea.reduced (0.125f).contains (centreOf (out, x, y)) && c.getAlpha() != 0)
                    ++onIcon;
                // JUCE stores ARGB premultiplied, so colours read back from faint pixels are
                // coarse: at alpha 8 one stored step is about 32 levels. Those pixels are skipped
                // and the others get 2 levels of slack.
                if (c.getAlpha() > 8
                    && (c.getRed() > tint.getRed() + 2 || c.getGreen() > tint.getGreen() + 2
                        || c.getBlue() > tint.getBlue() + 2))
                    ++tooBright;
            }
        EXPECT_EQ (onIcon, 0);
        EXPECT_EQ (tooBright, 0);

        // The probes lie inside the area, so the casts round down to the containing pixel: y 22.4
        // gives (22.4 - 5.5) * 8 = 135.2, the last row.
        const auto alphaAtUnits = [&] (float x, float y)
        {
            return out.image.getPixelAt ((int) ((x - out.area.getX()) * 8.0f), (int) ((y - out.area.getY()) * 8.0f))
                .getFloatAlpha();
        };
        EXPECT_GT (alphaAtUnits (14.0f, 19.5f), 0.2f);   // under the middle, 1.5 units down
        EXPECT_LT (alphaAtUnits (14.0f, 19.5f), 0.5f);
        EXPECT_GT (alphaAtUnits (14.0f, 19.5f), alphaAtUnits (10.5f, 19.5f));   // it falls furthest under the middle
        EXPECT_EQ (alphaAtUnits (14.0f, 8.9f), 0.0f);                           // nothing above
        EXPECT_EQ (alphaAtUnits (14.0f, 22.4f), 0.0f);                          // beyond the far copy and its blur
    }

    TEST (EditorReliefIconShadow, RefusedInputsLeaveANullImageAndTheOldArea)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        struct Case
        {
            const char* what;
            juce::Image icon;
            juce::Rectangle<float> area;
        };
        // The NaN sits in the position, where a check of width and height alone would miss it. At
        // 8 pixels per unit, 1.0e7 units would ask for an image 80 million pixels wide.
        const Case cases[] = {
            { "no icon", juce::Image(), { 10, 10, 8, 8 } },         { "no width", opaqueIcon(), { 10, 10, 0, 8 } },
            { "negative height", opaqueIcon(), { 10, 10, 8, -2 } }, { "NaN position", opaqueIcon(), { nan, 10, 8, 8 } },
            { "absurd size", opaqueIcon(), { 0, 0, 1.0e7f, 8 } },
        };

        for (const auto& c : cases)
        {
            EmbossedImage out { juce::Image (juce::Image::ARGB, 2, 2, true), sentinelArea };
            kelva_ui::renderIconShadow (out, c.icon, c.area, juce::Colours::white);
            EXPECT_FALSE (out.image.isValid()) << c.what;
            EXPECT_EQ (out.area, sentinelArea) << c.what;
        }
    }

    //==============================================================================
    TEST (EditorReliefDraw, BlitsOverItsAreaAtAnEighth)
    {
        // 80 x 40 pixels over 10 x 5 units keeps the 8 pixels per unit that draw relies on.
        juce::Image pixels (juce::Image::ARGB, 80, 40, true, juce::SoftwareImageType());
        pixels.clear (pixels.getBounds(), juce::Colour (0xff2080c0));
        const EmbossedImage relief { pixels, { 10.0f, 10.0f, 10.0f, 5.0f } };

        // At scale 2 the relief covers 20 to 40 by 20 to 30, so it and the probes around it still
        // fit the 60 x 40 canvas.
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto image = laftest::paint (60, 40,
                                               [&] (juce::Graphics& g)
                                               {
                                                   g.addTransform (juce::AffineTransform::scale (scale));
                                                   // Opacity set by earlier drawing must not carry into
                                                   // the blit: the probes expect the full colour.
                                                   g.setOpacity (0.25f);
                                                   relief.draw (g);
                                               });

            const auto px = [scale] (float units) { return (int) (units * scale); };
            EXPECT_TRUE (laftest::pixelNear (image, px (15.0f), px (12.5f), juce::Colour (0xff2080c0))) << scale;
            // One pixel in from the corner, away from the edge that resampling may soften.
            EXPECT_TRUE (laftest::pixelNear (image, px (10.0f) + 1, px (10.0f) + 1, juce::Colour (0xff2080c0)))
                << scale;
            // The last three probes lie one unit beyond the right, bottom and top left edges,
            // where nothing may be painted.
            EXPECT_EQ (image.getPixelAt (px (21.0f), px (12.5f)).getAlpha(), 0) << scale;
            EXPECT_EQ (image.getPixelAt (px (15.0f), px (16.0f)).getAlpha(), 0) << scale;
            EXPECT_EQ (image.getPixelAt (px (9.0f), px (9.0f)).getAlpha(), 0) << scale;
        }
    }

}   // namespace
