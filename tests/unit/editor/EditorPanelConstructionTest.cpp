/*
 * Builds panels from the embedded artwork, from damaged artwork and from none, then checks the
 * images, paths and start values that construction leaves behind. The rig creates a processor and
 * a panel, optionally with a resource lookup that a test supplies, and the tests read the panel's
 * members directly. Some geometry is also tested without a panel: the heading split on a small
 * drawing and the bevel ring pixel by pixel. Damaged or absent artwork must leave empty members
 * and a panel that still paints.
 */
#include "EditorPanelTestSupport.h"

#include "editor/render/BevelRing.h"
#include "editor/sections/ControlPainters.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace
{
    // Resources by name, the module's own unless a test replaces them.
    struct FixtureResources
    {
        std::map<std::string, std::string> replaced;

        PanelResourceLookup lookup() const
        {
            // The lambda holds this, and the replaced resources it returns point into the strings
            // of the map. The fixture must therefore outlive the lookup and whatever still reads
            // those bytes, and a replaced entry must not change meanwhile.
            return [this] (const char* name) -> PanelResource
            {
                if (const auto it = replaced.find (name); it != replaced.end())
                    return { it->second.data(), (int) it->second.size() };

                return panel_resources::findEmbedded (name);
            };
        }
    };

    ::testing::AssertionResult rectangleNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
    {
        // Position and size may each be off by 1e-4, which absorbs float rounding.
        const auto near = [] (float a, float b) { return std::abs (a - b) <= 1.0e-4f; };

        if (near (actual.getX(), expected.getX()) && near (actual.getY(), expected.getY())
            && near (actual.getWidth(), expected.getWidth()) && near (actual.getHeight(), expected.getHeight()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toString() << ", expected " << expected.toString();
    }

    // Visits paths depth first in document order and ignores group transforms, so the visitor sees
    // the raw element.
    void forEachPathElement (const juce::XmlElement& element,
                             const std::function<void (const juce::XmlElement&)>& visit)
    {
        if (element.hasTagName ("path"))
            visit (element);

        for (auto* child : element.getChildIterator())
            forEachPathElement (*child, visit);
    }

    int inkPixels (const juce::Image& image, juce::Rectangle<int> area, int minimumBrightness)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getRed() >= minimumBrightness)
                    ++count;
        return count;
    }
}

//==============================================================================
TEST (EditorPanelConstruction, FillsEveryStaticResource)
{
    paneltest::PanelRig rig;
    const auto& panel = *rig.panel;

    EXPECT_EQ (panel.getWidth(), 495);
    EXPECT_EQ (panel.getHeight(), 457);

    const struct
    {
        const char* name;
        const juce::Image& image;
        int width, height;
    } images[] = {
        { "background", panel.backgroundImage, 1289, 1220 },
        { "tall capsule", panel.tallCapsuleImage, 342, 606 },
        { "wide capsule", panel.wideCapsuleImage, 606, 342 },
        { "bevel ring", panel.bevelRingImage, 544, 544 },
        { "lens", panel.refraction.lensImage, 512, 512 },
        { "refraction", panel.refraction.refractionImage, 265, 184 },
    };

    for (const auto& expected : images)
    {
        EXPECT_EQ (expected.image.getWidth(), expected.width) << expected.name;
        EXPECT_EQ (expected.image.getHeight(), expected.height) << expected.name;
    }

    for (const auto& sprite : panel.bandSprites.images)
    {
        EXPECT_EQ (sprite.getWidth(), 128);
        EXPECT_EQ (sprite.getHeight(), 64);
    }

    EXPECT_EQ (panel.presetName, "INIT");
    EXPECT_EQ (panel.knobSlider.getMinimum(), 0.0);
    EXPECT_EQ (panel.knobSlider.getMaximum(), 1.0);
    EXPECT_FALSE (panel.comboLook.roundLeftSegment);

    EXPECT_NE (panel.leverDrawable, nullptr);
    EXPECT_NE (panel.logoLayer, nullptr);
    EXPECT_TRUE (panel.footerWordmark.image.isValid());

    // The icons stay in their 16 x 11 view boxes; the wordmark is fitted and centred.
    for (const auto* icon : { &panel.undoIconPath, &panel.saveIconPath })
    {
        EXPECT_FALSE (icon->isEmpty());
        EXPECT_TRUE (juce::Rectangle<float> (-0.01f, -0.01f, 16.02f, 11.02f).contains (icon->getBounds()));
    }

    // The wordmark must fit a 100 by 12 box centred at (247.5, 445), halfway across the 495 wide
    // panel; the box tested below adds 0.01 of slack per side.
    const auto wordmark = panel.wordmarkPath.getBounds();
    EXPECT_NEAR (wordmark.getCentreX(), 247.5f, 1.0e-3f);
    EXPECT_NEAR (wordmark.getCentreY(), 445.0f, 1.0e-3f);
    EXPECT_TRUE (juce::Rectangle<float> (197.49f, 438.99f, 100.02f, 12.02f).contains (wordmark));

    // The caches wait for the first paint.
    EXPECT_EQ (panel.knobShadowScale, 0.0f);
    EXPECT_TRUE (panel.knobShadowCache.isNull());
    for (const auto& layer : panel.layers)
        EXPECT_TRUE (layer.image.isNull());
    // Minus one marks a cache key that has not been filled yet; the paint tests expect the same
    // first value after paints that render no refraction.
    EXPECT_EQ (panel.refraction.cacheKey, (std::array<float, 4> { -1.0f, -1.0f, -1.0f, -1.0f }));
    EXPECT_EQ (panel.analysis.bend, -1.0f);
    for (const auto& trail : panel.curveTrails)
        EXPECT_EQ (trail.time, -10.0);
}

