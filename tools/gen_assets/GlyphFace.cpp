/*
 * Reads a font file and hands out glyph outlines and advances scaled so that the capital H is 1
 * high. glyphFor is the one lookup behind loading, outlines and advances. setLine then places the
 * scaled glyphs along a line at the wanted cap height, and moved shifts the finished set.
 */
#include "GlyphFace.h"

namespace gen_assets
{

    GlyphFace::GlyphFace (juce::Typeface::Ptr t, double u, juce::String n)
        : typeface (std::move (t)), unitsPerCap (u), name (std::move (n))
    {}

    std::unique_ptr<GlyphFace> GlyphFace::load (const juce::File& fontFile, juce::String& error)
    {
        juce::MemoryBlock data;

        if (! fontFile.loadFileAsData (data) || data.getSize() == 0)
        {
            error = "cannot read the font " + fontFile.getFullPathName();
            return {};
        }

        auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

        if (typeface == nullptr)
        {
            error = "not a usable font: " + fontFile.getFullPathName();
            return {};
        }

        // glyphFor needs a face to work on, so one is made with a provisional scale of 1 and
        // corrected once the H has been measured.
        std::unique_ptr<GlyphFace> face (new GlyphFace (typeface, 1.0, fontFile.getFileName()));
        double ignored = 0;
        juce::Path h;
        const auto glyph = face->glyphFor ('H', &ignored);

        if (glyph <= 0 || ! typeface->getOutlineForGlyph (glyph, h) || h.getBounds().getHeight() <= 0)
        {
            error = "the font " + fontFile.getFullPathName() + " has no capital H";
            return {};
        }

        // An H of height 0.7 makes every outline and advance be divided by 0.7, which brings the H
        // to 1.
        face->unitsPerCap = h.getBounds().getHeight();
        return face;
    }

    int GlyphFace::glyphFor (juce::juce_wchar c, double* advanceOut) const
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

        // Anything but one glyph for the character counts as missing. The offsets hold one entry
        // more than the glyphs, and the difference of the two is the advance.
        if (glyphs.size() != 1 || offsets.size() < 2)
            return 0;

        if (advanceOut != nullptr)
            *advanceOut = (double) (offsets[1] - offsets[0]);

        return glyphs[0];
    }

    // A space passes without a lookup because setLine never asks for its outline.
    bool GlyphFace::hasGlyph (juce::juce_wchar c) const { return c == ' ' || glyphFor (c, nullptr) > 0; }

    Shape GlyphFace::outline (juce::juce_wchar c) const
    {
        juce::Path path;
        const auto glyph = glyphFor (c, nullptr);

        if (glyph <= 0 || ! typeface->getOutlineForGlyph (glyph, path))
            return {};

        const auto scale = 1.0 / unitsPerCap;
        return scaledAndMoved (shapeFromPath (path), scale, scale, 0, 0);
    }

    double GlyphFace::advance (juce::juce_wchar c) const
    {
        // Stays 0 when the lookup fails, as glyphFor then leaves it untouched.
        double a = 0;
        glyphFor (c, &a);
        return a / unitsPerCap;
    }

    std::vector<Shape> setLine (const GlyphFace& face, const juce::String& text, const LineSetting& setting)
    {
        std::vector<Shape> glyphs;
        double pen = 0;
        const auto size = setting.capHeight;

        for (int i = 0; i < text.length(); ++i)
        {
            const auto c = text[i];

            // Tracking goes between characters, spaces included, and not before the first. With
            // cap height 2, xScale 1, tracking 0.1 and advances of 0.8, the second glyph starts at
            // 1.6 + 0.1 = 1.7.
            if (i > 0)
                pen += setting.tracking;

            if (c == ' ')
            {
                // The word gap, like the tracking, is in output units and is not multiplied by the
                // size. A space adds no shape, so positions in the result do not match positions
                // in the text.
                pen += setting.wordGap + face.advance (c) * size * setting.xScale;
                continue;
            }

            glyphs.push_back (scaledAndMoved (face.outline (c), size * setting.xScale, size, pen, 0));
            pen += face.advance (c) * size * setting.xScale;
        }

        return glyphs;
    }

    std::vector<Shape> moved (const std::vector<Shape>& glyphs, double dx, double dy)
    {
        std::vector<Shape> result;

        for (const auto& g : glyphs)
            result.push_back (scaledAndMoved (g, 1, 1, dx, dy));

        return result;
    }

}   // namespace gen_assets
