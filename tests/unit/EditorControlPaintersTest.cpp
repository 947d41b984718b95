#include <gtest/gtest.h>

#include "editor/sections/ControlPainters.h"
#include "editor/panel/KelvaPanel.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/knob/SculptedTimeKnob.h"
#include "plugin/KelvaProcessor.h"
#include "unit/LookAndFeelTestImage.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    const juce::Colour accent { 0xff7cc4f0 };
    const juce::Colour text { 0xffcfe9ff };

    /** A design-unit area painted at s device pixels per unit over an opaque background. */
    struct Canvas
    {
        Canvas (juce::Rectangle<float> designArea, float scale, juce::Colour background,
                const std::function<void (juce::Graphics&)>& painter)
            : area (designArea), s (scale),
              image (juce::Image::ARGB, (int) std::ceil (area.getWidth() * s), (int) std::ceil (area.getHeight() * s), true)
        {
            juce::Graphics g (image);
            g.fillAll (background);
            g.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (s));
            painter (g);
        }

        int px (float x) const { return (int) std::floor ((x - area.getX()) * s); }
        int py (float y) const { return (int) std::floor ((y - area.getY()) * s); }

        juce::Colour at (float x, float y) const { return image.getPixelAt (px (x), py (y)); }

        /** Device pixels whose colour differs from the other canvas's, within a disc (design units). */
        int differingPixelsInDisc (const Canvas& other, juce::Point<float> centre, float radius, int tolerance) const
        {
            int count = 0;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const juce::Point<float> p (area.getX() + ((float) x + 0.5f) / s, area.getY() + ((float) y + 0.5f) / s);

                    if (p.getDistanceFrom (centre) < radius
                        && ! laftest::colourNear (image.getPixelAt (x, y), other.image.getPixelAt (x, y), tolerance))
                        ++count;
                }

            return count;
        }

        /** Device pixels whose colour differs from the other canvas's, within region (design units). */
        int differingPixels (const Canvas& other, juce::Rectangle<float> region, int tolerance = 0) const
        {
            int count = 0;

            for (int y = py (region.getY()); y < py (region.getBottom()); ++y)
                for (int x = px (region.getX()); x < px (region.getRight()); ++x)
                    if (! laftest::colourNear (image.getPixelAt (x, y), other.image.getPixelAt (x, y), tolerance))
                        ++count;

            return count;
        }

        juce::Rectangle<float> area;
        float s;
        juce::Image image;
    };

    /** Straight colour c over an opaque background at alpha a. */
    juce::Colour over (juce::Colour background, juce::Colour c, float a)
    {
        return background.interpolatedWith (c.withAlpha (1.0f), a);
    }

    float distance (juce::Colour a, juce::Colour b)
    {
        return (float) (std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                        + std::abs (a.getBlue() - b.getBlue()));
    }
}

//==============================================================================
// Shading primitives: no panel needed.

TEST (EditorControlPaintersPrimitives, NeonAndSoftGlowLayersAtDistanceFromALine)
{
    // A horizontal line on black at s = 4; the probe rows sit at pixel centres
    // at the given distance below the line, well inside its length.
    struct Case { const char* what; bool neon; float offset; float coreAlpha; };
    const Case cases[] = {
        { "neon core is white",              true,  0.0f,  -1.0f },
        { "neon outer two layers only",      true,  1.5f,  1.0f - (1.0f - 0.045f) * (1.0f - 0.095f) },
        { "neon widest layer only",          true,  2.3f,  0.045f },
        { "neon outside",                    true,  2.9f,  0.0f },
        { "soft glow both strokes",          false, 2.0f,  1.0f - 0.975f * 0.975f },
        { "soft glow wide stroke only",      false, 2.8f,  0.025f },
        { "soft glow outside",               false, 3.4f,  0.0f },
    };

    const auto c = juce::Colour (0xff40c0ff);
    const auto y0 = 20.125f;   // device row centre at s = 4

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);

        const Canvas canvas ({ 0, 0, 60, 40 }, 4.0f, juce::Colours::black, [&] (juce::Graphics& g)
        {
            juce::Path line;
            line.startNewSubPath (10.0f, y0);
            line.lineTo (50.0f, y0);
            (k.neon ? kelva_ui::strokeNeonPath : kelva_ui::strokeSoftGlow) (g, line, c);
        });

        const auto expected = k.coreAlpha < 0.0f ? juce::Colours::white : over (juce::Colours::black, c, k.coreAlpha);
        EXPECT_TRUE (laftest::colourNear (canvas.at (30.0f, y0 + k.offset), expected, 3));
    }
}

