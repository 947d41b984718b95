/*
 * Thin wrappers over JUCE 7 font calls: both typeface variants go through makeFont, so a change to
 * its height or kerning handling reaches them together, while defaultFont bypasses it.
 */
#include "lookandfeel/FontHelpers.h"

namespace vensa::text
{

    juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, float extraKerning)
    {
        return juce::Font (typeface).withHeight (height).withExtraKerningFactor (extraKerning);
    }

    juce::Font makeFontLegacyMetrics (const juce::Typeface::Ptr& typeface, float height, float extraKerning)
    {
        return makeFont (typeface, height, extraKerning);
    }

    juce::Font defaultFont (float height) { return juce::Font (height); }

    float stringWidth (const juce::Font& font, const juce::String& text) { return font.getStringWidthFloat (text); }

}   // namespace vensa::text
