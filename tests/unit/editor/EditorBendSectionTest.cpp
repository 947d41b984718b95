/*
 * Checks the bend section by painting it, or one of its painters, into a software image and
 * probing pixels at points worked out by geometry. paintOver makes the image, onCircle places
 * points around the lens centre, and the brightness helpers turn a few pixels into one number to
 * hold against a bound. Two further tests guard the cached layers: one compares the panel's paint
 * with paintBendSectionDirectly, the other watches the address of each layer's pixel data to see
 * when it is rendered anew. A parameter has to be set before the paint that should show it.
 */
#include "editor/sections/BendSection.h"
#include "editor/sections/ControlPainters.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "unit/editor/EditorPanelTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    // Angles are in radians, clockwise from straight up: a sweep of 120 degrees centred on -90
    // (left) runs the handle from -150 to -30 degrees.
    constexpr float sweep = 2.0943952f, centreAngle = -1.5707964f, trackWidth = 2.2f;

    // Fills the background before the scale is applied and hands painter a Graphics in canvas
    // units of 495 by 457. The software image type keeps rendering away from the platform's native
    // image type. The size is rounded up, so at scale 1.5 the 742.5 by 685.5 pixels become 743 by
    // 686 and no edge is cut off.
    template <typename Painter>
    juce::Image paintOver (juce::Colour background, float scale, Painter&& painter)
    {
        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        g.addTransform (juce::AffineTransform::scale (scale));
        painter (g);
        return image;
    }

    // The brightest channel over the device pixels around a canvas point.
    int brightestAround (const juce::Image& image, float scale, float x, float y, int (*channel) (juce::Colour))
    {
        int best = 0;
        // Picks the two by two pixels whose centres surround the point. At scale 2, x 10.2 lies at
        // device 20.4; floor (19.9) gives 19, and pixels 19 and 20 have centres 19.5 and 20.5.
        // This lets a probe on a thin line find its best covered pixel.
        const auto px = (int) std::floor (x * scale - 0.5f), py = (int) std::floor (y * scale - 0.5f);

        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                best = std::max (best, channel (image.getPixelAt (px + dx, py + dy)));

        return best;
    }

    int maxChannel (juce::Colour c) { return std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() }); }
    int blue (juce::Colour c) { return c.getBlue(); }

    juce::Point<float> onCircle (float angle, float radius)
    {
        return { 334.0f + radius * std::sin (angle), 246.0f - radius * std::cos (angle) };
    }
}

//==============================================================================
TEST (EditorBendSection, ReadoutTextIsAClampedPaddedPercentage)
{
    struct Case
    {
        float fan;
        const char* text;
    };
    // 0.123 becomes 12.30 and is padded to 012.30, so the text has the same length in all these
    // cases. Values outside 0 to 1 end at the nearer limit, and NaN reads as zero.
    const Case cases[] = { { 0.0f, "000.00%" }, { 0.5f, "050.00%" },  { 0.123f, "012.30%" },    { 1.0f, "100.00%" },
                           { 1.5f, "100.00%" }, { -0.2f, "000.00%" }, { notANumber, "000.00%" } };

    for (const auto& c : cases)
        EXPECT_EQ (kelva_ui::bendReadoutText (c.fan), c.text) << c.fan;

    // The widest text fits its box in this JUCE's panel font.
    paneltest::PanelRig rig;
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (rig.panel->getPanelFont (9.5f).withExtraKerningFactor (0.035f), "000.00%", 314.0f, 307.0f,
                          40.0f, 16.0f, juce::Justification::centred, 1, 0.0f);
    juce::Path text;
    glyphs.createPath (text);
    EXPECT_FALSE (text.isEmpty());
    EXPECT_TRUE (juce::Rectangle<float> (314.0f, 307.0f, 40.0f, 16.0f).contains (text.getBounds()));
}