TEST (EditorControlPaintersPrimitives, NeonStrokeHasRoundedEnds)
{
    const Canvas canvas ({ 0, 0, 60, 40 }, 4.0f, juce::Colours::black, [] (juce::Graphics& g)
    {
        juce::Path line;
        line.startNewSubPath (10.0f, 20.125f);
        line.lineTo (50.0f, 20.125f);
        kelva_ui::strokeNeonPath (g, line, accent);
    });

    // Beyond the end on the axis the caps glow; diagonally past the end's corner they do not.
    EXPECT_GT (canvas.at (51.6f, 20.125f).getBlue(), 20);
    EXPECT_EQ (canvas.at (52.2f, 22.3f), juce::Colours::black);
}

TEST (EditorControlPaintersPrimitives, SlotWellFaceShadowAndRim)
{
    const juce::Colour face { 0xff191b1b }, rim { 0xff101212 };
    const auto background = juce::Colour (0xff808080);

    const Canvas canvas ({ 0, 0, 60, 30 }, 4.0f, background, [] (juce::Graphics& g)
    {
        kelva_ui::drawSlotWell (g, { 10.0f, 10.0f, 40.0f, 8.0f });
    });

    // The middle of the face lies inside every shifted copy: no shadow.
    EXPECT_TRUE (laftest::colourNear (canvas.at (30.0f, 14.0f), face));

    // Just inside the top edge all four passes darken the face.
    const auto shade = 0.85f * 0.9f * 0.94f * 0.965f;
    const auto darkened = juce::Colour::fromFloatRGBA (face.getFloatRed() * shade, face.getFloatGreen() * shade,
                                                       face.getFloatBlue() * shade, 1.0f);
    EXPECT_TRUE (laftest::colourNear (canvas.at (30.0f, 10.55f), darkened));

    // Deeper down the shadow passes are offset by o, not 0.4 o: 0.6..0.85 below the
    // face's top lies in the two widest passes and 80 % of the next.
    const auto partial = 0.965f * 0.94f * (1.0f - 0.1f * 0.8f);
    EXPECT_NEAR ((float) canvas.at (30.0f, 11.1f).getGreen(), (float) face.getGreen() * partial, 1.5f);

    // The bottom rim catches a faint highlight; the top rim does not.
    EXPECT_GT (canvas.at (30.0f, 17.8f).getRed(), rim.getRed() + 8);
    EXPECT_TRUE (laftest::colourNear (canvas.at (30.0f, 10.1f), rim, 3));

    // Outside the pill the background is untouched.
    EXPECT_EQ (canvas.at (10.3f, 10.3f), background);
}

TEST (EditorControlPaintersPrimitives, InsetShadowEdgesAndRestoredClip)
{
    const juce::Rectangle<float> r { 10.0f, 10.0f, 60.0f, 30.0f };

    const Canvas canvas ({ 0, 0, 80, 50 }, 4.0f, juce::Colours::white, [&] (juce::Graphics& g)
    {
        kelva_ui::drawInsetShadow (g, r, 5.0f, 1.0f);

        // A clip left behind would keep this fill inside the rectangle.
        g.setColour (juce::Colours::red);
        g.fillRect (0.0f, 45.0f, 80.0f, 5.0f);
    });

    // Top: about black at 0.855 at y + 1.125 (proportion 0.045 of the gradient).
    EXPECT_TRUE (laftest::colourNear (canvas.at (40.0f, 11.0f), over (juce::Colours::white, juce::Colours::black, 0.855f), 4));
    // Far below the top band and away from the sides: untouched.
    EXPECT_EQ (canvas.at (40.0f, 30.0f), juce::Colours::white);
    // Left is darker than right at the same inset.
    EXPECT_LT (canvas.at (11.5f, 30.0f).getRed(), canvas.at (68.5f, 30.0f).getRed());
    EXPECT_LT (canvas.at (68.5f, 30.0f).getRed(), 250);
    // Outside the clip: untouched, and the later fill reached the whole width.
    EXPECT_EQ (canvas.at (10.2f, 30.0f), juce::Colours::white);
    EXPECT_EQ (canvas.at (2.0f, 47.0f), juce::Colours::red);
}

