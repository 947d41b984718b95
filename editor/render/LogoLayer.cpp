/*
 * Renders a logo once, from an SVG and a picture strip, into images that paint then only has to
 * blit: an embossed relief of the lettering, a shadow for the icon and the coloured accent. The
 * relief and the shadow are built in canvas units, whereas the accent image stays in SVG units and
 * reaches the canvas through placement. The constructor creates accentImage only after its checks
 * have passed, so an early return leaves it null and paint draws nothing.
 */
#include "editor/render/LogoLayer.h"

#include "editor/panel/PanelResources.h"
#include "editor/render/ReliefRenderers.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SvgOutlines.h"

#include <algorithm>
#include <cmath>

namespace
{
    const juce::Rectangle<float> leadWordBox { 114.0f, 18.0f, 10.0f, 9.0f };
    const juce::Rectangle<float> makerNameBox { 128.0f, 15.0f, 89.0f, 15.0f };

    constexpr float glyphLift = -0.38f;
    constexpr float wordmarkDesignRight = 108.38667f;

    // A drawing this large is not a logo; refusing it keeps the images bounded.
    constexpr float largestAccentSide = 8192.0f;

    juce::Path subtitleOutline (const char* resourceName, juce::Rectangle<float> box)
    {
        const auto resource = panel_resources::findEmbedded (resourceName);
        // A missing resource gives an empty path, which later adds nothing to the relief.
        return resource.data != nullptr ? vensa::svgToFittedOutline (resource.data, resource.size, box) : juce::Path();
    }

    // The accent's bounds grown by every non-empty glyph of no class.
    juce::Rectangle<float> wordmarkBounds (const juce::Path& accent, const juce::Array<juce::Path>& perPath,
                                           const juce::Array<bool>& unclassed)
    {
        auto wordmark = accent.getBounds();

        for (int i = 0; i < perPath.size(); ++i)
        {
            const auto b = perPath.getReference (i).getBounds();

            if (unclassed[i] && ! b.isEmpty())
                wordmark = wordmark.getUnion (b);
        }

        return wordmark;
    }

    // The wordmark glyphs placed on the canvas, but not the lettering in the
    // version text's corner.
    juce::Path wordmarkGlyphs (const juce::Array<juce::Path>& perPath, const juce::Array<bool>& unclassed,
                               const juce::AffineTransform& placement)
    {
        juce::Path glyphs;

        for (int i = 0; i < perPath.size(); ++i)
        {
            if (! unclassed[i])
                continue;

            auto glyph = perPath.getReference (i);
            glyph.applyTransform (placement);
            // The bounds are taken after the transform, so 30 and 32 are canvas units. Both
            // conditions must hold for a glyph to be dropped: one starting at (20, 35) goes, one
            // at (20, 20) stays.
            const auto b = glyph.getBounds();

            if (! (b.getX() < 30.0f && b.getY() > 32.0f))
                glyphs.addPath (glyph);
        }

        return glyphs;
    }

    // The picture stretched over accentArea into the accent image, which covers paddedBounds.
    void drawAccentPicture (juce::Image& accentImage, const juce::Image& picture, juce::Rectangle<float> accentArea,
                            juce::Rectangle<float> paddedBounds)
    {
        constexpr auto ppu = LogoLayer::accentPixelsPerUnit;

        // The picture shrinks several times over into the accent image: average
        // it down to the pixels it will cover first, so no detail is skipped.
        const auto targetW = (int) std::max (1.0f, std::round (accentArea.getWidth() * ppu));
        // Each target is at least one pixel, and a picture that is not larger in both directions
        // is drawn unreduced.
        const auto targetH = (int) std::max (1.0f, std::round (accentArea.getHeight() * ppu));
        const auto reduced = picture.getWidth() > targetW && picture.getHeight() > targetH
                                 ? vensa::boxReduce (picture, targetW, targetH)
                                 : picture;

        juce::Graphics g (accentImage);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // The picture is first stretched over accentArea in SVG units; then the corner of
        // paddedBounds moves to the origin and the result is scaled to pixels. The shift must
        // precede the scaling because it is in SVG units.
        g.drawImageTransformed (
            reduced,
            juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                .getTransformToFit (reduced.getBounds().toFloat(), accentArea)
                .followedBy (
                    juce::AffineTransform::translation (-paddedBounds.getX(), -paddedBounds.getY()).scaled (ppu)));
    }
}

