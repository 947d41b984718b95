/*
 * Draws a light beam entering a lens and leaving it as a coloured fan, with the shadows and rim
 * light of the shapes in its way and glints inside the lens. spectrumTerms separates what stays
 * put from what shimmers. renderRefractionImage caches those terms in a table until fan, tilt or
 * spread change, then blends them into the image that drawRefractionImage shows.
 * paintSpectrumOverlay keeps cells under a similar key and refills them although it is const, so
 * one object must not be painted on two threads at once.
 */
#include "editor/render/RefractionVisual.h"
#include "editor/panel/PanelResources.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float pi = 3.14159265358979f;

    float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }

    // An alpha for Colour::withAlpha: clamped to 0..1, and 0 for NaN.
    float unitAlpha (float a) noexcept { return a > 0.0f ? (a < 1.0f ? a : 1.0f) : 0.0f; }

    // The parts of the fan's colour at a point that do not move with the shimmer:
    // alpha = (P * ripple) * gain, ripple = 0.95 + 0.05 sin ((s1 + 2 phase) + s2).
    struct SpectrumTerms
    {
        bool inside = false;
        float dx = 0.0f, dy = 0.0f;
        float P = 0.0f, s1 = 0.0f, s2 = 0.0f;
        juce::Colour hue;
    };

    // Splits the offset into a along the beam and c across it, then maps c to l, which runs from 0
    // to 1 over the fan's width. With spreadRate 0.035 and a = 100 the half width is 4.15, so c =
    // 4.15 gives l = 1. dx and dy are set before the early returns because buildFanTable needs
    // them for the glow outside the fan too.
    SpectrumTerms spectrumTerms (const BeamGeometry& G, float x, float y) noexcept
    {
        SpectrumTerms t;
        t.dx = x - G.originX;
        t.dy = y - G.originY;

        const auto a = G.dirX * t.dx + G.dirY * t.dy;

        if (! (a > 0.0f))
            return t;

        const auto c = G.dirX * t.dy - G.dirY * t.dx;
        const auto l = c / (2.0f * (G.spreadRate * a + 0.65f)) + 0.5f;

        if (! (l > -0.22f && l < 1.22f))
            return t;

        const auto e = std::max (std::abs (l - 0.5f) - 0.35f, 0.0f);
        const auto edge = std::exp (-(e * e) / 0.025f);
        const auto fade = std::exp (-a / 155.0f);

        const auto p = 6.0f * std::clamp (l, 0.0f, 1.0f);
        // Capped at 5 so that k + 1 stays within the seven stops: l = 1 gives p = 6, k = 5 and
        // full weight on stop 6. l = 0.4 gives p = 2.4, two fifths of the way from stop 2 to stop
        // 3.
        const auto k = std::min ((int) p, 5);
        const auto& stops = vensa::palette::spectrumStops;
        const auto hue = stops[(size_t) k].interpolatedWith (stops[(size_t) k + 1], p - (float) k);

        t.inside = true;
        t.P = ((0.64f * G.intensity) * edge) * fade;
        t.s1 = 0.31f * a;
        t.s2 = 13.0f * l;
        t.hue = hue.interpolatedWith (juce::Colours::white, 0.22f * std::exp (-a / 14.0f));
        return t;
    }

    // The alpha a colour keeps after Colour::withAlpha, as a float.
    float storedAlpha (float a) noexcept { return juce::Colours::black.withAlpha (unitAlpha (a)).getFloatAlpha(); }

    // Ripple stays between 0.9 and 1. The phase enters here and in the gain, so P, s1 and s2 can
    // be cached across shimmer frames.
    float spectrumAlpha (float P, float s1, float s2, const BeamGeometry& G) noexcept
    {
        const auto ripple = 0.95f + 0.05f * std::sin ((s1 + 2.0f * G.phase) + s2);
        return (P * ripple) * G.gain;
    }

    // Signed distance to the thumb's rounded box, offsets from its centre.
    float thumbDistance (float u, float v) noexcept
    {
        // The straight core has half extents 2.5 and 2 and the corners add 4, which makes a 13 by
        // 12 box. At u = 6.5, v = 0 the result is 0, at the centre -6; negative means inside.
        return std::hypot (std::max (std::abs (u) - 2.5f, 0.0f), std::max (std::abs (v) - 2.0f, 0.0f))
               + std::min (std::max (std::abs (u) - 2.5f, std::abs (v) - 2.0f), 0.0f) - 4.0f;
    }
}