TEST (EditorControlPaintersPrimitives, BevelOutlineDarkTopColouredBottomWithRimHighlights)
{
    const Canvas canvas ({ 0, 0, 80, 50 }, 4.0f, juce::Colours::black, [] (juce::Graphics& g)
    {
        kelva_ui::drawBevelOutline (g, { 10.0f, 10.0f, 60.0f, 30.0f }, 5.0f, juce::Colours::red);
    });

    // The top of the stroke is near black (0.88 black over black).
    EXPECT_LT (canvas.at (40.0f, 10.6f).getRed(), 8);

    // The bottom: red at 0.35, then white at 0.045 and at 0.17 from the two highlights.
    auto expected = over (juce::Colours::black, juce::Colours::red, 0.35f);
    expected = over (expected, juce::Colours::white, 0.045f);
    expected = over (expected, juce::Colours::white, 0.17f);
    EXPECT_TRUE (laftest::colourNear (canvas.at (40.0f, 39.6f), expected, 4));

    // Half way down the side only the plain gradient shows.
    EXPECT_TRUE (laftest::colourNear (canvas.at (10.6f, 32.0f), over (juce::Colours::black, juce::Colours::red, 0.35f), 3));
}

TEST (EditorControlPaintersPrimitives, DegenerateRectanglesStayInsideTheirBounds)
{
    // Rectangles smaller than the insets: inner sizes and corners clamp at 0, so
    // nothing reaches beyond the rectangle (the 1-unit outline: half a unit).
    struct Case { const char* what; std::function<void (juce::Graphics&)> paint; juce::Rectangle<int> allowed; };
    const juce::Rectangle<float> tiny { 20.0f, 20.0f, 0.5f, 0.5f };
    const juce::Rectangle<float> square { 10.0f, 10.0f, 20.0f, 20.0f };

    const Case cases[] = {
        { "slot well",       [&] (juce::Graphics& g) { kelva_ui::drawSlotWell (g, tiny); },                                 { 80, 80, 2, 2 } },
        { "inset shadow",    [&] (juce::Graphics& g) { kelva_ui::drawInsetShadow (g, tiny, 5.0f, 1.0f); },                  { 80, 80, 2, 2 } },
        { "bevel outline",   [&] (juce::Graphics& g) { kelva_ui::drawBevelOutline (g, tiny, 5.0f, juce::Colours::red); },   { 78, 78, 6, 6 } },
        { "empty outline",   [&] (juce::Graphics& g) { kelva_ui::drawBevelOutline (g, { 20.0f, 20.0f, 0.0f, 0.0f }, 5.0f, juce::Colours::red); }, {} },
        { "zero depth",      [&] (juce::Graphics& g) { kelva_ui::drawInsetShadow (g, square, 5.0f, 0.0f); },                {} },
        { "NaN depth",       [&] (juce::Graphics& g) { kelva_ui::drawInsetShadow (g, square, 5.0f, notANumber); },                 {} },
        { "zero corner rim", [&] (juce::Graphics& g) { kelva_ui::drawRimHighlight (g, square, 0.0f, 1.0f, 1.0f); },         {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const Canvas canvas ({ 0, 0, 40, 40 }, 4.0f, juce::Colours::white, c.paint);

        juce::Rectangle<int> changed;
        for (int y = 0; y < canvas.image.getHeight(); ++y)
            for (int x = 0; x < canvas.image.getWidth(); ++x)
                if (canvas.image.getPixelAt (x, y) != juce::Colours::white)
                    changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : changed.getUnion ({ x, y, 1, 1 });

        EXPECT_TRUE (changed.isEmpty() || c.allowed.contains (changed)) << changed.toString();
    }
}

TEST (EditorControlPaintersPrimitives, SwitchCaptionGlowColour)
{
    struct Case { juce::Colour lit, glow; };
    const Case cases[] = {
        { juce::Colour (0xffcfe9ff), juce::Colour (0xffcfe9ff) },    // cool: glows in itself
        { juce::Colour (0xffe9a13b), kelva_ui::glowAmber },          // 0x3b <= 0.9 * 0xe9
        { juce::Colour (0xff979d9f), juce::Colour (0xff979d9f) },
        { juce::Colour (0xff640000), kelva_ui::glowAmber },
        { juce::Colour (0xff64005b), juce::Colour (0xff64005b) },    // 91 > 0.9 * 100
        { juce::Colour (0xff640059), kelva_ui::glowAmber },          // 89 < 90
    };

    for (const auto& c : cases)
        EXPECT_EQ (kelva_ui::switchCaptionGlowColour (c.lit), c.glow) << c.lit.toDisplayString (true);
}

TEST (EditorControlPaintersPrimitives, PaintableProportionAndCutoffFrames)
{
    struct Case { float n, shown; int frame; };
    const Case cases[] = {
        { 0.0f, 0.0f, 30 },  { 0.5f, 0.5f, 120 }, { 1.0f, 1.0f, 210 }, { 0.25f, 0.25f, 75 },
        { -0.5f, 0.0f, 30 }, { 1.5f, 1.0f, 210 }, { notANumber, 0.0f, 30 },
        { std::numeric_limits<float>::infinity(), 0.0f, 30 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.n);
        EXPECT_EQ (kelva_ui::paintableProportion (c.n), c.shown);
        EXPECT_EQ (kelva_ui::cutoffKnobFrameIndex (c.n), c.frame);
    }
}

//==============================================================================
// The switch, with a lever and cap that are easy to find.

TEST (EditorControlPaintersSwitch, LeverAndCapFollowTheLeftAmount)
{
    juce::DrawablePath lever;
    {
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, 46.8f, 15.0f);
        lever.setPath (p);
        lever.setFill (juce::Colours::green);
    }

    juce::Image cap (juce::Image::ARGB, 64, 36, true);
    cap.clear (cap.getBounds(), juce::Colours::blue);

    const juce::Rectangle<float> area { 190.0f, 300.0f, 90.0f, 30.0f };

    // The SLOPE switch's placement in panel coordinates.
    struct Case { float leftAmount; float capX; float leverX; };
    const Case cases[] = { { 1.0f, 219.058f, 217.3f - 17.661f }, { 0.0f, 236.719f, 217.3f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.leftAmount);

        const Canvas canvas (area, 4.0f, juce::Colours::black, [&] (juce::Graphics& g)
        {
            g.addTransform (juce::AffineTransform::translation (202.0f, 304.0f));
            kelva_ui::drawTwoWaySwitch (g, { 0, 0, 68, 22 }, lever, cap, c.leftAmount, c.leftAmount > 0.5f, "12", "24",
                              juce::Font (10.0f), juce::Colours::white, juce::Colours::grey);
        });

        // The cap is clipped 0.25 u inside L (u = 0.79915): L.y 310.445, L.w 16.143, L.h 9.110.
        const auto inset = 0.25f * 0.79915f;

        juce::Rectangle<int> blue, green;
        for (int y = 0; y < canvas.image.getHeight(); ++y)
            for (int x = 0; x < canvas.image.getWidth(); ++x)
            {
                const auto p = canvas.image.getPixelAt (x, y);
                const juce::Rectangle<int> one (x, y, 1, 1);

                if (p.getBlue() > 128 && p.getRed() < 64 && p.getGreen() < 64)
                    blue = blue.isEmpty() ? one : blue.getUnion (one);
                if (p.getGreen() > 64 && p.getBlue() < 32 && p.getRed() < 32)
                    green = green.isEmpty() ? one : green.getUnion (one);
            }

        const auto toDesign = [&] (int v, float origin) { return origin + (float) v / canvas.s; };
        EXPECT_NEAR (toDesign (blue.getX(), area.getX()), c.capX + inset, 0.3f);
        EXPECT_NEAR (toDesign (blue.getY(), area.getY()), 310.445f + inset, 0.3f);
        EXPECT_NEAR ((float) blue.getWidth() / canvas.s, 16.143f - 2 * inset, 0.5f);
        EXPECT_NEAR ((float) blue.getHeight() / canvas.s, 9.110f - 2 * inset, 0.5f);

        // The lever drawing fills the slot (sw 37.4, sh 11.987) shifted with the cap.
        EXPECT_NEAR (toDesign (green.getX(), area.getX()), c.leverX, 0.3f);
        EXPECT_NEAR ((float) green.getWidth() / canvas.s, 37.4f, 0.5f);
        EXPECT_NEAR ((float) green.getHeight() / canvas.s, 11.987f, 0.5f);
    }
}

TEST (EditorControlPaintersSwitch, OnlyTheSelectedCaptionGlows)
{
    juce::DrawablePath lever;   // empty: only the captions and the slot show
    juce::Image cap (juce::Image::ARGB, 64, 36, true);

    // A red lit colour glows amber (which has blue in it); the dim colour is pure green.
    const auto paintSwitch = [&] (bool leftSelected)
    {
        return Canvas ({ 0, 0, 68, 22 }, 4.0f, juce::Colours::black, [&] (juce::Graphics& g)
        {
            kelva_ui::drawTwoWaySwitch (g, { 0, 0, 68, 22 }, lever, cap, leftSelected ? 1.0f : 0.0f, leftSelected, "12", "24",
                              juce::Font (10.0f), juce::Colours::red, juce::Colours::lime);
        });
    };

    struct Stats { int glowPixels = 0, litPixels = 0, dimPixels = 0; };
    const auto statsOf = [] (const Canvas& canvas, juce::Rectangle<float> box)
    {
        Stats s;
        for (int y = canvas.py (box.getY()); y < canvas.py (box.getBottom()); ++y)
            for (int x = canvas.px (box.getX()); x < canvas.px (box.getRight()); ++x)
            {
                const auto p = canvas.image.getPixelAt (x, y);
                s.glowPixels += p.getBlue() > 0 ? 1 : 0;
                s.litPixels += p.getRed() > 200 && p.getGreen() < 60 ? 1 : 0;
                s.dimPixels += p.getGreen() > 200 && p.getRed() < 60 ? 1 : 0;
            }
        return s;
    };

    // Caption boxes of the 68 x 22 switch: left (0.8, 0, 11.3, 22), right (55.9, 0, 8.1, 22).
    const juce::Rectangle<float> leftBox { 0.8f, 0.0f, 11.3f, 22.0f }, rightBox { 55.9f, 0.0f, 8.1f, 22.0f };

    for (const bool leftSelected : { true, false })
    {
        SCOPED_TRACE (leftSelected);
        const auto canvas = paintSwitch (leftSelected);
        const auto selected = statsOf (canvas, leftSelected ? leftBox : rightBox);
        const auto other = statsOf (canvas, leftSelected ? rightBox : leftBox);

        EXPECT_GT (selected.glowPixels, 20);
        EXPECT_GT (selected.litPixels, 10);
        EXPECT_EQ (selected.dimPixels, 0);

        EXPECT_EQ (other.glowPixels, 0);
        EXPECT_EQ (other.litPixels, 0);
        EXPECT_GT (other.dimPixels, 10);
    }
}

//==============================================================================
// The panel's painters, from the parameter values.

class EditorControlPaintersPanel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        processor = std::make_unique<KelvaProcessor>();
        panel = std::make_unique<KelvaPanel> (*processor);
    }

    static void TearDownTestSuite()
    {
        panel.reset();
        processor.reset();
    }

    void TearDown() override
    {
        for (auto* p : processor->getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
    }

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

    const auto reference = [&] (int frame)
    {
        return Canvas (area, 2.0f, juce::Colours::black, [&] (juce::Graphics& g)
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            const auto& image = knob->frames[(size_t) frame];
            vensa::drawImageFiltered (g, image, juce::AffineTransform::scale (113.2801514f / (float) image.getWidth())
                                                    .translated (25.3599243f, 189.3599243f));
        });
    };

    // Inside radius 41 about (82, 246) the knob body is all there is: the arc starts at 42.8.
    const juce::Point<float> centre { 82.0f, 246.0f };

    struct Case { float n; int frame; };
    for (const auto& c : { Case { 0.0f, 30 }, Case { 0.25f, 75 }, Case { 1.0f, 210 }, Case { notANumber, 30 } })
    {
        SCOPED_TRACE (c.n);
        // A host can send NaN through setValue; it reads back as NaN.
        processor->presetState.getParameter ("cutoff")->setValue (c.n);
        ASSERT_EQ (std::isnan (panel->normalisedValue ("cutoff")), std::isnan (c.n));

        const Canvas canvas (area, 2.0f, juce::Colours::black, [] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::black.withAlpha (0.2f));   // the frame ignores the caller's opacity
            panel->drawCutoffKnob (g);
        });

        EXPECT_EQ (canvas.differingPixelsInDisc (reference (c.frame), centre, 41.0f, 1), 0);
        EXPECT_GT (canvas.differingPixelsInDisc (reference (c.frame + 1), centre, 41.0f, 1), 50);
    }
}

