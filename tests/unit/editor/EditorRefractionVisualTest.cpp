/*
 * Checks the drawing of the refraction fan, the light on the knob rims and the crystal lens,
 * partly against fixed numbers and partly against slow reference versions. renderDirect() and
 * overlayDirect() are those references; paintArea() runs a painter on an empty software image and
 * differingPixels() counts where two results disagree. Cached drawing is tested on one object over
 * many settings in a row, so that what it keeps is both reused and replaced. The last test goes
 * through the whole panel and counts the renders that a paint causes.
 */
#include "editor/render/RefractionVisual.h"
#include "unit/editor/EditorPanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The fan renderer and the knob-rim overlay keep what does not move with the
// shimmer between paints. The references below evaluate every pixel and cell
// afresh, straight from the formulas, so the cached paths must match them
// bit for bit.
namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

    // Limits to 0 to 1 by comparisons that also turn NaN into 0, because NaN > 0 is false. So -0.2
    // gives 0, 0.4 stays 0.4 and 1.7 gives 1.
    float unitAlpha (float a) { return a > 0.0f ? (a < 1.0f ? a : 1.0f) : 0.0f; }

    // Reference for renderRefractionImage(). It uses phase exactly as given, so callers must pass
    // both functions the same value; overlayDirect(), in contrast, quantises its offset itself.
    juce::Image renderDirect (float fan, float tilt, float spread, float phase)
    {
        constexpr int W = RefractionVisual::imageWidth, H = RefractionVisual::imageHeight;
        // A software image keeps its pixels in ordinary memory and is drawn by JUCE's own
        // renderer, which makes exact comparison possible on any platform.
        juce::Image image (juce::Image::ARGB, W, H, true, juce::SoftwareImageType());
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        const auto G = kelva_ui::makeBeamGeometry (fan, tilt, spread, phase);
        const auto occluders = kelva_ui::refractionOccluders (tilt);
        // Beam and glow follow the square root of the fan setting, while the geometry above takes
        // the setting itself.
        const auto s = std::sqrt (fan);

        for (int i = 0; i < H; ++i)
        {
            for (int j = 0; j < W; ++j)
            {
                // Takes the centre of the pixel, hence the 0.5, to panel coordinates: the image
                // spans x from 230 to 495 and y from 158 to 342. Keep the order of the operations,
                // since regrouping them may round differently and break the exact comparison.
                const auto x = 230.0f + ((float) j + 0.5f) * 265.0f / (float) W;
                const auto y = 158.0f + ((float) i + 0.5f) * 184.0f / (float) H;

                const auto base = kelva_ui::refractionBeamColour (x, y, s);
                auto spectrum = kelva_ui::sampleSpectrum (G, x, y);
                const auto dx = x - G.originX, dy = y - G.originY;
                const auto r = std::hypot (dx, dy);

                // A transparent spectrum needs no shadow. Within 1 unit of the origin none is
                // applied either, so the helper is not given a distance near 0.
                if (spectrum.getAlpha() > 0 && r >= 1.0f)
                    spectrum =
                        spectrum.withMultipliedAlpha (kelva_ui::refractionShadowFactor (G, occluders, dx, dy, r));

                const auto glow = kelva_ui::refractionGlowColour (dx, dy, s);
                // The order of the layers matters, because overlaidWith() gives another colour
                // when its operands are swapped.
                pixels.setPixelColour (j, i, base.overlaidWith (spectrum).overlaidWith (glow));
            }
        }

        return image;
    }

    // Reference for paintSpectrumOverlay(). It covers each large occluder with a grid of 0.45 unit
    // cells, lights the rim where it faces the beam's origin, darkens it where it faces away, and
    // draws the prism thumb last, on top.
    void overlayDirect (juce::Graphics& g, float amount, float tilt, float spread, float offset)
    {
        // Written as a negation so that NaN returns here as well; amount <= 0 would let it
        // through.
        if (! (amount > 0.0f))
            return;

        const auto G = kelva_ui::makeBeamGeometry (amount, tilt, spread, kelva_ui::quantiseShimmerOffset (offset));

        for (const auto& o : kelva_ui::refractionOccluders (tilt))
        {
            // Small occluders get no rim light.
            if (o.radius < 10.0f)
                continue;

            const auto rho = o.radius;

            // The position grows by repeated addition, so it carries the rounding error of all
            // earlier steps. Computing it from an index would move cells slightly and could change
            // pixels.
            for (float dy = -rho; dy < rho; dy += 0.45f)
            {
                for (float dx = -rho; dx < rho; dx += 0.45f)
                {
                    const auto dist = std::sqrt (dx * dx + dy * dy);

                    // Keeps the ring from 0.53 of the radius to its edge, less a 20 by 8 box
                    // around the centre. With a radius of at least 10, dist is at least about 5.3
                    // here, so the division by it below cannot be by zero.
                    if (dist < 0.53f * rho || dist > rho || (std::abs (dx) < 10.0f && std::abs (dy) < 4.0f))
                        continue;

                    const auto px = o.x + dx, py = o.y + dy;
                    const auto S = kelva_ui::sampleSpectrum (G, px, py);
                    const auto alpha = S.getFloatAlpha();

                    if (alpha < 0.003f)
                        continue;

                    const auto lx = G.originX - px, ly = G.originY - py;
                    // Cosine of the angle between the cell's outward direction and the direction
                    // to the beam's origin. With the origin 50 to the left and the cell 10 left of
                    // the centre it is 500 / (50 * 10) = 1, full light; on the opposite side it is
                    // -1.
                    const auto cosPhi = (lx * dx + ly * dy) / (std::hypot (lx, ly) * dist);
                    // Two bell curves across the rim: a narrow bright one centred at 0.86 of the
                    // radius and a wide, weaker one at 0.78. Their widths are in panel units, so
                    // the band does not widen with a larger knob.
                    const auto e1 = (dist - 0.86f * rho) / 0.64f, e2 = (dist - 0.78f * rho) / 2.2f;
                    auto lit = (alpha * std::max (cosPhi, 0.0f))
                               * (1.05f * std::exp (-(e1 * e1)) + 0.58f * std::exp (-(e2 * e2)));

                    // An exact comparison, so it depends on that occluder being placed at
                    // precisely 462. A value of 0.4 becomes 0.7 there.
                    if (o.x == 462.0f)
                        lit *= 1.75f;

                    if (lit > 0.002f)
                    {
                        // The spectrum's own alpha is removed before the white is mixed in,
                        // because lit already contains it; keeping it would count it twice.
                        g.setColour (S.withAlpha ((juce::uint8) 255)
                                         .interpolatedWith (juce::Colours::white, 0.12f)
                                         .withAlpha (unitAlpha (lit)));
                        g.fillRect (px, py, 0.45f, 0.45f);
                    }

                    // Light and shade exclude each other: with a negative cosine the max() above
                    // makes lit 0, so the cell was not lit as well.
                    if (cosPhi < 0.0f)
                    {
                        // Much weaker than the light: an alpha of 0.5 directly facing away gives
                        // 0.5 * 0.18 = 0.09 of black.
                        g.setColour (juce::Colours::black.withAlpha (unitAlpha ((alpha * -cosPhi) * 0.18f)));
                        g.fillRect (px, py, 0.45f, 0.45f);
                    }
                }
            }
        }

        kelva_ui::drawPrismThumb (g, tilt, G);
    }

    // Gives the painter a canvas of the whole 495 by 457 panel, rounded up to full pixels: 619 by
    // 572 at scale 1.25. It starts transparent, which is how isTransparent() can tell whether
    // anything was drawn.
    template <typename Painter>
    juce::Image paintArea (float scale, Painter&& painter)
    {
        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        painter (g);
        return image;
    }

    // Number of pixels whose premultiplied words differ.
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        // Sizes that differ give -1, which fails a comparison with 0 just as a real pixel
        // difference does.
        if (a.getBounds() != b.getBounds())
            return -1;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly),
            db (b, juce::Image::BitmapData::readOnly);
        // Each pixel is read as one 32-bit word, so both images need four bytes per pixel. Raw
        // words also reveal differences that conversion to plain colours could round away.
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += *reinterpret_cast<const juce::uint32*> (da.getPixelPointer (x, y))
                         != *reinterpret_cast<const juce::uint32*> (db.getPixelPointer (x, y));

        return count;
    }

    bool isTransparent (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    juce::Colour unpremultiplied (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);   // getPixelAt returns the non-premultiplied colour
    }

    struct FanCase
    {
        float fan, tilt, spread;
    };

    // Covers both ends of the tilt, narrow and wide spreads, and a fan of 0.05 that is barely
    // visible, where thresholds for faint pixels matter most.
    const FanCase fanCases[] = {
        { 1.0f, 0.0f, 6.0f },  { 0.25f, -1.0f, 1.0f }, { 0.6f, 1.0f, 8.0f },
        { 1.0f, -1.0f, 8.0f }, { 0.05f, 0.4f, 10.0f },
    };

    // 0.1 and 0.104 fall on the same step, 12/120, so this pair repeats a render with an unchanged
    // offset. The others add a negative offset and one of more than an octave.
    const float offsets[] = { 0.0f, 0.1f, 0.104f, -0.73f, 1.5f };
}

