/*
 * Turns an outline or an icon into a pixel image at ppu pixels per design unit, and reports the
 * rectangle it covers in out.area. The embossed path goes from outline to mask, then to a signed
 * distance and height per pixel, and last to a lit copy of the background texture. The icon shadow
 * takes the icon's alpha, pulls displaced copies of it from higher rows, blurs them and merges
 * them into one tinted black shadow. Both paths share the row-major float fields and the grid
 * limits in gridSize, and both clear out.image before checking their inputs, so a refused input
 * leaves an invalid image.
 */
#include "editor/render/ReliefRenderers.h"

#include "lookandfeel/FilteredImageDraw.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float ppu = EmbossedImage::pixelsPerUnit;
    constexpr float unreachedDistance = 10000.0f;   // further than any field reaches
    constexpr float diagonal = 1.414214f;

    // Beyond this the inputs are not artwork any more; refuse rather than allocate gigabytes.
    constexpr int maxSide = 16384;
    // Needed as well as maxSide: 16384 x 4096 is exactly this many pixels and passes, while 16384
    // x 16384 has sides within range but four times the pixels. Several float fields of the same
    // size are allocated beside the image, so the real memory use is a multiple of this.
    constexpr double maxPixels = 64.0 * 1024.0 * 1024.0;

    // depth and rimHeight are heights in design units, and depthScale is the distance from the
    // edge over which the floor sinks to full depth. floorGain brightens the texture at full
    // depth; the other factors are fractions used in shadeRelief.
    struct ReliefPreset
    {
        float depth, depthScale, floorGain, ambient, specular, rimHeight, topShadow;
        bool grain;
    };

    // Any number other than 1 or 2 gets the last set, negative ones included. Preset 0 does not
    // get here, because renderEmbossedPath returns first.
    ReliefPreset presetFor (int preset) noexcept
    {
        switch (preset)
        {
            case 1:
                return { 0.48f, 0.36f, 1.3f, 0.66f, 0.12f, 0.025f, 0.14f, false };
            case 2:
                return { 0.85f, 0.48f, 1.48f, 0.48f, 0.2f, 0.04f, 0.25f, false };
            default:
                return { 0.68f, 0.32f, 1.75f, 0.48f, 0.25f, 0.018f, 0.22f, true };
        }
    }

    // In the bold tail these two replace the preset's depthScale and floorGain, so the tail
    // reaches its floor sooner and comes out brighter. tailStart is a fraction of the outline's
    // width.
    constexpr float tailDepthScale = 0.2f;
    constexpr float tailFloorGain = 2.35f;
    constexpr float tailStart = 0.62f;

    float clamp01 (float v) noexcept { return std::min (std::max (v, 0.0f), 1.0f); }
    float smoothstep (float s) noexcept { return s * s * (3.0f - 2.0f * s); }

    bool isFinite (juce::Rectangle<float> r) noexcept
    {
        return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth())
               && std::isfinite (r.getHeight());
    }

    // The pixel grid at 8 per unit over area; false when it cannot be allocated sensibly.
    bool gridSize (juce::Rectangle<float> area, int& width, int& height) noexcept
    {
        // Rounded up so that a partly covered last pixel still gets a column: 10.05 units at 8 per
        // unit is 80.4, giving 81. Working in double keeps w * h from overflowing before it is
        // compared.
        const double w = std::ceil ((double) ppu * area.getWidth());
        const double h = std::ceil ((double) ppu * area.getHeight());

        // Written as a negated conjunction so that NaN, which fails every comparison, is refused
        // too. The casts below rely on this range.
        if (! (w >= 1.0 && h >= 1.0 && w <= maxSide && h <= maxSide && w * h <= maxPixels))
            return false;

        width = (int) w;
        height = (int) h;
        return true;
    }

    bool hasOnlyFinitePoints (const juce::Path& path)
    {
        for (juce::Path::Iterator it (path); it.next();)
            for (const float v : { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 })
                if (! std::isfinite (v))
                    return false;
        return true;
    }

    // Cleared to transparent because the shading loops skip pixels and count on those staying
    // empty. The software image type keeps the pixels in main memory, where BitmapData reads and
    // writes them directly.
    juce::Image clearedImage (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    // Alpha as 0 to 1, row by row without padding, which is the layout that sampleRow, blurField
    // and the index lambdas expect.
    std::vector<float> alphaField (const juce::Image& image)
    {
        const int w = image.getWidth(), h = image.getHeight();
        std::vector<float> field ((size_t) w * (size_t) h);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                field[(size_t) y * (size_t) w + (size_t) x] = (float) data.getPixelColour (x, y).getAlpha() / 255.0f;

        return field;
    }

    // Column x of the field at fractional row r, linear between rows; rows outside count as 0.
    float sampleRow (const std::vector<float>& field, int width, int height, int x, float r) noexcept
    {
        const float below = std::floor (r);
        // Tested before the cast, since converting NaN or a huge float to int is undefined. Row -1
        // is let through because row 0 still contributes there: r = -0.25 gives below = -1 and f =
        // 0.75, so the result is 0.75 of row 0.
        if (! (below >= -1.0f && below < (float) height))
            return 0.0f;

        const int r0 = (int) below;
        const float f = r - below;
        const auto at = [&] (int row)
        { return row >= 0 && row < height ? field[(size_t) row * (size_t) width + (size_t) x] : 0.0f; };
        return (1.0f - f) * at (r0) + f * at (r0 + 1);
    }

    int nearestIndex (float v, int size) noexcept
    {
        // Halves to even, clamped in floating point so that NaN and huge values stay in range.
        const float r = std::nearbyint (v);
        if (! (r > 0.0f))
            return 0;
        return r >= (float) (size - 1) ? size - 1 : (int) r;
    }

    //==============================================================================
    // The embossed relief, in the order renderEmbossedPath builds it.

    struct ReliefGrid
    {
        juce::Rectangle<float> area;   // design units the W x H pixels cover
        int W, H;
        float tailX;   // where the bold tail starts, design units
        bool boldTail;

        size_t index (int x, int y) const noexcept { return (size_t) y * (size_t) W + (size_t) x; }
        size_t size() const noexcept { return (size_t) W * (size_t) H; }
    };

    // One entry per grid pixel, addressed with ReliefGrid::index. height has the opposite sign to
    // signedDistance: negative where the surface is sunk inside the outline, slightly positive on
    // the rim outside.
    struct ReliefField
    {
        std::vector<float> signedDistance, height;   // design units; positive inside
        std::vector<bool> inTail;
    };

    // The outline filled white, its tail stroked thicker when bold.
    juce::Image outlineMask (const ReliefGrid& grid, const juce::Path& outline, juce::Rectangle<float> b)
    {
        auto mask = clearedImage (grid.W, grid.H);
        {
            // The inner scope ends the Graphics before the mask is handed back and its pixels are
            // read.
            juce::Graphics g (mask);
            // Moves the area's corner to the origin and then scales, so everything drawn below,
            // the clip rectangle included, is given in design units.
            g.addTransform (juce::AffineTransform::translation (-grid.area.getX(), -grid.area.getY()).scaled (ppu));
            g.setColour (juce::Colours::white);
            g.fillPath (outline);

            if (grid.boldTail)
            {
                // Set after the fill so that it limits the stroke alone. The left edge is rounded
                // up to a whole unit, so a tailX of 41.2 clips at 42; the full outline width
                // counted from there reaches past the right end.
                g.reduceClipRegion (juce::Rectangle<int> ((int) std::ceil (grid.tailX), (int) std::floor (b.getY()) - 1,
                                                          (int) std::ceil (b.getWidth()),
                                                          (int) std::ceil (b.getHeight()) + 2));
                // The stroke is centred on the outline, so it thickens the tail by 0.14 units
                // outwards, a little over one pixel.
                g.strokePath (outline, juce::PathStrokeType (0.28f));
            }
        }

        return mask;
    }

    // Sunk below the surface inside the outline, a small raised rim just outside it.
    ReliefField reliefOf (const ReliefGrid& grid, const juce::Image& mask, const ReliefPreset& c)
    {
        const int W = grid.W, H = grid.H;
        // Each field is zero on the pixels it measures towards and unreachedDistance elsewhere,
        // ready for the distance transform. If no mask pixel reaches alpha 128, toInside stays at
        // 10000 throughout, the signed distance is -1250 and shadeRelief draws nothing.
        std::vector<float> toOutside (grid.size(), unreachedDistance), toInside (grid.size(), unreachedDistance);
        {
            const juce::Image::BitmapData data (mask, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    (data.getPixelColour (x, y).getAlpha() >= 128 ? toInside : toOutside)[grid.index (x, y)] = 0.0f;
        }
        kelva_ui::chamferDistanceTransform (toOutside, W, H);
        kelva_ui::chamferDistanceTransform (toInside, W, H);

        const auto n = grid.size();
        ReliefField relief { std::vector<float> (n), std::vector<float> (n), std::vector<bool> (n) };

        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const auto i = grid.index (x, y);
                // One of the two distances is zero at every pixel, so the difference carries the
                // sign. It steps straight from -0.125 to 0.125 across an edge and is not 0 on any
                // pixel beside it.
                const float sd = (toOutside[i] - toInside[i]) / ppu;
                const bool tail = grid.boldTail && grid.area.getX() + ((float) x + 0.5f) / ppu >= grid.tailX;
                relief.signedDistance[i] = sd;
                relief.inTail[i] = tail;

                if (sd >= 0.0f)
                {
                    // With preset 1, the first pixel inside has sd = 0.125, so s = 0.347,
                    // smoothstep gives 0.278 and the height is -0.133. Full depth is reached from
                    // the third pixel in, at sd = 0.375.
                    const float s = clamp01 (sd / (tail ? tailDepthScale : c.depthScale));
                    relief.height[i] = -c.depth * smoothstep (s);
                }
                else
                {
                    // A bell curve with its crest 0.12 units outside the edge, almost exactly on
                    // the first outside pixel at -0.125.
                    const float u = (sd + 0.12f) / 0.2f;
                    relief.height[i] = c.rimHeight * std::exp (-(u * u));
                }
            }

        return relief;
    }

    // The background texture under the relief, lit from above.
    juce::Image shadeRelief (const ReliefGrid& grid, const ReliefField& relief, const std::vector<float>& maskAlpha,
                             const ReliefPreset& c, const juce::Image& background,
                             juce::Rectangle<float> backgroundArea)
    {
        const int W = grid.W, H = grid.H;
        const auto& area = grid.area;
        const auto& reliefHeight = relief.height;
        const auto index = [&grid] (int x, int y) { return grid.index (x, y); };

        // How many rows the shadow of the upper edge reaches down, growing with depth: 3, 5 and 4
        // rows for presets 1, 2 and the default.
        const int shadowRows = (int) std::nearbyint (6.0f * c.depth);
        const int bgW = background.getWidth(), bgH = background.getHeight();
        const juce::Image::BitmapData texture (background, juce::Image::BitmapData::readOnly);

        auto image = clearedImage (W, H);
        {
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

            // The outermost pixels are left out because the slopes read all four neighbours. They
            // stay transparent, and the margin renderEmbossedPath adds keeps the relief away from
            // them.
            for (int y = 1; y <= H - 2; ++y)
                for (int x = 1; x <= W - 2; ++x)
                {
                    const auto i = index (x, y);
                    const float sd = relief.signedDistance[i];
                    if (! (sd >= -0.55f))
                        continue;

                    // Pixels are 1/8 unit apart, so the central difference over two is times 4 per unit.
                    const float gx = -(reliefHeight[index (x + 1, y)] - reliefHeight[index (x - 1, y)]) * 4.0f;
                    const float gy = -(reliefHeight[index (x, y + 1)] - reliefHeight[index (x, y - 1)]) * 4.0f;
                    // The surface normal is (gx, gy, 1) divided by its length. As y grows
                    // downwards, the wall below the upper edge has a positive ny and turns dark,
                    // while the lower wall turns bright.
                    const float len = std::sqrt (gx * gx + gy * gy + 1.0f);
                    const float ny = gy / len, nz = 1.0f / len;

                    // The light comes from (0, -0.82, 0.572), practically a unit vector. A flat
                    // surface gives d = 0.572, so dividing by that below makes shade exactly 1
                    // there and leaves the texture's brightness alone.
                    const float d = std::max (0.572f * nz - 0.82f * ny, 0.0f);
                    const float shade = c.ambient + (1.0f - c.ambient) * d / 0.572f;
                    // On a flat surface this is 0.866025 to the power 28, about 0.0178. Taking off
                    // 0.018 therefore leaves no highlight on flat parts, only on slopes turned
                    // towards the light.
                    const float sp =
                        std::max (std::pow (std::max (0.866025f * nz - 0.5f * ny, 0.0f), 28.0f) - 0.018f, 0.0f)
                        * c.specular;

                    const float a0 = maskAlpha[i];
                    // Looks up the mask shadowRows higher, held at row 0. A pixel inside the
                    // outline whose counterpart up there is outside gets darkened, for preset 1 by
                    // a factor of 0.86.
                    const float a1 = maskAlpha[index (x, std::max (y - shadowRows, 0))];
                    const float top = 1.0f - a0 * c.topShadow * (1.0f - a1);

                    const bool tail = relief.inTail[i];
                    // Uses the same ramp as the height in reliefOf, so the brightening follows the
                    // depth: gain is 1 at the edge and outside, and floorGain on the flat floor.
                    // Change the two together.
                    const float m = smoothstep (clamp01 (std::max (sd, 0.0f) / (tail ? tailDepthScale : c.depthScale)));
                    const float gain = 1.0f + ((tail ? tailFloorGain : c.floorGain) - 1.0f) * m;

                    const float px = area.getX() + ((float) x + 0.5f) / ppu;
                    const float py = area.getY() + ((float) y + 0.5f) / ppu;
                    // The pixel's centre is mapped into the background. nearestIndex holds the
                    // result in range, so parts of the relief lying beyond backgroundArea repeat
                    // the texture's border pixels.
                    const int column =
                        nearestIndex ((px - backgroundArea.getX()) / backgroundArea.getWidth() * (float) bgW, bgW);
                    const int row =
                        nearestIndex ((py - backgroundArea.getY()) / backgroundArea.getHeight() * (float) bgH, bgH);
                    const auto colour = texture.getPixelColour (column, row);

                    // Depends on py alone, so it is the same along a row, and m keeps it off the
                    // rim. Its amplitude is about three quarters of one 8-bit level.
                    const float grain = c.grain ? 0.003f * m * std::sin (57.0f * py) : 0.0f;
                    // Highlight and grain are added after the multiplications, so a dark texture
                    // does not swallow them. The clamp is needed because shade * gain can exceed
                    // 1.
                    const auto channel = [&] (float v) { return clamp01 (v * shade * gain * top + sp + grain); };

                    float alpha = 1.0f;
                    // Fades the rim into transparency between 0.33 and 0.55 units outside the
                    // edge: sd = -0.5 gives alpha 0.13. The ramp ends at 0 exactly where the skip
                    // test above cuts in.
                    if (sd < 0.0f)
                        alpha = smoothstep (clamp01 ((sd + 0.55f) / 0.22f));

                    pixels.setPixelColour (x, y,
                                           juce::Colour::fromFloatRGBA (channel (colour.getFloatRed()),
                                                                        channel (colour.getFloatGreen()),
                                                                        channel (colour.getFloatBlue()), alpha));
                }
        }

        return image;
    }

    //==============================================================================
    // Two copies of the icon's alpha A (W x H, over area), each fallen below the
    // icon in iconArea, and how far the soft shadow spreads at each pixel.
    struct FallingCopies
    {
        std::vector<float> nearCopy, farCopy, spreadMix;
    };

    // Works backwards: for each target pixel it finds the source row that falls onto it and
    // samples A there, so uneven falls leave no holes. A, W and H must describe the same grid as
    // area.
    FallingCopies fallingCopies (const std::vector<float>& A, int W, int H, juce::Rectangle<float> area,
                                 juce::Rectangle<float> iconArea)
    {
        const auto index = [W] (int x, int y) { return (size_t) y * (size_t) W + (size_t) x; };

        const auto rowWeight = [&] (float r)
        {
            // Converts a grid row to a fraction of the icon's height and weighs it with a bell
            // curve centred at 0.52 of that height.
            const float v = (((r + 0.5f) / ppu + area.getY() - iconArea.getY()) / iconArea.getHeight() - 0.52f) / 0.28f;
            return std::exp (-v * v / 2.0f);
        };

        const auto n = (size_t) W * (size_t) H;
        FallingCopies copies { std::vector<float> (n), std::vector<float> (n), std::vector<float> (n) };

        for (int x = 0; x < W; ++x)
        {
            const float u =
                ((((float) x + 0.5f) / ppu + area.getX() - iconArea.getX()) / iconArea.getWidth() - 0.5f) / 0.32f;
            // Depends on the column alone, which is why x is the outer loop. It is 1 at the icon's
            // centre line and about 0.3 at its sides.
            const float gx = std::exp (-u * u / 2.0f);

            for (int y = 0; y < H; ++y)
            {
                // Each copy falls further where its source row is nearer the icon's middle: a fixed point.
                float r1 = (float) y - 8.4f, r2 = (float) y - 10.8f;
                // The starting rows assume the least falls, 1.05 and 1.35 units. Each round
                // recomputes the fall from the row last found; at most it is 2.15 units for the
                // near copy and 2.45 for the far one.
                for (int k = 0; k < 4; ++k)
                {
                    r1 = (float) y - ppu * (1.05f + 1.1f * gx * (0.72f + 0.28f * rowWeight (r1)));
                    r2 = (float) y - ppu * (1.35f + 1.1f * gx * (0.72f + 0.28f * rowWeight (r2)));
                }

                const auto i = index (x, y);
                copies.nearCopy[i] = sampleRow (A, W, H, x, r1);
                copies.farCopy[i] = sampleRow (A, W, H, x, r2);
                // Between 0 and 1, and largest where the copy falls furthest. renderIconShadow
                // uses it to blend from the tight blur to the loose one, so it needs the settled
                // r1.
                copies.spreadMix[i] = (0.72f + 0.28f * rowWeight (r1)) * gx;
            }
        }

        return copies;
    }
}