//==============================================================================
BeamGeometry kelva_ui::makeBeamGeometry (float bend, float tilt, float spread, float phase) noexcept
{
    const auto b = std::clamp (bend, 0.0f, 1.0f);
    const auto angle = -0.22f * tilt;

    BeamGeometry geometry;
    geometry.originX = 377.5f;
    geometry.originY = 248.0f - 6.0f * (1.0f - b) * (1.0f - b) * (1.0f - b);
    // Takes bend unclamped, so callers must not pass a negative one; values above 1 keep
    // brightening the fan.
    geometry.intensity = std::sqrt (bend);
    // A unit vector, which lets spectrumTerms read its dot and cross products as distances. With y
    // pointing down, a positive tilt turns the fan upwards.
    geometry.dirX = std::cos (angle);
    geometry.dirY = std::sin (angle);
    geometry.spreadRate = 0.035f + 0.29f * std::clamp (spread / 8.0f, 0.0f, 1.0f);
    geometry.gain = 1.0f + 0.06f * std::sin (2.0f * phase);
    geometry.phase = phase;
    return geometry;
}

juce::Colour kelva_ui::sampleSpectrum (const BeamGeometry& G, float x, float y) noexcept
{
    const auto t = spectrumTerms (G, x, y);

    if (! t.inside)
        return juce::Colours::transparentBlack;

    return t.hue.withAlpha (unitAlpha (spectrumAlpha (t.P, t.s1, t.s2, G)));
}

float kelva_ui::thumbCentreX (float tilt) noexcept { return 416.8f + 19.2f * (tilt + 1.0f); }

// Three fixed discs and the thumb, which moves with tilt. buildOverlayCells tells them apart by
// value: a radius below 10 is the thumb, left to drawPrismThumb, and x exactly 462 selects the
// higher rate. Changing these numbers means changing those tests.
std::array<RefractionOccluder, 4> kelva_ui::refractionOccluders (float tilt) noexcept
{
    return { { { 436.0f, 254.0f, 14.2f },
               { 410.0f, 309.0f, 14.2f },
               { 462.0f, 309.0f, 14.2f },
               { thumbCentreX (tilt), 202.0f, 6.25f } } };
}

juce::Colour kelva_ui::refractionBeamColour (float x, float y, float s) noexcept
{
    // u runs along the 45 degree diagonal from (251, 163) and v across it. The beam lasts 85
    // units, to about (311, 223), and the sine brings it to zero at both ends.
    const auto u = ((y - 163.0f) + (x - 251.0f)) * 0.70710677f;

    if (! (u > 0.0f && u < 85.0f))
        return juce::Colours::transparentBlack;

    const auto v = ((y - 163.0f) - (x - 251.0f)) * 0.70710677f;
    const auto up = u / 85.0f;
    const auto w = 3.4f + 4.8f * up;
    return vensa::palette::refractionBeam.withAlpha (
        unitAlpha (((std::exp (-(v * v) / (2.0f * w * w)) * std::sin (pi * up)) * 0.14f) * s));
}

juce::Colour kelva_ui::refractionGlowColour (float dx, float dy, float s) noexcept
{
    return vensa::palette::refractionGlow.withAlpha (unitAlpha ((std::exp (-(dx * dx + dy * dy) / 8.0f) * 0.36f) * s));
}

