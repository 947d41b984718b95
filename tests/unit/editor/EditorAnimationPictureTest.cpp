/*
 * Compares pictures of an animated KelvaPanel, and of StripFiller alone, pixel by pixel. The panel
 * tests paint two panels that share one processor into separate images, move both by the same
 * frame step and measure the largest channel difference. The pair differs in one respect per test:
 * how the fills are drawn, or whether the paint is partial or whole. The strip tests check row
 * coverage by hand-worked numbers, then against a JUCE path fill, then against the same strip
 * filled in bands. Most run at scales 1, 1.1991247 and 2, since a fractional scale puts edges
 * between pixels.
 */
#include "EditorPanelTestSupport.h"
#include "support/RealtimeProbe.h"

#include "editor/render/StripFill.h"

#include <cmath>
#include <iostream>

// The animation frame's own fills (the shimmer strips and glow filled straight
// into pixels, the trails stroked once) against JUCE's paths, and the partial
// repaints of the live regions against whole paints.

namespace
{
    using paneltest::setPlain;

    void startAnimation (KelvaProcessor& processor)
    {
        for (const auto& [id, plain] : { std::pair<const char*, float> { "fan", 0.7f },
                                         { "shimmer", 0.6f },
                                         { "tilt", -0.4f },
                                         { "spread", 4.0f },
                                         { "res", 0.6f } })
            setPlain (processor, id, plain);
    }

    /** One animated frame: the shimmer moves (a new offset every frame, as at the
        default rate) and the clock advances by a 30 Hz tick. */
    void advance (KelvaProcessor& processor, std::initializer_list<KelvaPanel*> panels, int frame)
    {
        // The offset lives in the shared processor and is stored once, while each panel has its
        // own clock. Both clocks must move by the same step, or the two pictures would show
        // different moments.
        processor.shimmerOffset[0].store (1.2f * std::sin (0.37f * (float) frame));

        for (auto* panel : panels)
            panel->animationClock += 1.0 / 30.0;
    }

    /** Paints panel into image as a window's repaint does: the whole of it, or
        only areas (design units) taken out to whole device pixels. */
    void repaint (KelvaPanel& panel, juce::Image& image, float scale,
                  const std::vector<juce::Rectangle<int>>& areas = {})
    {
        juce::Graphics g (image);

        if (! areas.empty())
        {
            // Areas are rounded outward so that a partly touched pixel is repainted whole. At
            // scale 1.1991247 a span of 10 to 20 becomes 11.99 to 23.98 and then 11 to 24.
            juce::RectangleList<int> device;
            for (const auto& a : areas)
                device.add (
                    a.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer());

            // The clip is already in device pixels, so it must be set before the scale transform
            // is added; afterwards it would be scaled twice.
            g.reduceClipRegion (device);
        }

        // Under the panel, as the editor paints it: an opaque window.
        g.fillAll (panel.surroundColour);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paint (g);
    }

    struct Difference
    {
        int largest = 0;
        long pixels = 0;
    };

    // Reads four bytes per pixel and walks b by the size of a, so both images must be ARGB and
    // equally large. A pixel counts once, however many of its channels differ.
    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly),
            pb (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < pa.height; ++y)
            for (int x = 0; x < pa.width; ++x)
            {
                const auto* p = pa.getPixelPointer (x, y);
                const auto* q = pb.getPixelPointer (x, y);
                int worst = 0;

                for (int c = 0; c < 4; ++c)
                    worst = juce::jmax (worst, std::abs ((int) p[c] - (int) q[c]));

                d.largest = juce::jmax (d.largest, worst);
                d.pixels += worst > 0 ? 1 : 0;
            }

        return d;
    }

    juce::Image makeImage (float scale)
    {
        // The panel's 495 by 457 design units are rounded up, so a fractional last column still
        // has a pixel: at scale 1.1991247 the width 593.57 becomes 594. The image starts out
        // transparent and in plain memory, which suits direct pixel access.
        return juce::Image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (457.0f * scale), true,
                            juce::SoftwareImageType());
    }
}

