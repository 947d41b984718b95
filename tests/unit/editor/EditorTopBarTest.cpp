/*
 * Paints the editor's top bar into off-screen images and checks how the logo layer behind it is
 * built. The logo tests feed LogoLayer a small drawing and a picture strip made in code, then
 * follow the picture from keying, through its box, to its place at the accent glyph. One test
 * checks the chain of halved image levels and the choice among them. The painting tests need a
 * panel rig: they fill a TopBarState, draw the bar at twice its size and read pixels back. Those
 * images start out transparent, so an alpha of zero means that nothing was drawn there.
 */
#include "EditorPanelTestSupport.h"

#include "editor/render/LogoLayer.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "editor/sections/TopBar.h"
#include "lookandfeel/Palette.h"

#include <cmath>
#include <map>
#include <string>

namespace
{
    // The right edge is 217 and the vertical centre 22.5; the placement checks below rest on both.
    const juce::Rectangle<float> logoArea { 12.0f, 5.0f, 205.0f, 35.0f };
    const juce::Rectangle<float> canvas { 0.0f, 0.0f, 495.0f, 457.0f };

    // Four wordmark glyphs, the accent letter, one line of small lettering.
    const char* const fixtureLogo =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 20">
             <path d="M2 2 L8 2 L8 18 L2 18 Z"/>
             <path d="M10 2 L16 2 L16 18 L10 18 Z"/>
             <path d="M18 2 L24 2 L24 18 L18 18 Z"/>
             <path d="M26 2 L32 2 L32 18 L26 18 Z"/>
             <path class="st2" d="M34 2 L44 2 L44 18 L34 18 Z"/>
             <path class="st1" d="M60 14 L90 14 L90 18 L60 18 Z"/>
           </svg>)";

    std::unique_ptr<juce::XmlElement> parse (const juce::String& text) { return juce::parseXML (text); }

    /** A 30 x 10 RGB strip; pixels of the third variant (x 20..29) set by the caller. */
    juce::Image blackStrip()
    {
        // RGB has no alpha channel, so the black ground has to be turned into transparency by the
        // keying.
        juce::Image strip (juce::Image::RGB, 30, 10, true);
        strip.clear (strip.getBounds(), juce::Colours::black);
        return strip;
    }

    // The area is given within the third variant and moved 20 pixels right into the strip. Only
    // red carries m, green has half of it and blue none, so a key that used an average or the
    // luminance would miss the expected alpha.
    void fillGrey (juce::Image& strip, juce::Rectangle<int> variantArea, int m)
    {
        strip.clear (variantArea.translated (20, 0),
                     juce::Colour ((juce::uint8) m, (juce::uint8) (m / 2), (juce::uint8) 0));
    }

    juce::Image strongBlockStrip()
    {
        auto strip = blackStrip();
        // A level of 200 is far above the point where the keying reaches full alpha, so the whole
        // block counts.
        fillGrey (strip, { 3, 2, 4, 6 }, 200);
        return strip;
    }

    juce::Image paintTopBarAt (KelvaPanel& panel, const TopBarState& state, float scale)
    {
        // Only the top 46 units are painted, straight through drawTopBar, so no background from
        // the panel's own paint gets into the pixel checks.
        juce::Image image (juce::Image::ARGB, (int) std::ceil (495.0f * scale), (int) std::ceil (46.0f * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        kelva_ui::drawTopBar (g, panel, state);
        return image;
    }

    juce::Colour pixelAt (const juce::Image& image, juce::Point<float> canvasPoint, float scale)
    {
        // Rounds down to the pixel that contains the point: (465.5, 25.725) at scale 2 is pixel
        // (931, 51).
        return image.getPixelAt ((int) std::floor (canvasPoint.x * scale), (int) std::floor (canvasPoint.y * scale));
    }

    /** The pixel of the area (canvas units) with the largest sum of channels. */
    juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<float> area, float scale)
    {
        // Rounds outwards, so pixels that the area only partly covers are searched too.
        const auto box = (area * scale).getSmallestIntegerContainer();
        juce::Colour best;
        // Starts below any possible sum, so an area that is entirely black or clear still returns
        // one of its own pixels.
        int bestSum = -1;

        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const int sum = c.getRed() + c.getGreen() + c.getBlue();

                if (sum > bestSum)
                {
                    bestSum = sum;
                    best = c;
                }
            }

        return best;
    }

    /** The pixel of the area (canvas units) with the largest alpha. */
    juce::Colour mostOpaqueIn (const juce::Image& image, juce::Rectangle<float> area, float scale)
    {
        const auto box = (area * scale).getSmallestIntegerContainer();
        // With nothing drawn in the area the result stays transparent. Antialiased text shows its
        // full colour only where coverage is highest, which is why alpha is the measure here.
        juce::Colour best = juce::Colours::transparentBlack;

        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);

        return best;
    }

    /** The largest x (canvas units) in the row band of pixels brighter than the box body. */
    float rightmostInk (const juce::Image& image, float y0, float y1, float scale)
    {
        // If no pixel passes the threshold, the result is negative and fails the lower bounds of
        // the callers. The value is relative to the left edge of the image passed in, which may be
        // a clipped part.
        int right = -1;

        for (int y = (int) (y0 * scale); y < (int) (y1 * scale); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getGreen() > 0x50)
                    right = std::max (right, x);

        return (float) right / scale;
    }

    bool isClear (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }
}