// Works in place on a field holding 0 at the targets and large values elsewhere, and leaves
// distances in pixels. Steps cost 1 straight and 1.414214 diagonally, so a pixel 2 across and 1
// down from a target gets 2.414 where the true distance is 2.236. A field whose size does not
// match is left untouched.
void kelva_ui::chamferDistanceTransform (std::vector<float>& field, int width, int height)
{
    if (width < 1 || height < 1 || field.size() != (size_t) width * (size_t) height)
        return;

    const auto at = [&] (int x, int y) -> float& { return field[(size_t) y * (size_t) width + (size_t) x]; };
    const auto relax = [&] (float& v, int x, int y, float weight)
    {
        if (x >= 0 && x < width && y >= 0 && y < height)
            v = std::min (v, at (x, y) + weight);
    };

    // Carries distances right and down. The scan order matters: the four neighbours read here have
    // already been updated in this pass.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto& v = at (x, y);
            relax (v, x - 1, y, 1.0f);
            relax (v, x, y - 1, 1.0f);
            relax (v, x - 1, y - 1, diagonal);
            relax (v, x + 1, y - 1, diagonal);
        }

    // The mirror image of the first pass, carrying distances left and up. Without it, pixels above
    // a target would keep their starting value.
    for (int y = height; --y >= 0;)
        for (int x = width; --x >= 0;)
        {
            auto& v = at (x, y);
            relax (v, x + 1, y, 1.0f);
            relax (v, x, y + 1, 1.0f);
            relax (v, x + 1, y + 1, diagonal);
            relax (v, x - 1, y + 1, diagonal);
        }
}

