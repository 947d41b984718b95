#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every font of the look-and-feels is made here, so that the JUCE 7 forms of
    the font calls, and any future height correction, live in one place.
*/
namespace vensa::text
{
    /** A font in a held typeface at the given height and extra kerning factor. */
    juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, float extraKerning = 0.0f);

    /** The same with the typeface's legacy metrics; JUCE 7 has no other kind, so
        here it is makeFont itself.
    */
    juce::Font makeFontLegacyMetrics (const juce::Typeface::Ptr& typeface, float height, float extraKerning = 0.0f);

    /** A font of the given height in JUCE's default typeface. */
    juce::Font defaultFont (float height);

    /** Width of the text laid out on one line, trailing blanks included. */
    float stringWidth (const juce::Font& font, const juce::String& text);
}
