/*
 * Keeps a layer's pixels on the device grid so that stored and screen pixels match one to one. An
 * area becomes a whole-pixel device rectangle, renderTransform paints design units into an image
 * of that size, and drawDeviceImage applies the inverse mapping when blitting. Content key, scale
 * and device rectangle together decide whether the stored image still serves.
 */
#include "editor/panel/CachedLayer.h"

#include <cmath>

std::uint64_t CachedLayer::textKey (const juce::String& text, bool flag) noexcept
{
    // Unsigned, so that doubling wraps instead of overflowing.
    return (std::uint64_t) text.hashCode64() * 2u + (flag ? 1u : 0u);
}

bool CachedLayer::isUsableScale (float s) noexcept { return std::isfinite (s) && s > 0.0f && s <= maximumScale; }

juce::Rectangle<int> CachedLayer::deviceRectangle (juce::Rectangle<float> area, juce::Point<float> offset,
                                                   float s) noexcept
{
    // Rounds outwards so no partly covered pixel is lost: x 10.5 and width 20 at scale 1.5 span
    // 15.75 to 45.75, giving pixels 15 to 46.
    return juce::Rectangle<float> ((offset.x + area.getX()) * s, (offset.y + area.getY()) * s, area.getWidth() * s,
                                   area.getHeight() * s)
        .getSmallestIntegerContainer();
}

bool CachedLayer::needsRender (std::uint64_t contentKey, float s, juce::Rectangle<int> device) const noexcept
{
    // Written as ! (a == b) so that a NaN scale always counts as a change.
    return image.isNull() || contentKey != key || ! (s == scale) || device != deviceBounds;
}

juce::Image CachedLayer::makeImage (juce::Rectangle<int> device)
{
    // An empty area still gets a 1 by 1 image, cleared to transparent.
    return juce::Image (juce::Image::ARGB, juce::jmax (1, device.getWidth()), juce::jmax (1, device.getHeight()), true,
                        juce::SoftwareImageType());
}

juce::AffineTransform CachedLayer::renderTransform (juce::Point<float> offset, float s,
                                                    juce::Rectangle<int> device) noexcept
{
    // A design x of 10 at scale 2 with device x 20 lands on image pixel 0.
    return juce::AffineTransform::translation (offset.x, offset.y)
        .scaled (s)
        .translated ((float) -device.getX(), (float) -device.getY());
}

void CachedLayer::blit (juce::Graphics& g, juce::Point<float> offset) const
{
    drawDeviceImage (g, image, deviceBounds, scale, offset);
}

void CachedLayer::drawDeviceImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> device, float s,
                                   juce::Point<float> offset, float opacity)
{
    // Restores the caller's opacity on return.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (opacity);
    g.drawImageTransformed (image, juce::AffineTransform::translation ((float) device.getX(), (float) device.getY())
                                       .scaled (1.0f / s)
                                       .translated (-offset.x, -offset.y));
}
