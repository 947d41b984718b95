/*
 * Checks the response display at two levels: the plain mapping and text functions by their return
 * values, and the panel by painting it into an image and probing pixels. Painting is also what
 * moves the panel's state, since the curve trails and the glow images are created or replaced
 * while the display is drawn. The fixture therefore advances the animation clock first and paints
 * afterwards, and the trail tests read the panel's fields once the paint is done. Parameters set
 * on the rig's processor stay set for the rest of a test, so the order of the steps inside a test
 * matters. Positions are in unscaled panel units and are multiplied by the scale before a pixel is
 * read.
 */
#include "EditorPanelTestSupport.h"

#include "editor/sections/ResponseDisplay.h"
#include "lookandfeel/Palette.h"

#include <cmath>
#include <limits>

namespace
{
    using paneltest::setPlain;

    // Covers x 8 to 487 and y 46 to 160, so the plot range that the helpers below scan (x 20 to
    // 475, y 72 to 127) lies wholly inside the painted area.
    const juce::Rectangle<int> displayArea { 8, 46, 479, 114 };

    // Compares red, green and blue separately and leaves alpha out, so a match says nothing about
    // opacity.
    bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
               && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
               && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
    }

    /** The device row of the brightest pixel in device column x within the plot. */
    int brightestPlotRow (const juce::Image& image, int x, float scale)
    {
        // Starting below zero lets even a fully black column return its first row instead of -1.
        int bestRow = -1, best = -1;

        // At scale 4 this scans device rows 288 to 507.
        for (int y = (int) std::ceil (72.0f * scale); y < (int) (127.0f * scale); ++y)
        {
            const auto c = image.getPixelAt (x, y);
            const auto brightness = c.getRed() + c.getGreen() + c.getBlue();

            // The strict comparison keeps the topmost row when several are equally bright, as with
            // a line more than one pixel thick. Callers allow one row of difference for that
            // reason.
            if (brightness > best)
            {
                best = brightness;
                bestRow = y;
            }
        }

        return bestRow;
    }

    /** Pixels of the plot whose red clearly exceeds their blue: only the warm shimmer bands make those. */
    int warmPlotPixels (const juce::Image& image, float scale)
    {
        int count = 0;

        for (int y = (int) (72.0f * scale); y < (int) (127.0f * scale); ++y)
            for (int x = (int) (20.0f * scale); x < (int) (475.0f * scale); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // The margin keeps neutral and bluish pixels out: red 200 counts with blue 119 but
                // not with blue 120.
                count += ((int) c.getRed() > (int) c.getBlue() + 80) ? 1 : 0;
            }

        return count;
    }

    struct EditorResponseDisplayTest : ::testing::Test
    {
        // Must stay the first member: members are initialised in declaration order, and the two
        // references below bind to objects this one owns.
        paneltest::PanelRig rig;
        KelvaProcessor& processor = *rig.processor;
        KelvaPanel& panel = *rig.panel;

        juce::Image paintDisplay (float scale) { return paneltest::paintPanel (panel, scale, displayArea); }

        /** Advances the animation clock and paints the display once, as a timer tick does. */
        void tick (double seconds = 0.03)
        {
            // The clock has to move before the paint, because the paint compares it with the time
            // of the last snapshot. The default step of 30 ms is longer than the 25 ms that must
            // pass between two comparisons. The image is dropped, as callers only want the change
            // in state.
            panel.animationClock += seconds;
            paintDisplay (1.0f);
        }
    };
}