// A Gaussian blur done as a horizontal and then a vertical pass. sigma is in design units and
// scale turns it into pixels: 0.18 at 8 per unit is 1.44 pixels, giving a radius of 5. A size
// mismatch returns an empty vector, so callers must pass matching dimensions before indexing the
// result.
std::vector<float> kelva_ui::blurField (const std::vector<float>& field, float sigma, float scale, int width,
                                        int height)
{
    if (width < 1 || height < 1 || field.size() != (size_t) width * (size_t) height)
        return {};

    const float spread = sigma * scale;
    const float reach = std::ceil (3.0f * spread);

    // No spread, no taps: sigma 0 would otherwise give a 0/0 kernel.
    if (! (spread > 0.0f) || ! (reach >= 1.0f))
        return field;

    // Taps beyond the field never land, but they still count in the kernel's sum.
    const int radius = (int) std::min (reach, (float) (1 << 20));
    std::vector<float> kernel ((size_t) (2 * radius + 1));
    float sum = 0.0f;

    for (int i = -radius; i <= radius; ++i)
    {
        const float k = std::exp (-(float) (i * i) / (2.0f * spread * spread));
        kernel[(size_t) (i + radius)] = k;
        sum += k;
    }

    // Makes the weights sum to 1, so the blur keeps the level of a flat region. Near the border
    // the missing taps count as 0, and values fade there.
    for (auto& k : kernel)
        k /= sum;

    const int reachX = std::min (radius, width - 1);
    const int reachY = std::min (radius, height - 1);
    // The passes need separate buffers: writing back into the source would feed blurred values to
    // the neighbouring pixels.
    std::vector<float> temp (field.size(), 0.0f), result (field.size(), 0.0f);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float acc = 0.0f;
            // The bounds keep x + i within the row, so the inner loop needs no test of its own.
            for (int i = std::max (-reachX, -x); i <= std::min (reachX, width - 1 - x); ++i)
                acc += kernel[(size_t) (i + radius)] * field[(size_t) y * (size_t) width + (size_t) (x + i)];
            temp[(size_t) y * (size_t) width + (size_t) x] = acc;
        }

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float acc = 0.0f;
            for (int i = std::max (-reachY, -y); i <= std::min (reachY, height - 1 - y); ++i)
                acc += kernel[(size_t) (i + radius)] * temp[(size_t) (y + i) * (size_t) width + (size_t) x];
            result[(size_t) y * (size_t) width + (size_t) x] = acc;
        }

    return result;
}

