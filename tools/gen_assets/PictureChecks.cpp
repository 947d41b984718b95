/*
 * Tests decoded pictures against what was asked for and stops at the first fault, naming the pixel
 * or measure in error. The size and format check comes first in use, as the others read pixels by
 * position. The gemstone check finds the stone by brightness, then tests the ground around it, its
 * interior and its proportions, each step relying on the box found before. The lens check looks
 * for board-coloured pixels well inside the outline.
 */
#include "PictureChecks.h"

#include <algorithm>
#include <cmath>

namespace gen_assets
{

    using namespace kelva_pictures;

    namespace
    {
        // The brightest channel serves as brightness, so a deep pure colour still counts as stone.
        int maxChannel (const juce::Image::BitmapData& d, int x, int y)
        {
            const auto c = d.getPixelColour (x, y);
            return std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
        }
    }

    bool checkDecodedPicture (const juce::Image& image, const juce::String& name, int width, int height,
                              juce::String& error)
    {
        if (! image.isValid())
            error = name + " does not decode";
        else if (image.getWidth() != width || image.getHeight() != height)
            error = name + " is " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight())
                    + ", not " + juce::String (width) + " x " + juce::String (height);
        else if (image.getFormat() != juce::Image::RGB)
            error = name + " does not decode as RGB without alpha";
        else
            return true;

        return false;
    }

    bool showsCheckerboard (juce::Colour c, const LensSettings& s)
    {
        const auto r = (int) c.getRed(), g = (int) c.getGreen(), b = (int) c.getBlue();
        // Neutral means three exactly equal channels. The cut is 70 % of the darker board colour's
        // red, rounded down: with 205 and 255 it is 143.
        return r == g && g == b && r >= (int) (0.7 * std::min (s.dark.x, s.light.x));
    }

    bool checkGemstones (const juce::Image& image, const GemstoneSettings& gems, double accentAspect,
                         juce::String& error)
    {
        const auto tile = gems.tile;
        // Left edge of the third of three equal tiles: a strip 300 wide gives 200.
        const auto x0 = image.getWidth() / 3 * 2;

        // Guards the pixel reads below, which run over the full tile from x0.
        if (! image.isValid() || tile < 1 || x0 + tile > image.getWidth() || tile > image.getHeight())
        {
            error = "the gemstone picture does not hold three tiles of " + juce::String (tile);
            return false;
        }

        const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);

        // The crop box the panel computes: pixels with max channel above 15.
        int minX = tile, minY = tile, maxX = -1, maxY = -1;
        // The limits start inverted, so a tile with no bright pixel leaves maxX at -1 and fails
        // the next test.
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
                if (maxChannel (d, x0 + x, y) > 15)
                {
                    minX = std::min (minX, x);
                    maxX = std::max (maxX, x);
                    minY = std::min (minY, y);
                    maxY = std::max (maxY, y);
                }

        if (maxX <= minX || maxY <= minY)
        {
            error = "the third gemstone is missing";
            return false;
        }

        // Outside the stone's box (grown by one pixel for its soft edge) the ground is at most 8.
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
                if ((x < minX - 1 || x > maxX + 1 || y < minY - 1 || y > maxY + 1) && maxChannel (d, x0 + x, y) > 8)
                {
                    // Pixels above 15 are inside the box by construction, so what is caught here
                    // is faint spill of 9 to 15.
                    error = "the ground of the third gemstone is not black at (" + juce::String (x0 + x) + ", "
                            + juce::String (y) + ")";
                    return false;
                }

        // No holes: the keyed stone is opaque (max >= 22) wherever it is not near its rim.
        const auto cx = (minX + maxX) * 0.5, cy = (minY + maxY) * 0.5;
        // The half-axes lose 4 pixels and the test stops at 0.8 of the squared radius, which
        // leaves out the soft rim and the corners of the box. A box 201 pixels wide has hx = 96
        // and is tested to about 86 pixels from its centre.
        const auto hx = (maxX - minX) * 0.5 - 4.0, hy = (maxY - minY) * 0.5 - 4.0;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x)
            {
                const auto u = (x - cx) / hx, v = (y - cy) / hy;
                if (u * u + v * v < 0.8 && maxChannel (d, x0 + x, y) < 22)
                {
                    error =
                        "the third gemstone is not opaque at (" + juce::String (x0 + x) + ", " + juce::String (y) + ")";
                    return false;
                }
            }

        // The limits are inclusive, hence the + 1. The crop may differ from the glyph by 1 %: for
        // an aspect of 0.8, from 0.792 to 0.808.
        const auto cropAspect = (double) (maxX - minX + 1) / (double) (maxY - minY + 1);
        if (std::abs (cropAspect / accentAspect - 1.0) > 0.01)
        {
            error = "the third gemstone's crop is " + juce::String (cropAspect, 4)
                    + " wide per unit of height, the accent glyph " + juce::String (accentAspect, 4);
            return false;
        }

        return true;
    }

    // Does not test the picture's size: parts of lensCrop beyond the image are simply not looked
    // at, so checkDecodedPicture() should have passed first.
    bool checkLens (const juce::Image& image, const LensSettings& s, juce::String& error)
    {
        const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);

        for (int y = lensCrop.getY(); y < lensCrop.getBottom() && y < image.getHeight(); ++y)
            for (int x = lensCrop.getX(); x < lensCrop.getRight() && x < image.getWidth(); ++x)
            {
                // Distances are taken from the pixel's centre. The band of one pixel along the
                // outline is skipped, since edge pixels may mix crystal and board.
                const auto cx = x + 0.5, cy = y + 0.5;
                if (! insidePolygon (s.outline, cx, cy) || polygonEdgeDistance (s.outline, cx, cy) < 1.0)
                    continue;

                if (showsCheckerboard (d.getPixelColour (x, y), s))
                {
                    error = "crystal_lens shows the checkerboard inside its outline at (" + juce::String (x) + ", "
                            + juce::String (y) + ")";
                    return false;
                }
            }

        return true;
    }

}   // namespace gen_assets