TEST (EditorBendSection, BandOffsetAndHandleAngle)
{
    // These agree with octaves from the third argument to the geometric mean of the first two:
    // sqrt (200 * 800) is 400, twice 200, so 1; sqrt (100 * 400) is 200 itself, so 0.
    EXPECT_FLOAT_EQ (kelva_ui::bendBandOffset (200.0f, 800.0f, 200.0f), 1.0f);
    EXPECT_FLOAT_EQ (kelva_ui::bendBandOffset (100.0f, 400.0f, 200.0f), 0.0f);
    EXPECT_EQ (kelva_ui::bendBandOffset (0.0f, 400.0f, 200.0f), 0.0f)
        << "an empty band must not feed -inf to the sprites";
    EXPECT_EQ (kelva_ui::bendBandOffset (100.0f, 400.0f, 0.0f), 0.0f);

    struct Case
    {
        float n;
        float x, y;
    };
    // The angles are -150, -90 and -30 degrees. At n = 0 the handle sits at x = 334 - 50 * 0.5 =
    // 309 and y = 246 + 50 * 0.866 = 289.30; n = 1 mirrors it above.
    const Case cases[] = { { 0.0f, 309.0f, 289.30f }, { 0.5f, 284.0f, 246.0f }, { 1.0f, 309.0f, 202.70f } };

    for (const auto& c : cases)
    {
        const auto centre = onCircle (kelva_ui::bendHandleAngle (c.n, sweep, centreAngle), 50.0f);
        EXPECT_NEAR (centre.x, c.x, 0.01f) << c.n;
        EXPECT_NEAR (centre.y, c.y, 0.01f) << c.n;
    }
}

TEST (EditorBendSection, HandleIndexLineSitsOnTheHandle)
{
    // At scale 2 the 0.55-unit line at n = 0.5 straddles a device row boundary
    // and no pixel is more than half covered; at 4 its pixels are whole.
    const auto scale = 4.0f;
    paneltest::PanelRig rig;

    for (const auto n : { 0.0f, 0.5f, 1.0f })
    {
        const auto angle = kelva_ui::bendHandleAngle (n, sweep, centreAngle);
        const auto image =
            paintOver (juce::Colours::black, scale,
                       [&] (juce::Graphics& g) { kelva_ui::drawBendHandle (g, rig.panel->tallCapsuleImage, angle); });

        // Index line midpoint: 3.85 units from the handle centre toward the lens.
        const auto centre = onCircle (angle, 50.0f);
        // The inward direction at angle is (-sin, cos), so this point has radius 46.15. At n = 0.5
        // the sine is -1 and the point moves right from 284 to 287.85.
        const juce::Point<float> index (centre.x - 3.85f * std::sin (angle), centre.y + 3.85f * std::cos (angle));
        EXPECT_GE (brightestAround (image, scale, index.x, index.y, maxChannel), 0x90) << n;

        // The opposite side of the circle is untouched.
        const auto away = onCircle (angle + 3.14159265f, 50.0f);
        EXPECT_EQ (brightestAround (image, scale, away.x, away.y, maxChannel), 0) << n;
    }
}

TEST (EditorBendSection, ValueArcLightsUpToTheHandleUnlessBypassed)
{
    const auto scale = 2.0f;
    // The angle is the same for both cases and only amount changes, which shows that an amount of
    // 0 puts the arc out although the handle angle stays at -90 degrees. The lit part starts at
    // -150, so -120 lies on it and -60 does not.
    const auto angle = kelva_ui::bendHandleAngle (0.5f, sweep, centreAngle);
    const auto lower = onCircle (-2.0943952f, 45.1f);   // -120 degrees, below the handle
    const auto upper = onCircle (-1.0471976f, 45.1f);   // -60 degrees, beyond it

    struct Case
    {
        float amount;
        int lowerMin, lowerMax;
    };
    const Case cases[] = { { 0.5f, 0xb0, 255 }, { 0.0f, 0, 0x40 } };

    for (const auto& c : cases)
    {
        const auto image = paintOver (juce::Colours::black, scale,
                                      [&] (juce::Graphics& g)
                                      { kelva_ui::drawBendArc (g, sweep, angle, c.amount, trackWidth, centreAngle); });

        const auto lit = brightestAround (image, scale, lower.x, lower.y, blue);
        EXPECT_GE (lit, c.lowerMin) << c.amount;
        EXPECT_LE (lit, c.lowerMax) << c.amount;
        EXPECT_LE (brightestAround (image, scale, upper.x, upper.y, blue), 0x40) << c.amount;
    }
}