//==============================================================================
TEST (EditorRefractionVisual, BeamGeometryAndThumbFollowTheirControls)
{
    struct Case
    {
        float bend, tilt, spread, phase, originY, dirX, dirY, spreadRate, gain;
    };

    // The origin moves down quickly at first: half the bend covers 5.25 of the 6 units from 242 to
    // 248. Full tilt turns the beam by 0.22 radians, with cosine 0.97590 and sine 0.21823. Spreads
    // of 8 and 10 share the rate 0.325, so the rate is capped.
    const Case cases[] = {
        { 0.0f, 0.0f, 1.0f, 0.0f, 242.0f, 1.0f, 0.0f, 0.07125f, 1.0f },
        { 0.5f, -1.0f, 8.0f, 0.0f, 247.25f, 0.97590f, 0.21823f, 0.325f, 1.0f },
        { 1.0f, 1.0f, 10.0f, 0.78539816f, 248.0f, 0.97590f, -0.21823f, 0.325f, 1.06f },
    };

    for (const auto& c : cases)
    {
        const auto G = kelva_ui::makeBeamGeometry (c.bend, c.tilt, c.spread, c.phase);
        EXPECT_FLOAT_EQ (G.originX, 377.5f);
        EXPECT_NEAR (G.originY, c.originY, 1.0e-4f) << c.bend;
        EXPECT_NEAR (G.dirX, c.dirX, 1.0e-5f) << c.tilt;
        EXPECT_NEAR (G.dirY, c.dirY, 1.0e-5f) << c.tilt;
        EXPECT_NEAR (G.spreadRate, c.spreadRate, 1.0e-6f) << c.spread;
        EXPECT_NEAR (G.gain, c.gain, 1.0e-6f) << c.phase;
    }

    // The thumb travels 19.2 units to either side of 436.
    EXPECT_NEAR (kelva_ui::thumbCentreX (-1.0f), 416.8f, 1.0e-4f);
    EXPECT_NEAR (kelva_ui::thumbCentreX (1.0f), 455.2f, 1.0e-4f);
}