TEST_F (EditorControlPaintersPanel, CutoffArcRunsFromTheStartToTheValue)
{
    const juce::Rectangle<float> area { 20.0f, 184.0f, 124.0f, 124.0f };
    const auto onArc = [] (float angle)
    {
        return juce::Point<float> (82.0f + 45.4706764f * std::sin (angle), 246.0f - 45.4706764f * std::cos (angle));
    };

    struct Case { float n; float probeAngle; bool lit; };
    const Case cases[] = {
        { 1.0f, 0.0f, true },      // top of the sweep
        { 1.0f, 2.2f, true },      // near the end
        { 0.4f, 0.0f, false },     // a = -0.471: not yet at the top
        { 0.4f, -1.0f, true },
        { 0.0f, -2.2f, false },    // zero length: nothing at all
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
        return Canvas (area, 4.0f, juce::Colour (0xff202020), [&] (juce::Graphics& g)
        {
            panel->drawKnob (g, "res", b, "RESONANCE", 238.0f, false, true);
        });
    };

    const auto renderLookOnly = [&] (float n)
    {
        return Canvas (area, 4.0f, juce::Colour (0xff202020), [&] (juce::Graphics& g)
        {
            panel->knobLook.drawRotarySlider (g, b.getX(), b.getY(), b.getWidth(), b.getHeight(), n,
                                              1.25f * juce::MathConstants<float>::pi,
                                              2.75f * juce::MathConstants<float>::pi, panel->knobSlider);
        });
    };

    EXPECT_EQ (renderPanel (0.0f).differingPixels (renderLookOnly (0.0f), area), 0);

    // At the top of the circle, 2.9 units outside the arc: beyond the look-and-feel's
    // widest layer (2.6), inside the halo (3.2).
    const auto lit = renderPanel (1.0f);
    const auto look = renderLookOnly (1.0f);
    EXPECT_GT (lit.at (178.5f, 212.5f - 19.3f - 2.9f).getBlue(), look.at (178.5f, 212.5f - 19.3f - 2.9f).getBlue());
    EXPECT_EQ (lit.at (178.5f, 212.5f - 19.3f - 3.6f), look.at (178.5f, 212.5f - 19.3f - 3.6f));
}

