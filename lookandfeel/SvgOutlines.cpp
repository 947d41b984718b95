/*
 * Turns SVG markup into juce::Path outlines through JUCE's own SVG reader. One route parses a
 * whole document and fits its outline into a rectangle. The other walks an already parsed tree,
 * copies the paths of one class into a fresh document and takes the outline of that. Both end in
 * the same conversion, where markup that yields no drawable becomes an empty path. The class route
 * appends to the caller's arrays and does not clear them first.
 */
#include "lookandfeel/SvgOutlines.h"

#include <charconv>

namespace vensa
{

    namespace
    {
        std::unique_ptr<juce::XmlElement> makeSvgElement (const juce::XmlElement& sourceRoot)
        {
            auto svg = std::make_unique<juce::XmlElement> ("svg");
            svg->setAttribute ("xmlns", "http://www.w3.org/2000/svg");
            svg->setAttribute ("viewBox", sourceRoot.getStringAttribute ("viewBox"));
            return svg;
        }

        juce::Path outlineOf (const juce::XmlElement& svg)
        {
            if (auto drawable = juce::Drawable::createFromSVG (svg))
                return drawable->getOutlineAsPath();

            return {};
        }

        // Six significant digits in the shortest form, as %g writes them, but never
        // with the host's decimal comma: the SVG parser would misread it.
        juce::String numberText (float value)
        {
            char buffer[32] = {};
            // to_chars writes no terminator, so the string is cut at result.ptr. Six digits with
            // sign, point and exponent, such as -1.17549e-38, fit the buffer easily, which is why
            // the error code is not consulted.
            const auto result =
                std::to_chars (buffer, buffer + sizeof (buffer) - 1, value, std::chars_format::general, 6);
            return juce::String (buffer, (size_t) (result.ptr - buffer));
        }

        // Holds references only, so everything passed in must outlive the walk. The target has to
        // be a separate tree, since children are added to it while the source is being iterated.
        struct ClassPathCollector
        {
            const juce::XmlElement& sourceRoot;
            const juce::String& className;
            float yOffset;
            juce::XmlElement& target;
            juce::Array<juce::Path>& perPathOutlines;
            juce::Array<bool>& unclassedFlags;

            void visit (const juce::XmlElement& element)
            {
                if (element.getTagName().equalsIgnoreCase ("path"))
                {
                    const auto unclassed = ! element.hasAttribute ("class");
                    // The class attribute is compared as a whole string: a path with class "st1
                    // st2" matches neither name.
                    const auto matches =
                        unclassed ? className == "st1" : element.getStringAttribute ("class") == className;
                    if (matches)
                        copyPath (element, unclassed);
                }

                for (auto* child : element.getChildIterator())
                    visit (*child);
            }

            void copyPath (const juce::XmlElement& source, bool unclassed)
            {
                // The shift stands before the path's own transform, so SVG applies it last and it
                // is not scaled or rotated. With scale(2) and an offset of 5, the point (1, 1)
                // goes to (2, 2) and then to (2, 7).
                const auto prefix =
                    (unclassed || className == "st2") ? "translate(0 " + numberText (yOffset) + ") " : juce::String();

                auto* copy = target.createNewChildElement ("path");
                copy->setAttribute ("d", source.getStringAttribute ("d"));
                copy->setAttribute ("fill", "#ffffff");
                copy->setAttribute ("transform", prefix + source.getStringAttribute ("transform"));

                if (className != "st1")
                    return;

                auto single = makeSvgElement (sourceRoot);
                // addChildElement takes ownership and the first copy already belongs to target, so
                // this document needs a copy of its own.
                single->addChildElement (new juce::XmlElement (*copy));

                if (auto drawable = juce::Drawable::createFromSVG (*single))
                {
                    // Both arrays grow together, so equal indices describe the same path. A path
                    // that yields no drawable adds to neither.
                    perPathOutlines.add (drawable->getOutlineAsPath());
                    unclassedFlags.add (unclassed);
                }
            }
        };
    }

    juce::Path svgToFittedOutline (const juce::String& svgText, juce::Rectangle<float> area)
    {
        const auto xml = juce::parseXML (svgText);

        if (xml == nullptr)
            return {};

        auto outline = outlineOf (*xml);

        if (outline.isEmpty())
            return {};

        // One scale serves both axes, the smaller of the two ratios, and it enlarges as well as
        // shrinks. A 20 x 10 outline in a 100 x 100 area is scaled by 5 to 100 x 50, with 25 px
        // free above and below.
        outline.applyTransform (
            juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (outline.getBounds(), area));
        return outline;
    }

    juce::Path svgToFittedOutline (const char* svgData, int svgSize, juce::Rectangle<float> area)
    {
        // A negative size would make fromUTF8 read up to a terminator that need not exist.
        if (svgData == nullptr || svgSize <= 0)
            return {};

        return svgToFittedOutline (juce::String::fromUTF8 (svgData, svgSize), area);
    }

    juce::Path svgClassOutline (const juce::XmlElement& sourceRoot, const juce::String& className, float yOffset,
                                juce::Array<juce::Path>& perPathOutlines, juce::Array<bool>& unclassedFlags)
    {
        auto fresh = makeSvgElement (sourceRoot);
        ClassPathCollector collector { sourceRoot, className, yOffset, *fresh, perPathOutlines, unclassedFlags };
        collector.visit (sourceRoot);
        return outlineOf (*fresh);
    }

}   // namespace vensa
