/*
 * Renders the panel's painters into off-screen canvases and checks the pixels, either against a
 * reference drawing or at probe points worked out from the layout. A test normally sets a
 * normalised parameter value, lets the shared panel paint one element, and compares. Rectangles
 * and probe points are in panel units, and the canvas scale turns them into pixels. One processor
 * and one panel serve the whole suite, so parameter values are the state that could leak between
 * tests, and they are put back to their defaults after each one.
 */
#include "unit/editor/EditorControlPaintersTestSupport.h"

using namespace painterstest;

//==============================================================================
// The panel's painters, from the parameter values.

class EditorControlPaintersPanel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The panel is constructed on a reference to the processor, so the processor has to exist
        // first.
        processor = std::make_unique<KelvaProcessor>();
        panel = std::make_unique<KelvaPanel> (*processor);
    }

    static void TearDownTestSuite()
    {
        // Reverse order of construction: the panel goes while the processor it was built on is
        // still alive.
        panel.reset();
        processor.reset();
    }

    void TearDown() override
    {
        // The processor is shared, so a value left behind would change what the next test paints.
        // This also replaces the NaN that the cutoff frame test ends with.
        for (auto* p : processor->getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
    }

    // Takes the normalised 0 to 1 value, not the plain one. The id must name an existing
    // parameter, because the lookup result is dereferenced at once.
    static void setNormalised (const char* id, float v)
    {
        processor->presetState.getParameter (id)->setValueNotifyingHost (v);
    }

    static inline std::unique_ptr<KelvaProcessor> processor;
    static inline std::unique_ptr<KelvaPanel> panel;
};

TEST_F (EditorControlPaintersPanel, CutoffKnobShowsTheFrameOfItsValue)
{
    const juce::Rectangle<float> area { 20.0f, 184.0f, 124.0f, 124.0f };
    const auto knob = skin::graphite::SculptedTimeKnob::shared();

    // Draws a single frame the way the panel is expected to place it. The image is scaled to
    // 113.28 units wide and centred on the knob: 25.36 + 113.28 / 2 = 82 and 189.36 + 113.28 / 2 =
    // 246.
    const auto reference = [&] (int frame)
    {
        return Canvas (area, 2.0f, juce::Colours::black,
                       [&] (juce::Graphics& g)
                       {
                           g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                           const auto& image = knob->frames[(size_t) frame];
                           vensa::drawImageFiltered (
                               g, image,
                               juce::AffineTransform::scale (113.2801514f / (float) image.getWidth())
                                   .translated (25.3599243f, 189.3599243f));
                       });
    };

    // Inside radius 41 about (82, 246) the knob body is all there is: the arc starts at 42.8.
    const juce::Point<float> centre { 82.0f, 246.0f };

    struct Case
    {
        float n;
        int frame;
    };
    // The frame is 30 + 180 * n: 0.25 gives 30 + 45 = 75 and 1 gives 210. NaN has no position on
    // the sweep and must fall back to the first frame used, 30.
    for (const auto& c : { Case { 0.0f, 30 }, Case { 0.25f, 75 }, Case { 1.0f, 210 }, Case { notANumber, 30 } })
    {
        SCOPED_TRACE (c.n);
        // A host can send NaN through setValue; it reads back as NaN.
        processor->presetState.getParameter ("cutoff")->setValue (c.n);
        // Confirms that the panel really sees the NaN. If it were replaced on the way, the last
        // case would only repeat the case for 0.
        ASSERT_EQ (std::isnan (panel->normalisedValue ("cutoff")), std::isnan (c.n));

        const Canvas canvas (area, 2.0f, juce::Colours::black,
                             [] (juce::Graphics& g)
                             {
                                 g.setColour (
                                     juce::Colours::black.withAlpha (0.2f));   // the frame ignores the caller's opacity
                                 panel->drawCutoffKnob (g);
                             });

        EXPECT_EQ (canvas.differingPixelsInDisc (reference (c.frame), centre, 41.0f, 1), 0);
        // Neighbouring frames look much alike, so a match alone would not prove the index. The
        // next frame must differ visibly, which for n = 1 means that index 211 has to exist too.
        EXPECT_GT (canvas.differingPixelsInDisc (reference (c.frame + 1), centre, 41.0f, 1), 50);
    }
}