TEST (EditorBendSection, BandSpritesStayInTheirClipAndVanishAtZero)
{
    paneltest::PanelRig rig;
    const auto& sprites = rig.panel->bandSprites;
    const juce::Rectangle<float> clip (263.0f, 215.0f, 163.0f, 127.0f);

    for (const auto scale : { 1.0f, 2.0f })
    {
        for (const auto amount : { 0.0f, -1.0f, notANumber })
            EXPECT_TRUE (
                (paintOver (juce::Colours::transparentBlack, scale,
                            [&] (juce::Graphics& g) { kelva_ui::drawBandSprites (sprites, g, amount, 0.0f, 0.0f); })
                     .getPixelAt (0, 0)
                 == juce::Colour()));

        const auto image =
            paintOver (juce::Colours::transparentBlack, scale,
                       [&] (juce::Graphics& g) { kelva_ui::drawBandSprites (sprites, g, 1.0f, 0.0f, 0.0f); });
        int drawn = 0, outside = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (image.getPixelAt (x, y).getAlpha() == 0)
                    continue;

                ++drawn;
                // Maps the pixel centre back to canvas units and adds 1 when it is out of the
                // clip. At scale 2, column 526 lies at 263.25 and is inside, column 525 at 262.75
                // is not.
                outside += ! clip.contains (((float) x + 0.5f) / scale, ((float) y + 0.5f) / scale);
            }
        }

        // Without this an empty picture would pass the check on outside.
        EXPECT_GT (drawn, 0) << scale;
        EXPECT_EQ (outside, 0) << scale;

        // A non-finite band offset draws nothing rather than NaN geometry.
        const auto bad =
            paintOver (juce::Colours::transparentBlack, scale,
                       [&] (juce::Graphics& g) { kelva_ui::drawBandSprites (sprites, g, 1.0f, 0.0f, notANumber); });
        EXPECT_EQ (bad.getPixelAt ((int) (300 * scale), (int) (300 * scale)).getAlpha(), 0);
    }
}

//==============================================================================
namespace
{
    // A crystal picture that is one opaque grey disc with a magenta block at
    // picture (812..852, 607..647); everything else comes from the module.
    PanelResourceLookup lookupWithMarkedLens (juce::MemoryBlock& png)
    {
        juce::Image picture (juce::Image::RGB, 1254, 1254, true);
        {
            juce::Graphics g (picture);
            g.setColour (juce::Colour (0xff404850));
            g.fillEllipse (90.0f, 85.0f, 1085.0f, 1085.0f);
            g.setColour (juce::Colour (0xffff00ff));
            g.fillRect (812, 607, 40, 40);
        }

        // false replaces what png held. The stream may leave the block larger than the data until
        // it is flushed or destroyed; it is destroyed on return, before the lookup below reads
        // getSize.
        juce::MemoryOutputStream out (png, false);
        juce::PNGImageFormat().writeImageToStream (picture, out);

        // Captures png by reference and hands out pointers into it, so the caller's block must
        // outlive the lookup and whatever still uses that data. With png declared before the rig,
        // as in the test below, the rig is destroyed first.
        return [&png] (const char* name) -> PanelResource
        {
            if (juce::String (name) == panel_resources::lens)
                return { static_cast<const char*> (png.getData()), (int) png.getSize() };

            return panel_resources::findEmbedded (name);
        };
    }

    // Averages pixel centres weighted by how magenta they are, so partly covered edge pixels pull
    // the result to a fraction of a pixel. Full magenta weighs 255 - 0 - 60 = 195; the disc's grey
    // gives 64 - 72 - 60, below zero, and weighs nothing. If no magenta is found the result is (0,
    // 0), far from both expected points.
    juce::Point<float> magentaCentroid (const juce::Image& image, float scale)
    {
        double sx = 0, sy = 0, sw = 0;

        for (int y = (int) (200 * scale); y < (int) (292 * scale); ++y)
        {
            for (int x = (int) (288 * scale); x < (int) (380 * scale); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const auto w = std::max (0, std::min ((int) c.getRed(), (int) c.getBlue()) - (int) c.getGreen() - 60);
                sx += w * (x + 0.5);
                sy += w * (y + 0.5);
                sw += w;
            }
        }

        return sw > 0 ? juce::Point<float> ((float) (sx / sw / scale), (float) (sy / sw / scale))
                      : juce::Point<float>();
    }
}

