#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** One painted layer kept at device resolution.

    draw() re-renders the layer only when its content key, the context's
    physical pixel scale or the device rectangle it covers changes, and
    otherwise blits the stored pixels. The painter draws in design units.
*/
class CachedLayer
{
public:
    /** Draws the layer for area (design units), re-rendering it first through
        painter (any callable taking a juce::Graphics&) when needed.

        offset only changes how the cached pixels sit on the device grid; what
        is seen never moves. A context whose pixel scale is not usable (an
        editor briefly sized 0, see isUsableScale) leaves the cache alone and
        draws nothing.
    */
    template <typename Painter>
    void draw (juce::Graphics& g, juce::Rectangle<float> area, std::uint64_t contentKey, Painter&& painter,
               juce::Point<float> offset = {})
    {
        const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (! isUsableScale (s))
            return;

        const auto device = deviceRectangle (area, offset, s);

        if (needsRender (contentKey, s, device))
        {
            auto target = makeImage (device);

            {
                juce::Graphics lg (target);
                lg.addTransform (renderTransform (offset, s, device));
                painter (lg);
            }

            image = target;
            key = contentKey;
            scale = s;
            deviceBounds = device;
        }

        blit (g, offset);
    }

    /** The device pixels that area covers at scale s. */
    static juce::Rectangle<int> deviceRectangle (juce::Rectangle<float> area, juce::Point<float> offset,
                                                 float s) noexcept;

    /** Beyond this physical pixel scale a panel-sized cache would be absurd. */
    static constexpr float maximumScale = 64.0f;

    /** True for a scale the caches render at: finite, above 0 and at most maximumScale. */
    static bool isUsableScale (float s) noexcept;

    /** The transform that paints design units onto the pixels of an image
        covering device at scale s. */
    static juce::AffineTransform renderTransform (juce::Point<float> offset, float s,
                                                  juce::Rectangle<int> device) noexcept;

    /** Draws an image made at scale s for the device pixels device onto them,
        pixel for pixel, at the given opacity. */
    static void drawDeviceImage (juce::Graphics&, const juce::Image&, juce::Rectangle<int> device, float s,
                                 juce::Point<float> offset = {}, float opacity = 1.0f);

    /** A content key for a layer showing text in one of two states: the text's
        64-bit hash times 2 (mod 2^64), plus 1 when flag is set. */
    static std::uint64_t textKey (const juce::String& text, bool flag) noexcept;

    juce::Image image;                   // null until the first render
    std::uint64_t key = 0;               // content key of the stored pixels
    float scale = 0.0f;                  // physical pixel scale they were made for
    juce::Rectangle<int> deviceBounds;   // the device pixels they cover

private:
    bool needsRender (std::uint64_t contentKey, float s, juce::Rectangle<int> device) const noexcept;
    static juce::Image makeImage (juce::Rectangle<int> device);
    void blit (juce::Graphics&, juce::Point<float> offset) const;
};