TEST (EditorPanelConstruction, SplitsTheHeadingsIntoThreeEngravableTitles)
{
    paneltest::PanelRig rig;
    const auto& titles = rig.panel->sectionTitles;

    // The tops lie 16.8 apart and a title is about 10.7 high, so the bounds do not overlap and a
    // glyph is counted for one title at most.
    const struct
    {
        float top;
        int glyphs;
    } expected[] = { { 2.4f, 6 }, { 19.2f, 7 }, { 36.0f, 4 } };

    // Count the drawing's glyphs by the title whose bounds hold them.
    int glyphs[3] = {};
    const auto headings = panel_resources::parseXml (panel_resources::embeddedLookup(), panel_resources::headings);
    ASSERT_NE (headings, nullptr);

    forEachPathElement (*headings,
                        [&] (const juce::XmlElement& path)
                        {
                            // The small growth below keeps a glyph that touches the title's edge
                            // from being lost to rounding. A glyph put into the wrong title would
                            // stretch that title's bounds and fail the height check.
                            const auto bounds =
                                juce::Drawable::parseSVGPath (path.getStringAttribute ("d")).getBounds();
                            for (int i = 0; i < 3; ++i)
                                if (titles[(size_t) i].getBounds().expanded (1.0e-3f).contains (bounds))
                                    ++glyphs[i];
                        });

    for (int i = 0; i < 3; ++i)
    {
        const auto bounds = titles[(size_t) i].getBounds();
        EXPECT_NEAR (bounds.getY(), expected[i].top, 0.05f) << "title " << i;
        EXPECT_NEAR (bounds.getHeight(), 10.7f, 0.05f) << "title " << i;
        EXPECT_LE (bounds.getRight(), 49.9f + 1.0e-3f) << "title " << i;
        EXPECT_EQ (glyphs[i], expected[i].glyphs) << "title " << i;
    }
}

TEST (EditorPanelConstruction, TitleRowsFollowEachGlyphsVerticalCentre)
{
    // Rectangles centred at y: 16.9 and exactly 17 and 34 at the row boundaries;
    // a path without "d" and one inside a transformed group deeper down.
    const auto headings = juce::parseXML (R"svg(<svg viewBox="0 0 49.9 50">
        <path d="M0 16.4 L2 16.4 L2 17.4 L0 17.4 Z"/>
        <path d="M10 16.5 L12 16.5 L12 17.5 L10 17.5 Z"/>
        <path/>
        <g transform="translate(0 100)">
            <path d="M20 33.5 L22 33.5 L22 34.5 L20 34.5 Z"/>
        </g>
        <path d="M30 30 L32 30 L32 31 L30 31 Z"/>
    </svg>)svg");
    ASSERT_NE (headings, nullptr);

    const auto titles = KelvaPanel::splitSectionTitles (*headings);

    EXPECT_TRUE (rectangleNear (titles[0].getBounds(), { 0.0f, 16.4f, 2.0f, 1.0f }));
    // Centre 17 already belongs to the second row, as does 30.5, so this title spans x 10 to 32
    // and y 16.5 to 31. The path without data adds nothing.
    EXPECT_TRUE (rectangleNear (titles[1].getBounds(), { 10.0f, 16.5f, 22.0f, 14.5f }));
    // Centre 34 opens the third row. The group's shift by 100 is not applied, or the bounds would
    // start at y 133.5.
    EXPECT_TRUE (rectangleNear (titles[2].getBounds(), { 20.0f, 33.5f, 2.0f, 1.0f }));
}

