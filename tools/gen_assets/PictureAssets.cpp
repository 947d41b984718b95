/*
 * Renders the pictures described by the masters, writes each as a PNG and reads it back, so that
 * the checks see decoded pixels and not the image in memory. The accent aspect is taken from the
 * logo before rendering, since a gemstone is both shaped and checked by it. Charcoal, gemstones
 * and lens follow in turn, and the first failure ends the run with error set. Files written up to
 * then stay in outDir.
 */
#include "PictureAssets.h"

#include "PictureChecks.h"
#include "PictureMasters.h"
#include "PictureRenderers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace gen_assets
{

    namespace
    {
        using namespace kelva_pictures;

        bool readLogoAccentAspect (const juce::File& logo, const juce::String& className, double& aspect,
                                   juce::String& error)
        {
            // Null covers both a file that cannot be read and one that is not well-formed XML.
            const auto xml = juce::parseXML (logo);
            if (xml == nullptr)
            {
                error = "cannot read " + logo.getFullPathName() + " (write the SVG assets first)";
                return false;
            }

            return gen_assets::readAccentAspect (*xml, logo.getFileName(), className, aspect, error);
        }

        bool writePng (const juce::Image& image, const juce::File& file, juce::String& error)
        {
            // A JUCE FileOutputStream opens an existing file at its end, so without the delete a
            // second run would append its PNG to the old one.
            file.deleteFile();
            // The stream closes when this function returns, so the data is flushed before reload()
            // opens the file.
            juce::FileOutputStream out (file);
            juce::PNGImageFormat png;

            if (out.failedToOpen() || ! png.writeImageToStream (image, out))
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }
            return true;
        }

        /** Decodes the written file as the product does and checks its size and type. */
        juce::Image reload (const juce::File& file, int width, int height, juce::String& error)
        {
            auto image = juce::ImageFileFormat::loadFrom (file);
            // An invalid image is the failure signal, which is why callers test isValid() before
            // using the pixels.
            return checkDecodedPicture (image, file.getFileName(), width, height, error) ? image : juce::Image();
        }
    }

    bool writePictureAssets (const juce::File& mastersDir, const juce::File& outDir, juce::String& error)
    {
        error.clear();
        PictureMasters m;

        if (! readPictureMasters (mastersDir.getChildFile ("pictures.json"), m, error))
            return false;

        double accentAspect = 1;
        if (! readLogoAccentAspect (outDir.getChildFile (m.logoFile), m.accentClass, accentAspect, error))
            return false;

        if (! outDir.isDirectory() && ! outDir.createDirectory())
        {
            error = "cannot create " + outDir.getFullPathName();
            return false;
        }

        const auto charcoalFile = outDir.getChildFile (m.charcoalFile);
        // The write must come first: || runs reload() only after it succeeded.
        if (! writePng (renderCharcoalTexture (m.charcoal), charcoalFile, error)
            || ! reload (charcoalFile, m.charcoal.width, m.charcoal.height, error).isValid())
            return false;

        const auto gemFile = outDir.getChildFile (m.gemFile);
        // One square tile per gem, side by side: three gems with a tile of 100 make a strip of 300
        // x 100.
        const auto gemWidth = m.gems.tile * (int) m.gems.gems.size();
        if (! writePng (renderCarvedGemstones (m.gems, accentAspect), gemFile, error))
            return false;
        const auto gems = reload (gemFile, gemWidth, m.gems.tile, error);
        // The same accentAspect goes to the renderer and to the check, so the crop is measured
        // against the shape that was asked for.
        if (! gems.isValid() || ! checkGemstones (gems, m.gems, accentAspect, error))
            return false;

        const auto lensFile = outDir.getChildFile (m.lensFile);
        if (! writePng (renderCrystalLens (m.lens), lensFile, error))
            return false;
        const auto lens = reload (lensFile, m.lens.size, m.lens.size, error);
        return lens.isValid() && checkLens (lens, m.lens, error);
    }

}   // namespace gen_assets
