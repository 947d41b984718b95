/*
 * Shades a ring pixel by pixel: a radial ridge, faded out towards the outer edge, is multiplied by
 * how far the pixel lies towards the light. The sign of the product picks white or black and its
 * size becomes the alpha; pixels outside the ring stay transparent.
 */
#include "editor/render/BevelRing.h"

#include <cmath>

juce::Image kelva_ui::makeBevelRingImage()
{
    constexpr int size = 544;
    constexpr float innerRadius = 43.8f, outerRadius = 68.0f;

    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int py = 0; py < size; ++py)
    {
        const auto y = ((float) py + 0.5f) * 0.25f - 68.0f;

        for (int px = 0; px < size; ++px)
        {
            const auto x = ((float) px + 0.5f) * 0.25f - 68.0f;
            const auto r = std::sqrt (x * x + y * y);

            if (r < innerRadius || r >= outerRadius)
                continue;

            const auto h = (r - innerRadius) / 8.8f;
            // The profile is 0 at the inner edge and peaks at h = 1, radius 52.6, with about 0.61.
            const auto ridge = h * std::exp (-h * h / 2.0f);
            const auto t = std::min (1.0f, (outerRadius - r) / 7.0f);
            const auto fade = t * t * (3.0f - 2.0f * t);

            // The middle factor is the cosine towards the upper left; r >= 43.8 here.
            const auto v = fade * ((-x - y) / (r * 1.4142135f)) * ridge * 0.22f;

            pixels.setPixelColour (px, py,
                                   (v >= 0.0f ? juce::Colours::white : juce::Colours::black).withAlpha (std::abs (v)));
        }
    }

    return image;
}