TEST (EditorRefractionVisual, SpectrumSamplesInsideAndOutsideTheFan)
{
    const auto G = kelva_ui::makeBeamGeometry (1.0f, 0.0f, 8.0f, 0.0f);

    // 50 units to the right of the origin at 377.5 and exactly on the axis, since full bend puts
    // the origin at 248.
    const auto mid = kelva_ui::sampleSpectrum (G, 427.5f, 248.0f);
    EXPECT_NEAR (mid.getAlpha(), 112, 1);
    EXPECT_NEAR (mid.getRed(), 108, 2);
    EXPECT_NEAR (mid.getGreen(), 221, 2);
    EXPECT_NEAR (mid.getBlue(), 173, 2);

    EXPECT_EQ (kelva_ui::sampleSpectrum (G, 370.0f, 248.0f).getAlpha(), 0) << "behind the origin";
    // 25 units off the axis at a distance of 50 is a slope of 0.5, well past the spread rate of
    // 0.325 for this setting.
    EXPECT_EQ (kelva_ui::sampleSpectrum (G, 427.5f, 273.0f).getAlpha(), 0) << "beyond the violet edge";
}

TEST (EditorRefractionVisual, RenderedImageShowsGlowBeamAndShadows)
{
    // Built with a null picture, as the fan does not need the lens.
    RefractionVisual visual { juce::Image() };
    visual.renderRefractionImage (1.0f, 0.0f, 6.0f, 0.0f);
    const auto& image = visual.refractionImage;

    // At one pixel per unit this pixel's centre is 377.5, 247.5, half a unit from the beam's
    // origin, where the glow is strongest.
    const auto glow = unpremultiplied (image, 147, 89);
    EXPECT_NEAR (glow.getAlpha(), 89, 2);
    EXPECT_NEAR (glow.getRed(), 0xe9, 3);
    EXPECT_NEAR (glow.getGreen(), 0xf5, 3);
    EXPECT_NEAR (glow.getBlue(), 0xff, 3);

    // Colour::overlaidWith of the transparent spectrum and glow pulls the
    // beam's colour a few steps toward theirs.
    const auto beam = unpremultiplied (image, 50, 34);
    EXPECT_NEAR (beam.getAlpha(), 36, 2);
    EXPECT_NEAR (beam.getRed(), 0xee, 12);
    EXPECT_NEAR (beam.getGreen(), 0xf6, 12);
    EXPECT_GT (beam.getBlue(), beam.getRed());

    // Straight behind the SPREAD knob: a 92 % shadow of an alpha near 86.
    EXPECT_GE (
        kelva_ui::sampleSpectrum (kelva_ui::makeBeamGeometry (1.0f, 0.0f, 6.0f, 0.0f), 470.5f, 257.5f).getAlpha(), 80);
    // A shadow of 92 % leaves 8 %, and 0.08 * 86 is 6.9, hence 7.
    EXPECT_NEAR (image.getPixelAt (240, 99).getAlpha(), 7, 1);

    // The strength goes with the square root: a quarter of the fan halves the alpha from 36 to 18.
    visual.renderRefractionImage (0.25f, 0.0f, 6.0f, 0.0f);
    EXPECT_NEAR (visual.refractionImage.getPixelAt (50, 34).getAlpha(), 18, 2);
}

