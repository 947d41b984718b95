/*
 * Checks the filtered image drawing that replaces the renderer's own resampling when an image is
 * shrunk by more than two. The tests follow its stages: choosing a reduction level from size and
 * scale, making the reduced image by box averaging, and drawing that image in the source's place.
 * The drawing tests paint the same scene through the helper and through the plain call and compare
 * the results. The last test covers how reduced levels react when the source is written to.
 */
#include "unit/lookandfeel/LookAndFeelTestImage.h"

#include "lookandfeel/FilteredImageDraw.h"

#include <gtest/gtest.h>

namespace
{

    // Reads the stored premultiplied bytes. Going through getPixelAt would convert them to a plain
    // colour first, and that rounding would spoil the exact sums below. The cast holds only for
    // ARGB images.
    juce::PixelARGB rawPixel (const juce::Image& image, int x, int y)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
    }

    // Opaque and translucent pixels of varied premultiplied values.
    juce::Image noiseImage (int w, int h, juce::uint32 seed)
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        // The fixed seed gives the same pixels on every run.
        juce::Random random ((juce::int64) seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt (
                    x, y,
                    juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) random.nextInt (256)));
        return image;
    }

    // Vertical stripes two pixels wide: the pattern that a 4-tap bilinear shrink aliases.
    juce::Image stripes (int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        // Columns 0 and 1 are white, 2 and 3 black, so the pattern repeats every four columns and
        // any four neighbours average to mid grey.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt (x, y, (x / 2) % 2 == 0 ? juce::Colours::white : juce::Colours::black);
        return image;
    }

    TEST (EditorTextureFilteredDraw, LevelIsTheSmallestStillCoveringTheTarget)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();

        struct Case
        {
            int w, h;
            float sx, sy;
            int level;
        };
        // For images that can be halved, the expected levels fit this rule: keep halving, rounding
        // up, while both axes are more than twice their target. For 606 wide and a target of 12
        // that is 303, 152, 76, 38, 19, which gives level 5. A NaN, zero or infinite scale and an
        // empty image all give level 0, the image itself.
        const Case cases[] = {
            { 100, 100, 1.0f, 1.0f, 0 },
            { 100, 100, 0.5f, 0.5f, 0 },   // a factor of exactly two is left to the renderer
            { 100, 100, 0.49f, 0.49f, 1 },
            { 100, 100, 0.25f, 0.25f, 1 },     // level 1 is 50 for a target of 25
            { 100, 100, 0.2f, 0.2f, 2 },       // 25 still covers 20
            { 100, 100, 0.1f, 0.6f, 0 },       // one axis barely shrinks
            { 101, 101, 0.124f, 0.124f, 3 },   // 51, 26, 13 for a target of 12.5
            { 606, 342, 12.0f / 606.0f, 12.0f / 606.0f, 5 },
            { 1, 1, 0.01f, 0.01f, 0 },
            { 100, 100, nan, 0.1f, 0 },
            { 100, 100, 0.0f, 0.0f, 0 },
            { 100, 100, inf, inf, 0 },
            { 0, 100, 0.1f, 0.1f, 0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (vensa::filteredLevelFor (c.w, c.h, c.sx, c.sy), c.level)
                << c.w << " x " << c.h << " at " << c.sx << ", " << c.sy;
    }

    TEST (EditorTextureFilteredDraw, HalvingIsAnExactTwoByTwoAverage)
    {
        const auto source = noiseImage (6, 4, 7);
        const auto half = vensa::boxReduce (source, 3, 2);
        ASSERT_EQ (half.getFormat(), juce::Image::ARGB);
        ASSERT_EQ (half.getBounds(), juce::Rectangle<int> (0, 0, 3, 2));

        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
            {
                // Sums are taken per channel over the premultiplied values. Averaging plain
                // colours would let the hidden colour of nearly transparent pixels bleed into the
                // result.
                int sums[4] = {};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                    {
                        const auto p = rawPixel (source, 2 * x + dx, 2 * y + dy);
                        sums[0] += p.getAlpha();
                        sums[1] += p.getRed();
                        sums[2] += p.getGreen();
                        sums[3] += p.getBlue();
                    }

                const auto q = rawPixel (half, x, y);
                // Adding 2 before dividing by 4 rounds to nearest with halves going up: a sum of 6
                // is 1.5 and gives 8 / 4 = 2.
                EXPECT_EQ (q.getAlpha(), (sums[0] + 2) / 4);
                EXPECT_EQ (q.getRed(), (sums[1] + 2) / 4);
                EXPECT_EQ (q.getGreen(), (sums[2] + 2) / 4);
                EXPECT_EQ (q.getBlue(), (sums[3] + 2) / 4);
                // A premultiplied channel may not exceed alpha, or the pixel would stand for no
                // real colour.
                EXPECT_LE (q.getRed(), q.getAlpha());
            }
    }

    TEST (EditorTextureFilteredDraw, UnevenReductionsKeepUniformColourAndTotalCoverage)
    {
        // 1254 to 512 and 37 to 13 are not whole ratios, so the averaged boxes cut through source
        // pixels. If the weights of a box did not add up to one, the flat colour would drift.
        juce::Image uniform (juce::Image::RGB, 1254, 37, false, juce::SoftwareImageType());
        // The image was created without clearing, so its pixels are undefined until this call.
        uniform.clear (uniform.getBounds(), juce::Colour (0xff3a6f21));
        const auto reduced = vensa::boxReduce (uniform, 512, 13);
        ASSERT_EQ (reduced.getFormat(), juce::Image::ARGB);
        // Includes the first and last pixel, where a box running over the edge would show.
        for (const auto p : { juce::Point<int> (0, 0), { 511, 12 }, { 255, 6 }, { 17, 3 } })
            EXPECT_EQ (reduced.getPixelAt (p.x, p.y), juce::Colour (0xff3a6f21));

        const auto source = noiseImage (23, 17, 3);
        const auto shrunk = vensa::boxReduce (source, 7, 5);
        double sourceMass = 0.0, shrunkMass = 0.0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x)
                sourceMass += rawPixel (source, x, y).getAlpha();
        // Each reduced pixel stands for 23/7 * 17/5, about 11.17, source pixels, and its alpha is
        // weighted by that to make the two totals comparable.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                shrunkMass += rawPixel (shrunk, x, y).getAlpha() * (23.0 / 7.0) * (17.0 / 5.0);
        // Rounding can shift each of the 35 pixels by up to half a step, so the allowed difference
        // is 0.5 * 35 * 11.17, about 195.
        EXPECT_NEAR (shrunkMass, sourceMass, 0.5 * 35 * (23.0 / 7.0) * (17.0 / 5.0));

        // A null source or an empty target size yields a null image.
        EXPECT_FALSE (vensa::boxReduce ({}, 4, 4).isValid());
        EXPECT_FALSE (vensa::boxReduce (source, 0, 4).isValid());
    }

    TEST (EditorTextureFilteredDraw, ShrinksOfTwoOrLessDrawExactlyAsThePlainCall)
    {
        const auto source = noiseImage (64, 48, 11);
        struct Case
        {
            float contextScale;
            juce::AffineTransform transform;
        };
        // In the last case the context doubles what the transform shrinks to a quarter, which
        // leaves a factor of exactly two. Looking at the transform alone would see a factor of
        // four and pick a reduced level.
        const Case cases[] = {
            { 1.0f, juce::AffineTransform::scale (0.5f).translated (3.0f, 2.0f) },
            { 1.0f, juce::AffineTransform::rotation (0.3f).scaled (0.6f).translated (20.0f, 5.0f) },
            { 1.0f, juce::AffineTransform::scale (1.5f) },
            { 2.0f, juce::AffineTransform::scale (0.25f).translated (1.0f, 1.0f) },   // two device pixels per unit
        };

        for (const auto& c : cases)
        {
            // Both variants share the context transform and the quality setting, so a difference
            // can only come from the drawing call.
            const auto draw = [&] (bool filtered)
            {
                return laftest::paint (100, 80,
                                       [&] (juce::Graphics& g)
                                       {
                                           g.addTransform (juce::AffineTransform::scale (c.contextScale));
                                           g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                                           if (filtered)
                                               vensa::drawImageFiltered (g, source, c.transform);
                                           else
                                               g.drawImageTransformed (source, c.transform);
                                       });
            };

            EXPECT_TRUE (laftest::sameImages (draw (true), draw (false)));
        }
    }

    TEST (EditorTextureFilteredDraw, LargeShrinksAverageInsteadOfAliasing)
    {
        const auto source = stripes (128, 64);
        // At one seventh, the source covers about 18.3 by 9.1 pixels of the canvas.
        const auto transform = juce::AffineTransform::scale (1.0f / 7.0f);
        const auto paintWith = [&] (bool filtered)
        {
            return laftest::paint (20, 10,
                                   [&] (juce::Graphics& g)
                                   {
                                       g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                                       if (filtered)
                                           vensa::drawImageFiltered (g, source, transform);
                                       else
                                           g.drawImageTransformed (source, transform);
                                   });
        };

        // Returns the darkest and brightest red value, staying inside the drawn area so that its
        // blended edges do not count.
        const auto range = [] (const juce::Image& image)
        {
            int lo = 255, hi = 0;
            for (int y = 1; y < 8; ++y)
                for (int x = 1; x < 17; ++x)
                {
                    lo = std::min (lo, (int) image.getPixelAt (x, y).getRed());
                    hi = std::max (hi, (int) image.getPixelAt (x, y).getRed());
                }
            return std::make_pair (lo, hi);
        };

        const auto plain = range (paintWith (false));
        EXPECT_GT (plain.second - plain.first, 100);   // the fixture does alias when drawn plainly

        const auto filtered = range (paintWith (true));
        // The mean of black and white is 127.5, and a properly averaged result stays within a few
        // steps of it.
        EXPECT_GE (filtered.first, 124);
        EXPECT_LE (filtered.second, 131);

        // Through the helper means from its own level 2, placed over the same area.
        const auto level = vensa::filteredLevel (source, 2);
        ASSERT_EQ (level.getBounds(), juce::Rectangle<int> (0, 0, 32, 16));
        const auto viaLevel = laftest::paint (
            20, 10,
            [&] (juce::Graphics& g)
            {
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                // The level is first enlarged by four to the source's own coordinates and then
                // shrunk like the source, so it lands on the same area.
                g.drawImageTransformed (level, juce::AffineTransform::scale (4.0f).followedBy (transform));
            });
        EXPECT_TRUE (laftest::sameImages (paintWith (true), viaLevel));
    }

    TEST (EditorTextureFilteredDraw, LevelsFollowWritesAndDoNotKeepTheImageAlive)
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colours::red);
        EXPECT_EQ (vensa::filteredLevel (image, 1).getPixelAt (3, 3), juce::Colours::red);
        EXPECT_EQ (vensa::filteredLevel (image, 1).getBounds(), juce::Rectangle<int> (0, 0, 8, 8));
        // Two levels have been requested by now, yet this handle is still the only one to the
        // pixel data. A cached level may therefore not hold a reference to its source.
        EXPECT_EQ (image.getReferenceCount(), 1);

        {
            // The inner block ends the drawing context before the level is requested again.
            juce::Graphics g (image);
            g.fillAll (juce::Colours::blue);
        }
        EXPECT_EQ (vensa::filteredLevel (image, 1).getPixelAt (3, 3), juce::Colours::blue);

        image.setPixelAt (0, 0, juce::Colours::white);   // through BitmapData as well
        // Level 3 is 2 by 2, so this pixel averages 8 * 8 = 64 source pixels. One white pixel
        // among them lifts red from 0 to about 255 / 64 = 4, enough to tell it from pure blue.
        EXPECT_NE (vensa::filteredLevel (image, 3).getPixelAt (0, 0), juce::Colours::blue);
        // Image equality compares the shared pixel data and not the colours, so this shows that
        // level 0 is the source and not a copy.
        EXPECT_EQ (vensa::filteredLevel (image, 0), image);
    }

}   // namespace
