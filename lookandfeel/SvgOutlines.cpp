#include "lookandfeel/SvgOutlines.h"

#include <cstdio>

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

    // Six significant digits in the shortest form, as printf's %g writes them.
    juce::String numberText (float value)
    {
        char buffer[32] = {};
        std::snprintf (buffer, sizeof (buffer), "%g", (double) value);
        return buffer;
    }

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
                const auto matches = unclassed ? className == "st1"
                                               : element.getStringAttribute ("class") == className;
                if (matches)
                    copyPath (element, unclassed);
            }

            for (auto* child : element.getChildIterator())
                visit (*child);
        }

        void copyPath (const juce::XmlElement& source, bool unclassed)
        {
            const auto prefix = (unclassed || className == "st2")
                                    ? "translate(0 " + numberText (yOffset) + ") "
                                    : juce::String();

            auto* copy = target.createNewChildElement ("path");
            copy->setAttribute ("d", source.getStringAttribute ("d"));
            copy->setAttribute ("fill", "#ffffff");
            copy->setAttribute ("transform", prefix + source.getStringAttribute ("transform"));

            if (className != "st1")
                return;

            auto single = makeSvgElement (sourceRoot);
            single->addChildElement (new juce::XmlElement (*copy));

            if (auto drawable = juce::Drawable::createFromSVG (*single))
            {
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

    outline.applyTransform (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                .getTransformToFit (outline.getBounds(), area));
    return outline;
}

juce::Path svgClassOutline (const juce::XmlElement& sourceRoot, const juce::String& className, float yOffset,
                            juce::Array<juce::Path>& perPathOutlines, juce::Array<bool>& unclassedFlags)
{
    auto fresh = makeSvgElement (sourceRoot);
    ClassPathCollector collector { sourceRoot, className, yOffset, *fresh, perPathOutlines, unclassedFlags };
    collector.visit (sourceRoot);
    return outlineOf (*fresh);
}

} // namespace vensa
