/*
 * Fills inherited accent and menu highlight colours from the palette at construction.
 */
#include "lookandfeel/KelvaMenuStyle.h"

#include "lookandfeel/Palette.h"

KelvaMenuStyle::KelvaMenuStyle()
{
    accentColour = vensa::palette::accent;
    itemHighlightColours = vensa::palette::menuHighlight;
}

KelvaMenuStyle::~KelvaMenuStyle() = default;
