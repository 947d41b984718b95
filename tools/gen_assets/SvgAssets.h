#pragma once

#include <juce_core/juce_core.h>

namespace gen_assets
{

    /** Writes every drawing and lettering SVG of the panel into outDir from the
    masters (lettering.json, drawings.json) and the font package's fonts
    folder, then reads the written files back and checks them the way the
    panel reads them. False, with a message in error, on the first failure. */
    bool writeSvgAssets (const juce::File& mastersDir, const juce::File& fontsDir, const juce::File& outDir,
                         juce::String& error);

}   // namespace gen_assets
