#pragma once

#include "Contours.h"

#include <memory>

namespace gen_assets
{

    /** One TrueType face, read from a file, giving glyph outlines in cap units:
    the height of the capital H is 1, the baseline is y 0, y points down and
    the pen starts at x 0. */
    class GlyphFace
    {
    public:
        /** Null, with error set, when the file cannot be read or has no capital H. */
        static std::unique_ptr<GlyphFace> load (const juce::File& fontFile, juce::String& error);

        /** False when the face maps the character to no glyph. */
        bool hasGlyph (juce::juce_wchar c) const;

        Shape outline (juce::juce_wchar c) const;
        double advance (juce::juce_wchar c) const;

        juce::String getName() const { return name; }

    private:
        GlyphFace (juce::Typeface::Ptr, double unitsPerCap, juce::String name);

        int glyphFor (juce::juce_wchar c, double* advanceOut) const;

        juce::Typeface::Ptr typeface;
        double unitsPerCap;
        juce::String name;
    };

    /** A line of text set in a face: one shape per visible glyph (spaces give
    none), baseline at y 0, the first glyph's pen at x 0. Sizes are in output
    units: capHeight is the capitals' height; every character after the first
    moves right by tracking; a space also by wordGap; xScale narrows the
    letters (and their advances) without changing their height. */
    struct LineSetting
    {
        double capHeight = 10.0;
        double tracking = 0.0;
        double wordGap = 0.0;
        double xScale = 1.0;
    };

    std::vector<Shape> setLine (const GlyphFace& face, const juce::String& text, const LineSetting& setting);

    /** Every glyph moved by (dx, dy). */
    std::vector<Shape> moved (const std::vector<Shape>& glyphs, double dx, double dy);

}   // namespace gen_assets