//==============================================================================
TEST (EditorTopBar, KeyingTurnsTheBlackGroundTransparent)
{
    // Alpha follows the largest channel in float steps, not integer ones.
    const struct
    {
        // The expected alpha is (m - 8) / 14, limited to 0..1. For 15 that is 7 / 14 = 0.5, and
        // from 22 upwards it is 1.
        int m;
        float alpha;
    } cases[] = {
        { 0, 0.0f },          { 8, 0.0f },           { 9, 1.0f / 14.0f }, { 15, 0.5f },
        { 16, 8.0f / 14.0f }, { 21, 13.0f / 14.0f }, { 22, 1.0f },        { 255, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.m);
        auto strip = blackStrip();
        fillGrey (strip, { 0, 0, 10, 10 }, c.m);

        const auto keyed = LogoLayer::keyPicture (strip);
        ASSERT_TRUE (keyed.keyed.isValid());
        // One variant wide, not the 30 pixels of the strip: the other two are cut away before
        // keying.
        EXPECT_EQ (keyed.keyed.getWidth(), 10);
        // The tolerance is one step of an 8-bit alpha, the finest the image can store.
        EXPECT_NEAR (keyed.keyed.getPixelAt (4, 4).getFloatAlpha(), c.alpha, 1.0f / 255.0f);
    }
}

TEST (EditorTopBar, KeyedBoxIsTheExtentOfThePixelsAboveHalfAlpha)
{
    auto strip = strongBlockStrip();
    fillGrey (strip, { 9, 9, 1, 1 }, 15);                   // exactly half: not in the box
    strip.clear ({ 0, 0, 20, 10 }, juce::Colours::white);   // the other variants: ignored

    // The box is counted from the variant's own corner, so the block's x is 3 and not 23.
    EXPECT_EQ (LogoLayer::keyPicture (strip).box, juce::Rectangle<int> (3, 2, 4, 6));

    const struct
    {
        const char* name;
        juce::Rectangle<int> bright;
    } noExtent[] = {
        { "one column", { 5, 0, 1, 10 } },
        { "one row", { 0, 4, 10, 1 } },
        { "nothing", {} },
    };

    // A picture one pixel wide or high gives an empty box even at full alpha, just like a blank
    // one. Scaling from so thin a box has no useful meaning, and the layer treats an empty box as
    // no picture.
    for (const auto& c : noExtent)
    {
        SCOPED_TRACE (c.name);
        auto s = blackStrip();
        if (! c.bright.isEmpty())
            fillGrey (s, c.bright, 255);

        EXPECT_TRUE (LogoLayer::keyPicture (s).box.isEmpty());
    }

    // Two pixels cannot be split into three variants, so the result is an invalid image, not one
    // of zero width.
    EXPECT_FALSE (LogoLayer::keyPicture (juce::Image (juce::Image::RGB, 2, 10, true)).keyed.isValid());
}

