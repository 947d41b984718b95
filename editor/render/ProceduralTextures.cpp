/*
 * Renders one capsule-shaped height field into a lit, finely grained image, lying or upright. Both
 * public makers call renderCapsule, which turns pixels into shape coordinates, takes the slope of
 * the height by finite differences and shades it with two fixed light directions. Lengths are in
 * units of 171 pixels, so the outline lies at radius 1. No state is shared, and repeated calls
 * give the same pixels.
 */
#include "editor/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float halfHeightPx = 171.0f;
    constexpr float coreHalfLength = 0.77193f;   // 132 px of straight side either way
    constexpr float topRadius = 0.78f;

    float clamp01 (float v) noexcept { return std::min (std::max (v, 0.0f), 1.0f); }

    // Distance from the core segment along the long axis a, across the short axis b.
    float capsuleRadius (float a, float b) noexcept
    {
        const float along = std::max (std::abs (a) - coreHalfLength, 0.0f);
        return std::sqrt (along * along + b * b);
    }

    float groove (float a, float b) noexcept
    {
        const float u = (a + 0.035f) / 0.085f;
        const float v = std::max (std::abs (b) - 0.48f, 0.0f) / 0.12f;
        return std::exp (-(u * u) - v * v);
    }

    // The two pieces meet at 0.247: the top rises from 0.235 by 0.012 at q = 1, and the shoulder
    // starts there and eases to 0 at r = 1. Change one constant alone and a step appears, which
    // the slope sampling turns into a ring.
    float capsuleHeight (float a, float b) noexcept
    {
        const float r = capsuleRadius (a, b);

        if (r < topRadius)
        {
            const float q = r / topRadius;
            return 0.235f + 0.012f * (q * q) - 0.025f * groove (a, b);
        }

        const float u = clamp01 ((r - topRadius) / 0.22f);
        return 0.247f * (1.0f - u * u * (3.0f - 2.0f * u));
    }

    // The two textures share the shape but not the axes: the slopes and the
    // light are taken along the image's own x and y either way.
    juce::Image renderCapsule (bool tall)
    {
        const int width = tall ? 342 : 606;
        const int height = tall ? 606 : 342;
        const float centreX = (float) width * 0.5f;
        const float centreY = (float) height * 0.5f;

        const auto heightAt = [tall] (float x, float y) noexcept
        { return tall ? capsuleHeight (y, x) : capsuleHeight (x, y); };

        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        constexpr float e = 0.001f;

        for (int row = 0; row < height; ++row)
        {
            for (int column = 0; column < width; ++column)
            {
                const float x = ((float) column + 0.5f - centreX) / halfHeightPx;
                const float y = ((float) row + 0.5f - centreY) / halfHeightPx;
                const float a = tall ? y : x;
                const float b = tall ? x : y;
                const float r = capsuleRadius (a, b);

                // Skipped pixels stay transparent because the image is created cleared.
                if (r >= 1.005f)
                    continue;

                const float gx = -(heightAt (x + e, y) - heightAt (x - e, y)) / (2.0f * e);
                const float gy = -(heightAt (x, y + e) - heightAt (x, y - e)) / (2.0f * e);
                const float len = std::sqrt (gx * gx + gy * gy + 1.0f);

                const float specular = std::pow (std::max ((-0.23f * gx - 0.29f * gy + 0.929f) / len, 0.0f), 22.0f);
                const float diffuse = std::max ((-0.43f * gx - 0.54f * gy + 0.723f) / len, 0.0f);

                // A hash of the position, not a random number, so the grain repeats. It spans 0 to
                // 100, hence at most 0.48 grey levels either way before rounding.
                const int hash = (9277 * row + column * (17 * row + 1973)) % 101;
                const float dither = (float) (hash - 50) / 50.0f * 0.48f;

                float u = 5.0f * specular + 29.0f * diffuse + 23.0f + dither;
                if (r < topRadius)
                    u -= 3.7f;
                u -= 4.0f * groove (a, b);

                const int grey = (int) std::min (std::max (std::nearbyint (u), 0.0f), 255.0f);
                // Fades the edge over 0.01 units, about 1.7 pixels: opaque up to r = 0.995, about
                // half at 1, zero at 1.005, where the loop starts skipping.
                const int alpha = (int) (clamp01 ((1.005f - r) * 100.0f) * 255.0f);
                const auto cool = (juce::uint8) std::min (grey + 1, 255);

                pixels.setPixelColour (column, row, juce::Colour ((juce::uint8) grey, cool, cool, (juce::uint8) alpha));
            }
        }

        return image;
    }
}

juce::Image kelva_ui::makeWideCapsuleTexture() { return renderCapsule (false); }
juce::Image kelva_ui::makeTallCapsuleTexture() { return renderCapsule (true); }