//==============================================================================
LogoLayer::LogoLayer (const juce::XmlElement& logoSvg, const juce::Image& logoPicture, const juce::Image& background,
                      juce::Rectangle<float> backgroundArea, juce::Rectangle<float> logoArea)
{
    subtitle[0] = subtitleOutline ("subtitle_lead_svg", leadWordBox);
    subtitle[1] = subtitleOutline ("subtitle_maker_svg", makerNameBox);

    const auto drawable = juce::Drawable::createFromSVG (logoSvg);

    if (drawable == nullptr || ! logoPicture.isValid())
        return;

    const auto drawingBounds = drawable->getDrawableBounds();

    if (drawingBounds.isEmpty() || ! drawingBounds.isFinite() || logoArea.isEmpty())
        return;

    svgBounds = drawingBounds;

    juce::Array<juce::Path> perPath, unusedOutlines;
    juce::Array<bool> unclassed, unusedFlags;
    // Only this call's per-glyph lists are used further on. The wordmark is measured and built
    // from the glyphs flagged in unclassed; lettering itself serves just to check that the class
    // has an outline at all.
    const auto lettering = vensa::svgClassOutline (logoSvg, "st1", glyphLift, perPath, unclassed);
    const auto accent = vensa::svgClassOutline (logoSvg, "st2", glyphLift, unusedOutlines, unusedFlags);

    if (lettering.isEmpty() || accent.isEmpty())
        return;

    // The margin goes on every side, so a 100 x 20 drawing becomes 102.6 x 22.6.
    const auto padded = drawingBounds.expanded (1.3f);
    const auto accentWidth = std::ceil (accentPixelsPerUnit * padded.getWidth());
    const auto accentHeight = std::ceil (accentPixelsPerUnit * padded.getHeight());

    // Written as a negated <= so that NaN is refused too. It must come before the casts to int
    // below, which are undefined for values that do not fit.
    if (! (accentWidth <= largestAccentSide && accentHeight <= largestAccentSide))
        return;

    paddedBounds = padded;

    const auto wordmark = wordmarkBounds (accent, perPath, unclassed);

    // Keeps the proportions, flush left and centred vertically. A 200 x 50 drawing in a 100 x 40
    // area is scaled by 0.5, which leaves 7.5 units above and below.
    placement = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid)
                    .getTransformToFit (svgBounds, logoArea);

    wordmarkRight = wordmark.transformedBy (placement).getRight();
    // The subtitle boxes suit a wordmark that ends at wordmarkDesignRight. If the placed one ends
    // 2 units further right, the subtitle moves 2 units right with it.
    subtitleOffsetX = wordmarkRight - wordmarkDesignRight;

    accentImage =
        juce::Image (juce::Image::ARGB, (int) accentWidth, (int) accentHeight, true, juce::SoftwareImageType());

    auto relief = wordmarkGlyphs (perPath, unclassed, placement);

    // The subtitle outlines were fitted to canvas boxes already, so they take only the sideways
    // shift and not placement.
    for (const auto& part : subtitle)
        relief.addPath (part, juce::AffineTransform::translation (subtitleOffsetX, 0.0f));

    kelva_ui::renderEmbossedPath (wordmarkRelief, relief, background, backgroundArea, 3, false);

    const auto keyed = keyPicture (logoPicture);

    // With no usable box the accent image stays transparent but valid, so paint still draws the
    // relief.
    if (! keyed.box.isEmpty())
    {
        const auto picture = keyed.keyed.getClippedImage (keyed.box);
        const auto accentArea = accent.getBounds();

        kelva_ui::renderIconShadow (iconShadow, picture, accentArea.transformedBy (placement),
                                    vensa::palette::logoShadowTint);
        drawAccentPicture (accentImage, picture, accentArea, paddedBounds);
    }

    // Has to come after all drawing into these images, as the levels are prepared from them as
    // they stand now.
    reliefTopLevel = vensa::prepareFilteredLevels (wordmarkRelief.image, 3);
    shadowTopLevel = vensa::prepareFilteredLevels (iconShadow.image, 3);
    accentTopLevel = vensa::prepareFilteredLevels (accentImage, 2);
}