TEST (EditorRefractionVisual, CachedRenderMatchesTheDirectEvaluation)
{
    RefractionVisual visual { juce::Image() };

    // Each fan setting is rendered at several offsets in a row, so the kept
    // per-pixel table is reused across shimmer steps.
    for (const auto& c : fanCases)
    {
        for (const auto o : offsets)
        {
            // Quantised here because neither renderRefractionImage() nor the reference is asked to
            // do it; both get the same step.
            const auto q = kelva_ui::quantiseShimmerOffset (o);
            visual.renderRefractionImage (c.fan, c.tilt, c.spread, q);
            EXPECT_EQ (differingPixels (visual.refractionImage, renderDirect (c.fan, c.tilt, c.spread, q)), 0)
                << c.fan << " " << c.tilt << " " << c.spread << " q " << q;
        }
    }

    // Back to an earlier setting after others: the table is rebuilt, not stale.
    visual.renderRefractionImage (1.0f, 0.0f, 6.0f, 0.2f);
    EXPECT_EQ (differingPixels (visual.refractionImage, renderDirect (1.0f, 0.0f, 6.0f, 0.2f)), 0);
}

TEST (EditorRefractionVisual, BlitThatSkipsTransparentRunsMatchesThePlainDraw)
{
    RefractionVisual visual { juce::Image() };

    // A background with detail everywhere, so that a run left out wrongly or
    // drawn twice shows.
    const auto paintWith = [&] (float scale, bool skipping)
    {
        return paintArea (scale,
                          [&] (juce::Graphics& g)
                          {
                              g.setGradientFill (juce::ColourGradient (juce::Colour (0xff203040), 230.0f, 158.0f,
                                                                       juce::Colour (0xffa08060), 495.0f, 342.0f,
                                                                       false));
                              g.fillRect (228.0f, 156.0f, 267.0f, 188.0f);

                              if (skipping)
                              {
                                  visual.drawRefractionImage (g);
                                  return;
                              }

                              // At fractional scales the edges fall between pixels, for example
                              // 230 * 1.25 = 287.5. The clip settles which edge pixels the plain
                              // draw may touch, so that it can serve as the reference.
                              g.reduceClipRegion (230, 158, 265, 184);
                              g.drawImage (visual.refractionImage, { 230.0f, 158.0f, 265.0f, 184.0f },
                                           juce::RectanglePlacement::stretchToFit);
                          });
    };

    for (const auto& c : fanCases)
    {
        visual.renderRefractionImage (c.fan, c.tilt, c.spread, kelva_ui::quantiseShimmerOffset (0.3f));

        // The fractional scales matter most, because there the ends of a skipped run need not meet
        // whole output pixels.
        for (const auto scale : { 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f })
            EXPECT_EQ (differingPixels (paintWith (scale, true), paintWith (scale, false)), 0)
                << c.fan << " " << c.tilt << " " << c.spread << " at " << scale;
    }

    // Nothing rendered yet, or fan 0: the image is clear and the blit draws nothing.
    const RefractionVisual fresh { juce::Image() };
    EXPECT_TRUE (isTransparent (paintArea (2.0f, [&] (juce::Graphics& g) { fresh.drawRefractionImage (g); })));
    visual.renderRefractionImage (0.0f, 0.0f, 4.0f, 0.0f);
    EXPECT_TRUE (isTransparent (paintArea (2.0f, [&] (juce::Graphics& g) { visual.drawRefractionImage (g); })));
}