// Follows the straight ray from the beam origin to a point at offset (dx, dy) and multiplies in
// the darkening of the discs on it. r must be the length of that offset and not zero, since it
// divides. A full shadow leaves 0.08 of the light, two overlapping ones 0.0064.
float kelva_ui::refractionShadowFactor (const BeamGeometry& G, const std::array<RefractionOccluder, 4>& occluders,
                                        float dx, float dy, float r) noexcept
{
    auto K = 1.0f;

    for (const auto& o : occluders)
    {
        const auto ox = o.x - G.originX, oy = o.y - G.originY;
        const auto t = (ox * dx + oy * dy) / r;

        if (t <= 0.0f || r - t <= 0.0f)
            continue;

        // The soft edge widens with distance behind the disc. A ray grazing the rim, d = radius,
        // gives tau = 0.5 and a factor of 0.54.
        const auto w = 0.75f + 0.035f * (r - t);
        const auto d = std::abs (ox * dy - oy * dx) / r;
        const auto tau = std::clamp ((d - o.radius + w) / (2.0f * w), 0.0f, 1.0f);
        const auto sm = tau * tau * (3.0f - 2.0f * tau);
        K = K * (1.0f - 0.92f * (1.0f - sm));
    }

    return K;
}

float kelva_ui::quantiseShimmerOffset (float offset) noexcept { return std::round (120.0f * offset) / 120.0f; }

//==============================================================================
RefractionVisual::RefractionVisual()
    : RefractionVisual (panel_resources::loadImage (panel_resources::embeddedLookup(), panel_resources::lens))
{}

RefractionVisual::RefractionVisual (const juce::Image& lensPicture)
    : lensImage (juce::Image::ARGB, lensSize, lensSize, true, juce::SoftwareImageType()),
      refractionImage (juce::Image::ARGB, imageWidth, imageHeight, true, juce::SoftwareImageType())
{
    // Both images are already cleared, so without a picture the lens stays transparent, and the
    // glints, clipped to its alpha, disappear with it.
    if (! lensPicture.isValid())
        return;

    {
        // The crop shrinks by about 2.1; the filtered draw box-averages once first,
        // so the bilinear step that remains keeps the facet edges clean.
        juce::Graphics g (lensImage);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // The outline is in picture pixels, so clip and picture must go through the same transform
        // or the cut drifts off the crystal's edge.
        g.reduceClipRegion (lensOutline(), pictureToLens());
        vensa::drawImageFiltered (g, lensPicture, pictureToLens());
    }

    // The 256 and 128 pixel copies that the lens is drawn from at scales 2 and 1.
    vensa::filteredLevel (lensImage, 1);
    vensa::filteredLevel (lensImage, 2);
}

juce::Path RefractionVisual::lensOutline()
{
    static constexpr float points[][2] = { { 629, 94 },   { 724, 96 },   { 809, 120 },  { 909, 162 },  { 985, 232 },
                                           { 1060, 311 }, { 1115, 410 }, { 1154, 507 }, { 1167, 589 }, { 1165, 675 },
                                           { 1135, 772 }, { 1092, 863 }, { 1030, 960 }, { 951, 1030 }, { 859, 1097 },
                                           { 754, 1139 }, { 635, 1159 }, { 530, 1137 }, { 429, 1095 }, { 326, 1030 },
                                           { 241, 956 },  { 174, 862 },  { 133, 765 },  { 102, 669 },  { 98, 566 },
                                           { 121, 457 },  { 163, 361 },  { 221, 278 },  { 308, 203 },  { 402, 151 },
                                           { 493, 119 },  { 567, 100 } };

    juce::Path outline;
    outline.startNewSubPath (points[0][0], points[0][1]);

    for (size_t i = 1; i < std::size (points); ++i)
        outline.lineTo (points[i][0], points[i][1]);

    outline.closeSubPath();
    return outline;
}

