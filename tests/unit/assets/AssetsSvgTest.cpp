#include "editor/panel/PanelResources.h"
#include "lookandfeel/SvgOutlines.h"

#include "SvgValidation.h"

#include <KelvaBinaryData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The committed drawings, read from the module's binary data the way the panel
// reads them: a drawing that the generator got wrong shows here as a panel
// that would draw the wrong thing.
namespace
{

    // A drawing's text by its file name, found through the module's resource names.
    juce::String embeddedSvg (const char* fileName)
    {
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            const auto* resource = BinaryData::namedResourceList[i];

            if (juce::String (BinaryData::getNamedResourceOriginalFilename (resource)) == fileName)
            {
                const auto r = panel_resources::findEmbedded (resource);
                return r.data != nullptr ? juce::String::fromUTF8 (r.data, r.size) : juce::String();
            }
        }

        return {};
    }

    TEST (AssetsSvg, EmbeddedDrawingsPassTheGeneratorsChecks)
    {
        const auto problems = gen_assets::validateSvgAssets (embeddedSvg);
        EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
    }

    TEST (AssetsSvg, ChecksReportAMissingOrBrokenDrawing)
    {
        const auto withLogo = [] (juce::String text)
        {
            return [text] (const char* fileName)
            { return juce::String (fileName) == gen_assets::svg_names::logo ? text : embeddedSvg (fileName); };
        };

        EXPECT_TRUE (gen_assets::validateSvgAssets (withLogo ({})).contains ("kelva_logo.svg: missing"));

        const auto broken = gen_assets::validateSvgAssets (withLogo ("<svg viewBox=\"0 0 203.9 40\"/>"));
        ASSERT_FALSE (broken.isEmpty());
        EXPECT_TRUE (broken[0].startsWith ("kelva_logo.svg: ")) << broken[0];
    }

    juce::String textOf (const char* resource)
    {
        const auto r = panel_resources::findEmbedded (resource);
        return r.data != nullptr ? juce::String::fromUTF8 (r.data, r.size) : juce::String();
    }

    // The generator checks the logo with its own reading of the classes; the panel
    // reads it through vensa::svgClassOutline, which must see the same drawing.
    TEST (AssetsSvg, ThePanelsReaderSeesTheWordmarkAccentAndSmallLettering)
    {
        const auto xml = panel_resources::parseXml (panel_resources::embeddedLookup(), panel_resources::logo);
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

        // The logo layer's placement.
        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
        const auto t = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid)
                           .getTransformToFit (drawable->getDrawableBounds(), { 12.0f, 5.0f, 205.0f, 35.0f });

        // The wordmark ends where the subtitle boxes expect it, and none of its
        // glyphs falls in the corner that the relief leaves out.
        auto word = accent.getBounds();

        for (int i = 0; i < perPath.size(); ++i)
        {
            if (! unclassed[i])
                continue;

            const auto b = perPath[i].getBounds();
            word = word.getUnion (b);
            const auto canvas = b.transformedBy (t);
            EXPECT_FALSE (canvas.getX() < 30.0f && canvas.getY() > 32.0f);
        }

        const auto canvasWord = word.transformedBy (t);
        EXPECT_NEAR (canvasWord.getRight(), 108.38667f, 0.05f);
        EXPECT_TRUE (juce::Rectangle<float> (12.0f, 5.0f, 205.0f, 35.0f).contains (canvasWord));

        // The gemstone is stretched over the accent glyph: it must be a letter
        // of the wordmark's height, not a sliver.
        EXPECT_NEAR (accent.getBounds().getHeight(), word.getHeight(), 0.01f);
        EXPECT_GT (accent.getBounds().getWidth(), 0.5f * accent.getBounds().getHeight());
    }

    // Fitted by the panel's own svgToFittedOutline, not the generator's placement.
    TEST (AssetsSvg, SubtitlesFillTheirBoxesAtOneCapHeight)
    {
        const struct
        {
            const char* resource;
            juce::Rectangle<float> box;
        } cases[] = {
            { "subtitle_lead_svg", { 114.0f, 18.0f, 10.0f, 9.0f } },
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
            capHeights[i] = b.getHeight();
        }

        // "BY" and "QUORVEL AUDIO" read as one line: the maker's bounds differ only
        // by the round letters' overshoot and the Q's tail.
        EXPECT_NEAR (capHeights[0], capHeights[1], 0.8f);
    }

    TEST (AssetsSvg, IconsAreMoreThanHalfTheirBoxWide)
    {
        for (const auto* resource : { panel_resources::undoIcon, panel_resources::saveIcon })
        {
            SCOPED_TRACE (resource);
            const auto drawable = panel_resources::loadDrawable (panel_resources::embeddedLookup(), resource);
            ASSERT_NE (drawable, nullptr);
            EXPECT_GT (drawable->getOutlineAsPath().getBounds().getWidth(), 8.0f);
        }
    }

}   // namespace