TEST (EditorRefractionVisual, CachedOverlayMatchesTheDirectEvaluation)
{
    // One object serves all scales, settings and offsets, so anything kept from one paint is still
    // there when the next begins.
    const RefractionVisual visual { juce::Image() };

    for (const auto scale : { 1.0f, 2.0f })
    {
        for (const auto& c : fanCases)
        {
            for (const auto o : offsets)
            {
                const auto cached = paintArea (scale, [&] (juce::Graphics& g)
                                               { visual.paintSpectrumOverlay (g, c.fan, c.tilt, c.spread, o); });
                // Gets the raw offset like the cached call, as the reference quantises it itself.
                const auto direct =
                    paintArea (scale, [&] (juce::Graphics& g) { overlayDirect (g, c.fan, c.tilt, c.spread, o); });

                // Two blank images would also agree, so the reference must have drawn something.
                EXPECT_FALSE (isTransparent (direct)) << c.fan << " " << c.tilt << " " << c.spread;
                EXPECT_EQ (differingPixels (cached, direct), 0)
                    << c.fan << " " << c.tilt << " " << c.spread << " o " << o << " s " << scale;
            }
        }
    }
}

TEST (EditorRefractionVisual, NothingIsDrawnWithoutBendAndBadValuesAreHarmless)
{
    RefractionVisual visual { juce::Image() };

    for (const auto amount : { 0.0f, -0.5f, notANumber })
        EXPECT_TRUE (isTransparent (
            paintArea (1.0f, [&] (juce::Graphics& g) { visual.paintSpectrumOverlay (g, amount, 0.0f, 4.0f, 0.3f); })))
            << amount;

    // Non-finite tilt, spread or offset draw as 0; nothing reaches the rasteriser as NaN.
    visual.renderRefractionImage (0.8f, notANumber, notANumber, notANumber);
    // The reference gets real zeros, so handling NaN is left to the code under test alone.
    EXPECT_EQ (differingPixels (visual.refractionImage, renderDirect (0.8f, 0.0f, 0.0f, 0.0f)), 0);

    const auto bad = paintArea (1.0f, [&] (juce::Graphics& g)
                                { visual.paintSpectrumOverlay (g, 0.8f, notANumber, notANumber, notANumber); });
    const auto zero =
        paintArea (1.0f, [&] (juce::Graphics& g) { visual.paintSpectrumOverlay (g, 0.8f, 0.0f, 0.0f, 0.0f); });
    EXPECT_EQ (differingPixels (bad, zero), 0);

    // Needs a real lens: with a null picture no glints are drawn whatever the values are, and the
    // check would prove nothing.
    const RefractionVisual withLens;
    const auto glints = paintArea (1.0f, [&] (juce::Graphics& g)
                                   { withLens.paintLensGlints (g, notANumber, notANumber, notANumber, notANumber); });
    EXPECT_TRUE (isTransparent (glints));
}

