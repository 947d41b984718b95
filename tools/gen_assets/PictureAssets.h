#pragma once

#include <juce_core/juce_core.h>

namespace gen_assets
{

    /** Renders the panel's three pictures (charcoal texture, carved gemstones,
    crystal lens) from mastersDir/pictures.json into outDir, checks each
    written file as the product reads it, and returns false with a message on
    the first failure. outDir must already hold kelva_logo.svg: the third
    gemstone takes the aspect ratio of its "st2" glyph. */
    bool writePictureAssets (const juce::File& mastersDir, const juce::File& outDir, juce::String& error);

}   // namespace gen_assets
