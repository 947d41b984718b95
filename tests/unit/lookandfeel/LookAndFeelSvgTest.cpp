/*
 * Feeds small inline drawings to the SVG outline functions and checks the bounds of the resulting
 * paths. One group of tests covers fitting a whole drawing into a target rectangle, including
 * sized buffers and input that cannot be drawn. The fixture tests instead pick paths by class from
 * an already parsed document, where the caller also passes two parallel arrays that may be
 * appended to.
 */
#include "lookandfeel/SvgOutlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

    // Compares position and size within 0.001, which absorbs float rounding from scaling; the
    // label tells apart several calls in one test.
    void expectBounds (const juce::Path& path, juce::Rectangle<float> expected, const char* what)
    {
        const auto b = path.getBounds();
        EXPECT_NEAR (b.getX(), expected.getX(), 1.0e-3f) << what;
        EXPECT_NEAR (b.getY(), expected.getY(), 1.0e-3f) << what;
        EXPECT_NEAR (b.getWidth(), expected.getWidth(), 1.0e-3f) << what;
        EXPECT_NEAR (b.getHeight(), expected.getHeight(), 1.0e-3f) << what;
    }

    TEST (LookAndFeelSvg, FittedOutlineIsScaledAndCentred)
    {
        const char* square = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" width="10" height="10">
                              <path fill="#123456" d="M0 0 H10 V10 H0 Z"/></svg>)svg";

        // The 10 x 10 square can grow 4 times in width but only 2 times in height. The smaller
        // factor keeps its shape, giving 20 x 20, and the 20 px left over in width are halved into
        // x = 10.
        const auto outline = vensa::svgToFittedOutline (square, { 0.0f, 0.0f, 40.0f, 20.0f });
        expectBounds (outline, { 10.0f, 0.0f, 20.0f, 20.0f }, "square");
    }

    TEST (LookAndFeelSvg, ResourceIsReadByItsSizeAlone)
    {
        // Like an embedded resource: no terminator, and bytes after it that are no drawing.
        const std::string text = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)svg"
                                 R"svg(<path d="M0 0 H10 V10 H0 Z"/></svg>)svg";
        std::vector<char> data (text.begin(), text.end());
        // Taken before the extra bytes are added, so it counts the drawing alone. Reading past it
        // would meet bytes that break the XML.
        const auto size = (int) data.size();
        data.insert (data.end(), { '<', '<', '<', '\xff', '\xfe' });

        expectBounds (vensa::svgToFittedOutline (data.data(), size, { 0.0f, 0.0f, 40.0f, 20.0f }),
                      { 10.0f, 0.0f, 20.0f, 20.0f }, "sized resource");
        // A zero or negative size and a null pointer must each give an empty path, even when the
        // other argument is valid.
        EXPECT_TRUE (vensa::svgToFittedOutline (data.data(), 0, { 0.0f, 0.0f, 40.0f, 20.0f }).isEmpty());
        EXPECT_TRUE (vensa::svgToFittedOutline (data.data(), -1, { 0.0f, 0.0f, 40.0f, 20.0f }).isEmpty());
        EXPECT_TRUE (vensa::svgToFittedOutline (nullptr, size, { 0.0f, 0.0f, 40.0f, 20.0f }).isEmpty());
    }

    TEST (LookAndFeelSvg, BrokenDrawingsGiveEmptyOutlines)
    {
        // The inputs range from text that does not parse, through a wrong root element, to a valid
        // drawing with no path or with unusable path data. All must end in an empty path.
        const char* cases[] = {
            "",
            "this is not xml",
            "<svg viewBox=\"0 0 10 10\"><path d=\"M0 0 H10",   // truncated
            "<html><path d=\"M0 0 H10 V10 H0 Z\"/></html>",    // not a drawing
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"></svg>",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><path d=\"Q nonsense\"/></svg>",
        };

        for (const auto* text : cases)
            EXPECT_TRUE (vensa::svgToFittedOutline (text, { 0.0f, 0.0f, 40.0f, 20.0f }).isEmpty()) << text;
    }

    class LookAndFeelSvgClasses : public ::testing::Test
    {
    protected:
        // The group's transform and class, and the style sheet, must not carry over.
        const std::unique_ptr<juce::XmlElement> root = juce::parseXML (R"svg(
        <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
          <style>.st1 { fill: red } .st2 { fill: blue }</style>
          <g class="st1" transform="translate(50 0)">
            <path class="st2" d="M0 0 H10 V10 H0 Z"/>
          </g>
          <path class="st1" d="M20 20 H30 V30 H20 Z"/>
          <path d="M40 40 H50 V50 H40 Z" transform="translate(1 0)"/>
          <path class="st1 st9" d="M60 60 H70 V70 H60 Z"/>
          <PATH class="st2" d="M80 80 H90 V90 H80 Z"/>
        </svg>)svg");

        // Parallel arrays: unclassed[i] tells whether outlines[i] came from a path without a
        // class. GoogleTest creates a new fixture for each test, so both start empty.
        juce::Array<juce::Path> outlines;
        juce::Array<bool> unclassed;
    };

    TEST_F (LookAndFeelSvgClasses, SecondClassIsOffsetAndLeavesTheListsAlone)
    {
        ASSERT_NE (root, nullptr);
        // One entry in each list beforehand lets the size checks detect both appending and
        // clearing.
        outlines.add (juce::Path());
        unclassed.add (true);

        const auto st2 = vensa::svgClassOutline (*root, "st2", -0.38f, outlines, unclassed);
        // The paths at 0 and at 80 to 90 are joined and both moved up by 0.38. Starting at x = 0
        // shows that the group's shift by 50 is ignored, and reaching 90 shows that the upper-case
        // PATH tag is accepted.
        expectBounds (st2, { 0.0f, -0.38f, 90.0f, 90.0f }, "st2");
        EXPECT_EQ (outlines.size(), 1);
        EXPECT_EQ (unclassed.size(), 1);
    }

    TEST_F (LookAndFeelSvgClasses, FirstClassTakesUnclassedPathsOneByOne)
    {
        ASSERT_NE (root, nullptr);

        const auto st1 = vensa::svgClassOutline (*root, "st1", -0.38f, outlines, unclassed);
        // The classed path spans 20 to 30. The unclassed one, moved by its transform and the
        // offset, spans 41 to 51 and 39.62 to 49.62, so the union is 31 by 29.62. The path with
        // class "st1 st9" would stretch it to 70, so the class attribute has to match as a whole.
        expectBounds (st1, { 20.0f, 20.0f, 31.0f, 29.62f }, "st1");

        // Sizes are asserted before the entries are indexed below.
        ASSERT_EQ (outlines.size(), 2);
        ASSERT_EQ (unclassed.size(), 2);
        EXPECT_FALSE (unclassed[0]);
        EXPECT_TRUE (unclassed[1]);
        expectBounds (outlines[0], { 20.0f, 20.0f, 10.0f, 10.0f }, "classed path: no offset");
        expectBounds (outlines[1], { 41.0f, 39.62f, 10.0f, 10.0f }, "unclassed path: offset, then its own transform");
    }

    TEST_F (LookAndFeelSvgClasses, NoMatchGivesAnEmptyOutline)
    {
        ASSERT_NE (root, nullptr);
        EXPECT_TRUE (vensa::svgClassOutline (*root, "st3", 0.0f, outlines, unclassed).isEmpty());
        // Class names are case-sensitive, unlike the tag name. The unclassed path is not picked up
        // for an unmatched class either, so the list stays empty.
        EXPECT_TRUE (vensa::svgClassOutline (*root, "ST1", 0.0f, outlines, unclassed).isEmpty());
        EXPECT_TRUE (outlines.isEmpty());
    }

}   // namespace