TEST (EditorBendSection, LensIsShiftedThenTurnedWithTheBend)
{
    juce::MemoryBlock png;
    paneltest::PanelRig rig (lookupWithMarkedLens (png));
    auto& processor = *rig.processor;
    const auto scale = 4.0f;

    // The block's centre on the unturned lens.
    const auto lensScale = 88.0f / 1080.0f;
    // Picture pixel (94, 90) maps to (290, 202) and 1080 pixels to 88 units. The block's centre
    // (832, 627) lands at 290 + 738 * 0.08148 = 350.13 and 202 + 537 * 0.08148 = 245.76.
    const juce::Point<float> block (290.0f + (832.0f - 94.0f) * lensScale, 202.0f + (627.0f - 90.0f) * lensScale);

    // Bypassed, so no glints cover the block; the turn still follows the plain fan.
    paneltest::setPlain (processor, "bypass", 1.0f);

    for (const auto fan : { 0.0f, 1.0f })
    {
        paneltest::setPlain (processor, "fan", fan);
        const auto image = paneltest::paintPanel (*rig.panel, scale, { 262, 174, 166, 170 });

        // transformPoint changes expected in place, hence the copy. The shift comes first and the
        // turn about (334, 246) second. The turn is zero at a fan of 0.55; at fan 1 it is 0.099
        // radians, which takes the block to about (350.04, 248.37).
        auto expected = block;
        juce::AffineTransform::translation (0.0642657f, 1.0200192f)
            .rotated ((fan - 0.55f) * 0.22f, 334.0f, 246.0f)
            .transformPoint (expected.x, expected.y);

        const auto found = magentaCentroid (image, scale);
        // Swapping shift and turn would move the block by about 0.1 units at fan 1, so a tolerance
        // of 0.03, or 0.12 device pixels, tells the two orders apart.
        EXPECT_NEAR (found.x, expected.x, 0.03f) << fan;
        EXPECT_NEAR (found.y, expected.y, 0.03f) << fan;
    }
}

TEST (EditorBendSection, SectionPaintsAtEveryStateWithoutGlowWhenBypassed)
{
    // No lens picture: the label and the screen are probed over the dark disc.
    paneltest::PanelRig rig (
        [] (const char* name) {
            return juce::String (name) == panel_resources::lens ? PanelResource()
                                                                : panel_resources::findEmbedded (name);
        });
    auto& processor = *rig.processor;
    auto& panel = *rig.panel;

    const auto paintSection = [&] (float fan, float bypass, float scale)
    {
        paneltest::setPlain (processor, "fan", fan);
        paneltest::setPlain (processor, "bypass", bypass);
        return paintOver (juce::Colours::black, scale, [&] (juce::Graphics& g) { panel.paintBendSection (g, 0.0f); });
    };

    for (const auto scale : { 1.0f, 2.0f })
    {
        // The "BEND" glyphs light up with the amount; bypass puts them out.
        const auto labelBrightness = [&] (const juce::Image& image)
        {
            int best = 0;
            for (int y = (int) (242 * scale); y < (int) (250 * scale); ++y)
                for (int x = (int) (322 * scale); x < (int) (346 * scale); ++x)
                    best = std::max (best, maxChannel (image.getPixelAt (x, y)));
            return best;
        };

        const auto off = paintSection (0.0f, 0.0f, scale);
        const auto full = paintSection (1.0f, 0.0f, scale);
        const auto bypassed = paintSection (1.0f, 1.0f, scale);

        EXPECT_GT (labelBrightness (full), labelBrightness (off)) << scale;

        // The readout screen: glowing text while active, dim text while bypassed.
        const auto screenBrightness = [&] (const juce::Image& image)
        {
            int best = 0;
            for (int y = (int) (310 * scale); y < (int) (321 * scale); ++y)
                for (int x = (int) (316 * scale); x < (int) (352 * scale); ++x)
                    best = std::max (best, maxChannel (image.getPixelAt (x, y)));
            return best;
        };

        // Both images have fan at 1, so bypass alone accounts for the difference.
        EXPECT_GE (screenBrightness (full), 0xc0) << scale;
        EXPECT_LE (screenBrightness (bypassed), 0x90) << scale;

        // The value arc at -120 degrees is lit at full bend and dark when bypassed.
        const auto lower = onCircle (-2.0943952f, 45.1f);
        EXPECT_GE (brightestAround (full, scale, lower.x, lower.y, blue), 0xb0) << scale;
        EXPECT_LE (brightestAround (bypassed, scale, lower.x, lower.y, blue), 0x40) << scale;
    }
}

