#include "unit/editor/EditorControlPaintersTestSupport.h"

using namespace painterstest;

//==============================================================================
// Shading primitives: no panel needed.

TEST (EditorControlPaintersPrimitives, NeonAndSoftGlowLayersAtDistanceFromALine)
{
    // A horizontal line on black at s = 4; the probe rows sit at pixel centres
    // at the given distance below the line, well inside its length.
    struct Case
    {
        const char* what;
        bool neon;
        float offset;
        float coreAlpha;
    };
    const Case cases[] = {
        { "neon core is white", true, 0.0f, -1.0f },
        { "neon outer two layers only", true, 1.5f, 1.0f - (1.0f - 0.045f) * (1.0f - 0.095f) },
        { "neon widest layer only", true, 2.3f, 0.045f },
        { "neon outside", true, 2.9f, 0.0f },
        { "soft glow both strokes", false, 2.0f, 1.0f - 0.975f * 0.975f },
        { "soft glow wide stroke only", false, 2.8f, 0.025f },
        { "soft glow outside", false, 3.4f, 0.0f },
    };

    const auto c = juce::Colour (0xff40c0ff);
    const auto y0 = 20.125f;   // device row centre at s = 4

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);

        const Canvas canvas ({ 0, 0, 60, 40 }, 4.0f, juce::Colours::black,
                             [&] (juce::Graphics& g)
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
    const Canvas canvas ({ 0, 0, 60, 40 }, 4.0f, juce::Colours::black,
                         [] (juce::Graphics& g)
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

    const Canvas canvas ({ 0, 0, 60, 30 }, 4.0f, background,
                         [] (juce::Graphics& g) {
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

    const Canvas canvas ({ 0, 0, 80, 50 }, 4.0f, juce::Colours::white,
                         [&] (juce::Graphics& g)
                         {
                             kelva_ui::drawInsetShadow (g, r, 5.0f, 1.0f);

                             // A clip left behind would keep this fill inside the rectangle.
                             g.setColour (juce::Colours::red);
                             g.fillRect (0.0f, 45.0f, 80.0f, 5.0f);
                         });

    // Top: about black at 0.855 at y + 1.125 (proportion 0.045 of the gradient).
    EXPECT_TRUE (
        laftest::colourNear (canvas.at (40.0f, 11.0f), over (juce::Colours::white, juce::Colours::black, 0.855f), 4));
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
    const Canvas canvas ({ 0, 0, 80, 50 }, 4.0f, juce::Colours::black,
                         [] (juce::Graphics& g) {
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
    EXPECT_TRUE (
        laftest::colourNear (canvas.at (10.6f, 32.0f), over (juce::Colours::black, juce::Colours::red, 0.35f), 3));
}

TEST (EditorControlPaintersPrimitives, DegenerateRectanglesStayInsideTheirBounds)
{
    // Rectangles smaller than the insets: inner sizes and corners clamp at 0, so
    // nothing reaches beyond the rectangle (the 1-unit outline: half a unit).
    struct Case
    {
        const char* what;
        std::function<void (juce::Graphics&)> paint;
        juce::Rectangle<int> allowed;
    };
    const juce::Rectangle<float> tiny { 20.0f, 20.0f, 0.5f, 0.5f };
    const juce::Rectangle<float> square { 10.0f, 10.0f, 20.0f, 20.0f };

    const Case cases[] = {
        { "slot well", [&] (juce::Graphics& g) { kelva_ui::drawSlotWell (g, tiny); }, { 80, 80, 2, 2 } },
        { "inset shadow",
          [&] (juce::Graphics& g) { kelva_ui::drawInsetShadow (g, tiny, 5.0f, 1.0f); },
          { 80, 80, 2, 2 } },
        { "bevel outline",
          [&] (juce::Graphics& g) { kelva_ui::drawBevelOutline (g, tiny, 5.0f, juce::Colours::red); },
          { 78, 78, 6, 6 } },
        { "empty outline",
          [&] (juce::Graphics& g) {
              kelva_ui::drawBevelOutline (g, { 20.0f, 20.0f, 0.0f, 0.0f }, 5.0f, juce::Colours::red);
          },
          {} },
        { "zero depth", [&] (juce::Graphics& g) { kelva_ui::drawInsetShadow (g, square, 5.0f, 0.0f); }, {} },
        { "NaN depth", [&] (juce::Graphics& g) { kelva_ui::drawInsetShadow (g, square, 5.0f, notANumber); }, {} },
        { "zero corner rim",
          [&] (juce::Graphics& g) { kelva_ui::drawRimHighlight (g, square, 0.0f, 1.0f, 1.0f); },
          {} },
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
    struct Case
    {
        juce::Colour lit, glow;
    };
    const Case cases[] = {
        { juce::Colour (0xffcfe9ff), juce::Colour (0xffcfe9ff) },   // cool: glows in itself
        { juce::Colour (0xffe9a13b), kelva_ui::glowAmber },         // 0x3b <= 0.9 * 0xe9
        { juce::Colour (0xff979d9f), juce::Colour (0xff979d9f) }, { juce::Colour (0xff640000), kelva_ui::glowAmber },
        { juce::Colour (0xff64005b), juce::Colour (0xff64005b) },   // 91 > 0.9 * 100
        { juce::Colour (0xff640059), kelva_ui::glowAmber },         // 89 < 90
    };

    for (const auto& c : cases)
        EXPECT_EQ (kelva_ui::switchCaptionGlowColour (c.lit), c.glow) << c.lit.toDisplayString (true);
}

TEST (EditorControlPaintersPrimitives, PaintableProportionAndCutoffFrames)
{
    struct Case
    {
        float n, shown;
        int frame;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 30 },       { 0.5f, 0.5f, 120 },
        { 1.0f, 1.0f, 210 },      { 0.25f, 0.25f, 75 },
        { -0.5f, 0.0f, 30 },      { 1.5f, 1.0f, 210 },
        { notANumber, 0.0f, 30 }, { std::numeric_limits<float>::infinity(), 0.0f, 30 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.n);
        EXPECT_EQ (kelva_ui::paintableProportion (c.n), c.shown);
        EXPECT_EQ (kelva_ui::cutoffKnobFrameIndex (c.n), c.frame);
    }
}