//==============================================================================
TEST (EditorAnimationPicture, DirectFillsStayWithinTwoStepsOfJucesPaint)
{
    for (const auto scale : { 1.0f, 1.1991247f, 2.0f })
    {
        SCOPED_TRACE (scale);
        paneltest::PanelRig rig;
        KelvaPanel reference (*rig.processor);
        // Set before the first paint, so that this panel never leaves a directly filled pixel in
        // the image it is judged by.
        reference.referenceFills = true;
        startAnimation (*rig.processor);

        auto direct = makeImage (scale), juces = makeImage (scale);
        // Both images need one whole paint first, because the frames below repaint only regions
        // and keep the other pixels.
        repaint (*rig.panel, direct, scale);
        repaint (reference, juces, scale);

        Difference total;

        for (int frame = 0; frame < 32; ++frame)
        {
            advance (*rig.processor, { rig.panel.get(), &reference }, frame);
            // Asked for after the step, and used for both panels, so the two images are refreshed
            // in the same places and only the fills can differ.
            const auto regions = rig.panel->getRepaintRegions();
            repaint (*rig.panel, direct, scale, regions);
            repaint (reference, juces, scale, regions);

            const auto d = compare (direct, juces);
            total.largest = juce::jmax (total.largest, d.largest);
            total.pixels += d.pixels;
        }

        std::cout << "scale " << scale << ": largest difference " << total.largest << "/255, " << total.pixels
                  << " differing pixels over 32 frames of " << direct.getWidth() * direct.getHeight() << std::endl;

        EXPECT_LE (total.largest, 2);
        // Guards against an empty success: a curve that stood still would leave no trails, and the
        // fills would hardly be exercised. Equal counters show that both panels went through the
        // same trail steps.
        EXPECT_GT (rig.panel->trailCounter, 10u) << "the curve moved and left trails";
        EXPECT_EQ (rig.panel->trailCounter, reference.trailCounter);
    }
}

TEST (EditorAnimationPicture, PartialRepaintsOfTheLiveRegionsEqualWholePaints)
{
    for (const auto scale : { 1.0f, 1.1991247f, 2.0f })
    {
        SCOPED_TRACE (scale);
        paneltest::PanelRig rig;
        KelvaPanel whole (*rig.processor);
        startAnimation (*rig.processor);
        // Flash and meter levels are panel state, not processor state, so they have to be set on
        // both panels by hand.
        rig.panel->strikeFlash = whole.strikeFlash = 0.5f;

        auto partial = makeImage (scale), full = makeImage (scale);
        repaint (*rig.panel, partial, scale);
        repaint (whole, full, scale);

        Difference total;

        for (int frame = 0; frame < 12; ++frame)
        {
            advance (*rig.processor, { rig.panel.get(), &whole }, frame);
            rig.panel->inputMeters[0].level = whole.inputMeters[0].level = 0.05f * (float) frame;

            // This image keeps its pixels from frame to frame. Anything that changes outside the
            // reported regions therefore stays stale here and shows up as a difference from the
            // whole paint.
            repaint (*rig.panel, partial, scale, rig.panel->getRepaintRegions());
            full = makeImage (scale);   // a whole paint over a clear window
            repaint (whole, full, scale);
            const auto d = compare (partial, full);
            total.largest = juce::jmax (total.largest, d.largest);
            total.pixels += d.pixels;
        }

        // Off the unit scale a stretched image draw that crosses the refraction
        // region's left edge starts its resampling there: one level, a few pixels.
        if (scale == 1.0f)
        {
            EXPECT_EQ (total.pixels, 0);
        }
        else
        {
            EXPECT_LE (total.largest, 1);
        }
    }
}

//==============================================================================
TEST (EditorStripFill, CoversEachPixelByTheAreaInside)
{
    // Zero slope: adding the case's edge to each entry gives a level strip, so the coverage of a
    // row can be worked out by hand.
    const float flat[] { 0.0f, 0.0f, 0.0f };

    // Alpha is the covered share of a device row. From 10.25 to 12.5 at scale 1, row 11 is full
    // and row 12 half covered, giving 128. An originY of 10 makes image row 10 stand for device
    // row 20.
    const struct
    {
        float scale;
        int originY;
        float lower, upper;
        int row;
        int alpha;   // of opaque white over transparent
    } cases
        [] = {
            { 1.0f, 0, 10.25f, 12.5f, 9, 0 },
            { 1.0f, 0, 10.25f, 12.5f, 10, 191 },   // 3/4 of the row: 192 levels, blended as JUCE blends
            { 1.0f, 0, 10.25f, 12.5f, 11, 255 },
            { 1.0f, 0, 10.25f, 12.5f, 12, 128 },
            { 1.0f, 0, 10.25f, 12.5f, 13, 0 },
            { 2.0f, 0, 10.25f, 12.5f, 20, 128 },   // 20.5 .. 25 at scale 2
            { 2.0f, 0, 10.25f, 12.5f, 24, 255 },
            { 2.0f, 10, 10.25f, 12.5f, 10, 128 },   // the same, 10 device rows up
            { 1.0f, 0, 12.5f, 10.25f, 10, 191 },    // edges the wrong way round fill the same
        };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " row " + juce::String (c.row));
        juce::Image image (juce::Image::ARGB, 16, 40, true, juce::SoftwareImageType());
        float lower[3], upper[3];
        for (int i = 0; i < 3; ++i)
        {
            lower[i] = flat[i] + c.lower;
            upper[i] = flat[i] + c.upper;
        }

        StripFiller filler;
        {
            // The scope ends the direct pixel access before the image is read back below.
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
            // Three points one design unit apart, starting at x = 2, span 2 to 4. At scale 2 that
            // is device columns 4 to 8, so column 6 is sampled and columns 0 and 15 lie outside.
            filler.fill (pixels, { c.scale, {}, { 0, c.originY } }, 2.0f, lower, upper, 3, juce::Colours::white);
        }

        // Columns 2..4 design units: full width; the columns outside stay clear.
        const auto x = (int) (3.0f * c.scale);
        EXPECT_NEAR (image.getPixelAt (x, c.row).getAlpha(), c.alpha, 1);
        EXPECT_EQ (image.getPixelAt (0, c.row).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (15, c.row).getAlpha(), 0);
    }
}

