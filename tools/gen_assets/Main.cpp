/*
 * Reads three directory options from the command line, then runs the SVG stage and the picture
 * stage on them. The order is fixed, because the picture stage reads a logo from the output
 * directory that the SVG stage has to leave there. Bad arguments end the run with 2 before a stage
 * starts, a failed stage ends it with 1 and its message on stderr, and success gives 0.
 */
#include "SvgAssets.h"

#include <juce_events/juce_events.h>

#include "PictureAssets.h"

#include <iostream>

// kelva-gen-assets --masters assets/masters --fonts node_modules/geist/dist/fonts --out DIR
// Writes the panel's drawings, lettering and pictures into DIR from the
// committed masters, checks them as the panel reads them, and fails loudly.
int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto usage = "usage: kelva-gen-assets --masters DIR --fonts DIR --out DIR\n";
    juce::String masters, fonts, out;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));
        // Steps i past the value, so the loop does not take it for an option. An option at the
        // very end yields an empty string, which the required-options test below reports.
        const auto value = [&]
        { return i + 1 < argc ? juce::String (juce::CharPointer_UTF8 (argv[++i])) : juce::String(); };

        if (arg == "--masters")
            masters = value();
        else if (arg == "--fonts")
            fonts = value();
        else if (arg == "--out")
            out = value();
        else if (arg == "--help" || arg == "-h")
        {
            std::cout << usage;
            return 0;
        }
        else
        {
            std::cerr << "kelva-gen-assets: unknown argument '" << arg << "'\n" << usage;
            return 2;
        }
    }

    if (masters.isEmpty() || fonts.isEmpty() || out.isEmpty())
    {
        std::cerr << "kelva-gen-assets: --masters, --fonts and --out are all required\n" << usage;
        return 2;
    }

    // Relative arguments resolve against the working directory; getChildFile keeps an absolute
    // path as it is.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto mastersDir = cwd.getChildFile (masters);
    const auto fontsDir = cwd.getChildFile (fonts);
    const auto outDir = cwd.getChildFile (out);
    juce::String error;

    if (! gen_assets::writeSvgAssets (mastersDir, fontsDir, outDir, error))
    {
        std::cerr << "kelva-gen-assets: " << error << "\n";
        return 1;
    }

    if (! gen_assets::writePictureAssets (mastersDir, outDir, error))
    {
        std::cerr << "kelva-gen-assets: " << error << "\n";
        return 1;
    }

    return 0;
}