// background must not refer to out.image, which is cleared before background is read. When an
// input is refused, out.area keeps its earlier value, so the image's validity is what tells a
// caller whether there is a result.
void kelva_ui::renderEmbossedPath (EmbossedImage& out, const juce::Path& outline, const juce::Image& background,
                                   juce::Rectangle<float> backgroundArea, int preset, bool boldTail)
{
    out.image = {};

    if (outline.isEmpty() || ! background.isValid() || preset == 0)
        return;

    // The rasteriser has no defined result for non-finite coordinates.
    if (! hasOnlyFinitePoints (outline))
        return;

    // A background area without extent would map every lookup through a division by zero.
    if (! isFinite (backgroundArea) || ! (backgroundArea.getWidth() > 0.0f) || ! (backgroundArea.getHeight() > 0.0f))
        return;

    const auto b = outline.getBounds();
    // The margin of 1.5 units, 12 pixels at 8 per unit, holds the rim's 0.55 unit fade, the
    // thicker tail and the border that shadeRelief skips.
    const juce::Rectangle<float> area (b.getX() - 1.5f, b.getY() - 1.5f, std::max (b.getWidth() + 3.0f, 0.0f),
                                       std::max (b.getHeight() + 3.0f, 0.0f));
    int W = 0, H = 0;

    // Finite points can still lie so far apart that the width overflows to infinity, hence the
    // check on the bounds themselves.
    if (! isFinite (b) || ! gridSize (area, W, H))
        return;

    out.area = area;

    const ReliefGrid grid { area, W, H, b.getX() + tailStart * b.getWidth(), boldTail };
    const auto c = presetFor (preset);
    const auto mask = outlineMask (grid, outline, b);
    const auto relief = reliefOf (grid, mask, c);

    out.image = shadeRelief (grid, relief, alphaField (mask), c, background, backgroundArea);
}