TEST (EditorStripFill, SlopedEdgesMatchJucesPathFillAndNothingIsAllocatedOnceWarm)
{
    std::vector<float> lower, upper;
    for (int i = 0; i < 60; ++i)
    {
        lower.push_back (20.0f + 6.0f * std::sin (0.3f * (float) i));
        // Thickness varies between 0.4 and 2.4 units, so at scale 1 some rows are covered only in
        // part from both sides.
        upper.push_back (lower.back() + 0.4f + 2.0f * std::abs (std::cos (0.21f * (float) i)));
    }

    for (const auto scale : { 1.0f, 1.1991247f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto w = (int) std::ceil (70.0f * scale), h = (int) std::ceil (40.0f * scale);
        juce::Image direct (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Image juces (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        const auto colour = juce::Colour (0xff75e990).withAlpha (0.6f);

        StripFiller filler;
        const juce::Image::BitmapData pixels (direct, juce::Image::BitmapData::readWrite);
        filler.fill (pixels, { scale, {}, {} }, 5.0f, lower.data(), upper.data(), 60, colour);

        {
            // The fill above let the filler allocate what it needs. The probe starts after that
            // and demands that a second fill of the same size allocates nothing.
            const kelva_test::RealtimeProbe probe;
            filler.fill (pixels, { scale, {}, {} }, 5.0f, lower.data(), upper.data(), 60, colour);
            EXPECT_EQ (probe.allocations(), 0u);
        }

        juce::Path p;
        for (int i = 0; i < 60; ++i)
            i == 0 ? p.startNewSubPath (5.0f, lower[0]) : p.lineTo (5.0f + (float) i, lower[(size_t) i]);
        // Back along the upper edge from point 59 to point 0, which turns the two edges into one
        // closed outline.
        for (int i = 60; --i >= 0;)
            p.lineTo (5.0f + (float) i, upper[(size_t) i]);
        p.closeSubPath();

        juce::Graphics g (juces);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (colour);
        // Filled twice because the strip was. At alpha 0.6 two layers give 1 - 0.4 * 0.4 = 0.84,
        // so a single fill would not match.
        g.fillPath (p);
        g.fillPath (p);

        EXPECT_LE (compare (direct, juces).largest, 2);
    }
}

TEST (EditorStripFill, BandsOfRowsFilledApartMatchOneFill)
{
    std::vector<float> lower, upper;
    for (int i = 0; i < 60; ++i)
    {
        lower.push_back (18.0f + 9.0f * std::sin (0.2f * (float) i));
        upper.push_back (lower.back() + 0.3f + 1.5f * std::abs (std::cos (0.17f * (float) i)));
    }

    for (const auto scale : { 1.0f, 1.1991247f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto w = (int) std::ceil (70.0f * scale), h = (int) std::ceil (40.0f * scale);
        juce::Image whole (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Image banded (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        const auto colour = juce::Colour (0xff4cbdff).withAlpha (0.7f);
        // Carries an origin of three device rows, so the bands must agree with the whole fill in
        // image rows, not in unshifted ones.
        const StripFiller::Mapping mapping { scale, {}, { 0, 3 } };

        StripFiller one, top, bottom;
        const juce::Image::BitmapData wholePixels (whole, juce::Image::BitmapData::readWrite);
        const juce::Image::BitmapData bandedPixels (banded, juce::Image::BitmapData::readWrite);
        one.fill (wholePixels, mapping, 5.0f, lower.data(), upper.data(), 60, colour);

        // Split through the middle of the strip's rows, and with an empty band.
        for (const auto split : { h / 2, 0 })
        {
            // The colour is translucent, so pixels left from the previous split would show through
            // and darken or brighten the comparison.
            banded.clear (banded.getBounds());
            // Both bands receive the full outline and differ only in their row range. The end row
            // is exclusive: were row split painted by both, its alpha of 0.7 would be blended
            // twice. With split 0 the top band is empty and the bottom one must draw everything.
            top.fill (bandedPixels, mapping, 5.0f, lower.data(), upper.data(), 60, colour, { 0, split });
            bottom.fill (bandedPixels, mapping, 5.0f, lower.data(), upper.data(), 60, colour, { split, h });
            EXPECT_EQ (compare (whole, banded).pixels, 0) << "split at row " << split;
        }
    }
}
