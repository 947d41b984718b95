#pragma once

#include "MasterFields.h"

namespace gen_assets
{

    /** The drawn (not lettered) artwork, each from its record in drawings.json.
    Each returns the SVG text, or an empty string with the problem recorded
    in the fields. */
    /** The four numbers of a view box attribute; empty when it is not four numbers. */
    juce::Rectangle<double> viewBoxArea (const juce::String& viewBox);

    juce::String makeUndoArrowSvg (MasterFields master);
    juce::String makeSaveIconSvg (MasterFields master);
    juce::String makeLeverSvg (MasterFields master);

}   // namespace gen_assets
