/*
 * Returns a small SVG mark as text, with its colours in style classes.
 */
#include "PreviewArtwork.h"

namespace kelva_preview
{

    juce::String makeMarkSvg()
    {
        juce::String svg;
        // The group carries st1 while the paths inside it carry st2, which wins for them. The last
        // path has no class and gets the SVG default fill, black.
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\" width=\"64\" height=\"64\">\n"
            << "  <style>.st1 { fill: #e9a13b } .st2 { fill: #7cc4f0 }</style>\n"
            << "  <path class=\"st1\" d=\"M12 8 H21 V50 H12 Z\"/>\n"
            << "  <g class=\"st1\" transform=\"translate(0 0)\">\n"
            << "    <path class=\"st2\" d=\"M21 30 L43 8 H54 L31 31 Z\"/>\n"
            << "    <path class=\"st2\" d=\"M27 27 L54 50 H43 L21 33 Z\"/>\n"
            << "  </g>\n"
            << "  <path d=\"M12 55 H54 V58 H12 Z\"/>\n"
            << "</svg>\n";
        return svg;
    }

}   // namespace kelva_preview