TEST (EditorRefractionVisual, OffsetsQuantiseToOneHundredTwentiethOfAnOctave)
{
    struct Case
    {
        float offset, steps;
    };
    // Rounds to the nearest step: 0.104 * 120 = 12.48 gives 12 and 0.105 * 120 = 12.6 gives 13.
    // Negative offsets mirror this, so -12.6 gives -13 and not -12.
    const Case cases[] = { { 0.1f, 12 }, { 0.104f, 12 }, { 0.105f, 13 }, { -0.105f, -13 }, { 0.0f, 0 }, { 1.5f, 180 } };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (kelva_ui::quantiseShimmerOffset (c.offset), c.steps / 120.0f) << c.offset;
}

//==============================================================================
TEST (EditorRefractionVisual, LensIsCutOutAlongTheCrystalOutline)
{
    const RefractionVisual visual;
    const auto& lens = visual.lensImage;
    // The probes below go up to 511, so the size has to be right first.
    ASSERT_EQ (lens.getWidth(), 512);

    struct Probe
    {
        int x, y, alpha;
    };
    // The second and third probes share a row: x 12 is already on the crystal and x 0 is still
    // outside, which pins the left edge of the outline. The four corners must be clear.
    const Probe probes[] = { { 256, 256, 255 }, { 12, 226, 255 }, { 0, 226, 0 },  { 0, 0, 0 },
                             { 511, 0, 0 },     { 0, 511, 0 },    { 511, 511, 0 } };

    for (const auto& p : probes)
        EXPECT_EQ (lens.getPixelAt (p.x, p.y).getAlpha(), p.alpha) << p.x << ", " << p.y;

    EXPECT_TRUE (isTransparent (RefractionVisual (juce::Image()).lensImage))
        << "a missing picture leaves the lens clear";
}

