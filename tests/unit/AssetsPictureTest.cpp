// The embedded pictures, checked as the panel reads them: found in the module's
// binary data by resource name, decoded with ImageFileFormat and probed where
// the painters rely on them.

#include "editor/PanelResources.h"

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
        { panel_resources::gemstones,  2172, 724 },
        { panel_resources::lens,       1254, 1254 },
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

    int maxChannel (juce::Colour c)
    {
        return std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
    }

    bool isNeutralLight (juce::Colour c)
    {
        return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() >= 140;
    }

    // The crystal's silhouette in the lens picture, as the lens image is cut out.
    const juce::Point<float> lensOutline[] = {
        { 629, 94 }, { 724, 96 }, { 809, 120 }, { 909, 162 }, { 985, 232 }, { 1060, 311 }, { 1115, 410 }, { 1154, 507 },
        { 1167, 589 }, { 1165, 675 }, { 1135, 772 }, { 1092, 863 }, { 1030, 960 }, { 951, 1030 }, { 859, 1097 }, { 754, 1139 },
        { 635, 1159 }, { 530, 1137 }, { 429, 1095 }, { 326, 1030 }, { 241, 956 }, { 174, 862 }, { 133, 765 }, { 102, 669 },
        { 98, 566 }, { 121, 457 }, { 163, 361 }, { 221, 278 }, { 308, 203 }, { 402, 151 }, { 493, 119 }, { 567, 100 },
    };

    juce::Path lensPath()
    {
        juce::Path p;
        p.startNewSubPath (lensOutline[0]);
        for (size_t i = 1; i < std::size (lensOutline); ++i)
            p.lineTo (lensOutline[i]);
        p.closeSubPath();
        return p;
    }

    float distanceToOutline (const juce::Path& outline, juce::Point<float> p)
    {
        juce::Point<float> nearest;
        outline.getNearestPoint (p, nearest);
        return p.getDistanceFrom (nearest);
    }
}

TEST (AssetsPicture, EveryPictureDecodesAsPlainRgbAtItsSize)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        const auto r = panel_resources::findEmbedded (p.name);
        ASSERT_NE (r.data, nullptr);
        const auto image = decode (p);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);
        EXPECT_EQ (image.getFormat(), juce::Image::RGB);
        EXPECT_FALSE (image.hasAlphaChannel());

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

TEST (AssetsPicture, ThirdGemstoneKeysCleanlyWithTheAccentGlyphsProportions)
{
    const auto image = decode (pictures[1]);
    ASSERT_TRUE (image.isValid());
    const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);
    const auto tile = image.getWidth() / 3, x0 = 2 * tile;

    // The crop the logo takes: the box of pixels whose largest channel exceeds 15.
    int minX = tile, minY = image.getHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < tile; ++x)
            if (maxChannel (d.getPixelColour (x0 + x, y)) > 15)
            {
                minX = std::min (minX, x); maxX = std::max (maxX, x);
                minY = std::min (minY, y); maxY = std::max (maxY, y);
            }

    ASSERT_GT (maxX, minX);
    ASSERT_GT (maxY, minY);
    // A stone, not a speck: it fills most of its tile.
    EXPECT_GT (std::max (maxX - minX, maxY - minY), tile / 2);

    // Ground: exactly black around the stone (keyed fully transparent), no specks.
    int stray = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < tile; ++x)
            if ((x < minX - 1 || x > maxX + 1 || y < minY - 1 || y > maxY + 1) && maxChannel (d.getPixelColour (x0 + x, y)) > 8)
                ++stray;
    EXPECT_EQ (stray, 0);

    // The stone itself keys fully opaque (largest channel >= 22) away from its rim: no holes.
    const auto cx = (minX + maxX) * 0.5, cy = (minY + maxY) * 0.5;
    const auto hx = (maxX - minX) * 0.5, hy = (maxY - minY) * 0.5;
    int holes = 0;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x)
        {
            const auto u = (x - cx) / hx, v = (y - cy) / hy;
            if (u * u + v * v < 0.7 && maxChannel (d.getPixelColour (x0 + x, y)) < 22)
                ++holes;
        }
    EXPECT_EQ (holes, 0);

    // The crop is stretched to the accent glyph's bounds, so it must share their proportions.
    const auto logo = panel_resources::findEmbedded (panel_resources::logo);
    if (logo.data == nullptr)
        GTEST_SKIP() << "kelva_logo_svg is not embedded yet";

    const auto xml = juce::parseXML (juce::String::fromUTF8 (logo.data, logo.size));
    ASSERT_NE (xml, nullptr);
    juce::Rectangle<float> accent;
    std::function<void (const juce::XmlElement&)> find = [&] (const juce::XmlElement& e)
    {
        if (e.hasTagName ("path") && e.getStringAttribute ("class") == "st2")
            accent = juce::Drawable::parseSVGPath (e.getStringAttribute ("d")).getBounds();
        for (auto* c : e.getChildIterator())
            find (*c);
    };
    find (*xml);
    ASSERT_FALSE (accent.isEmpty());

    const auto cropAspect = (double) (maxX - minX + 1) / (maxY - minY + 1);
    EXPECT_NEAR (cropAspect / ((double) accent.getWidth() / accent.getHeight()), 1.0, 0.01);
}

TEST (AssetsPicture, CrystalFillsItsOutlineAndStaysInsideIt)
{
    const auto image = decode (pictures[2]);
    ASSERT_TRUE (image.isValid());
    const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);
    const auto outline = lensPath();

    // Over the crop that becomes the lens image: the board never shows inside the
    // outline, and the crystal never spills beyond it (it would be cut off there).
    int boardInside = 0, crystalOutside = 0, outsideSamples = 0;
    for (int y = 90; y < 1170; y += 2)
        for (int x = 94; x < 1174; x += 2)
        {
            const juce::Point<float> p { x + 0.5f, y + 0.5f };
            const auto inside = outline.contains (p);
            const auto edge = distanceToOutline (outline, p);
            const auto c = d.getPixelColour (x, y);

            if (inside && edge >= 1.0f && isNeutralLight (c))
                ++boardInside;

            if (! inside && edge >= 3.0f)
            {
                ++outsideSamples;
                if (! isNeutralLight (c))
                    ++crystalOutside;
            }
        }

    EXPECT_EQ (boardInside, 0);
    EXPECT_GT (outsideSamples, 1000);
    EXPECT_EQ (crystalOutside, 0);
}