TEST_F (EditorControlPaintersPanel, CutoffArcRunsFromTheStartToTheValue)
{
    const juce::Rectangle<float> area { 20.0f, 184.0f, 124.0f, 124.0f };
    // Angles run clockwise from the top: 0 gives (82, 200.5), and positive angles lie to the right
    // of the centre.
    const auto onArc = [] (float angle)
    { return juce::Point<float> (82.0f + 45.4706764f * std::sin (angle), 246.0f - 45.4706764f * std::cos (angle)); };

    struct Case
    {
        float n;
        float probeAngle;
        bool lit;
    };
    // The sweep covers 1.5 pi, from -2.356 to 2.356. At n = 0.4 the arc ends at -2.356 + 0.4 *
    // 4.712 = -0.471, so the probe at -1.0 is lit and the one at 0 is not. For n = 0 the probe
    // sits just after the start, where even a short stray arc would show.
    const Case cases[] = {
        { 1.0f, 0.0f, true },                            // top of the sweep
        { 1.0f, 2.2f, true },                            // near the end
        { 0.4f, 0.0f, false },                           // a = -0.471: not yet at the top
        { 0.4f, -1.0f, true }, { 0.0f, -2.2f, false },   // zero length: nothing at all
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.n) + " at " + juce::String (c.probeAngle));
        setNormalised ("cutoff", c.n);

        const Canvas canvas (area, 4.0f, juce::Colours::black, [] (juce::Graphics& g) { panel->drawCutoffKnob (g); });
        const auto p = onArc (c.probeAngle);
        const auto pixel = canvas.at (p.x, p.y);

        // The neon core is near white; without the arc the knob's rim is far darker there.
        if (c.lit)
            EXPECT_GT (pixel.getBrightness(), 0.85f) << pixel.toDisplayString (true);
        else
            EXPECT_LT (pixel.getBrightness(), 0.7f) << pixel.toDisplayString (true);
    }
}

TEST_F (EditorControlPaintersPanel, SmallKnobHaloOnlyAboveTheThreshold)
{
    // res: bounds (155, 189, 47, 47); the look-and-feel's arc has radius 19.3 about (178.5, 212.5).
    const juce::Rectangle<int> b { 155, 189, 47, 47 };
    const juce::Rectangle<float> area { 150.0f, 184.0f, 57.0f, 52.0f };   // above the caption

    const auto renderPanel = [&] (float n)
    {
        setNormalised ("res", n);
        return Canvas (area, 4.0f, juce::Colour (0xff202020),
                       [&] (juce::Graphics& g) { panel->drawKnob (g, "res", b, "RESONANCE", 238.0f, false, true); });
    };

    // The same knob drawn by the look-and-feel alone, with the same bounds and a sweep of 1.25 pi
    // to 2.75 pi. Whatever differs from renderPanel is what drawKnob adds itself.
    const auto renderLookOnly = [&] (float n)
    {
        return Canvas (area, 4.0f, juce::Colour (0xff202020),
                       [&] (juce::Graphics& g)
                       {
                           panel->knobLook.drawRotarySlider (g, b.getX(), b.getY(), b.getWidth(), b.getHeight(), n,
                                                             1.25f * juce::MathConstants<float>::pi,
                                                             2.75f * juce::MathConstants<float>::pi, panel->knobSlider);
                       });
    };

    // At zero there must be no halo at all, so the two pictures have to agree exactly, without a
    // tolerance.
    EXPECT_EQ (renderPanel (0.0f).differingPixels (renderLookOnly (0.0f), area), 0);

    // At the top of the circle, 2.9 units outside the arc: beyond the look-and-feel's
    // widest layer (2.6), inside the halo (3.2).
    const auto lit = renderPanel (1.0f);
    const auto look = renderLookOnly (1.0f);
    // The first probe is at y 190.3, where only the halo can add blue. The second, at y 189.6, is
    // 3.6 units outside the arc and past the halo's reach of 3.2, so both pictures must be
    // identical there.
    EXPECT_GT (lit.at (178.5f, 212.5f - 19.3f - 2.9f).getBlue(), look.at (178.5f, 212.5f - 19.3f - 2.9f).getBlue());
    EXPECT_EQ (lit.at (178.5f, 212.5f - 19.3f - 3.6f), look.at (178.5f, 212.5f - 19.3f - 3.6f));
}

