#include "lookandfeel/KelvaMenuStyle.h"

KelvaMenuStyle::KelvaMenuStyle()
{
    accentColour = juce::Colour (0xff7cc4f0);
    itemHighlightColours = { juce::Colour (0xff293b46), juce::Colour (0xff242f36) };
}

KelvaMenuStyle::~KelvaMenuStyle() = default;