juce::AffineTransform RefractionVisual::pictureToLens() noexcept
{
    return juce::AffineTransform::translation (-94.0f, -90.0f).scaled ((float) lensSize / 1080.0f);
}

void RefractionVisual::drawLens (juce::Graphics& g) const
{
    // paintLensGlints uses the same 88 unit square at (290, 202); move both or the glints leave
    // the lens.
    vensa::drawImageFiltered (g, lensImage,
                              juce::AffineTransform::scale (88.0f / (float) lensSize).translated (290.0f, 202.0f));
}

//==============================================================================
void RefractionVisual::buildFanTable (float fan, float tilt, float spread)
{
    const int W = refractionImage.getWidth(), H = refractionImage.getHeight();
    // Phase 0 is enough here: neither the terms nor the shadow factor read phase or gain, so
    // shimmer frames reuse the table.
    const auto G = kelva_ui::makeBeamGeometry (fan, tilt, spread, 0.0f);
    const auto occluders = kelva_ui::refractionOccluders (tilt);
    const auto s = std::sqrt (fan);

    fanTable.resize ((size_t) W * (size_t) H);

    for (int i = 0; i < H; ++i)
    {
        // Samples at pixel centres, over 184 canvas units from y 158 and 265 from x 230. The
        // origin must agree with drawRefractionImage and findVisibleArea.
        const auto y = 158.0f + ((float) i + 0.5f) * 184.0f / (float) H;

        for (int j = 0; j < W; ++j)
        {
            const auto x = 230.0f + ((float) j + 0.5f) * 265.0f / (float) W;
            const auto base = kelva_ui::refractionBeamColour (x, y, s);
            const auto t = spectrumTerms (G, x, y);
            const auto glow = kelva_ui::refractionGlowColour (t.dx, t.dy, s);
            auto& pixel = fanTable[(size_t) i * (size_t) W + (size_t) j];

            if (! t.inside)
            {
                // P = -1 marks a pixel outside the fan, whose colour can be finished now. The
                // empty middle layer keeps the order of blends used for lit pixels, so 8-bit
                // rounding matches across the fan's edge.
                pixel = { -1.0f, 0.0f,
                          0.0f,  -1.0f,
                          0u,    base.overlaidWith (juce::Colours::transparentBlack).overlaidWith (glow).getARGB(),
                          0u };
                continue;
            }

            const auto r = std::hypot (t.dx, t.dy);
            // Closer than one unit to the origin the division by r is avoided, and K = -1 means no
            // shadow.
            const auto K = r >= 1.0f ? kelva_ui::refractionShadowFactor (G, occluders, t.dx, t.dy, r) : -1.0f;
            pixel = { t.P, t.s1, t.s2, K, t.hue.getARGB(), base.getARGB(), glow.getARGB() };
        }
    }

    fanTableKey = { fan, tilt, spread };
}