TEST_F (EditorControlPaintersPanel, SmallKnobCaptionCentreUsesWholeUnits)
{
    // The strip starts at y 236, where the knob's bounds end (189 + 47), which leaves only the
    // caption to compare.
    const juce::Rectangle<float> area { 120.0f, 236.0f, 120.0f, 14.0f };

    const auto caption = [&] (float cx)
    {
        return Canvas (area, 4.0f, juce::Colours::black,
                       [&] (juce::Graphics& g) { panel->drawCaption (g, "RESONANCE", cx, 238.0f, 90.0f, true); });
    };

    const Canvas knob (area, 4.0f, juce::Colours::black,
                       [] (juce::Graphics& g) {
                           panel->drawKnob (g, "res", { 155, 189, 47, 47 }, "RESONANCE", 238.0f, false, true);
                       });

    // 155 + 47 / 2 = 178, not 178.5.
    EXPECT_EQ (knob.differingPixels (caption (178.0f), area), 0);
    // Shows that a shift of half a unit is visible at this scale. Without this the equality above
    // could hold for either centre and prove nothing about the rounding.
    EXPECT_GT (knob.differingPixels (caption (178.5f), area), 0);
}

TEST_F (EditorControlPaintersPanel, HorizontalSliderTickFollowsTheValue)
{
    // mode at (43, 317, 78): the thumb centre runs from x 48 to x 116.
    const juce::Rectangle<float> area { 36.0f, 308.0f, 92.0f, 18.0f };

    struct Case
    {
        float n;
        float x;
    };
    // The thumb travels 116 - 48 = 68 units, so 0.5 puts the tick at 48 + 34 = 82.
    for (const auto& c : { Case { 0.0f, 48.0f }, Case { 1.0f, 116.0f }, Case { 0.5f, 82.0f } })
    {
        SCOPED_TRACE (c.n);
        setNormalised ("mode", c.n);

        const Canvas canvas (area, 4.0f, juce::Colours::black,
                             [] (juce::Graphics& g) { panel->drawHorizontalSlider (g, "mode", 43.0f, 317.0f, 78.0f); });

        // The tick column is the one nearest textColour in a row through the tick.
        int best = 0;
        for (int x = 0; x < canvas.image.getWidth(); ++x)
            if (distance (canvas.image.getPixelAt (x, canvas.py (318.0f)), text)
                < distance (canvas.image.getPixelAt (best, canvas.py (318.0f)), text))
                best = x;

        // Converts the column back to panel units, taking the pixel's centre. One pixel is 0.25
        // units at this scale, so the tolerance of 0.4 allows an error of one pixel but not two.
        EXPECT_NEAR (area.getX() + ((float) best + 0.5f) / canvas.s, c.x, 0.4f);
        // The search yields a column even when no tick was painted, so the colour found there has
        // to be checked as well.
        EXPECT_TRUE (laftest::colourNear (canvas.image.getPixelAt (best, canvas.py (318.0f)), text, 6));
    }
}

TEST_F (EditorControlPaintersPanel, ThumbsIgnoreTheShadowsAlpha)
{
    // Inside the capsule, away from the tick, the thumb is the capsule image at full opacity.
    setNormalised ("mode", 0.5f);
    const juce::Rectangle<float> area { 70.0f, 308.0f, 24.0f, 18.0f };

    const Canvas slider (area, 4.0f, juce::Colours::black,
                         [] (juce::Graphics& g) { panel->drawHorizontalSlider (g, "mode", 43.0f, 317.0f, 78.0f); });

    // The expected thumb: the capsule image stretched to 13 x 12 units and centred on (82, 317),
    // which is where the slider puts it for 0.5.
    const Canvas capsule (area, 4.0f, juce::Colours::black,
                          [] (juce::Graphics& g)
                          {
                              const auto& image = panel->tallCapsuleImage;
                              vensa::drawImageFiltered (g, image,
                                                        juce::AffineTransform::scale (13.0f / (float) image.getWidth(),
                                                                                      12.0f / (float) image.getHeight())
                                                            .translated (82.0f - 6.5f, 317.0f - 6.0f));
                          });

    int compared = 0;
    // Each point is 3 units left or right of the tick at x 82 and 3 units above or below the
    // centre at y 317, well within the capsule's half sizes of 6.5 and 6.
    for (const auto& p :
         { juce::Point<float> (79.0f, 314.0f), { 85.0f, 314.0f }, { 79.0f, 320.0f }, { 85.0f, 320.0f } })
    {
        if (capsule.at (p.x, p.y).getAlpha() == 255)
        {
            EXPECT_TRUE (laftest::colourNear (slider.at (p.x, p.y), capsule.at (p.x, p.y), 2)) << p.toString();
            ++compared;
        }
    }
    // Without this count the test would pass even if the alpha condition had skipped all four
    // points.
    EXPECT_GT (compared, 0);
}

