#include "editor/PanelResources.h"
#include "lookandfeel/SvgOutlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The committed drawings, read from the module's binary data the way the panel
// reads them: a drawing that the generator got wrong shows here as a panel
// that would draw the wrong thing.
namespace
{

std::unique_ptr<juce::XmlElement> xmlOf (const char* resource)
{
    return panel_resources::parseXml (panel_resources::embeddedLookup(), resource);
}

juce::String textOf (const char* resource)
{
    const auto r = panel_resources::findEmbedded (resource);
    return r.data != nullptr ? juce::String::fromUTF8 (r.data, r.size) : juce::String();
}

std::vector<const juce::XmlElement*> pathsOf (const juce::XmlElement& e)
{
    std::vector<const juce::XmlElement*> result;

    if (e.hasTagName ("path"))
        result.push_back (&e);

    for (auto* child : e.getChildIterator())
        for (auto* p : pathsOf (*child))
            result.push_back (p);

    return result;
}

juce::Path pathData (const juce::XmlElement& path)
{
    return juce::Drawable::parseSVGPath (path.getStringAttribute ("d"));
}

juce::Rectangle<float> unionOf (const std::vector<juce::Path>& paths)
{
    juce::Rectangle<float> r;

    for (const auto& p : paths)
        r = r.isEmpty() ? p.getBounds() : r.getUnion (p.getBounds());

    return r;
}

// Filled with non-zero and with even-odd winding, lettering without
// overlapping contours and with counters wound against their outer contour
// covers the same pixels; a crossing or a wrongly wound counter differs.
::testing::AssertionResult fillsAlikeUnderBothRules (const juce::Path& outline)
{
    const auto area = outline.getBounds().expanded (1.0f);
    const auto scale = 400.0f / juce::jmax (area.getWidth(), area.getHeight());
    const auto place = juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (scale);
    const auto w = (int) std::ceil (area.getWidth() * scale), h = (int) std::ceil (area.getHeight() * scale);

    const auto paint = [&] (bool nonZero)
    {
        auto p = outline;
        p.setUsingNonZeroWinding (nonZero);
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (p, place);
        return image;
    };

    const auto a = paint (true), b = paint (false);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs (a.getPixelAt (x, y).getAlpha() - b.getPixelAt (x, y).getAlpha()) > 2)
                return ::testing::AssertionFailure() << "the fills differ at (" << x / scale + area.getX()
                                                     << ", " << y / scale + area.getY() << ")";

    return ::testing::AssertionSuccess();
}

struct DrawingCase
{
    const char* resource;
    const char* viewBox;
    size_t paths;
};

TEST (AssetsSvg, EveryDrawingParsesWithItsViewBoxAndNoSizeOfItsOwn)
{
    const DrawingCase cases[] = {
        { panel_resources::lever,    "19 0.8 46.8 15", 3 },
        { panel_resources::footer,   "0 0 200 60",     12 },
        { panel_resources::undoIcon, "0 0 16 11",      1 },
        { panel_resources::saveIcon, "0 0 16 11",      1 },
        { panel_resources::headings, "0 0 49.9 50",    17 },
        { panel_resources::logo,     "0 0 203.9 40",   24 },
        { "subtitle_lead_svg",       nullptr,          2 },
        { "subtitle_maker_svg",      nullptr,          12 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resource);
        const auto xml = xmlOf (c.resource);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("svg"));
        EXPECT_NE (panel_resources::loadDrawable (panel_resources::embeddedLookup(), c.resource), nullptr);

        if (c.viewBox != nullptr)
        {
            EXPECT_EQ (xml->getStringAttribute ("viewBox"), c.viewBox);
        }

        // A size on the root would scale every outline the panel takes.
        EXPECT_FALSE (xml->hasAttribute ("width") || xml->hasAttribute ("height"));
        EXPECT_EQ (pathsOf (*xml).size(), c.paths);

        // Lower-case commands are relative in SVG; strokes would turn outlines into stroke outlines.
        for (auto* p : pathsOf (*xml))
        {
            EXPECT_TRUE (p->getStringAttribute ("d").containsOnly ("MLQCZ0123456789.- "));
            EXPECT_FALSE (p->hasAttribute ("stroke"));
        }
    }
}