TEST (EditorTopBar, LogoIsFittedIntoItsAreaAndTheSubtitleFollowsTheWordmark)
{
    const auto xml = parse (fixtureLogo);
    ASSERT_NE (xml, nullptr);
    const juce::Image background (juce::Image::ARGB, 99, 91, true);
    const LogoLayer layer (*xml, strongBlockStrip(), background, canvas, logoArea);

    ASSERT_TRUE (layer.accentImage.isValid());
    // The union of all six paths, the small lettering included: x 2 to 90 and y 2 to 18.
    EXPECT_EQ (layer.svgBounds, juce::Rectangle<float> (2.0f, 2.0f, 88.0f, 16.0f));

    // The tighter of 205 / 88 and 35 / 16 decides. That is the height, 2.1875, so the logo is
    // 192.5 units wide, starts at the left edge of its area and fills its height.
    const auto placed = layer.svgBounds.transformedBy (layer.placement);
    EXPECT_NEAR (placed.getX(), 12.0f, 1.0e-3f);
    EXPECT_NEAR (placed.getCentreY(), 22.5f, 1.0e-3f);
    EXPECT_LE (placed.getWidth(), 205.0f + 1.0e-3f);
    EXPECT_NEAR (placed.getHeight(), 35.0f, 1.0e-3f);

    // The wordmark is the accent and the unclassed glyphs (x 2..44), not the lettering.
    const float scale = 35.0f / 16.0f;
    // 12 + 42 * 2.1875 = 103.875. Letting the lettering in would move this edge out to x 90 of the
    // drawing.
    EXPECT_NEAR (layer.wordmarkRight, 12.0f + 42.0f * scale, 1.0e-3f);
    // The subtitle outlines are laid out for a wordmark that ends at 108.38667, so here they move
    // left by about 4.5 units.
    EXPECT_NEAR (layer.subtitleOffsetX, layer.wordmarkRight - 108.38667f, 1.0e-4f);

    // The margin is added on each side, giving 90.6 by 18.6 units. At four pixels per unit,
    // rounded up, the image is 363 by 75.
    EXPECT_EQ (layer.paddedBounds, layer.svgBounds.expanded (1.3f));
    EXPECT_EQ (layer.accentImage.getWidth(), (int) std::ceil (4.0f * layer.paddedBounds.getWidth()));
    EXPECT_EQ (layer.accentImage.getHeight(), (int) std::ceil (4.0f * layer.paddedBounds.getHeight()));

    // The maker's name ends at 217 before the shift; the relief ends near where it went.
    ASSERT_TRUE (layer.wordmarkRelief.image.isValid());
    const auto makerRight = layer.subtitle[1].getBounds().getRight();
    EXPECT_NEAR (makerRight, 217.0f, 0.05f);
    // The name's right edge moves from 217 to about 212.5. The relief has to reach past it, but by
    // less than 10 units.
    EXPECT_LT (layer.wordmarkRelief.area.getRight(), makerRight + layer.subtitleOffsetX + 10.0f);
    EXPECT_GT (layer.wordmarkRelief.area.getRight(), makerRight + layer.subtitleOffsetX);

    // The picture sits at the accent glyph's place, lifted with the glyphs.
    ASSERT_TRUE (layer.iconShadow.image.isValid());
    // Goes from drawing units to pixels of the accent image: take off the padded corner, then
    // multiply by four.
    const auto accentPixel = [&] (float x, float y)
    {
        return layer.accentImage.getPixelAt ((int) ((x - layer.paddedBounds.getX()) * 4.0f),
                                             (int) ((y - layer.paddedBounds.getY()) * 4.0f));
    };
    // The accent glyph spans x 34 to 44 and y 2 to 18, so this is its centre. The next point lies
    // on the fourth glyph, which this image must not contain, and the last one just below the
    // accent's lower edge.
    EXPECT_GT (accentPixel (39.0f, 10.0f).getAlpha(), 0xf0);
    EXPECT_EQ (accentPixel (30.0f, 10.0f).getAlpha(), 0);
    EXPECT_EQ (accentPixel (39.0f, 18.2f).getAlpha(), 0);
}

TEST (EditorTopBar, PictureWithoutExtentLeavesOnlyTheRelief)
{
    const auto xml = parse (fixtureLogo);
    auto strip = blackStrip();
    // One bright column at full alpha, which the keying test shows to have no box.
    fillGrey (strip, { 5, 0, 1, 10 }, 255);

    const LogoLayer layer (*xml, strip, juce::Image (juce::Image::ARGB, 99, 91, true), canvas, logoArea);

    // The accent image is still allocated, just empty, so its being valid does not mean there is a
    // picture to see. The relief depends on the outlines alone and is built as usual.
    ASSERT_TRUE (layer.accentImage.isValid());
    EXPECT_TRUE (isClear (layer.accentImage));
    EXPECT_FALSE (layer.iconShadow.image.isValid());
    EXPECT_TRUE (layer.wordmarkRelief.image.isValid());
}