TEST_F (EditorControlPaintersPanel, VerticalFaderTickAndValueLine)
{
    // beamSens at (288, 368, 50): the thumb runs from y 413 (0) to y 373 (1).
    const juce::Rectangle<float> area { 280.0f, 364.0f, 16.0f, 58.0f };

    struct Case
    {
        float n;
        float y;
        bool enabled;
    };
    // Travel is inverted, since y grows downwards: the tick is at 413 - 40 * n, so 0.5 gives 393.
    // The third case repeats the second with the fader disabled, so that only the colours may
    // differ.
    const Case cases[] = {
        { 0.0f, 413.0f, true }, { 1.0f, 373.0f, true }, { 1.0f, 373.0f, false }, { 0.5f, 393.0f, true }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.n) + (c.enabled ? " enabled" : " disabled"));
        setNormalised ("beamSens", c.n);

        const Canvas canvas (area, 4.0f, juce::Colours::black,
                             [&] (juce::Graphics& g)
                             { panel->drawVerticalFader (g, "beamSens", 288.0f, 368.0f, 50.0f, c.enabled); });

        const auto column = canvas.px (289.0f);
        const auto tickColour = c.enabled ? text : panel->mutedColour;

        int best = 0;
        for (int y = 0; y < canvas.image.getHeight(); ++y)
            if (distance (canvas.image.getPixelAt (column, y), text)
                < distance (canvas.image.getPixelAt (column, best), text))
                best = y;

        // The search above looks for the brightest match to textColour, which a dimmed tick does
        // not offer. The disabled case therefore samples the row where the tick is expected.
        if (c.enabled)
        {
            EXPECT_NEAR (area.getY() + ((float) best + 0.5f) / canvas.s, c.y, 0.4f);
            EXPECT_TRUE (laftest::colourNear (canvas.image.getPixelAt (column, best), tickColour, 6));
        }
        else
        {
            // The dimmed tick is nowhere near textColour.
            EXPECT_GT (distance (canvas.image.getPixelAt (column, canvas.py (c.y)), text), 150.0f);
        }

        // Between the thumb and the bottom of travel the value line shows only when enabled.
        if (c.n > 0.5f)
        {
            const auto mid = canvas.at (288.1f, 395.0f);
            // Enabled, the line is strongly blue. Disabled, blue and red nearly agree, which means
            // that the spot is a neutral grey or black.
            if (c.enabled)
                EXPECT_GT (mid.getBlue(), 200) << mid.toDisplayString (true);
            else
                EXPECT_LT (std::abs (mid.getBlue() - mid.getRed()), 6) << mid.toDisplayString (true);
        }
    }
}

TEST_F (EditorControlPaintersPanel, KnobShadowIsTheProfileImageOverFourAndAHalfRadii)
{
    // The shadow's side is 4.5 * 43.907 = 197.6 units, so it spans y 147.2 to 344.8 and x -16.8 to
    // 180.8. This area holds its full height and crops it at the left and right.
    const juce::Rectangle<float> area { 0.0f, 140.0f, 170.0f, 210.0f };

    for (const bool profileTwo : { false, true })
    {
        SCOPED_TRACE (profileTwo);

        // The ground is white because a black shadow would not show on the black one used by the
        // other tests.
        const Canvas canvas (
            area, 1.0f, juce::Colours::white,
            [&] (juce::Graphics& g)
            {
                g.setColour (juce::Colours::black.withAlpha (0.1f));   // ignored: the shadow is drawn at full opacity
                kelva_ui::drawKnobShadow (g, { 82.0f, 246.0f }, 43.907036f, profileTwo);
            });

        const Canvas reference (area, 1.0f, juce::Colours::white,
                                [&] (juce::Graphics& g)
                                {
                                    const auto& image = skin::GraphiteKnobLookAndFeel::shadowImage (profileTwo);
                                    const auto side = 4.5f * 43.907036f;
                                    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                                    vensa::drawImageFiltered (
                                        g, image,
                                        juce::AffineTransform::scale (side / (float) image.getWidth())
                                            .translated (82.0f - side / 2.0f, 246.0f - side / 2.0f));
                                });

        EXPECT_EQ (canvas.differingPixels (reference, area, 1), 0);
        EXPECT_LT (canvas.at (82.0f, 250.0f).getRed(), 250);   // there is a shadow at all
    }
}
