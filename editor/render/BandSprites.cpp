/*
 * Computes the streak images pixel by pixel from formulas. The index sets where along its length a
 * streak peaks and how its ripple runs. For each pixel, a bright core, a wider glow and a fringe
 * on one side add up to the alpha, while the distance from the streak's centre line picks the
 * colour from a ramp.
 */
#include "editor/render/BandSprites.h"

#include "lookandfeel/Palette.h"

#include <algorithm>
#include <cmath>

BandSprites BandSprites::render()
{
    BandSprites sprites;
    for (int i = 0; i < count; ++i)
        sprites.images[(size_t) i] = kelva_ui::makeBandSpriteImage (i);
    return sprites;
}

juce::Image kelva_ui::makeBandSpriteImage (int index)
{
    const int k = std::clamp (index, 0, BandSprites::count - 1);
    const float p = 0.3f + 0.065f * (float) k;
    const float q = 1.0f - p;
    const float rippleFrequency = 11.0f + (float) k;
    const float ripplePhase = 0.7f * (float) k;

    // Peach above the centre line through yellow, mint and sky blue to lavender below.
    const auto& ramp = vensa::palette::bandSpriteRamp;
    const auto& coreColour = vensa::palette::bandSpriteCore;

    juce::Image image (juce::Image::ARGB, BandSprites::width, BandSprites::height, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int i = 0; i < BandSprites::height; ++i)
    {
        const float v = ((float) i + 0.5f) / 32.0f - 1.0f;

        for (int j = 0; j < BandSprites::width; ++j)
        {
            const float t = ((float) j + 0.5f) / 128.0f;
            // A tent that is 0 at both ends and 1 at t = p. For index 0, p is 0.3, so t = 0.15
            // gives 0.5.
            const float w = std::max (std::min ((1.0f - t) / q, t / p), 0.0f);

            const float centre = 0.05f * std::abs (t - p) + 0.13f * (t - 0.5f);
            // The added 0.025 keeps the divisor below above zero at the ends, where w approaches
            // 0.
            const float halfWidth = 0.38f * std::pow (w, 1.4f) + 0.025f;
            const float d = (v - centre) / halfWidth;

            const float core = std::exp (-2.3f * d * d);
            const float fringe = (d - 0.85f) / 0.24f;
            const float ripple = 0.72f + 0.28f * std::sin (rippleFrequency * t + ripplePhase);
            const float intensity =
                (0.18f * std::exp (-(fringe * fringe)) + ripple * (0.16f * std::exp (-0.45f * d * d) + 0.63f * core))
                * std::pow (w, 0.75f);

            // The centre line (d = 0) gives 2, the ramp's middle colour. Stopping at 3.999 keeps m
            // at 3 or less, so ramp[m + 1] goes no further than index 4.
            const float pos = std::clamp ((0.34f * d + 0.5f) * 4.0f, 0.0f, 3.999f);
            const int m = (int) pos;
            const auto colour = ramp[(size_t) m]
                                    .interpolatedWith (ramp[(size_t) m + 1], pos - (float) m)
                                    .interpolatedWith (coreColour, core * 0.72f);

            pixels.setPixelColour (j, i, colour.withAlpha (std::clamp (intensity, 0.0f, 0.9f)));
        }
    }

    return image;
}