TEST (AssetsSvg, LeverFillsItsSlotAndStaysInsideWhenMovedLeft)
{
    const auto lever = panel_resources::loadDrawable (panel_resources::embeddedLookup(), panel_resources::lever);
    ASSERT_NE (lever, nullptr);

    const auto bounds = lever->getDrawableBounds();
    EXPECT_NEAR (bounds.getX(), 19.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getY(), 0.8f, 1.0e-3f);
    EXPECT_NEAR (bounds.getWidth(), 46.8f, 1.0e-3f);
    EXPECT_NEAR (bounds.getHeight(), 15.0f, 1.0e-3f);

    // The switch painter stretches the drawing into the slot and slides it
    // left by 0.472222 of the slot's width: in both positions nothing may
    // land outside the slot, and the body must lie under the cap rectangle.
    const float sw = 46.8f * 4, sh = sw / 3.12f, margin = 20.0f;

    for (const auto leftAmount : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (leftAmount);
        const auto shift = -leftAmount * 0.472222f * sw;
        juce::Image image (juce::Image::ARGB, (int) (sw + 2 * margin), (int) (sh + 2 * margin), true);
        {
            juce::Graphics g (image);
            lever->drawWithin (g, { margin + shift, margin, sw, sh }, juce::RectanglePlacement::stretchToFit, 1.0f);
        }

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (x < margin - 1 || x > margin + sw + 1 || y < margin - 1 || y > margin + sh + 1)
                {
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "outside the slot at " << x << ", " << y;
                }
            }
        }

        const auto u = sw / 46.8f;
        const auto capCentre = juce::Point<float> (margin + shift + (24.3f + 10.1f) * u, margin + (1.8f + 5.7f) * u);
        EXPECT_EQ (image.getPixelAt ((int) capCentre.x, (int) capCentre.y).getAlpha(), 255);
    }
}

TEST (AssetsSvg, HeadingsSplitIntoThreeTitlesOfCapitalHeight)
{
    const auto xml = xmlOf (panel_resources::headings);
    ASSERT_NE (xml, nullptr);

    for (auto* e : pathsOf (*xml))
        EXPECT_FALSE (e->hasAttribute ("transform"));

    // The panel's split: by each glyph's own vertical centre.
    std::vector<juce::Path> titles[3];

    for (auto* e : pathsOf (*xml))
    {
        const auto p = pathData (*e);
        const auto cy = p.getBounds().getCentreY();
        titles[cy < 17.0f ? 0 : (cy < 34.0f ? 1 : 2)].push_back (p);
    }

    const struct { size_t glyphs; float top; } expected[] = { { 6, 2.4f }, { 7, 19.2f }, { 4, 36.0f } };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto b = unionOf (titles[i]);
        EXPECT_EQ (titles[i].size(), expected[i].glyphs);
        EXPECT_NEAR (b.getY(), expected[i].top, 0.005f);
        EXPECT_NEAR (b.getHeight(), 10.7f, 0.005f);
        EXPECT_LE (b.getRight(), 49.9f);

        juce::Path title;
        for (const auto& p : titles[i])
            title.addPath (p);

        EXPECT_TRUE (fillsAlikeUnderBothRules (title));
    }
}

TEST (AssetsSvg, FooterWordmarkPutsTheSecondWordInTheBoldTail)
{
    const auto xml = xmlOf (panel_resources::footer);
    ASSERT_NE (xml, nullptr);
    const auto drawable = juce::Drawable::createFromSVG (*xml);
    ASSERT_NE (drawable, nullptr);

    // Placed as the panel places it, then split where its relief turns bold.
    auto outline = drawable->getOutlineAsPath();
    const auto fit = outline.getTransformToScaleToFit (197.5f, 439.0f, 100.0f, 12.0f, true);
    const auto fitted = outline.getBounds().transformedBy (fit);
    const auto place = fit.translated (247.5f - fitted.getCentreX(), 445.0f - fitted.getCentreY());
    outline.applyTransform (place);
    const auto b = outline.getBounds();
    EXPECT_NEAR (b.getCentreX(), 247.5f, 1.0e-3f);
    EXPECT_NEAR (b.getWidth(), 100.0f, 1.0e-3f);
    EXPECT_LE (b.getHeight(), 12.0f);

    const auto tailStart = b.getX() + 0.62f * b.getWidth();
    const auto paths = pathsOf (*xml);
    ASSERT_EQ (paths.size(), 12u);

    for (size_t i = 0; i < paths.size(); ++i)
    {
        const auto g = pathData (*paths[i]).getBounds().transformedBy (place);

        if (i < 7)
            EXPECT_LT (g.getRight(), tailStart) << "QUORVEL glyph " << i;
        else
            EXPECT_GT (g.getX(), std::ceil (tailStart)) << "AUDIO glyph " << i;
    }

    EXPECT_TRUE (fillsAlikeUnderBothRules (outline));
}