TEST_F (EditorControlPaintersPanel, SmallKnobCaptionCentreUsesWholeUnits)
{
    const juce::Rectangle<float> area { 120.0f, 236.0f, 120.0f, 14.0f };

    const auto caption = [&] (float cx)
    {
        return Canvas (area, 4.0f, juce::Colours::black, [&] (juce::Graphics& g)
        {
            panel->drawCaption (g, "RESONANCE", cx, 238.0f, 90.0f, true);
        });
    };

    const Canvas knob (area, 4.0f, juce::Colours::black, [] (juce::Graphics& g)
    {
        panel->drawKnob (g, "res", { 155, 189, 47, 47 }, "RESONANCE", 238.0f, false, true);
    });

    // 155 + 47 / 2 = 178, not 178.5.
    EXPECT_EQ (knob.differingPixels (caption (178.0f), area), 0);
    EXPECT_GT (knob.differingPixels (caption (178.5f), area), 0);
}

TEST_F (EditorControlPaintersPanel, HorizontalSliderTickFollowsTheValue)
{
    // mode at (43, 317, 78): the thumb centre runs from x 48 to x 116.
    const juce::Rectangle<float> area { 36.0f, 308.0f, 92.0f, 18.0f };

    struct Case { float n; float x; };
    for (const auto& c : { Case { 0.0f, 48.0f }, Case { 1.0f, 116.0f }, Case { 0.5f, 82.0f } })
    {
        SCOPED_TRACE (c.n);
        setNormalised ("mode", c.n);

        const Canvas canvas (area, 4.0f, juce::Colours::black, [] (juce::Graphics& g)
        {
            panel->drawHorizontalSlider (g, "mode", 43.0f, 317.0f, 78.0f);
        });

        // The tick column is the one nearest textColour in a row through the tick.
        int best = 0;
        for (int x = 0; x < canvas.image.getWidth(); ++x)
            if (distance (canvas.image.getPixelAt (x, canvas.py (318.0f)), text)
                < distance (canvas.image.getPixelAt (best, canvas.py (318.0f)), text))
                best = x;

        EXPECT_NEAR (area.getX() + ((float) best + 0.5f) / canvas.s, c.x, 0.4f);
        EXPECT_TRUE (laftest::colourNear (canvas.image.getPixelAt (best, canvas.py (318.0f)), text, 6));
    }
}