TEST (EditorPanelConstruction, BevelRingIsLitFromTheUpperLeft)
{
    const auto ring = kelva_ui::makeBevelRingImage();
    ASSERT_EQ (ring.getWidth(), 544);
    ASSERT_EQ (ring.getHeight(), 544);

    for (const auto& p : { juce::Point<int> (272, 272), { 0, 0 }, { 543, 0 }, { 0, 543 }, { 543, 543 } })
        EXPECT_EQ (ring.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();

    int maxAlpha = 0;
    juce::Point<int> brightest;

    // For pixel (543 - y, y) the two centre coordinates add up to 544 quarter units, or 136, which
    // is twice the ring's centre of 68, so the light term cancels there.
    for (int y = 0; y < 544; ++y)
    {
        // -X - Y is exactly 0 on the anti-diagonal.
        EXPECT_EQ (ring.getPixelAt (543 - y, y).getAlpha(), 0) << "row " << y;

        for (int x = 0; x < 544; ++x)
            if (const auto a = ring.getPixelAt (x, y).getAlpha(); a > maxAlpha)
                maxAlpha = a, brightest = { x, y };
    }

    EXPECT_NEAR (maxAlpha, 34, 1);

    // Four pixels make one unit and the ring's centre is at 68, so this gives the distance of a
    // pixel's centre from the middle in units.
    const auto radius = [] (int px, int py) { return std::hypot ((px + 0.5) * 0.25 - 68.0, (py + 0.5) * 0.25 - 68.0); };
    EXPECT_NEAR (radius (brightest.x, brightest.y), 52.6, 0.5);

    // Along the main diagonal: white towards the upper left, black towards the lower right.
    const auto upperLeft = ring.getPixelAt (272 - 149, 272 - 149);
    // Pixels 123 and 420 mirror each other about the centre: both lie 37.125 units off on each
    // axis, a radius of about 52.5 and so close to the brightest one.
    const auto lowerRight = ring.getPixelAt (271 + 149, 271 + 149);
    EXPECT_NEAR (upperLeft.getAlpha(), 34, 1);
    EXPECT_NEAR (lowerRight.getAlpha(), 34, 1);
    // JUCE stores ARGB pixels premultiplied, so a colour read back at alpha 34 can be slightly
    // off; hence the limits 253 and 2 instead of 255 and 0.
    EXPECT_GE (upperLeft.getRed(), 253);
    EXPECT_LE (lowerRight.getRed(), 2);
}

TEST (EditorPanelConstruction, BrokenArtworkStillBuildsAndPaints)
{
    FixtureResources broken;
    // The lever breaks off inside an attribute and the logo is no XML at all, which covers two
    // ways for parsing to fail. The other resources still come from the module, so the section
    // titles must be there.
    broken.replaced[panel_resources::lever] = "<svg viewBox=\"19 0.8 46.8 15\"><path d=";
    broken.replaced[panel_resources::logo] = "not a drawing";

    paneltest::PanelRig rig (broken.lookup());
    auto& panel = *rig.panel;

    EXPECT_EQ (panel.leverDrawable, nullptr);
    EXPECT_EQ (panel.logoLayer, nullptr);
    EXPECT_FALSE (panel.sectionTitles[0].isEmpty());

    const auto image = paneltest::paintPanel (panel, 1.0f);

    // The SLOPE caption is drawn without its switch.
    EXPECT_GT (inkPixels (image, { 215, 327, 44, 9 }, 110), 10);
}

TEST (EditorPanelConstruction, MissingArtworkLeavesEmptyMembers)
{
    paneltest::PanelRig rig ([] (const char*) { return PanelResource {}; });
    auto& panel = *rig.panel;

    EXPECT_TRUE (panel.backgroundImage.isNull());
    EXPECT_EQ (panel.leverDrawable, nullptr);
    EXPECT_EQ (panel.logoLayer, nullptr);
    EXPECT_TRUE (panel.wordmarkPath.isEmpty());
    EXPECT_TRUE (panel.footerWordmark.image.isNull());
    EXPECT_TRUE (panel.undoIconPath.isEmpty());
    EXPECT_TRUE (panel.saveIconPath.isEmpty());
    for (const auto& title : panel.sectionTitles)
        EXPECT_TRUE (title.isEmpty());

    // The lens stays transparent; everything that is computed is still there.
    const auto& lens = panel.refraction.lensImage;
    ASSERT_EQ (lens.getWidth(), 512);
    EXPECT_EQ (lens.getPixelAt (256, 256).getAlpha(), 0);
    EXPECT_EQ (panel.bevelRingImage.getWidth(), 544);
    EXPECT_EQ (panel.getWidth(), 495);

    // There is nothing to compare here; the paints must simply get through with the empty images
    // and paths, and the second scale makes them rebuild the caches as well.
    for (const auto scale : { 1.0f, 2.0f })
        paneltest::paintPanel (panel, scale);
}

TEST (EditorPanelConstruction, LensIsTheCrystalCutAlongItsOutline)
{
    paneltest::PanelRig rig;
    const auto& lens = rig.panel->refraction.lensImage;
    const auto outline = RefractionVisual::lensOutline();
    const auto toLens = RefractionVisual::pictureToLens();

    ASSERT_TRUE (lens.isValid());
    EXPECT_EQ (lens.getPixelAt (256, 256).getAlpha(), 255);

    // Pixels clearly outside the outline (the checkerboard) are transparent.
    juce::Path inLens (outline);
    inLens.applyTransform (toLens);

    // A step of 7 samples positions 0 to 511, 74 in each direction, which keeps the nearest point
    // search to 5476 pixels.
    for (int y = 0; y < 512; y += 7)
        for (int x = 0; x < 512; x += 7)
        {
            const juce::Point<float> centre (x + 0.5f, y + 0.5f);
            juce::Point<float> nearest;
            inLens.getNearestPoint (centre, nearest);

            // Pixels within 1.5 of the outline are left out, since antialiasing may give them
            // partial alpha.
            if (! inLens.contains (centre) && nearest.getDistanceFrom (centre) > 1.5f)
            {
                EXPECT_EQ (lens.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
            }
        }
}