//==============================================================================
namespace
{
    // The Bend section painted straight onto the target, every part afresh.
    void paintBendSectionDirectly (const KelvaPanel& panel, juce::Graphics& g)
    {
        const auto rawFan = panel.plainValue ("fan");
        const auto bypassed = panel.isBypassed();
        // Bypass sets amount to 0, while fan and n keep the plain value, so the lens stays turned
        // and the handle stays where it was.
        const auto amount = bypassed ? 0.0f : rawFan;
        const auto fan = std::isfinite (rawFan) ? rawFan : 0.0f;
        const auto n = panel.normalisedValue ("fan");
        const auto handleAngle = kelva_ui::bendHandleAngle (n, panel.bendSweep, panel.bendCentreAngle);
        const auto band = panel.computeRefractionBand();
        const auto beta = kelva_ui::bendBandOffset (band.lo, band.hi, panel.plainValue ("cutoff"));

        // Painting goes from back to front, so the order matters: sprites, ring, disc, rim, lens,
        // arc, handle, label, readout. The fourth argument runs from -2.356 at n = 0 through 0 at
        // 0.5 to 2.356 at 1.
        kelva_ui::drawBandSprites (panel.bandSprites, g, amount, 4.712f * kelva_ui::paintableProportion (n) - 2.356f,
                                   beta);

        {
            const juce::Graphics::ScopedSaveState saved (g);
            // Scales the ring to 136 by 136 units whatever its pixel size, then moves it to (266,
            // 178), which centres it on (334, 246).
            vensa::drawImageFiltered (g, panel.bevelRingImage,
                                      juce::AffineTransform::scale (136.0f / (float) panel.bevelRingImage.getWidth(),
                                                                    136.0f / (float) panel.bevelRingImage.getHeight())
                                          .translated (266.0f, 178.0f));
        }

        g.setColour (juce::Colour (0xff0a1014));
        g.fillEllipse (289.0f, 201.0f, 90.0f, 90.0f);
        kelva_ui::drawLensRim (g, amount);

        {
            const juce::Graphics::ScopedSaveState saved (g);
            // The clip is set before the transforms so that it stays upright while the lens turns.
            g.reduceClipRegion (288, 200, 92, 94);
            g.addTransform (juce::AffineTransform::rotation ((fan - 0.55f) * 0.22f, 334.0f, 246.0f));
            // JUCE applies the transform added last to the points first, so the lens is shifted
            // and then turned, the order that the marked-lens test expects.
            g.addTransform (juce::AffineTransform::translation (0.0642657f, 1.0200192f));
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.setOpacity (bypassed ? 0.8f : 1.0f);
            panel.refraction.drawLens (g);

            if (! bypassed && fan > 0.0f)
                panel.refraction.paintLensGlints (g, fan, panel.plainValue ("tilt"), panel.plainValue ("spread"), beta);
        }

        kelva_ui::drawBendArc (g, panel.bendSweep, handleAngle, amount, panel.bendTrackWidth, panel.bendCentreAngle);
        kelva_ui::drawBendHandle (g, panel.tallCapsuleImage, handleAngle);
        panel.paintBendLabel (g, amount);
        panel.paintBendReadout (g);
    }

    // The largest difference of any channel over images of the same size,
    // leaving out the pixels in `outside` and, when `inside` is not empty,
    // looking only at those in it.
    int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> outside = {},
                           juce::Rectangle<int> inside = {})
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                if (outside.contains (x, y) || (! inside.isEmpty() && ! inside.contains (x, y)))
                    continue;

                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                // The channels promote to int before the subtraction, so a negative difference is
                // kept and std::abs gives its size. Alpha counts too.
                largest =
                    std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            }

        return largest;
    }
}