TEST (EditorRefractionVisual, GlintsStayOnTheCrystal)
{
    const RefractionVisual visual;
    const auto scale = 4.0f;
    const auto glints =
        paintArea (scale, [&] (juce::Graphics& g) { visual.paintLensGlints (g, 1.0f, 0.3f, 4.0f, 0.5f); });

    int inside = 0, outside = 0;

    for (int y = 0; y < glints.getHeight(); ++y)
    {
        for (int x = 0; x < glints.getWidth(); ++x)
        {
            if (glints.getPixelAt (x, y).getAlpha() == 0)
                continue;

            // Back to lens pixels: outside the lens rectangle or where its alpha is 0.
            const auto lx = ((float) x / scale - 290.0f) / 0.171875f, ly = ((float) y / scale - 202.0f) / 0.171875f;
            // One lens pixel is 0.171875 units, so the lens is 88 units wide from x 290. Output x
            // 1336 at scale 4 is 334, and 44 / 0.171875 = 256, the middle of the lens. The range
            // is tested before the cast and the lookup, so no index lies outside the image.
            const auto onLens = lx >= 0.0f && ly >= 0.0f && lx < 512.0f && ly < 512.0f
                                && visual.lensImage.getPixelAt ((int) lx, (int) ly).getAlpha() > 0;
            ++(onLens ? inside : outside);
        }
    }

    EXPECT_GT (inside, 0);
    // The allowance grows with the glints: 5000 pixels inside permit fewer than 58 outside. The 8
    // keeps a small count from being too strict.
    EXPECT_LT (outside, inside / 100 + 8) << "only anti-aliased edge pixels may fall off the crystal";

    const RefractionVisual clear { juce::Image() };
    EXPECT_TRUE (isTransparent (
        paintArea (1.0f, [&] (juce::Graphics& g) { clear.paintLensGlints (g, 1.0f, 0.3f, 4.0f, 0.5f); })));
}

//==============================================================================
TEST (EditorRefractionVisual, PanelRendersOnlyOnAKeyChange)
{
    paneltest::PanelRig rig;
    auto& processor = *rig.processor;
    auto& panel = *rig.panel;

    paneltest::setPlain (processor, "bypass", 0.0f);
    paneltest::setPlain (processor, "fan", 0.7f);
    paneltest::setPlain (processor, "shimmer", 0.5f);

    // Puts an offset where the processor publishes it, paints just the area around the fan, and
    // returns the number of renders this one paint needed.
    const auto rendersFor = [&] (float offset)
    {
        processor.shimmerOffset[0] = offset;
        KelvaPanel::PaintTrace trace;
        panel.paintTrace = &trace;
        paneltest::paintPanel (panel, 1.0f, { 228, 156, 267, 188 });
        // The trace is a local variable, so the panel must let go of it before the lambda returns.
        panel.paintTrace = nullptr;
        return trace.refractionRenders;
    };

    EXPECT_EQ (rendersFor (0.1f), 1);
    EXPECT_EQ (rendersFor (0.104f), 0) << "same 1/120 octave step";
    EXPECT_EQ (rendersFor (0.105f), 1);
    // The last entry checked here holds the quantised offset, not the published 0.105; that is why
    // 0.104 caused no render.
    EXPECT_FLOAT_EQ (panel.refraction.cacheKey[3], 13.0f / 120.0f);

    const auto key = panel.refraction.cacheKey;

    paneltest::setPlain (processor, "bypass", 1.0f);
    // 0.4 would be a new step, so the missing render can only come from the bypass. The same
    // reasoning holds for 0.6 with the fan at 0.
    EXPECT_EQ (rendersFor (0.4f), 0) << "bypassed";
    paneltest::setPlain (processor, "bypass", 0.0f);
    paneltest::setPlain (processor, "fan", 0.0f);
    EXPECT_EQ (rendersFor (0.6f), 0) << "fan 0";
    // A skipped render must leave the key alone, since it still describes the image being kept.
    EXPECT_EQ (panel.refraction.cacheKey, key);

    // With the shimmer off the offset is 0 whatever the processor publishes.
    paneltest::setPlain (processor, "fan", 0.7f);
    paneltest::setPlain (processor, "shimmer", 0.0f);
    // The fan is back at 0.7, yet the offset in the key goes from 13/120 to 0, which calls for one
    // new render.
    EXPECT_EQ (rendersFor (0.9f), 1);
    EXPECT_EQ (panel.refraction.cacheKey[3], 0.0f);
}
