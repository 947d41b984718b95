/*
 * Builds the text of eight SVG files in memory from two JSON masters, then writes them to one
 * folder and checks what landed there. The order matters: both masters must load, every maker
 * runs, the two field readers are asked for problems, and only then is the disk touched. A bad
 * master value therefore leaves the output folder as it was, while a failed write or check leaves
 * the files written so far in place.
 */
#include "SvgAssets.h"

#include "SvgDrawings.h"
#include "SvgLettering.h"
#include "SvgValidation.h"

namespace gen_assets
{

    bool writeSvgAssets (const juce::File& mastersDir, const juce::File& fontsDir, const juce::File& outDir,
                         juce::String& error)
    {
        const auto lettering = readMasterFile (mastersDir.getChildFile ("lettering.json"), error);
        // The drawings are not read once the lettering has failed, so error keeps the message of
        // the first failure.
        const auto drawings =
            lettering.isVoid() ? juce::var() : readMasterFile (mastersDir.getChildFile ("drawings.json"), error);

        if (lettering.isVoid() || drawings.isVoid())
            return false;

        MasterFields letteringFields (lettering, "lettering.json");
        MasterFields drawingFields (drawings, "drawings.json");
        FaceLibrary faces (fontsDir);

        std::vector<std::pair<juce::String, juce::String>> files;
        const auto add = [&files] (const juce::String& name, const juce::String& text)
        { files.emplace_back (name, text); };

        // The subtitles come before the logo because the logo is laid out with the maker line's
        // canvasBaseline.
        const auto lead = makeSubtitleSvg (letteringFields.child ("subtitleLead"), faces);
        const auto maker = makeSubtitleSvg (letteringFields.child ("subtitleMaker"), faces);
        add (svg_names::subtitleLead, lead.svg);
        add (svg_names::subtitleMaker, maker.svg);
        add (svg_names::logo, makeLogoSvg (letteringFields.child ("logo"), faces, maker.canvasBaseline));
        add (svg_names::headings, makeHeadingsSvg (letteringFields.child ("headings"), faces));
        add (svg_names::footer, makeFooterSvg (letteringFields.child ("footer"), faces));
        add (svg_names::undoIcon, makeUndoArrowSvg (drawingFields.child ("undoArrow")));
        add (svg_names::saveIcon, makeSaveIconSvg (drawingFields.child ("saveIcon")));
        add (svg_names::lever, makeLeverSvg (drawingFields.child ("lever")));

        // The makers' results are not inspected one by one; a problem in a master value shows up
        // here, and the lettering's is reported ahead of the drawings'.
        for (const auto* fields : { &letteringFields, &drawingFields })
        {
            if (! fields->ok())
            {
                error = fields->getProblem();
                return false;
            }
        }

        if (const auto made = outDir.createDirectory(); made.failed())
        {
            error = "cannot create " + outDir.getFullPathName() + ": " + made.getErrorMessage();
            return false;
        }

        for (const auto& [name, text] : files)
        {
            const auto file = outDir.getChildFile (name);

            if (! file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()))
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }
        }

        // The check gets the folder, not the strings in memory, so it has to follow the last
        // write.
        const auto problems = validateSvgAssets (outDir);

        if (! problems.isEmpty())
        {
            error = "the written drawings fail their checks:\n  " + problems.joinIntoString ("\n  ");
            return false;
        }

        return true;
    }

}   // namespace gen_assets