void kelva_ui::renderIconShadow (EmbossedImage& out, const juce::Image& icon, juce::Rectangle<float> iconArea,
                                 juce::Colour tint)
{
    out.image = {};

    if (! icon.isValid() || ! isFinite (iconArea) || ! (iconArea.getWidth() > 0.0f) || ! (iconArea.getHeight() > 0.0f))
        return;

    // The furthest fall, 2.45 units, and the widest blur's reach, 15 pixels or 1.875 units, add up
    // to 4.325, so a margin of 4.5 keeps the shadow from being cut off.
    const juce::Rectangle<float> area (iconArea.getX() - 4.5f, iconArea.getY() - 4.5f,
                                       std::max (iconArea.getWidth() + 9.0f, 0.0f),
                                       std::max (iconArea.getHeight() + 9.0f, 0.0f));
    int W = 0, H = 0;

    if (! gridSize (area, W, H))
        return;

    out.area = area;

    // The icon usually shrinks several times over here, hence the filtered draw.
    auto silhouette = clearedImage (W, H);
    {
        juce::Graphics g (silhouette);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // Stretches the icon's pixels onto iconArea without keeping proportions. The transform
        // appended below then takes design units to grid pixels.
        const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                   .getTransformToFit (icon.getBounds().toFloat(), iconArea);
        vensa::drawImageFiltered (
            g, icon,
            placement.followedBy (juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (ppu)));
    }

    const auto A = alphaField (silhouette);
    const auto index = [W] (int x, int y) { return (size_t) y * (size_t) W + (size_t) x; };
    const auto copies = fallingCopies (A, W, H, area, iconArea);
    const auto& nearCopy = copies.nearCopy;
    const auto& farCopy = copies.farCopy;
    const auto& spreadMix = copies.spreadMix;

    // Made from the icon's alpha where it stands; the loop below shifts it down by 1.28 pixels.
    // The other three blur the fallen copies.
    const auto contact = blurField (A, 0.18f, ppu, W, H);
    const auto tight = blurField (nearCopy, 0.43f, ppu, W, H);
    const auto loose = blurField (nearCopy, 0.6f, ppu, W, H);
    const auto halo = blurField (farCopy, 0.6f, ppu, W, H);

    // The tint's alpha is not used.
    const float tr = tint.getFloatRed(), tg = tint.getFloatGreen(), tb = tint.getFloatBlue();
    auto image = clearedImage (W, H);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const auto i = index (x, y);
                const float b1 = sampleRow (contact, W, H, x, (float) y - 1.28f);
                // Removes the shadow where the icon itself is opaque, so it shows around the icon
                // and not through it.
                const float inv = 1.0f - A[i];
                const float soft = tight[i] + spreadMix[i] * (loose[i] - tight[i]);
                // Two layers of up to 32% black, combined as overlapping coverage instead of a
                // sum: both at full strength give 1 - 0.68 * 0.68 = 0.54.
                const float sa = inv * (1.0f - (1.0f - 0.32f * soft) * (1.0f - 0.32f * b1));
                const float w = inv * 0.065f * halo[i] * (1.0f - b1);
                // The tinted halo w lies over the black shadow sa. With w = 0.05 and sa = 0.4,
                // alpha is 0.43 and the stored colour is the tint times 0.05 / 0.43, because
                // setPixelColour takes colours that are not premultiplied.
                const float alpha = w + (1.0f - w) * sa;

                // Keeps the division below away from zero and also skips NaN; such pixels stay
                // transparent.
                if (! (alpha >= 0.001f))
                    continue;

                pixels.setPixelColour (
                    x, y, juce::Colour::fromFloatRGBA (tr * w / alpha, tg * w / alpha, tb * w / alpha, alpha));
            }
    }

    out.image = image;
}
