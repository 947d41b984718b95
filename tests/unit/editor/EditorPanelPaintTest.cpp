/*
 * Paints whole panels and parts of them and checks which steps run, which caches are rendered
 * again, how text and titles land, and which regions ask for a repaint. Several tests hang a trace
 * on the panel, which painting fills with step numbers and render counts, and clear the pointer
 * before the trace goes out of scope. Caches and parameters live on in the panel and processor
 * from one paint to the next, so the checks within a test build on each other in order.
 */
#include "EditorPanelTestSupport.h"
#include "support/AssertionLog.h"

#include <cmath>
#include <limits>
#include <set>

namespace
{
    const std::vector<int> everyPaint { 1, 2, 4, 23 };

    std::vector<int> withEveryPaintSteps (std::vector<int> regionSteps)
    {
        // The set sorts the steps and drops duplicates, so { 24, 27 } becomes 1, 2, 4, 23, 24, 27.
        // The result can be compared with the recorded steps because these are expected to run in
        // ascending order.
        std::set<int> all (regionSteps.begin(), regionSteps.end());
        all.insert (everyPaint.begin(), everyPaint.end());
        return { all.begin(), all.end() };
    }

    // Moves many parameters and live fields to values that give the panel more to draw. Nothing is
    // undone, so idle paints on the same rig have to come first.
    void setBusy (KelvaProcessor& processor, KelvaPanel& panel)
    {
        for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> { { "cutoff", 2400.0f },
                                                                                              { "res", 0.8f },
                                                                                              { "mode", 0.65f },
                                                                                              { "slope", 1.0f },
                                                                                              { "mix", 0.8f },
                                                                                              { "fan", 0.7f },
                                                                                              { "spread", 3.0f },
                                                                                              { "tilt", 0.35f },
                                                                                              { "shimmer", 0.6f },
                                                                                              { "beamLevel", -12.0f },
                                                                                              { "beamTrig", 1.0f },
                                                                                              { "outGain", 3.0f } })
            paneltest::setPlain (processor, id, value);

        processor.shimmerOffset[0] = 0.3f;
        panel.strikeFlash = 0.6f;
        panel.presetMenuOpen = true;
        panel.readoutText = "2.40 kHz";
        panel.inputMeters[0] = { 0.5f, 0.7f, 0.5f, 0.0f };
        panel.outputMeters[1] = { 1.0f, 1.0f, 1.0f, 1.5f };
    }
}

//==============================================================================
TEST (EditorPanelPaint, RegionRectangleIsTheEnclosingIntegerRectangleGrownByTwo)
{
    // In the second row x 18.8 to 30.2 is enclosed by 18 to 31, and two more on each side give 16
    // to 33, a width of 17. In the last row the width would be -10 + 4, which is cut to zero.
    const struct
    {
        float x0, y0, x1, y1;
        juce::Rectangle<int> expected;
    } cases[] = {
        { 230, 158, 495, 342, { 228, 156, 269, 188 } },
        { 18.8f, 172.5f, 30.2f, 180.1f, { 16, 170, 17, 13 } },
        { 10, 10, 10, 10, { 8, 8, 4, 4 } },
        { 20, 20, 10, 10, { 18, 18, 0, 0 } },   // inverted: nothing left
    };

    for (const auto& c : cases)
        EXPECT_EQ (KelvaPanel::regionTestRectangle (c.x0, c.y0, c.x1, c.y1), c.expected)
            << c.x0 << ", " << c.y0 << " - " << c.x1 << ", " << c.y1;
}

TEST (EditorPanelPaint, RepaintAreaRunsExactlyTheStepsItMeets)
{
    paneltest::PanelRig rig;

    std::vector<int> allSteps;
    for (int step = 1; step <= 29; ++step)
        allSteps.push_back (step);

    // The meter rows use the same rectangles that the live regions report, so they fix what a
    // routine meter refresh runs. Steps 5 and 6 are expected for both the top bar and the response
    // display, since they reach into both areas.
    const struct
    {
        juce::Rectangle<int> area;
        std::vector<int> steps;
    } cases[] = {
        { { 343, 356, 19, 66 }, withEveryPaintSteps ({ 24, 27 }) },       // input meter
        { { 454, 356, 19, 66 }, withEveryPaintSteps ({ 25, 28 }) },       // output meter
        { { 8, 46, 479, 114 }, withEveryPaintSteps ({ 3, 5, 6, 20 }) },   // response display
        { { 0, 0, 495, 46 }, withEveryPaintSteps ({ 5, 6 }) },            // top bar
        { { 0, 0, 495, 457 }, allSteps },
    };

    for (const auto& c : cases)
        EXPECT_EQ (paneltest::stepsFor (*rig.panel, c.area), c.steps) << c.area.toString();
}