void RefractionVisual::renderRefractionImage (float fan, float tilt, float spread, float phase)
{
    const int W = refractionImage.getWidth(), H = refractionImage.getHeight();

    if (W <= 0 || H <= 0)
        return;

    // Non-finite values would reach the rasteriser as NaN colours; they draw as 0.
    fan = std::max (finiteOr (fan, 0.0f), 0.0f);
    tilt = finiteOr (tilt, 0.0f);
    spread = finiteOr (spread, 0.0f);
    phase = finiteOr (phase, 0.0f);

    // The negated equality makes a NaN in the stored key count as a mismatch, and the size test
    // catches a table not filled yet. Phase is not part of the key.
    if (! (fanTableKey[0] == fan && fanTableKey[1] == tilt && fanTableKey[2] == spread)
        || fanTable.size() != (size_t) W * (size_t) H)
        buildFanTable (fan, tilt, spread);

    const auto G = kelva_ui::makeBeamGeometry (fan, tilt, spread, phase);

    {
        juce::Image::BitmapData pixels (refractionImage, juce::Image::BitmapData::readWrite);

        for (int i = 0; i < H; ++i)
        {
            const auto* row = fanTable.data() + (size_t) i * (size_t) W;

            for (int j = 0; j < W; ++j)
            {
                const auto& p = row[j];
                juce::Colour colour (p.base);

                if (p.P >= 0.0f)
                {
                    auto spectrum = juce::Colour (p.hue).withAlpha (unitAlpha (spectrumAlpha (p.P, p.s1, p.s2, G)));

                    // The shadow dims the fan alone, not the beam or the glow, and the marker K =
                    // -1 must not reach the multiplier.
                    if (spectrum.getAlpha() > 0 && p.K >= 0.0f)
                        spectrum = spectrum.withMultipliedAlpha (p.K);

                    colour = colour.overlaidWith (spectrum).overlaidWith (juce::Colour (p.glow));
                }

                pixels.setPixelColour (j, i, colour);
            }
        }
    }

    // Must follow the pixel writes: drawRefractionImage clips to the result at some scales, so a
    // stale area would cut off light that has moved.
    findVisibleArea();
}

void RefractionVisual::findVisibleArea()
{
    // Bands of rows, each with its runs of lit columns; reach is more than the
    // one pixel a bilinear sample looks beyond its own cell.
    constexpr int bandHeight = 4, reach = 2, joinGap = 8;
    const int W = refractionImage.getWidth(), H = refractionImage.getHeight();

    visibleArea.clear();
    rowCoverage.assign ((size_t) W, 0);

    const juce::Image::BitmapData pixels (refractionImage, juce::Image::BitmapData::readOnly);

    for (int top = 0; top < H; top += bandHeight)
    {
        std::fill (rowCoverage.begin(), rowCoverage.end(), (juce::uint8) 0);

        // Neighbouring rows count too, so one lit pixel can mark two bands. At row 10, column 20
        // it marks the bands starting at 8 and 12, each with columns 18 up to 23, which become
        // canvas x 248, width 5.
        for (int i = std::max (0, top - reach); i < std::min (H, top + bandHeight + reach); ++i)
            for (int j = 0; j < W; ++j)
                if (reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (j, i))->getAlpha() != 0)
                    rowCoverage[(size_t) j] = 1;

        const auto height = std::min (bandHeight, H - top);
        int runStart = -1, runEnd = -1;

        const auto flush = [&]
        {
            // Runs in a band are more than joinGap apart and bands do not overlap, so the
            // rectangles are disjoint and need no merging. One image pixel is one canvas unit
            // here.
            if (runStart >= 0)
                visibleArea.addWithoutMerging ({ 230 + runStart, 158 + top, runEnd - runStart, height });
        };

        for (int j = 0; j < W; ++j)
        {
            if (rowCoverage[(size_t) j] == 0)
                continue;

            const auto start = std::max (0, j - reach), end = std::min (W, j + 1 + reach);

            if (runStart >= 0 && start <= runEnd + joinGap)
            {
                runEnd = end;
                continue;
            }

            flush();
            runStart = start;
            runEnd = end;
        }

        flush();
    }
}