//==============================================================================
TEST (EditorResponseDisplayMapping, DecibelsToYOnBothPiecesAndAtTheLimits)
{
    // From -120 to 12 dB the expected values follow y = 91 - 1.15 * dB, so 6 dB gives 91 - 6.9 =
    // 84.1. Above 12 dB the scale is compressed: 18 dB lands at 75.5474 where the straight line
    // would give 70.3. Values past 80 or below -120 dB hold the limit's y, infinity takes the
    // upper limit and NaN the lower one.
    const struct
    {
        double dB;
        float y;
    } cases[] {
        { 0.0, 91.0f },
        { 6.0, 84.1f },
        { -24.0, 118.6f },
        { 12.0, 77.2f },
        { 18.0, 75.5474f },
        { 80.0, 73.0145f },
        { 1000.0, 73.0145f },
        { -120.0, 229.0f },
        { -200.0, 229.0f },
        { std::numeric_limits<double>::quiet_NaN(), 229.0f },
        { std::numeric_limits<double>::infinity(), 73.0145f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (kelva_ui::responseDecibelsToY (c.dB), c.y, 1e-4) << c.dB << " dB";

    // The two pieces meet at 12 dB.
    EXPECT_NEAR (kelva_ui::responseDecibelsToY (12.000001), kelva_ui::responseDecibelsToY (11.999999), 1e-4);
}

TEST (EditorResponseDisplayText, HeaderAndReadoutTexts)
{
    using namespace response_display;

    // The three named modes need an exact match. 0.5000001f is still a different float from 0.5f
    // and so already reads as a morph, and NaN ends there too because it equals nothing.
    const struct
    {
        float mode;
        const char* filter;
        const char* word;
    } modes[] {
        { 0.0f, "LOW-PASS / 12 dB", "LOW" },      { 0.5f, "BAND-PASS / 12 dB", "BAND" },
        { 1.0f, "HIGH-PASS / 12 dB", "HIGH" },    { 0.25f, "MORPH / 12 dB", "MORPH" },
        { 0.5000001f, "MORPH / 12 dB", "MORPH" }, { std::numeric_limits<float>::quiet_NaN(), "MORPH / 12 dB", "MORPH" },
    };

    for (const auto& m : modes)
    {
        EXPECT_EQ (filterText (m.mode, 0.0f), m.filter) << m.mode;
        EXPECT_EQ (modeWord (m.mode), m.word) << m.mode;
    }

    // The second argument selects the slope, and 0.5 still counts as the gentler one.
    EXPECT_EQ (filterText (0.0f, 1.0f), "LOW-PASS / 24 dB");
    EXPECT_EQ (filterText (0.0f, 0.5f), "LOW-PASS / 12 dB");

    // The amount is limited to 0 to 1 before formatting, then shown with three whole digits and
    // two decimals, so 0.455 becomes 045.50. NaN is shown as zero.
    const struct
    {
        float fan;
        const char* text;
    } bends[] {
        { 0.0f, "BEND 000.00%" },  { 0.455f, "BEND 045.50%" },
        { 1.0f, "BEND 100.00%" },  { 1.5f, "BEND 100.00%" },
        { -0.2f, "BEND 000.00%" }, { std::numeric_limits<float>::quiet_NaN(), "BEND 000.00%" },
    };

    for (const auto& b : bends)
        EXPECT_EQ (bendText (b.fan), b.text) << b.fan;

    // Drive shows a decimal only when there is one to show, unlike resonance, which keeps both of
    // its decimals.
    EXPECT_EQ (driveText (0.123f), "DRIVE 12.3%");
    EXPECT_EQ (driveText (0.5f), "DRIVE 50%");
    EXPECT_EQ (driveText (0.0f), "DRIVE 0%");
    EXPECT_EQ (resonanceText (0.7f), "RES 0.70");

    // The argument is the text's width. Up to 63 units, the width of the readout box, the height
    // stays at 10; beyond that it shrinks in proportion, so 80 gives 10 * 63 / 80 = 7.875. Narrow
    // text is not enlarged.
    EXPECT_FLOAT_EQ (readoutFontHeight (80.0f), 7.875f);
    EXPECT_FLOAT_EQ (readoutFontHeight (63.0f), 10.0f);
    EXPECT_FLOAT_EQ (readoutFontHeight (41.5f), 10.0f);
}

TEST_F (EditorResponseDisplayTest, BandGradientRunsThroughTheSixBandColours)
{
    const auto gradient = panel.makeBandGradient (100.0f, 300.0f, 50.0f, 0.4f);

    EXPECT_EQ (gradient.point1, juce::Point<float> (100.0f, 50.0f));
    EXPECT_EQ (gradient.point2, juce::Point<float> (300.0f, 50.0f));
    EXPECT_FALSE (gradient.isRadial);
    // Fatal on mismatch, since the loop below indexes six stops.
    ASSERT_EQ (gradient.getNumColours(), 6);

    for (int k = 0; k < 6; ++k)
    {
        // Stops are evenly spaced from 0 to 1, so the colour at index 3 sits at 0.6. The requested
        // alpha replaces the one in the band colour.
        EXPECT_NEAR (gradient.getColourPosition (k), 0.2 * k, 1e-9);
        EXPECT_EQ (gradient.getColour (k), panel.bandColours[(size_t) k].withAlpha (0.4f)) << k;
    }
}

//==============================================================================
TEST_F (EditorResponseDisplayTest, CurveHeightFollowsBypassMixAndOutputGain)
{
    constexpr float s = 4.0f;
    const auto column = (int) (300.0f * s);

    // With the curve flat, its height depends on the gain alone and any column would do. At scale
    // 4, 6 dB is expected at row floor (84.1 * 4) = 336, and -12 dB at floor (104.8 * 4) = 419.
    // The 18 dB case falls in the compressed part of the scale.
    const struct
    {
        bool bypass;
        float mix, outGain, y;
    } cases[] {
        { true, 1.0f, 6.0f, 91.0f },    // bypassed: flat at 0 dB whatever the gain
        { false, 0.0f, 6.0f, 84.1f },   // dry only: flat at the output gain
        { false, 0.0f, 18.0f, 75.5474f },
        { false, 0.0f, -12.0f, 104.8f },
    };

    // All three parameters are written in each round because the same processor serves every case
    // and would otherwise keep values from the one before.
    for (const auto& c : cases)
    {
        setPlain (processor, "bypass", c.bypass ? 1.0f : 0.0f);
        setPlain (processor, "mix", c.mix);
        setPlain (processor, "outGain", c.outGain);

        const auto image = paintDisplay (s);
        EXPECT_NEAR (brightestPlotRow (image, column, s), (int) std::floor (c.y * s), 1)
            << "bypass " << c.bypass << " mix " << c.mix << " gain " << c.outGain;
    }
}

TEST_F (EditorResponseDisplayTest, StatusAndShimmerBandsFollowTheLiveState)
{
    constexpr float s = 4.0f;
    // At scale 4 this is device pixel (1799, 235), a point in the status dot that shows whether
    // the display is live.
    const auto dot = [s] (const juce::Image& image)
    { return image.getPixelAt ((int) (449.75f * s), (int) (58.75f * s)); };

    // The shimmer bands need both a raised fan and some wet signal, so both are set before the
    // first paint. The later steps take one condition away at a time.
    setPlain (processor, "fan", 1.0f);
    setPlain (processor, "mix", 1.0f);

    const auto live = paintDisplay (s);
    EXPECT_TRUE (near (dot (live), vensa::palette::ledGreen, 3)) << dot (live).toDisplayString (true);
    EXPECT_GT (warmPlotPixels (live, s), 500);

    setPlain (processor, "mix", 0.0f);
    EXPECT_EQ (warmPlotPixels (paintDisplay (s), s), 0) << "no bands without the wet signal";

    // The mix is restored first, so that bypass alone accounts for the missing bands.
    setPlain (processor, "mix", 1.0f);
    setPlain (processor, "bypass", 1.0f);
    const auto bypassed = paintDisplay (s);
    EXPECT_TRUE (near (dot (bypassed), panel.mutedColour, 3)) << dot (bypassed).toDisplayString (true);
    EXPECT_EQ (warmPlotPixels (bypassed, s), 0);

    // The cutoff dot still shows the filter's own level at the cutoff (LP, res 0.3: a little above 0 dB).
    const auto level = 20.0 * std::log10 (std::abs (panel.evaluateFilterResponse (1000.0, 48000.0)));
    // Bypass puts the curve flat at y = 91, while this dot is placed from the filter's response.
    // The cutoff is never set in this test, so the probe at 1000 Hz relies on that being its
    // starting value.
    const auto yc = kelva_ui::responseDecibelsToY (level);
    const auto xc = response_display::frequencyToX (1000.0);
    EXPECT_TRUE (near (bypassed.getPixelAt ((int) (xc * s), (int) (yc * s)), panel.valueColour, 12))
        << bypassed.getPixelAt ((int) (xc * s), (int) (yc * s)).toDisplayString (true);
}

TEST_F (EditorResponseDisplayTest, GlowImagesAreMadeOnceAsTwoSeparateImages)
{
    // The glow images are built on demand: with the starting parameters no bands are drawn, and
    // the image handles stay null.
    paintDisplay (1.0f);
    EXPECT_TRUE (panel.shimmerGlow.isNull()) << "no glow images before the bands show";

    setPlain (processor, "fan", 0.6f);
    paintDisplay (1.0f);

    ASSERT_TRUE (panel.shimmerGlow.isValid());
    ASSERT_TRUE (panel.shimmerGlowBlurred.isValid());
    EXPECT_EQ (panel.shimmerGlow.getBounds(), juce::Rectangle<int> (228, 28));
    EXPECT_EQ (panel.shimmerGlowBlurred.getBounds(), juce::Rectangle<int> (228, 28));
    // An image object is only a handle to shared pixel data, so two valid handles could still be
    // one image. The blur needs separate ones, as it must not overwrite pixels it has yet to read.
    EXPECT_NE (panel.shimmerGlow.getPixelData(), panel.shimmerGlowBlurred.getPixelData());

    // The addresses of the pixel data are remembered so that the next paint, with a different fan,
    // can be shown to reuse both images instead of allocating again.
    const auto* glow = panel.shimmerGlow.getPixelData();
    const auto* blurred = panel.shimmerGlowBlurred.getPixelData();

    setPlain (processor, "fan", 0.9f);
    paintDisplay (1.0f);
    EXPECT_EQ (panel.shimmerGlow.getPixelData(), glow);
    EXPECT_EQ (panel.shimmerGlowBlurred.getPixelData(), blurred);

    // The blur really ran into the second image.
    bool anyBlurred = false;
    // The flag in both loop conditions ends the search at the first pixel that is not fully
    // transparent.
    for (int y = 0; y < 28 && ! anyBlurred; ++y)
        for (int x = 0; x < 228 && ! anyBlurred; ++x)
            anyBlurred = panel.shimmerGlowBlurred.getPixelAt (x, y).getAlpha() > 0;

    EXPECT_TRUE (anyBlurred);

    // The two-pass blur matches the library's 9 x 9 Gaussian kernel within one per channel.
    juce::Image reference (juce::Image::ARGB, 228, 28, true, juce::SoftwareImageType());
    juce::ImageConvolutionKernel kernel (9);
    kernel.createGaussianBlur (1.8f);
    kernel.applyToImage (reference, panel.shimmerGlow, panel.shimmerGlow.getBounds());

    int worst = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 228; ++x)
        {
            // The comparison uses premultiplied values, so a colour difference in a nearly
            // transparent pixel weighs only as much as it shows.
            const auto a = reference.getPixelAt (x, y).getPixelARGB(),
                       b = panel.shimmerGlowBlurred.getPixelAt (x, y).getPixelARGB();
            // The library's maximum function takes at most four values, hence the second call for
            // blue.
            worst = juce::jmax (worst, std::abs ((int) a.getAlpha() - (int) b.getAlpha()),
                                std::abs ((int) a.getRed() - (int) b.getRed()),
                                std::abs ((int) a.getGreen() - (int) b.getGreen()));
            worst = juce::jmax (worst, std::abs ((int) a.getBlue() - (int) b.getBlue()));
        }

    EXPECT_LE (worst, 1);

    // Shared or mismatched images are refused, as the library's kernel refuses them.
    auto shared = panel.shimmerGlow;
    const auto before = panel.shimmerGlow.getPixelAt (100, 14);
    std::vector<float> scratch;
    // Both arguments refer to the same pixel data here, because copying an image copies the handle
    // and not the pixels. The call has to return without writing.
    response_display::blurGlow (panel.shimmerGlow, shared, scratch);
    EXPECT_EQ (panel.shimmerGlow.getPixelAt (100, 14), before);
}

TEST_F (EditorResponseDisplayTest, ReadoutIsScaledIntoItsBoxNeverCut)
{
    constexpr float s = 2.0f;
    // The display painted with no readout text serves as the baseline: nothing else changes
    // between the paints, so each differing pixel belongs to the text.
    panel.readoutText = {};
    const auto empty = paintDisplay (s);

    for (const auto* text : { "-100.0 dB", "WWWWWWWWWWWWWWWWWWWWWWWW" })
    {
        panel.readoutText = text;
        const auto image = paintDisplay (s);

        int changed = 0, outside = 0;
        // The search reaches beyond the readout box on all sides, otherwise text spilling out of
        // it would go unnoticed.
        for (int y = (int) (138 * s); y < (int) (160 * s); ++y)
            for (int x = (int) (300 * s); x < (int) (420 * s); ++x)
                if (! near (image.getPixelAt (x, y), empty.getPixelAt (x, y), 2))
                {
                    ++changed;
                    // The box spans x 343 to 406 and y 142 to 156. At scale 2 that accepts device
                    // columns 685 to 813, one extra on either side for antialiasing, and rows 284
                    // to 312.
                    const auto inside = x >= (int) (343 * s) - 1 && x <= (int) (406 * s) + 1 && y >= (int) (142 * s)
                                        && y <= (int) (156 * s);
                    outside += inside ? 0 : 1;
                }

        // Without this check a readout that was not drawn at all would pass the test below.
        EXPECT_GT (changed, 20) << text;
        EXPECT_EQ (outside, 0) << text;
    }
}

//==============================================================================
TEST_F (EditorResponseDisplayTest, TrailsAreTakenWhenTheCurveMoves)
{
    panel.animationClock = 5.0;
    paintDisplay (1.0f);
    EXPECT_DOUBLE_EQ (panel.lastCurveSnapshotTime, 5.0) << "the first live paint only snapshots";
    EXPECT_EQ (panel.trailCounter, 0u);

    // A copy, so it can be compared after later paints have replaced the stored curve.
    const auto firstCurve = panel.previousCurveY;

    // Under 25 ms since the last comparison nothing changes, even for a big move.
    setPlain (processor, "cutoff", 4000.0f);
    // The clock is now at 5.01, only 10 ms after the snapshot at 5.0.
    tick (0.01);
    EXPECT_EQ (panel.trailCounter, 0u);
    EXPECT_DOUBLE_EQ (panel.lastCurveSnapshotTime, 5.0);

    // The clock reaches 5.03. The interval counts from the last comparison and not from the last
    // paint, so 30 ms have passed and the cutoff change made before the previous tick is noticed
    // now.
    tick (0.02);
    ASSERT_EQ (panel.trailCounter, 1u);
    EXPECT_DOUBLE_EQ (panel.curveTrails[0].time, panel.animationClock);
    // The stored path begins at the left edge of the plot.
    EXPECT_EQ (panel.curveTrails[0].path.getBounds().getX(), 20.0f);
    EXPECT_NE (panel.previousCurveY, firstCurve);

    // Each 0.1 dB step moves the curve 0.115 units: the first leaves no trail,
    // the second is measured from the last trail's curve and does.
    setPlain (processor, "outGain", 0.1f);
    tick();
    EXPECT_EQ (panel.trailCounter, 1u);
    // The time of the comparison moves on even when no trail results; only the reference curve
    // stays where it was.
    EXPECT_DOUBLE_EQ (panel.lastCurveSnapshotTime, panel.animationClock);

    setPlain (processor, "outGain", 0.2f);
    // The curve is now 0.23 units from the reference. Had the previous tick replaced the
    // reference, this step would again measure 0.115 and leave no trail.
    tick();
    EXPECT_EQ (panel.trailCounter, 2u);

    // An unchanged curve takes none.
    tick();
    EXPECT_EQ (panel.trailCounter, 2u);
}

TEST_F (EditorResponseDisplayTest, SeventhTrailOverwritesTheFirstAndBypassClearsThemAll)
{
    // Sets the reference curve; without it the first tick below would only snapshot and one trail
    // would be missing.
    paintDisplay (1.0f);

    std::array<double, 7> takenAt {};
    for (size_t n = 0; n < takenAt.size(); ++n)
    {
        // Swinging between two distant cutoffs makes each curve differ clearly from the last, so
        // every tick takes a trail.
        setPlain (processor, "cutoff", n % 2 == 0 ? 5000.0f : 200.0f);
        tick();
        takenAt[n] = panel.animationClock;
    }

    // The counter is a running total and does not wrap. With six slots the seventh trail, number 6
    // counted from zero, goes to slot 6 % 6 = 0, while slots 1 to 5 keep their times.
    EXPECT_EQ (panel.trailCounter, 7u);
    EXPECT_DOUBLE_EQ (panel.curveTrails[0].time, takenAt[6]);
    for (size_t slot = 1; slot < 6; ++slot)
        EXPECT_DOUBLE_EQ (panel.curveTrails[slot].time, takenAt[slot]) << slot;

    setPlain (processor, "bypass", 1.0f);
    tick();
    // A time of -10 marks a slot as empty, and -1 marks that there is no snapshot to compare with.
    for (const auto& trail : panel.curveTrails)
        EXPECT_DOUBLE_EQ (trail.time, -10.0);
    EXPECT_DOUBLE_EQ (panel.lastCurveSnapshotTime, -1.0);

    // Back live, the first paint snapshots again without a trail.
    setPlain (processor, "bypass", 0.0f);
    // The counter still stands at seven: bypass clears the slots but does not restart the count.
    tick();
    EXPECT_EQ (panel.trailCounter, 7u);
    EXPECT_DOUBLE_EQ (panel.lastCurveSnapshotTime, panel.animationClock);
}

TEST_F (EditorResponseDisplayTest, TrailFadesOutAfterAboutHalfASecond)
{
    juce::Path line;
    line.startNewSubPath (20.0f, 100.0f);
    line.lineTo (475.0f, 100.0f);

    // Sets up everything the drawing depends on, so the calls do not influence one another. Only
    // slot 3 holds a recent trail; the others are 20 seconds old and contribute nothing.
    const auto drawnAtAge = [&] (double age)
    {
        panel.animationClock = 10.0;
        panel.lastCurveSnapshotTime = 10.0;   // just compared: this draw takes nothing
        for (auto& trail : panel.curveTrails)
        {
            trail.path = line;
            trail.time = -10.0;
        }
        panel.curveTrails[3].time = 10.0 - age;

        juce::Image image (juce::Image::ARGB, 495 * 4, 160 * 4, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (4.0f));
        panel.drawCurveTrails (g, {}, {}, true);

        // Confirms that the empty arguments passed above were not taken as a new curve.
        EXPECT_EQ (panel.trailCounter, 0u);
        // Device pixel (1000, 400) is (250, 100) before scaling, which lies on the line.
        return image.getPixelAt (1000, 400).getAlpha();
    };

    const auto young = drawnAtAge (0.0);
    const auto older = drawnAtAge (0.1);
    const auto oldest = drawnAtAge (0.2);
    EXPECT_GT (young, older);
    EXPECT_GT (older, oldest);
    EXPECT_GT (oldest, 0);
    EXPECT_EQ (drawnAtAge (0.49), 0);
}

TEST_F (EditorResponseDisplayTest, NonFiniteInputsPaintWithoutHarm)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // These two stay NaN through all the rounds below. The raised fan makes the shimmer bands part
    // of what is painted.
    processor.displaySampleRate.store (nan);
    processor.shimmerOffset[0].store (nan);
    setPlain (processor, "fan", 1.0f);
    setPlain (processor, "shimmer", 0.5f);
    panel.readoutText = "x";

    // Nothing is restored between rounds, so each parameter is tried on top of those already set
    // before it.
    for (const auto* id : { "cutoff", "res", "mix", "outGain", "tilt", "mode", "drive" })
    {
        processor.presetState.getParameter (id)->setValue (nan);

        panel.analysis.update (8000.0f, panel.bendAmount(), 100.0f, 1000.0f);
        juce::Image image (juce::Image::ARGB, 495, 160, true);
        juce::Graphics g (image);
        // Moves past the 25 ms interval, so each round really compares the curve and can replace
        // the stored one.
        panel.animationClock += 0.03;
        panel.paintResponseDisplay (g);

        // A NaN kept here would spoil every later distance to the stored curve, since comparisons
        // with it are false.
        for (const auto y : panel.previousCurveY)
            ASSERT_TRUE (std::isfinite (y)) << id;
    }
}