TEST (EditorTopBar, UnusableArtworkLeavesTheLayerEmpty)
{
    const struct
    {
        const char* name;
        const char* svg;
        // With a missing picture the layer drops even the relief, unlike a picture that is present
        // but has no extent.
        bool validPicture;
    } cases[] = {
        { "not a drawing", "<notsvg/>", true },
        { "no accent glyph", R"(<svg viewBox="0 0 10 10"><path d="M1 1 L9 1 L9 9 Z"/></svg>)", true },
        { "accent alone", R"(<svg viewBox="0 0 10 10"><path class="st2" d="M1 1 L9 1 L9 9 Z"/></svg>)", true },
        { "empty drawing", R"(<svg viewBox="0 0 10 10"></svg>)", true },
        { "picture missing", fixtureLogo, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto xml = parse (c.svg);
        // All of these are well-formed XML, so what stops the layer is the content and not the
        // parser.
        ASSERT_NE (xml, nullptr);

        const LogoLayer layer (*xml, c.validPicture ? strongBlockStrip() : juce::Image(),
                               juce::Image (juce::Image::ARGB, 99, 91, true), canvas, logoArea);

        EXPECT_FALSE (layer.accentImage.isValid());
        EXPECT_FALSE (layer.wordmarkRelief.image.isValid());
        EXPECT_FALSE (layer.iconShadow.image.isValid());
    }
}

TEST (EditorTopBar, RootWithPreserveAspectRatioPutsTheOutlinesInOtherUnits)
{
    // JUCE maps the view box onto width x height only when this attribute is
    // present, while the per-class outlines stay in view-box units: the logo
    // asset must not carry it.
    juce::String scaled (fixtureLogo);
    // The replacement matches the fixture's text exactly. If the view box there changes, this line
    // does nothing and the width check below fails, since the plain drawing is 88 units wide.
    scaled = scaled.replace ("viewBox=\"0 0 100 20\"",
                             "viewBox=\"0 0 100 20\" width=\"400\" height=\"80\" preserveAspectRatio=\"xMidYMid\"");

    const auto xml = parse (scaled);
    ASSERT_NE (xml, nullptr);
    const LogoLayer layer (*xml, strongBlockStrip(), juce::Image (juce::Image::ARGB, 99, 91, true), canvas, logoArea);
    // The view box is blown up four times, so the bounds are 352 units wide while the outlines
    // still end at 44.
    EXPECT_GT (layer.svgBounds.getWidth(), 300.0f);
    // The fit is now 35 / 64, and the wordmark ends near 12 + (44 - 8) * 0.547, about 31.7,
    // instead of 103.875.
    EXPECT_LT (layer.wordmarkRight, 40.0f);   // the wordmark shrinks to a quarter of its place

    // Guards the embedded logo itself, so that an export which adds the attribute is caught here.
    const auto asset = panel_resources::parseXml (panel_resources::embeddedLookup(), panel_resources::logo);
    ASSERT_NE (asset, nullptr);
    EXPECT_FALSE (asset->hasAttribute ("preserveAspectRatio"));
}

TEST (EditorTopBar, LevelIsTheSmallestStillCoveringTheDevicePixels)
{
    const juce::Image image (juce::Image::ARGB, 801, 80, true);
    // The levels must be prepared before filteredLevel can return them. Each one is half the size
    // of the one before, rounded up: 801, 401, 201, 101.
    ASSERT_EQ (vensa::prepareFilteredLevels (image, 3), 3);
    EXPECT_EQ (vensa::filteredLevel (image, 1).getWidth(), 401);
    EXPECT_EQ (vensa::filteredLevel (image, 3).getWidth(), 101);

    const struct
    {
        // A level fits when it has at least as many pixels as will be shown. At 0.15 the image
        // covers about 120 device pixels, so 101 is too few and 201 is taken. Above scale 1 the
        // full image is the best there is, and NaN falls back to it as well.
        float deviceScale;
        int width;
    } cases[] = {
        { 0.125f, 101 },   // 8 px per unit at scale 1
        { 0.25f, 201 },    // at scale 2
        { 0.15f, 201 },    // 1.2: the 1-px level would be too coarse
        { 0.3f, 401 },           { 1.0f, 801 }, { 3.0f, 801 }, { 0.01f, 101 },   // no smaller level exists
        { std::nanf (""), 801 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deviceScale);
        EXPECT_EQ (vensa::filteredLevel (image, vensa::coveringLevelFor (801, 80, c.deviceScale, 3)).getWidth(),
                   c.width);
    }

    // A chain ends at 1 x 1 (3, 2, 1 wide); a null image has none.
    EXPECT_EQ (vensa::prepareFilteredLevels (juce::Image (juce::Image::ARGB, 3, 1, true), 5), 2);
    // Asking for five levels does not help: the choice stops where halving reaches a single pixel.
    EXPECT_EQ (vensa::coveringLevelFor (3, 1, 0.01f, 5), 2);
    EXPECT_EQ (vensa::prepareFilteredLevels ({}, 3), 0);
}

//==============================================================================
TEST (EditorTopBar, TheModuleLogoBuildsWithPictureShadowAndLevels)
{
    paneltest::PanelRig rig;
    const auto* layer = rig.panel->logoLayer.get();
    ASSERT_NE (layer, nullptr);
    ASSERT_TRUE (layer->accentImage.isValid());
    EXPECT_TRUE (layer->iconShadow.image.isValid());
    EXPECT_EQ (layer->reliefTopLevel, 3);
    EXPECT_EQ (layer->shadowTopLevel, 3);
    EXPECT_EQ (layer->accentTopLevel, 2);
    // The embedded logo ends where the subtitle was laid out to follow it, so its shift is close
    // to zero.
    EXPECT_NEAR (layer->wordmarkRight, 108.38667f, 0.05f);
    EXPECT_FALSE (isClear (layer->accentImage));

    // The logo appears in the painted bar: the picture is brighter than the relief.
    TopBarState state;
    state.presetName = "INIT";
    const auto image = paintTopBarAt (*rig.panel, state, 2.0f);
    // Relief alone would not give a nearly opaque pixel as the brightest one here.
    EXPECT_GT (brightestIn (image, { 12.0f, 5.0f, 100.0f, 27.0f }, 2.0f).getAlpha(), 0xf0);
}

TEST (EditorTopBar, PowerIconGlowsGreenOnlyWhileActive)
{
    paneltest::PanelRig rig;
    const float s = 2.0f;
    // The second point lies 1.2 units below the arc, outside the stroke, where only a glow can
    // reach.
    const juce::Point<float> arcBottom { 465.5f, 25.725f }, outside { 465.5f, 26.925f };

    TopBarState on, off;
    off.bypassed = true;
    const auto active = paintTopBarAt (*rig.panel, on, s);
    const auto bypassed = paintTopBarAt (*rig.panel, off, s);

    EXPECT_GE (pixelAt (active, arcBottom, s).getGreen(), 0xa0);
    // Compared with the bypassed bar and not with a fixed number, since the bar's own colours also
    // show at this point.
    EXPECT_GT (pixelAt (active, outside, s).getGreen(), pixelAt (bypassed, outside, s).getGreen());

    const auto thin = pixelAt (bypassed, arcBottom, s);
    // In bypass no channel may be bright, so an icon that merely changed its hue would fail too.
    EXPECT_LE (std::max ({ thin.getRed(), thin.getGreen(), thin.getBlue() }), 0x40);
}

TEST (EditorTopBar, PressedStatesLightTheirOwnIconsAndTheChevron)
{
    paneltest::PanelRig rig;
    const float s = 2.0f;
    // The boxes are larger than a stroke, and the brightest pixel in each is taken, so the checks
    // do not depend on exactly where antialiasing puts the line.
    const juce::Rectangle<float> undoBox { 236.0f, 17.5f, 14.0f, 10.0f }, saveBox { 266.0f, 17.5f, 14.0f, 10.0f };
    const juce::Point<float> chevron { 307.0f, 24.1f };

    const struct
    {
        const char* name;
        // Each case checks both icons and the chevron, so a press that lights a neighbour fails.
        // The chevron has two causes: the open menu and the held button.
        bool undo, save, menuOpen, choose;
    } cases[] = {
        { "idle", false, false, false, false },       { "undo held", true, false, false, false },
        { "save held", false, true, false, false },   { "menu open", false, false, true, false },
        { "choose held", false, false, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TopBarState state;
        state.undoPressed = c.undo;
        state.savePressed = c.save;
        state.presetMenuOpen = c.menuOpen;
        state.choosePressed = c.choose;

        const auto image = paintTopBarAt (*rig.panel, state, s);
        // Blue tells the two icon colours apart. Between 0xa4 and 0xe0 neither test passes, so a
        // half-lit icon fails in both directions.
        const auto lit = [] (juce::Colour colour) { return colour.getBlue() >= 0xe0; };
        const auto dim = [] (juce::Colour colour) { return colour.getBlue() <= 0xa4; };

        const auto undo = brightestIn (image, undoBox, s);
        const auto save = brightestIn (image, saveBox, s);
        EXPECT_TRUE (c.undo ? lit (undo) : dim (undo)) << undo.toDisplayString (true);
        EXPECT_TRUE (c.save ? lit (save) : dim (save)) << save.toDisplayString (true);

        const auto tip = brightestIn (image, { chevron.x - 1.0f, chevron.y - 1.0f, 2.0f, 1.5f }, s);
        EXPECT_TRUE ((c.menuOpen || c.choose) ? lit (tip) : dim (tip)) << tip.toDisplayString (true);
    }
}

TEST (EditorTopBar, PresetNameIsShortenedToItsBox)
{
    paneltest::PanelRig rig;
    const float s = 2.0f;

    TopBarState shortName, longName;
    shortName.presetName = "INIT";
    longName.presetName = "An evening of very long preset names";

    const auto shortImage = paintTopBarAt (*rig.panel, shortName, s);
    const auto longImage = paintTopBarAt (*rig.panel, longName, s);

    // The box's text lies between the chevron segment and x 442.
    const auto shortRight =
        rightmostInk (shortImage.getClippedImage ({ 330 * 2, 0, 112 * 2 + 20, 92 }), 14.0f, 32.0f, s);
    // The clipped image starts at x 330, so the results are counted from there. It runs 10 units
    // past 442, so text that spilled over the end of the box would be seen and not cut off.
    const auto longRight = rightmostInk (longImage.getClippedImage ({ 330 * 2, 0, 112 * 2 + 20, 92 }), 14.0f, 32.0f, s);

    // Rules out a name that was not drawn at all, for which the search returns a negative number.
    EXPECT_GT (shortRight, 5.0f);
    EXPECT_LT (shortRight, 40.0f);   // four letters, drawn whole
    EXPECT_GT (longRight, 90.0f);    // the ellipsis reaches the end of the box
    EXPECT_LE (330.0f + longRight, 442.0f);
}

TEST (EditorTopBar, VersionTextAndBarsArePaintedWithoutALogo)
{
    // Must outlive the rig: the lookup captures it by reference and hands out pointers into its
    // strings. Being declared first, it is destroyed last.
    std::map<std::string, std::string> broken { { panel_resources::logo, "not a drawing" } };
    const PanelResourceLookup lookup = [&broken] (const char* name) -> PanelResource
    {
        if (const auto it = broken.find (name); it != broken.end())
            return { it->second.data(), (int) it->second.size() };

        // Other names still find their embedded data, so the logo is the one resource that fails.
        return panel_resources::findEmbedded (name);
    };

    paneltest::PanelRig rig (lookup);
    // A logo that cannot be parsed leaves no layer at all, so drawing code has to test the pointer
    // before using it.
    EXPECT_EQ (rig.panel->logoLayer, nullptr);

    const float s = 2.0f;
    const auto image = paintTopBarAt (*rig.panel, kelva_ui::readTopBarState (*rig.panel), s);

    // Grey version text, nothing where the wordmark would be, the power icon lit.
    const auto version = mostOpaqueIn (image, { 12.0f, 32.0f, 40.0f, 10.0f }, s);
    EXPECT_NEAR (version.getRed(), 0x69, 12);
    EXPECT_NEAR (version.getBlue(), 0x76, 12);
    // Zero alpha across the wordmark's place shows that neither a relief nor a placeholder was
    // drawn.
    EXPECT_EQ (brightestIn (image, { 20.0f, 8.0f, 80.0f, 20.0f }, s).getAlpha(), 0);
    EXPECT_GE (pixelAt (image, { 465.5f, 25.725f }, s).getGreen(), 0xa0);
}

TEST (EditorTopBar, StateIsReadFromThePanelAndTheBypassParameter)
{
    paneltest::PanelRig rig;
    // Name and menu flag come from the panel's fields, while bypass is read from the parameter, so
    // no tick is needed to bring it across.
    rig.panel->presetName = "Pad";
    rig.panel->presetMenuOpen = true;
    paneltest::setPlain (*rig.processor, "bypass", 1.0f);

    const auto state = kelva_ui::readTopBarState (*rig.panel);
    EXPECT_EQ (state.presetName, "Pad");
    EXPECT_TRUE (state.presetMenuOpen);
    EXPECT_TRUE (state.bypassed);
    // No button is held in this rig, so the three pressed flags must stay false even with the menu
    // open.
    EXPECT_FALSE (state.undoPressed || state.savePressed || state.choosePressed);
}
