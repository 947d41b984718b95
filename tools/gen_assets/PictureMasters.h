#pragma once

#include "PictureRenderers.h"

namespace gen_assets
{
    /** What assets/masters/pictures.json holds: each picture's file name and
        settings, and the logo glyph whose proportions the third gemstone takes. */
    struct PictureMasters
    {
        juce::String charcoalFile, gemFile, lensFile, logoFile, accentClass;
        kelva_pictures::CharcoalSettings charcoal;
        kelva_pictures::GemstoneSettings gems;
        kelva_pictures::LensSettings lens;
    };

    /** Reads the masters file; false with a message on the first missing,
        mistyped or unusable value. */
    bool readPictureMasters (const juce::File& file, PictureMasters& masters, juce::String& error);

    /** Width / height of the bounds of the logo's one path of class className;
        false with a message naming logoName unless there is exactly one. */
    bool readAccentAspect (const juce::XmlElement& logo, const juce::String& logoName, const juce::String& className,
                           double& aspect, juce::String& error);
}