TEST (EditorPanelPaint, RefractionImageIsRenderedOnlyForANewKey)
{
    paneltest::PanelRig rig;
    auto& processor = *rig.processor;
    auto& panel = *rig.panel;

    // Paints the refraction area once per offset and returns how many of those paints rendered the
    // image again. The trace is new for each call, but the panel's cache carries over, so a result
    // depends on the calls before it.
    const auto rendersOver = [&] (std::initializer_list<float> offsets)
    {
        KelvaPanel::PaintTrace trace;
        panel.paintTrace = &trace;

        for (const auto offset : offsets)
        {
            processor.shimmerOffset[0] = offset;
            paneltest::paintPanel (panel, 1.0f, { 230, 158, 265, 184 });
        }

        panel.paintTrace = nullptr;
        return trace.refractionRenders;
    };

    // fan 0 (the default): nothing to show.
    EXPECT_EQ (rendersOver ({ 0.0f, 0.1f }), 0);
    EXPECT_EQ (panel.refraction.cacheKey[0], -1.0f);

    paneltest::setPlain (processor, "fan", 0.5f);
    paneltest::setPlain (processor, "shimmer", 0.4f);
    paneltest::setPlain (processor, "bypass", 1.0f);
    EXPECT_EQ (rendersOver ({ 0.1f }), 0);

    paneltest::setPlain (processor, "bypass", 0.0f);
    // The offset is rounded to steps of 1/120: 0.104 x 120 = 12.48 gives 12, while 0.105 x 120 =
    // 12.6 gives 13 and therefore a new key.
    EXPECT_EQ (rendersOver ({ 0.100f, 0.104f }), 1);   // both 12/120
    EXPECT_EQ (rendersOver ({ 0.105f }), 1);           // 13/120
    EXPECT_FLOAT_EQ (panel.refraction.cacheKey[3], 13.0f / 120.0f);
    EXPECT_EQ (rendersOver ({ 0.105f, 0.105f }), 0);

    // The offset only counts while the shimmer runs.
    paneltest::setPlain (processor, "shimmer", 0.0f);
    EXPECT_EQ (rendersOver ({ 0.105f }), 1);
    EXPECT_EQ (panel.refraction.cacheKey[3], 0.0f);

    paneltest::setPlain (processor, "tilt", 0.25f);
    // With shimmer at zero the offset part of the key stays 0, so the one render comes from the
    // new tilt and the second paint reuses it.
    EXPECT_EQ (rendersOver ({ 0.0f, 0.0f }), 1);
    EXPECT_FLOAT_EQ (panel.refraction.cacheKey[1], 0.25f);
}

TEST (EditorPanelPaint, CachesAreRebuiltOnlyWhenThePixelScaleChanges)
{
    paneltest::PanelRig rig;
    auto& panel = *rig.panel;

    KelvaPanel::PaintTrace trace;
    panel.paintTrace = &trace;

    paneltest::paintPanel (panel, 1.0f);
    // Copies of a juce::Image share their pixels. Holding one keeps the old memory alive, so a
    // later image cannot land on the same address, and comparing addresses tells reuse from a
    // rebuild.
    const auto meterImage = panel.layers[4].image;
    paneltest::paintPanel (panel, 1.0f);

    EXPECT_EQ (trace.knobShadowRenders, 1);
    EXPECT_EQ (panel.knobShadowCache.getWidth(), 495);
    EXPECT_EQ (panel.knobShadowCache.getHeight(), 457);
    EXPECT_EQ (panel.knobShadowScale, 1.0f);
    EXPECT_EQ (panel.layers[4].image.getPixelData(), meterImage.getPixelData());
    EXPECT_EQ (panel.layers[4].deviceBounds, juce::Rectangle<int> (334, 352, 52, 70));

    paneltest::paintPanel (panel, 1.5f);

    EXPECT_EQ (trace.knobShadowRenders, 2);
    // 742.5 and 685.5 are rounded up, so the cache covers the last, partly filled column and row.
    EXPECT_EQ (panel.knobShadowCache.getWidth(), 743);
    EXPECT_EQ (panel.knobShadowCache.getHeight(), 686);
    EXPECT_EQ (panel.knobShadowScale, 1.5f);

    for (const auto i : { 4, 5 })
    {
        EXPECT_EQ (panel.layers[(size_t) i].scale, 1.5f) << "layer " << i;
        EXPECT_NE (panel.layers[(size_t) i].image.getPixelData(), meterImage.getPixelData()) << "layer " << i;
    }

    // These are the bounds at scale 1 times 1.5, with no rounding needed: 334 becomes 501, 352
    // becomes 528, 52 becomes 78 and 70 becomes 105.
    EXPECT_EQ (panel.layers[4].deviceBounds, juce::Rectangle<int> (501, 528, 78, 105));

    panel.paintTrace = nullptr;
}