TEST_F (EditorControlPaintersPanel, ThumbsIgnoreTheShadowsAlpha)
{
    // Inside the capsule, away from the tick, the thumb is the capsule image at full opacity.
    setNormalised ("mode", 0.5f);
    const juce::Rectangle<float> area { 70.0f, 308.0f, 24.0f, 18.0f };

    const Canvas slider (area, 4.0f, juce::Colours::black, [] (juce::Graphics& g)
    {
        panel->drawHorizontalSlider (g, "mode", 43.0f, 317.0f, 78.0f);
    });

    const Canvas capsule (area, 4.0f, juce::Colours::black, [] (juce::Graphics& g)
    {
        const auto& image = panel->tallCapsuleImage;
        vensa::drawImageFiltered (g, image, juce::AffineTransform::scale (13.0f / (float) image.getWidth(),
                                                                          12.0f / (float) image.getHeight())
                                                .translated (82.0f - 6.5f, 317.0f - 6.0f));
    });

    int compared = 0;
    for (const auto& p : { juce::Point<float> (79.0f, 314.0f), { 85.0f, 314.0f }, { 79.0f, 320.0f }, { 85.0f, 320.0f } })
    {
        if (capsule.at (p.x, p.y).getAlpha() == 255)
        {
            EXPECT_TRUE (laftest::colourNear (slider.at (p.x, p.y), capsule.at (p.x, p.y), 2)) << p.toString();
            ++compared;
        }
    }
    EXPECT_GT (compared, 0);
}

