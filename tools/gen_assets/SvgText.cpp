/*
 * Collects the lines of one SVG document: the constructor opens the root element, and every
 * element added after that becomes one indented line.
 */
#include "SvgText.h"

namespace gen_assets
{

    SvgText::SvgText (const juce::String& viewBox)
    {
        lines.add ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        lines.add ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + viewBox + "\">");
    }

    void SvgText::addPath (const Shape& shape, const juce::String& fill, const juce::String& className)
    {
        auto element = juce::String ("<path");

        if (className.isNotEmpty())
            element << " class=\"" << className << "\"";

        element << " fill=\"" << fill << "\" d=\"" << svgPathData (shape) << "\"/>";
        addRaw (element);
    }

    void SvgText::addRaw (const juce::String& elementText) { lines.add (indent + elementText); }

    // The closing tag goes into the returned text only, so the stored lines stay open for more
    // elements.
    juce::String SvgText::toString() const { return lines.joinIntoString ("\n") + "\n</svg>\n"; }

}   // namespace gen_assets
