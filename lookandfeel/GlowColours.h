#pragma once

#include <juce_graphics/juce_graphics.h>

/** The layers of the editor's amber neon stroke, from the outer glow to the core.
    glowAmber has the same value as vensa::palette::amber but is its own constant.
*/
namespace kelva_ui
{
    inline const juce::Colour glowAmber  { 0xffe9a13b };
    inline const juce::Colour glowOrange { 0xffffb44e };
    inline const juce::Colour glowBright { 0xffffc977 };
    inline const juce::Colour glowCore   { 0xfffff8e9 };
}