void RefractionVisual::drawRefractionImage (juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (230, 158, imageWidth, imageHeight);

    // Outside these runs every interpolated sample is 0, which leaves the
    // destination exactly as it was. Only at whole scales above 1: there the
    // runs' edges fall on device pixel edges, and at 1 the draw is a plain
    // copy, cheaper than cutting the clip into runs.
    const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The clip is reduced as the last test of this condition, so it happens at scale 2 but not at
    // 1 or 1.5. It returns false when nothing lit is left in the clip, and the draw is skipped.
    if (s > 1.0f && s == std::floor (s) && ! g.reduceClipRegion (visibleArea))
        return;

    // drawImage uses the context's opacity, so a translucent colour set earlier would fade the
    // picture.
    g.setOpacity (1.0f);
    g.drawImage (refractionImage, { 230.0f, 158.0f, (float) imageWidth, (float) imageHeight },
                 juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
void RefractionVisual::buildOverlayCells (float amount, float tilt, float spread) const
{
    const auto G = kelva_ui::makeBeamGeometry (amount, tilt, spread, 0.0f);
    const auto occluders = kelva_ui::refractionOccluders (tilt);

    ringCells.clear();

    const auto addCell = [this, &G] (float px, float py, float nx, float ny, float nLength, float profile, float rate)
    {
        const auto t = spectrumTerms (G, px, py);

        if (! t.inside)
            return;   // transparent at every shimmer offset

        const auto lx = G.originX - px, ly = G.originY - py;
        // Cosine between the outward normal and the direction to the beam origin: positive faces
        // the light, negative faces away. Neither length can be zero, as t.inside puts the point
        // ahead of the origin and the ring test keeps dist at 0.53 rho or more.
        const auto cosPhi = (lx * nx + ly * ny) / (std::hypot (lx, ly) * nLength);

        ringCells.push_back ({ px, py, t.P, t.s1, t.s2, std::max (cosPhi, 0.0f), -cosPhi, profile, rate,
                               t.hue.interpolatedWith (juce::Colours::white, 0.12f) });
    };

    for (const auto& o : occluders)
    {
        if (o.radius < 10.0f)
            continue;

        const auto rho = o.radius;
        const auto rateFactor = o.x == 462.0f ? 1.75f : 1.0f;

        for (float dy = -rho; dy < rho; dy += 0.45f)
        {
            for (float dx = -rho; dx < rho; dx += 0.45f)
            {
                const auto dist = std::sqrt (dx * dx + dy * dy);

                // Keeps a ring, for rho 14.2 from about 7.5 to 14.2, minus a central bar 20 wide
                // and 8 high.
                if (dist < 0.53f * rho || dist > rho || (std::abs (dx) < 10.0f && std::abs (dy) < 4.0f))
                    continue;

                const auto e1 = (dist - 0.86f * rho) / 0.64f;
                const auto e2 = (dist - 0.78f * rho) / 2.2f;
                const auto g1 = std::exp (-(e1 * e1));
                const auto g2 = std::exp (-(e2 * e2));

                addCell (o.x + dx, o.y + dy, dx, dy, dist, 1.05f * g1 + 0.58f * g2, rateFactor);
            }
        }
    }

    overlayKey = { amount, tilt, spread };
}

void RefractionVisual::paintSpectrumOverlay (juce::Graphics& g, float amount, float tilt, float spread, float o) const
{
    if (! (amount > 0.0f))
        return;

    tilt = finiteOr (tilt, 0.0f);
    spread = finiteOr (spread, 0.0f);
    amount = finiteOr (amount, 0.0f);

    if (! (overlayKey[0] == amount && overlayKey[1] == tilt && overlayKey[2] == spread))
        buildOverlayCells (amount, tilt, spread);

    const auto G =
        kelva_ui::makeBeamGeometry (amount, tilt, spread, finiteOr (kelva_ui::quantiseShimmerOffset (o), 0.0f));

    for (const auto& c : ringCells)
    {
        const auto alpha = storedAlpha (spectrumAlpha (c.P, c.s1, c.s2, G));

        // The smallest stored alpha above zero is 1/255, about 0.0039, so this drops exactly the
        // cells that round down to nothing.
        if (alpha < 0.003f)
            continue;

        const juce::Rectangle<float> cell (c.px, c.py, 0.45f, 0.45f);
        const auto lit = ((alpha * c.lightFacing) * c.profile) * c.rate;

        if (lit > 0.002f)
        {
            g.setColour (c.litHue.withAlpha (unitAlpha (lit)));
            g.fillRect (cell);
        }

        // At most one of the two fills happens per cell, since lightFacing and darkFacing come
        // from one cosine.
        if (c.darkFacing > 0.0f)
        {
            g.setColour (juce::Colours::black.withAlpha (unitAlpha ((alpha * c.darkFacing) * 0.18f)));
            g.fillRect (cell);
        }
    }

    kelva_ui::drawPrismThumb (g, tilt, G);
}

void kelva_ui::drawPrismThumb (juce::Graphics& g, float tilt, const BeamGeometry& G)
{
    const auto X = thumbCentreX (tilt);

    if (! std::isfinite (X))
        return;

    const juce::Graphics::ScopedSaveState saved (g);

    juce::Path thumb;
    // The same 13 by 12 box that thumbDistance describes. Cells are tested at their top left
    // corner, so the clip trims those that stick out past the right and lower edges.
    thumb.addRoundedRectangle (X - 6.5f, 196.0f, 13.0f, 12.0f, 4.0f);
    g.reduceClipRegion (thumb);

    // Accumulated in float: which cells of the slot's end rows count depends on it.
    for (float v = -6.0f; v < 6.0f; v += 0.4f)
    {
        for (float u = -6.5f; u < 6.5f; u += 0.4f)
        {
            const auto sd = thumbDistance (u, v);

            if (sd > 0.0f || (std::abs (u) < 0.75f && std::abs (v) < 2.8f))
                continue;

            const auto px = X + u, py = 202.0f + v;
            const auto S = sampleSpectrum (G, px, py);
            const auto alpha = S.getFloatAlpha();

            if (alpha < 0.003f)
                continue;

            // The change in distance over 0.2 units points outwards, like a normal. Where opposite
            // sides balance it shrinks to about zero, and the length test below keeps that out of
            // the division.
            const auto nx = thumbDistance (u + 0.1f, v) - thumbDistance (u - 0.1f, v);
            const auto ny = thumbDistance (u, v + 0.1f) - thumbDistance (u, v - 0.1f);
            const auto nLength = std::hypot (nx, ny);

            if (nLength < 0.001f)
                continue;

            const auto lx = G.originX - px, ly = G.originY - py;
            const auto cosPhi = (lx * nx + ly * ny) / (std::hypot (lx, ly) * nLength);
            // sd is 0 at the edge and negative inside, so the weight is strongest at the rim, 1.5,
            // and about 0.31 two units in.
            const auto lit = (alpha * std::max (cosPhi, 0.0f))
                             * (1.1f * std::exp (-(sd * sd) / 1.2f) + 0.4f * std::exp (-(sd * sd) / 10.0f));
            const juce::Rectangle<float> cell (px, py, 0.4f, 0.4f);

            if (lit > 0.002f)
            {
                // Made opaque before mixing: interpolatedWith weighs colours by alpha, so a faint
                // S would turn almost white.
                g.setColour (S.withAlpha ((juce::uint8) 255)
                                 .interpolatedWith (juce::Colours::white, 0.12f)
                                 .withAlpha (unitAlpha (lit)));
                g.fillRect (cell);
            }

            if (cosPhi < 0.0f)
            {
                g.setColour (juce::Colours::black.withAlpha (unitAlpha ((alpha * -cosPhi) * 0.18f)));
                g.fillRect (cell);
            }
        }
    }
}

//==============================================================================
void RefractionVisual::paintLensGlints (juce::Graphics& g, float fan, float tilt, float spread, float beta) const
{
    fan = finiteOr (fan, 0.0f);
    tilt = finiteOr (tilt, 0.0f);
    spread = finiteOr (spread, 0.0f);
    beta = finiteOr (beta, 0.0f);

    static constexpr float panes[7][6] = { { 12, 18, 38, 8, 23, 34 },  { 39, 9, 64, 13, 45, 32 },
                                           { 66, 18, 77, 33, 55, 48 }, { 20, 37, 38, 32, 33, 56 },
                                           { 45, 43, 68, 51, 53, 69 }, { 19, 59, 42, 65, 37, 80 },
                                           { 57, 66, 76, 53, 68, 78 } };

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::translation (290.0f, 202.0f));

    // The lens square first: under a turn the alpha clip is sampled over the
    // whole clip it starts from, and the crystal lies inside this square anyway.
    g.reduceClipRegion (juce::Rectangle<int> (0, 0, 88, 88));
    g.reduceClipRegion (lensImage, juce::AffineTransform::scale (88.0f / (float) lensSize));

    // With fan at or below 0, s and therefore k are 0, and the glints are fully transparent.
    const auto s = std::sqrt (std::max (fan, 0.0f));
    const auto e = 0.35f * tilt, f = 0.17f * beta, b = 0.1f * tilt, h = 2.3f + 0.3f * spread;
    const auto white = juce::Colours::transparentWhite;

    for (int i = 0; i < 7; ++i)
    {
        const auto* c = panes[i];
        const auto fi = (float) i;

        juce::Path pane;
        pane.addTriangle (c[0], c[1], c[2], c[3], c[4], c[5]);
        const auto bounds = pane.getBounds();

        // The step of 1.63 per pane keeps neighbours out of phase, and their slightly different
        // fan rates shift them further apart as fan grows.
        const auto m = (5.2f + 0.23f * fi) * fan + 1.63f * fi + e + f;
        const auto wave = 0.5f + 0.5f * std::sin (m);
        const auto k = s * (0.025f + 0.24f * wave * wave);

        const auto theta = 0.22f * fi - 0.65f + b;
        const auto offset = 0.32f * bounds.getWidth() * std::sin (0.73f * m);
        // Half length of the streak: with spread 0, h is 2.3 and L swings between 2 and 4.3.
        const auto L = 2.0f + h * (0.5f + 0.5f * std::cos (0.61f * m));
        const auto ux = std::cos (theta), uy = std::sin (theta);
        const auto cx = bounds.getX() + bounds.getWidth() / 2.0f + offset * ux;
        const auto cy = bounds.getY() + bounds.getHeight() / 2.0f + offset * uy;

        // Restored at the end of each pass; otherwise the triangles' clips would intersect and
        // later panes would vanish.
        const juce::Graphics::ScopedSaveState paneState (g);
        g.reduceClipRegion (pane);

        juce::ColourGradient streak (white, cx - L * ux, cy - L * uy, white, cx + L * ux, cy + L * uy, false);
        streak.addColour (0.16, vensa::palette::glintStreak[0].withAlpha (unitAlpha (0.27f * k)));
        streak.addColour (0.29, vensa::palette::glintStreak[1].withAlpha (unitAlpha (0.62f * k)));
        streak.addColour (0.45, vensa::palette::glintStreak[2].withAlpha (unitAlpha (k)));
        streak.addColour (0.55, vensa::palette::glintStreak[3].withAlpha (unitAlpha (k)));
        streak.addColour (0.70, vensa::palette::glintStreak[4].withAlpha (unitAlpha (0.43f * k)));
        streak.addColour (0.82, vensa::palette::glintStreak[5].withAlpha (unitAlpha (0.2f * k)));
        g.setGradientFill (streak);
        g.fillPath (pane);

        // A weaker second streak covers 1.7 L to 2.9 L along the same line, clear of the main one,
        // which ends at L. For L = 3 that is 5.1 to 8.7.
        const auto fx = cx + 2.3f * L * ux, fy = cy + 2.3f * L * uy, fL = 0.6f * L;
        juce::ColourGradient faint (white, fx - fL * ux, fy - fL * uy, white, fx + fL * ux, fy + fL * uy, false);
        faint.addColour (0.5, vensa::palette::glintFaint.withAlpha (unitAlpha (0.28f * k)));
        g.setGradientFill (faint);
        g.fillPath (pane);
    }
}
