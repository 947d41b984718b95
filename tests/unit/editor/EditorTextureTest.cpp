/*
 * Checks the generated capsule and band sprite textures pixel by pixel. For the capsules, the
 * expected outline is computed here from geometry and compared with the alpha of each pixel, and
 * the wide and tall versions are then compared with each other for shape and lighting. For the
 * sprites, opacity is summed along columns to find where a streak peaks, and colours are sampled
 * around its core. Each texture is made afresh by the test that uses it, so the tests share no
 * state.
 */
#include "unit/lookandfeel/LookAndFeelTestImage.h"

#include "editor/render/BandSprites.h"
#include "editor/render/ProceduralTextures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

    // The format test comes first on purpose: a null image has no ARGB format, so its missing
    // pixel data is never dereferenced.
    bool isSoftwareArgb (const juce::Image& image)
    {
        return image.getFormat() == juce::Image::ARGB
               && image.getPixelData()->createType()->getTypeID() == juce::SoftwareImageType().getTypeID();
    }

    // Distance from the capsule's core segment, in half-heights, for a pixel of either texture.
    float capsuleRadiusAt (int column, int row, bool tall)
    {
        // Half a pixel is added to measure from the pixel's centre. 303 and 171 are half the
        // texture's long and short sides, and dividing by 171 makes the result a multiple of the
        // half-height.
        const float x = ((float) column + 0.5f - (tall ? 171.0f : 303.0f)) / 171.0f;
        const float y = ((float) row + 0.5f - (tall ? 303.0f : 171.0f)) / 171.0f;
        const float a = tall ? y : x, b = tall ? x : y;
        // 0.77193 * 171 is 132, so the core segment runs 132 pixels to either side of the centre,
        // and 132 + 171 = 303 puts the rounded ends at the texture's edge. Beside the segment only
        // the distance across counts. For the wide corner pixel (0, 0) both parts are about 0.997,
        // giving a radius of 1.41, well outside.
        const float along = std::max (std::abs (a) - 0.77193f, 0.0f);
        return std::sqrt (along * along + b * b);
    }

    struct CapsuleProbe
    {
        bool tall;
        int x, y;
        juce::uint32 argb;
        // Printed when the probe fails, to tell which spot was meant.
        const char* where;
    };

    TEST (EditorTextureCapsule, PixelProbes)
    {
        const auto wide = kelva_ui::makeWideCapsuleTexture();
        const auto tall = kelva_ui::makeTallCapsuleTexture();

        const CapsuleProbe probes[] = {
            { false, 303, 171, 0xff292a2a, "wide centre, in the groove" },
            { false, 100, 171, 0xff292a2a, "wide top face" },
            { false, 303, 20, 0xff2f3030, "wide shoulder" },
            { false, 0, 0, 0x00000000, "wide corner" },
            { true, 171, 303, 0xff2a2b2b, "tall centre" },
        };

        // Each channel may be off by one, which leaves room for rounding in the generator.
        for (const auto& p : probes)
            EXPECT_TRUE (laftest::pixelNear (p.tall ? tall : wide, p.x, p.y, juce::Colour (p.argb), 1)) << p.where;
    }

    TEST (EditorTextureCapsule, OutlineIsOpaqueInsideAndClearOutside)
    {
        for (const bool tall : { false, true })
        {
            const auto image = tall ? kelva_ui::makeTallCapsuleTexture() : kelva_ui::makeWideCapsuleTexture();
            // Fatal, because the per-pixel loop relies on the exact size and on an alpha channel.
            ASSERT_TRUE (isSoftwareArgb (image));
            ASSERT_EQ (image.getWidth(), tall ? 342 : 606);
            ASSERT_EQ (image.getHeight(), tall ? 606 : 342);

            int wrong = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const float r = capsuleRadiusAt (x, y, tall);
                    const int alpha = image.getPixelAt (x, y).getAlpha();

                    // Radii from 0.995 to 1.005 are left unchecked. That ring is about 1.7 pixels
                    // wide and holds the antialiased edge, where partial alpha is expected.
                    if ((r <= 0.995f && alpha != 255) || (r >= 1.005f && alpha != 0))
                        ++wrong;
                }

            EXPECT_EQ (wrong, 0) << (tall ? "tall" : "wide");

            for (const auto corner : { juce::Point<int> (0, 0),
                                       { image.getWidth() - 1, 0 },
                                       { 0, image.getHeight() - 1 },
                                       { image.getWidth() - 1, image.getHeight() - 1 } })
                EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0);
        }
    }

    TEST (EditorTextureCapsule, TallIsTransposedInShapeButLitFromTheSameSide)
    {
        const auto wide = kelva_ui::makeWideCapsuleTexture();
        const auto tall = kelva_ui::makeTallCapsuleTexture();

        // Swapping x and y when reading the tall texture undoes the transposition, and the alphas
        // must then agree exactly, edge pixels included.
        int shapeMismatches = 0;
        for (int y = 0; y < 342; ++y)
            for (int x = 0; x < 606; ++x)
                if (wide.getPixelAt (x, y).getAlpha() != tall.getPixelAt (y, x).getAlpha())
                    ++shapeMismatches;
        EXPECT_EQ (shapeMismatches, 0);

        // On the shoulder of either texture, the upper left is lit and the upper right is not:
        // a tall texture made by rotating the wide one would be lit from a different corner.
        const auto brightness = [] (const juce::Image& image, int x, int y)
        { return (int) image.getPixelAt (x, y).getRed(); };
        // Gives a coordinate at 0.9 of the cap's radius along a diagonal, an offset of 0.9 * 171 /
        // sqrt (2), or about 109 pixels. For the wide texture the cap centres are at 171 and 435,
        // so the two points compared are at x 62 and 544, both at y 62.
        const auto shoulder = [] (float centre, float dir)
        { return (int) std::lround (centre + dir * 0.9f * 171.0f / std::sqrt (2.0f)); };

        EXPECT_GT (brightness (wide, shoulder (303 - 132, -1), shoulder (171, -1)),
                   brightness (wide, shoulder (303 + 132, 1), shoulder (171, -1)) + 4);
        // The tall texture has one cap at the top, so both points lie on it, at x 62 and 280.
        EXPECT_GT (brightness (tall, shoulder (171, -1), shoulder (303 - 132, -1)),
                   brightness (tall, shoulder (171, 1), shoulder (303 - 132, -1)) + 4);
    }

    //==============================================================================
    struct SpriteStats
    {
        float maxAlpha;
        int busiestColumn;
    };

    SpriteStats statsOf (const juce::Image& sprite)
    {
        // A sprite without columns would keep the -1; a fully transparent one reports column 0,
        // since its sum of zero still beats the starting value.
        SpriteStats stats { 0.0f, -1 };
        float bestSum = -1.0f;

        for (int x = 0; x < sprite.getWidth(); ++x)
        {
            float sum = 0.0f;
            for (int y = 0; y < sprite.getHeight(); ++y)
            {
                const float a = sprite.getPixelAt (x, y).getFloatAlpha();
                sum += a;
                stats.maxAlpha = std::max (stats.maxAlpha, a);
            }

            // Of equally strong columns the leftmost wins.
            if (sum > bestSum)
            {
                bestSum = sum;
                stats.busiestColumn = x;
            }
        }

        return stats;
    }

    TEST (EditorTextureBandSprites, PeakOpacityAndPositionAlongTheStreak)
    {
        struct Case
        {
            int index;
            float maxAlpha;
            int busiestColumn;
        };
        // Only sprites 0 and 5 peak where their envelope does; the ripple moves the others.
        const Case cases[] = { { 0, 0.568f, 38 }, { 2, 0.734f, -1 }, { 5, 0.750f, 80 } };

        for (const auto& c : cases)
        {
            const auto sprite = kelva_ui::makeBandSpriteImage (c.index);
            ASSERT_TRUE (isSoftwareArgb (sprite));
            ASSERT_EQ (sprite.getBounds(), juce::Rectangle<int> (0, 0, 128, 64));

            const auto stats = statsOf (sprite);
            EXPECT_NEAR (stats.maxAlpha, c.maxAlpha, 0.006f) << "sprite " << c.index;
            if (c.busiestColumn >= 0)
            {
                EXPECT_EQ (stats.busiestColumn, c.busiestColumn) << "sprite " << c.index;
            }

            // Transparent at both ends of the streak and far above or below it.
            for (int y = 0; y < 64; ++y)
            {
                // The two ends have different limits: the first column may keep up to a tenth of
                // full opacity, the last far less.
                EXPECT_LT (sprite.getPixelAt (0, y).getFloatAlpha(), 0.1f);
                EXPECT_LT (sprite.getPixelAt (127, y).getFloatAlpha(), 0.03f);
            }
            EXPECT_LT (sprite.getPixelAt (c.busiestColumn < 0 ? 60 : c.busiestColumn, 0).getFloatAlpha(), 0.02f);
            EXPECT_LT (sprite.getPixelAt (c.busiestColumn < 0 ? 60 : c.busiestColumn, 63).getFloatAlpha(), 0.02f);
        }
    }

    TEST (EditorTextureBandSprites, WarmAboveTheCoreCoolBelowAndNearlyWhiteInIt)
    {
        const auto sprite = kelva_ui::makeBandSpriteImage (0);
        const int column = 38;

        // The core is taken to be the row with the highest alpha in the column where sprite 0
        // peaks.
        int coreRow = 0;
        for (int y = 0; y < 64; ++y)
            if (sprite.getPixelAt (column, y).getAlpha() > sprite.getPixelAt (column, coreRow).getAlpha())
                coreRow = y;

        // getPixelAt returns colours with the alpha divided out, so tints can be judged even where
        // the sprite is faint. At a peak alpha of 0.568, premultiplied channels could not exceed
        // about 145 and would miss the limit of 210.
        const auto core = sprite.getPixelAt (column, coreRow);
        const auto above = sprite.getPixelAt (column, coreRow - 9);
        const auto below = sprite.getPixelAt (column, coreRow + 9);

        EXPECT_GT (core.getRed(), 210);
        EXPECT_GT (core.getGreen(), 210);
        EXPECT_GT (core.getBlue(), 210);
        EXPECT_GT (above.getRed(), above.getBlue() + 10);   // peach side
        EXPECT_GT (below.getBlue(), below.getRed() + 10);   // blue and lavender side
    }

    TEST (EditorTextureBandSprites, SixSpritesAndIndicesOutsideTheRangeClamp)
    {
        const auto sprites = BandSprites::render();
        // The set rendered in one go must equal the sprites made one at a time, in the same order.
        for (int i = 0; i < BandSprites::count; ++i)
            EXPECT_TRUE (laftest::sameImages (sprites.images[(size_t) i], kelva_ui::makeBandSpriteImage (i))) << i;

        // An index below the range yields the first sprite and one above it the last, index 5.
        EXPECT_TRUE (laftest::sameImages (kelva_ui::makeBandSpriteImage (-3), sprites.images[0]));
        EXPECT_TRUE (laftest::sameImages (kelva_ui::makeBandSpriteImage (11), sprites.images[5]));
    }

}   // namespace