TEST (AssetsSvg, IconsLieInsideTheirSixteenByElevenBox)
{
    for (const auto* resource : { panel_resources::undoIcon, panel_resources::saveIcon })
    {
        SCOPED_TRACE (resource);
        const auto drawable = panel_resources::loadDrawable (panel_resources::embeddedLookup(), resource);
        ASSERT_NE (drawable, nullptr);
        const auto outline = drawable->getOutlineAsPath();
        EXPECT_FALSE (outline.isEmpty());
        EXPECT_TRUE (juce::Rectangle<float> (0, 0, 16, 11).contains (outline.getBounds()));
        EXPECT_GT (outline.getBounds().getWidth(), 8.0f);
        EXPECT_TRUE (fillsAlikeUnderBothRules (outline));
    }

    // The floppy's translation lives on its group, which the outline honours.
    const auto save = xmlOf (panel_resources::saveIcon);
    ASSERT_NE (save, nullptr);
    const auto* group = save->getChildByName ("g");
    ASSERT_NE (group, nullptr);
    EXPECT_TRUE (group->getStringAttribute ("transform").startsWith ("translate("));
}

TEST (AssetsSvg, LogoClassesGiveTheWordmarkAccentAndSmallLettering)
{
    const auto xml = xmlOf (panel_resources::logo);
    ASSERT_NE (xml, nullptr);

    juce::Array<juce::Path> perPath, ignoredPerPath;
    juce::Array<bool> unclassed, ignoredFlags;
    const auto st1 = vensa::svgClassOutline (*xml, "st1", -0.38f, perPath, unclassed);
    const auto accent = vensa::svgClassOutline (*xml, "st2", -0.38f, ignoredPerPath, ignoredFlags);

    ASSERT_EQ (perPath.size(), 23);
    EXPECT_EQ (unclassed.size(), 23);
    EXPECT_EQ (std::count (unclassed.begin(), unclassed.end(), true), 4);
    EXPECT_FALSE (st1.isEmpty());
    ASSERT_FALSE (accent.isEmpty());

    // The logo layer's placement: the drawing's bounds are its view box, so
    // it is fitted at 0.875 from (12, 5).
    const auto drawable = juce::Drawable::createFromSVG (*xml);
    ASSERT_NE (drawable, nullptr);
    const auto t = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid)
                       .getTransformToFit (drawable->getDrawableBounds(), { 12.0f, 5.0f, 205.0f, 35.0f });
    EXPECT_NEAR (t.mat00, 0.875f, 1.0e-5f);
    EXPECT_NEAR (t.mat02, 12.0f, 1.0e-3f);
    EXPECT_NEAR (t.mat12, 5.0f, 1.0e-3f);

    // The wordmark ends where the subtitle boxes expect it, and none of its
    // glyphs falls in the corner that the relief leaves out.
    auto word = accent.getBounds();
    juce::Path wordmark (accent);

    for (int i = 0; i < perPath.size(); ++i)
    {
        if (! unclassed[i])
            continue;

        const auto b = perPath[i].getBounds();
        word = word.getUnion (b);
        wordmark.addPath (perPath[i]);
        const auto canvas = b.transformedBy (t);
        EXPECT_FALSE (canvas.getX() < 30.0f && canvas.getY() > 32.0f);
    }

    const auto canvasWord = word.transformedBy (t);
    EXPECT_NEAR (canvasWord.getRight(), 108.38667f, 0.05f);
    EXPECT_TRUE (juce::Rectangle<float> (12.0f, 5.0f, 205.0f, 35.0f).contains (canvasWord));
    EXPECT_TRUE (fillsAlikeUnderBothRules (wordmark));

    // The gemstone is stretched over the accent glyph: it must be a letter
    // of the wordmark's height, not a sliver.
    EXPECT_NEAR (accent.getBounds().getHeight(), word.getHeight(), 0.01f);
    EXPECT_GT (accent.getBounds().getWidth(), 0.5f * accent.getBounds().getHeight());
}

TEST (AssetsSvg, SubtitlesFillTheirBoxesAtOneCapHeight)
{
    const struct { const char* resource; juce::Rectangle<float> box; } cases[] = {
        { "subtitle_lead_svg",  { 114.0f, 18.0f, 10.0f, 9.0f } },
        { "subtitle_maker_svg", { 128.0f, 15.0f, 89.0f, 15.0f } },
    };

    float capHeights[2] = {};

    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (cases[i].resource);
        const auto outline = vensa::svgToFittedOutline (textOf (cases[i].resource), cases[i].box);
        ASSERT_FALSE (outline.isEmpty());
        const auto b = outline.getBounds();
        EXPECT_NEAR (b.getX(), cases[i].box.getX(), 1.0e-3f);
        EXPECT_NEAR (b.getRight(), cases[i].box.getRight(), 1.0e-3f);
        EXPECT_TRUE (cases[i].box.expanded (1.0e-3f).contains (b));
        EXPECT_TRUE (fillsAlikeUnderBothRules (outline));
        capHeights[i] = b.getHeight();
    }

    // "BY" and "QUORVEL AUDIO" read as one line: the maker's bounds differ only
    // by the round letters' overshoot and the Q's tail.
    EXPECT_NEAR (capHeights[0], capHeights[1], 0.8f);
}

} // namespace