TEST (EditorPanelPaint, UnusablePixelScaleLeavesTheCachesAlone)
{
    paneltest::PanelRig rig;
    auto& panel = *rig.panel;

    // A normal paint fills the caches first; the trace is attached after it and so counts the
    // zero-scale paint alone.
    paneltest::paintPanel (panel, 1.0f);
    const auto shadows = panel.knobShadowCache;
    const auto meter = panel.layers[4].image;

    KelvaPanel::PaintTrace trace;
    panel.paintTrace = &trace;

    // The image is made here at full size because paintPanel derives its size from the scale,
    // which would give 0 by 0 pixels.
    juce::Image image (juce::Image::ARGB, 495, 457, true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (0.0f));
        panel.paint (g);
    }

    panel.paintTrace = nullptr;

    EXPECT_EQ (trace.knobShadowRenders, 0);
    EXPECT_EQ (panel.knobShadowCache.getPixelData(), shadows.getPixelData());
    EXPECT_EQ (panel.knobShadowScale, 1.0f);
    EXPECT_EQ (panel.layers[4].image.getPixelData(), meter.getPixelData());
    EXPECT_EQ (panel.layers[4].scale, 1.0f);
}

TEST (EditorPanelPaint, WholePanelPaintsAtBothScalesWithoutAssertions)
{
    paneltest::PanelRig rig;
    auto& panel = *rig.panel;
    kelva_test::AssertionLog log;

    for (const auto busy : { false, true })
    {
        if (busy)
            setBusy (*rig.processor, panel);

        for (const auto scale : { 1.0f, 2.0f })
        {
            // A snapshot also paints child components, unlike paintPanel, which calls paint alone.
            const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, scale);
            EXPECT_EQ (image.getWidth(), (int) (495 * scale));

            // The background covers the whole canvas.
            EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, image.getHeight() - 3).getAlpha(), 255);
        }
    }

    EXPECT_TRUE (log.failures.isEmpty()) << log.failures.joinIntoString ("\n");
}

//==============================================================================
TEST (EditorPanelText, KerningAppliesAtHeightTenOnly)
{
    paneltest::PanelRig rig;
    const auto& panel = *rig.panel;
    const juce::Rectangle<float> area { 2.0f, 2.0f, 300.0f, 14.0f };
    const juce::String text ("MIXMIXMIX");

    const auto draw = [] (const std::function<void (juce::Graphics&)>& painter)
    {
        juce::Image image (juce::Image::ARGB, 310, 18, true);
        juce::Graphics g (image);
        painter (g);
        return image;
    };

    const auto plain = [&] (float h)
    {
        return draw (
            [&] (juce::Graphics& g)
            {
                g.setColour (juce::Colours::white);
                g.setFont (panel.getPanelFont (h));
                g.drawText (text, area, juce::Justification::centredLeft, false);
            });
    };

    // Alpha up to 60 is ignored so that a faint antialiased edge does not count; an image without
    // ink gives -1.
    const auto rightmostInk = [] (const juce::Image& image)
    {
        for (int x = image.getWidth() - 1; x >= 0; --x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 60)
                    return x;
        return -1;
    };

    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    const auto label = [&] (float h)
    {
        return draw (
            [&] (juce::Graphics& g)
            { panel.drawLabelText (g, text, area, h, juce::Colours::white, juce::Justification::centredLeft); });
    };

    const auto legacy = [&] (float h)
    {
        return draw (
            [&] (juce::Graphics& g) {
                panel.drawTextLegacyMetrics (g, text, area, h, juce::Colours::white, juce::Justification::centredLeft);
            });
    };

    // 0.035 of 10 units per glyph: eight gaps widen the text by about 2.8.
    EXPECT_NEAR (rightmostInk (label (10.0f)) - rightmostInk (plain (10.0f)), 3, 1);
    EXPECT_TRUE (same (label (10.0f), legacy (10.0f)));

    // Heights on either side of 10 must match the plain text pixel for pixel, so kerning that
    // starts or stops at a threshold would fail here.
    for (const auto h : { 8.5f, 10.5f })
    {
        EXPECT_TRUE (same (label (h), plain (h))) << h;
        EXPECT_TRUE (same (legacy (h), plain (h))) << h;
    }
}