//==============================================================================
void LogoLayer::paint (juce::Graphics& g) const
{
    if (! accentImage.isValid())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // Maps relief pixels to the canvas: with the area starting at x = 10, pixel column 80 lands at
    // 80 / 8 + 10 = 20.
    const auto reliefTransform = [] (const EmbossedImage& e)
    {
        return juce::AffineTransform::scale (1.0f / EmbossedImage::pixelsPerUnit)
            .translated (e.area.getX(), e.area.getY());
    };

    vensa::drawImageFromCoveringLevel (g, wordmarkRelief.image, reliefTopLevel, reliefTransform (wordmarkRelief));

    // Drawn after the relief and before the accent, so that the accent lies on top of its shadow.
    if (iconShadow.image.isValid())
    {
        const juce::Graphics::ScopedSaveState shadowState (g);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        vensa::drawImageFromCoveringLevel (g, iconShadow.image, shadowTopLevel, reliefTransform (iconShadow));
    }

    // Undoes the mapping used when the accent was drawn, from pixels back to SVG units, and only
    // then applies placement.
    vensa::drawImageFromCoveringLevel (g, accentImage, accentTopLevel,
                                       juce::AffineTransform::scale (1.0f / accentPixelsPerUnit)
                                           .translated (paddedBounds.getX(), paddedBounds.getY())
                                           .followedBy (placement));
}

//==============================================================================
LogoLayer::KeyedPicture LogoLayer::keyPicture (const juce::Image& strip)
{
    KeyedPicture result;

    if (! strip.isValid())
        return result;

    // The strip is taken as three equal parts side by side, of which only the last is used. The
    // division drops any remainder: a width of 302 gives parts of 100 and reads columns 200 to
    // 299.
    const int w3 = strip.getWidth() / 3;
    const int h = strip.getHeight();

    if (w3 < 1)
        return result;

    const auto variant = strip.getClippedImage ({ 2 * w3, 0, w3, h });
    result.keyed = juce::Image (juce::Image::ARGB, w3, h, true, juce::SoftwareImageType());

    // The limits start inside out, so the first pixel that counts sets all four, and with no such
    // pixel the box stays empty.
    int minX = w3, minY = h, maxX = 0, maxY = 0;

    {
        const juce::Image::BitmapData src (variant, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData dst (result.keyed, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w3; ++x)
            {
                const auto c = src.getPixelColour (x, y);
                const int m = std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
                // The brightest channel decides the alpha: 8 or less is transparent, 22 or more is
                // opaque, and 15 gives exactly 0.5, which does not yet count towards the box
                // below.
                const auto alpha = juce::jlimit (0.0f, 1.0f, (float) (m - 8) / 14.0f);

                dst.setPixelColour (x, y, juce::Colour (c.getRed(), c.getGreen(), c.getBlue()).withAlpha (alpha));

                if (alpha > 0.5f)
                {
                    minX = std::min (minX, x);
                    minY = std::min (minY, y);
                    maxX = std::max (maxX, x);
                    maxY = std::max (maxY, y);
                }
            }
        }
    }

    // Both limits are inclusive, hence the + 1: columns 10 to 19 make a width of 10. Content only
    // one pixel wide or high leaves the box empty.
    if (maxX > minX && maxY > minY)
        result.box = { minX, minY, maxX - minX + 1, maxY - minY + 1 };

    return result;
}