TEST_F (EditorControlPaintersPanel, VerticalFaderTickAndValueLine)
{
    // beamSens at (288, 368, 50): the thumb runs from y 413 (0) to y 373 (1).
    const juce::Rectangle<float> area { 280.0f, 364.0f, 16.0f, 58.0f };

    struct Case { float n; float y; bool enabled; };
    const Case cases[] = { { 0.0f, 413.0f, true }, { 1.0f, 373.0f, true }, { 1.0f, 373.0f, false }, { 0.5f, 393.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.n) + (c.enabled ? " enabled" : " disabled"));
        setNormalised ("beamSens", c.n);

        const Canvas canvas (area, 4.0f, juce::Colours::black, [&] (juce::Graphics& g)
        {
            panel->drawVerticalFader (g, "beamSens", 288.0f, 368.0f, 50.0f, c.enabled);
        });

        const auto column = canvas.px (289.0f);
        const auto tickColour = c.enabled ? text : panel->mutedColour;

        int best = 0;
        for (int y = 0; y < canvas.image.getHeight(); ++y)
            if (distance (canvas.image.getPixelAt (column, y), text) < distance (canvas.image.getPixelAt (column, best), text))
                best = y;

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
            if (c.enabled)
                EXPECT_GT (mid.getBlue(), 200) << mid.toDisplayString (true);
            else
                EXPECT_LT (std::abs (mid.getBlue() - mid.getRed()), 6) << mid.toDisplayString (true);
        }
    }
}

TEST_F (EditorControlPaintersPanel, KnobShadowIsTheProfileImageOverFourAndAHalfRadii)
{
    const juce::Rectangle<float> area { 0.0f, 140.0f, 170.0f, 210.0f };

    for (const bool profileTwo : { false, true })
    {
        SCOPED_TRACE (profileTwo);

        const Canvas canvas (area, 1.0f, juce::Colours::white, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::black.withAlpha (0.1f));   // ignored: the shadow is drawn at full opacity
            kelva_ui::drawKnobShadow (g, { 82.0f, 246.0f }, 43.907036f, profileTwo);
        });

        const Canvas reference (area, 1.0f, juce::Colours::white, [&] (juce::Graphics& g)
        {
            const auto& image = skin::GraphiteKnobLookAndFeel::shadowImage (profileTwo);
            const auto side = 4.5f * 43.907036f;
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            vensa::drawImageFiltered (g, image, juce::AffineTransform::scale (side / (float) image.getWidth())
                                                    .translated (82.0f - side / 2.0f, 246.0f - side / 2.0f));
        });

        EXPECT_EQ (canvas.differingPixels (reference, area, 1), 0);
        EXPECT_LT (canvas.at (82.0f, 250.0f).getRed(), 250);   // there is a shadow at all
    }
}