TEST (EditorBendSection, CachedLayersMatchTheDirectPaint)
{
    paneltest::PanelRig rig;
    auto& processor = *rig.processor;
    auto& panel = *rig.panel;
    // The direct painter takes no shimmer offset, so shimmer has to be off for the two paints to
    // be comparable.
    paneltest::setPlain (processor, "shimmer", 0.0f);

    struct Case
    {
        float fan, bypass, tilt, spread;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 4.0f }, { 0.5f, 0.0f, -0.4f, 4.0f }, { 1.0f, 0.0f, 1.0f, 8.0f }, { 0.7f, 1.0f, 0.0f, 4.0f }
    };

    for (const auto scale : { 1.0f, 1.5f, 2.0f })
    {
        // One panel goes through all scales and cases, so a layer that kept its picture from the
        // case before would show up as a difference.
        for (const auto& c : cases)
        {
            paneltest::setPlain (processor, "fan", c.fan);
            paneltest::setPlain (processor, "bypass", c.bypass);
            paneltest::setPlain (processor, "tilt", c.tilt);
            paneltest::setPlain (processor, "spread", c.spread);

            const auto cached = paintOver (juce::Colour (0xff30363a), scale,
                                           [&] (juce::Graphics& g) { panel.paintBendSection (g, 0.0f); });
            const auto direct = paintOver (juce::Colour (0xff30363a), scale,
                                           [&] (juce::Graphics& g) { paintBendSectionDirectly (panel, g); });

            // Layers are composed apart and then laid over: premultiplied rounding
            // only, a level or two, three on a few pixels of the handle's stacked
            // shadows. The BEND label's four faint glow strokes gather a little
            // more of it in their own layer than over the lens.
            const auto label = juce::Rectangle<float> (302.0f, 230.0f, 64.0f, 32.0f) * scale;
            EXPECT_LE (largestDifference (cached, direct, label.getSmallestIntegerContainer()), 3)
                << c.fan << " " << c.bypass << " at " << scale;
            EXPECT_LE (largestDifference (cached, direct, {}, label.getSmallestIntegerContainer()), 4)
                << c.fan << " " << c.bypass << " at " << scale;
        }
    }
}

TEST (EditorBendSection, LayersRenderOnlyWhenTheirControlsOrTheScaleChange)
{
    paneltest::PanelRig rig;
    auto& processor = *rig.processor;
    auto& panel = *rig.panel;
    paneltest::setPlain (processor, "bypass", 0.0f);
    paneltest::setPlain (processor, "fan", 0.6f);

    const std::array<CachedLayer*, 4> layers { &panel.bendLensLayer, &panel.bendArcLayer, &panel.bendLabelLayer,
                                               &panel.bendReadoutLayer };

    // Paints once and returns the address of each layer's pixel data. An unchanged address is read
    // as a layer reused, a new one as a layer rendered into a new image.
    const auto paintAt = [&] (float scale, float offset)
    {
        paintOver (juce::Colours::black, scale, [&] (juce::Graphics& g) { panel.paintBendSection (g, offset); });

        std::array<const void*, 4> data {};
        for (size_t i = 0; i < layers.size(); ++i)
            data[i] = layers[i]->image.getPixelData();
        return data;
    };

    const auto first = paintAt (1.0f, 0.0f);
    // Null addresses would compare equal too, so the layers have to exist before reuse can be
    // shown.
    for (const auto* d : first)
        EXPECT_NE (d, nullptr);

    // The shimmer moves the sprites and glints only.
    EXPECT_EQ (paintAt (1.0f, 0.37f), first);
    EXPECT_EQ (paintAt (1.0f, -0.9f), first);

    // Bypass: the lens dims, the arc goes dark, the label and the readout go out.
    paneltest::setPlain (processor, "bypass", 1.0f);
    const auto bypassed = paintAt (1.0f, 0.0f);
    for (size_t i = 0; i < layers.size(); ++i)
        EXPECT_NE (bypassed[i], first[i]) << i;

    // A new fan value changes every layer; painting it again changes none.
    paneltest::setPlain (processor, "bypass", 0.0f);
    paneltest::setPlain (processor, "fan", 0.8f);
    const auto moved = paintAt (1.0f, 0.0f);
    for (size_t i = 0; i < layers.size(); ++i)
        EXPECT_NE (moved[i], bypassed[i]) << i;
    EXPECT_EQ (paintAt (1.0f, 0.2f), moved);

    // A new scale renders each layer once more.
    const auto scaled = paintAt (2.0f, 0.0f);
    for (size_t i = 0; i < layers.size(); ++i)
        EXPECT_NE (scaled[i], moved[i]) << i;
    EXPECT_EQ (paintAt (2.0f, 0.5f), scaled);
}
