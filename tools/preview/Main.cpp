/*
 * Reads the command line, creates the output folder and runs the preview writers in a fixed order.
 * The first failure gives exit code 1.
 */
#include "ContactSheet.h"
#include "BeamPreview.h"
#include "BendPreview.h"
#include "ControlsPreview.h"
#include "EditorPreview.h"
#include "KnobPreview.h"
#include "MetersPreview.h"
#include "PanelPreview.h"
#include "PreviewOutput.h"

#include <iostream>

// kelva-preview --out DIR: paints every look of the look-and-feel library
// into DIR/kelva-looks@1x.png and DIR/kelva-looks@2x.png, strips of the
// knob image banks, the control painters and the whole panel. Needs no screen.
int main (int argc, char* argv[])
{
    // JUCE has to be initialised before any component exists and shut down after the last one is
    // gone, so this stays the first object in main.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::String outDir;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));

        // The next argument is taken as the folder whatever it looks like. A trailing "--out" with
        // nothing after it ends up as an unknown argument, and if the option is repeated, the last
        // one counts.
        if (arg == "--out" && i + 1 < argc)
            outDir = juce::CharPointer_UTF8 (argv[++i]);
        else if (arg == "--help" || arg == "-h")
        {
            std::cout << "usage: kelva-preview --out DIR\n";
            return 0;
        }
        else
        {
            std::cerr << "kelva-preview: unknown argument '" << arg << "'\nusage: kelva-preview --out DIR\n";
            return 1;
        }
    }

    if (outDir.isEmpty())
    {
        std::cerr << "kelva-preview: --out DIR is required\n";
        return 1;
    }

    // A relative path is resolved against the working directory; an absolute one is used as it is.
    const auto dir = juce::File::getCurrentWorkingDirectory().getChildFile (outDir);
    // A folder that already exists counts as success.
    if (const auto created = dir.createDirectory(); created.failed())
    {
        std::cerr << "kelva-preview: cannot create " << dir.getFullPathName() << ": " << created.getErrorMessage()
                  << "\n";
        return 1;
    }

    kelva_preview::ContactSheet sheet;

    for (const auto scale : { 1, 2 })
    {
        const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, (float) scale);

        if (! kelva_preview::writePng (image, dir.getChildFile ("kelva-looks@" + juce::String (scale) + "x.png")))
            return 1;
    }

    if (! kelva_preview::writeKnobPreviews (dir) || ! kelva_preview::writeControlPainterPreviews (dir)
        || ! kelva_preview::writePanelPreviews (dir) || ! kelva_preview::writeBeamPreviews (dir)
        || ! kelva_preview::writeBendPreviews (dir) || ! kelva_preview::writeMeterPreviews (dir)
        || ! kelva_preview::writeEditorPreviews (dir))
        return 1;

    return 0;
}
