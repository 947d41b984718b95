// The embedded pictures, checked as the panel reads them: found in the module's
// binary data by resource name, decoded with ImageFileFormat and probed where
// the painters rely on them.

#include "editor/panel/PanelResources.h"
#include "editor/render/LogoLayer.h"

#include "PictureChecks.h"
#include "PictureMasters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    struct Picture
    {
        const char* name;
        int width, height;
    };

    const Picture pictures[] = {
        { panel_resources::background, 1289, 1220 },
        { panel_resources::gemstones, 2172, 724 },
        { panel_resources::lens, 1254, 1254 },
    };

    juce::Image decode (const Picture& p)
    {
        const auto r = panel_resources::findEmbedded (p.name);
        return r.data != nullptr ? juce::ImageFileFormat::loadFrom (r.data, (size_t) r.size) : juce::Image();
    }

    /** Chunk types of a PNG stream, in order; empty if the signature is wrong. */
    juce::StringArray pngChunks (const char* data, int size)
    {
        static const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        juce::StringArray chunks;

        if (size < 8 || std::memcmp (data, signature, 8) != 0)
            return chunks;

        for (int pos = 8; pos + 12 <= size;)
        {
            const auto* p = reinterpret_cast<const unsigned char*> (data + pos);
            const auto length = (int) ((p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
            chunks.add (juce::String (reinterpret_cast<const char*> (p + 4), 4));
            pos += 12 + length;
        }

        return chunks;
    }

    // The masters the generator rendered the pictures from.
    gen_assets::PictureMasters readMasters()
    {
        gen_assets::PictureMasters m;
        juce::String error;
        EXPECT_TRUE (gen_assets::readPictureMasters (
            juce::File (KELVA_ASSET_MASTERS_DIR).getChildFile ("pictures.json"), m, error))
            << error;
        return m;
    }
}

TEST (AssetsPicture, EveryPictureDecodesAsPlainRgbAtItsSize)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        const auto r = panel_resources::findEmbedded (p.name);
        ASSERT_NE (r.data, nullptr);
        juce::String error;
        EXPECT_TRUE (gen_assets::checkDecodedPicture (decode (p), p.name, p.width, p.height, error)) << error;

        // 8-bit truecolour, no palette or transparency, nothing that changes between runs.
        ASSERT_GT (r.size, 33);
        EXPECT_EQ ((int) (unsigned char) r.data[24], 8);
        EXPECT_EQ ((int) (unsigned char) r.data[25], 2);

        const auto chunks = pngChunks (r.data, r.size);
        ASSERT_FALSE (chunks.isEmpty());
        EXPECT_EQ (chunks[0], "IHDR");
        EXPECT_EQ (chunks[chunks.size() - 1], "IEND");
        for (const auto* banned : { "PLTE", "tRNS", "tIME", "tEXt", "zTXt", "iTXt", "gAMA", "iCCP" })
            EXPECT_FALSE (chunks.contains (banned)) << banned;

        // A few MB at most.
        EXPECT_LT (r.size, 4 * 1024 * 1024);
    }
}

TEST (AssetsPicture, CharcoalIsAFineLowContrastGrainWithoutFeatures)
{
    const auto image = decode (pictures[0]);
    ASSERT_TRUE (image.isValid());
    const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);

    auto level = [&] (int x, int y) { return (double) d.getPixelColour (x, y).getGreen(); };

    // Mean and spread over the whole picture: dark charcoal, a few levels of grain.
    double sum = 0, sq = 0, neighbour = 0;
    const auto n = (double) image.getWidth() * image.getHeight();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto v = level (x, y);
            sum += v;
            sq += v * v;
        }
    const auto mean = sum / n;
    const auto sd = std::sqrt (sq / n - mean * mean);
    EXPECT_GT (mean, 15.0);
    EXPECT_LT (mean, 40.0);
    EXPECT_GT (sd, 1.0);
    EXPECT_LT (sd, 6.0);

    // Grain of a few pixels: neighbours are correlated (white noise would not be), and
    // pixels 16 apart are not (no coarse pattern).
    auto correlation = [&] (int step)
    {
        double acc = 0;
        int count = 0;
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x + step < image.getWidth(); x += 3)
            {
                acc += (level (x, y) - mean) * (level (x + step, y) - mean);
                ++count;
            }
        return acc / count / (sd * sd);
    };
    neighbour = correlation (1);
    EXPECT_GT (neighbour, 0.4);
    EXPECT_LT (std::abs (correlation (16)), 0.25);

    // No vignette, blotch or seam: every 8 x 8th of the picture has the same mean.
    const auto bw = image.getWidth() / 8, bh = image.getHeight() / 8;
    for (int by = 0; by < 8; ++by)
        for (int bx = 0; bx < 8; ++bx)
        {
            double block = 0;
            for (int y = by * bh; y < (by + 1) * bh; ++y)
                for (int x = bx * bw; x < (bx + 1) * bw; ++x)
                    block += level (x, y);
            EXPECT_NEAR (block / (bw * bh), mean, 1.5) << "block " << bx << ", " << by;
        }
}

TEST (AssetsPicture, ThirdGemstonePassesTheGeneratorsCheckAndFillsItsTile)
{
    const auto m = readMasters();
    const auto image = decode (pictures[1]);
    const auto logo = panel_resources::parseXml (panel_resources::embeddedLookup(), panel_resources::logo);
    ASSERT_NE (logo, nullptr);

    juce::String error;
    double accentAspect = 0;
    ASSERT_TRUE (gen_assets::readAccentAspect (*logo, panel_resources::logo, m.accentClass, accentAspect, error))
        << error;
    EXPECT_TRUE (gen_assets::checkGemstones (image, m.gems, accentAspect, error)) << error;

    // A stone, not a speck: the logo's own crop of it fills most of its tile.
    const auto box = LogoLayer::keyPicture (image).box;
    EXPECT_GT (std::max (box.getWidth(), box.getHeight()), m.gems.tile / 2);
}

TEST (AssetsPicture, CrystalFillsItsOutlineAndStaysInsideIt)
{
    const auto m = readMasters();
    const auto image = decode (pictures[2]);
    ASSERT_TRUE (image.isValid());

    juce::String error;
    EXPECT_TRUE (gen_assets::checkLens (image, m.lens, error)) << error;

    // The crystal never spills beyond its outline either: it would be cut off there.
    const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);
    const auto& outline = m.lens.outline;
    const auto crop = gen_assets::lensCrop.getIntersection (image.getBounds());
    int crystalOutside = 0, outsideSamples = 0;

    for (int y = crop.getY(); y < crop.getBottom(); y += 2)
        for (int x = crop.getX(); x < crop.getRight(); x += 2)
        {
            const auto cx = x + 0.5, cy = y + 0.5;

            if (kelva_pictures::insidePolygon (outline, cx, cy)
                || kelva_pictures::polygonEdgeDistance (outline, cx, cy) < 3.0)
                continue;

            ++outsideSamples;
            if (! gen_assets::showsCheckerboard (d.getPixelColour (x, y), m.lens))
                ++crystalOutside;
        }

    EXPECT_GT (outsideSamples, 1000);
    EXPECT_EQ (crystalOutside, 0);
}