TEST (EditorPanelText, SectionTitleLandsAtItsTopLeftTenPointSevenHigh)
{
    paneltest::PanelRig rig;
    auto& panel = *rig.panel;

    // The rectangle sits away from the origin at (5, 40), so the test fails if the title's own
    // offset is not removed. The second title is emptied for the loop at the end.
    panel.sectionTitles[0] = juce::Path();
    panel.sectionTitles[0].addRectangle (5.0f, 40.0f, 20.0f, 5.0f);
    panel.sectionTitles[1] = juce::Path();

    const auto draw = [&] (int title)
    {
        juce::Image image (juce::Image::ARGB, 120, 40, true);
        juce::Graphics g (image);
        panel.drawSectionTitle (g, title, 10.0f, 8.0f, true);
        return image;
    };

    const auto inkBounds = [] (const juce::Image& image)
    {
        juce::Rectangle<int> ink;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
        return ink;
    };

    // 20 x 5 scaled by 10.7 / 5: 42.8 x 10.7 from (10, 8).
    const auto ink = inkBounds (draw (0));
    EXPECT_EQ (ink.getX(), 10);
    EXPECT_EQ (ink.getY(), 8);
    // The exact edges are 52.8 and 18.7; the last pixels are covered by 0.8 and 0.7 and so count
    // as ink.
    EXPECT_NEAR (ink.getRight(), 53, 1);
    EXPECT_NEAR (ink.getBottom(), 19, 1);

    // Engraved: the inner shadow darkens the top edge against the middle.
    const auto lit = draw (0);
    EXPECT_LT (lit.getPixelAt (30, 8).getBrightness(), lit.getPixelAt (30, 14).getBrightness());

    // Title 1 was emptied above, while -1 and 3 lie outside the three titles; all of them must
    // draw nothing.
    for (const auto empty : { 1, -1, 3 })
    {
        const auto image = draw (empty);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "title " << empty;
    }
}

//==============================================================================
TEST (EditorPanelLiveRegions, FollowTheStateThatMoves)
{
    paneltest::PanelRig rig;
    auto& processor = *rig.processor;
    auto& panel = *rig.panel;

    using Regions = std::vector<juce::Rectangle<int>>;
    // The refraction rectangle is the region rectangle 228, 156, 269, 188 from the first test, cut
    // at the panel's right edge: 228 + 267 = 495.
    const juce::Rectangle<int> inMeter { 343, 356, 19, 66 }, outMeter { 454, 356, 19, 66 },
        groupDelay { 16, 367, 115, 53 }, response { 8, 46, 479, 114 }, refraction { 228, 156, 267, 188 };

    EXPECT_FALSE (panel.isAnimating());
    // Comparing vectors also fixes the order of the regions. The two meters are expected in every
    // state below, even under bypass.
    EXPECT_EQ (panel.getRepaintRegions(), (Regions { inMeter, outMeter }));

    panel.strikeFlash = 0.01f;
    EXPECT_EQ (panel.getRepaintRegions(), (Regions { inMeter, outMeter, groupDelay }));
    panel.strikeFlash = 0.0f;

    // A trail stamped 0.4 before the clock still counts as live, while the start value of -10, put
    // back afterwards, does not.
    panel.curveTrails[2].time = panel.animationClock - 0.4;
    EXPECT_EQ (panel.getRepaintRegions(), (Regions { inMeter, outMeter, response }));
    panel.curveTrails[2].time = -10.0;

    paneltest::setPlain (processor, "fan", 0.5f);
    paneltest::setPlain (processor, "shimmer", 0.5f);
    EXPECT_TRUE (panel.isAnimating());
    EXPECT_EQ (panel.getRepaintRegions(), (Regions { inMeter, outMeter, groupDelay, response, refraction }));

    // Bypass stops the animation and drops all regions but the meters, although fan, shimmer and
    // beamLevel are set.
    paneltest::setPlain (processor, "bypass", 1.0f);
    paneltest::setPlain (processor, "beamLevel", -6.0f);
    EXPECT_FALSE (panel.isAnimating());
    EXPECT_EQ (panel.getRepaintRegions(), (Regions { inMeter, outMeter }));

    paneltest::setPlain (processor, "bypass", 0.0f);
    paneltest::setPlain (processor, "shimmer", 0.0f);
    // Parameters accumulate: fan is still 0.5 and beamLevel -6. With shimmer at zero the response
    // and refraction no longer need repainting, but the group delay does.
    EXPECT_EQ (panel.getRepaintRegions(), (Regions { inMeter, outMeter, groupDelay }));
}
