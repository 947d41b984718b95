/*
 * Turns the argument list into a HostOptions value that selects one of two modes and holds its
 * settings. parseCommandLine fills in defaults, walks the arguments in option and value pairs, and
 * checks which options may be combined only once the walk is over, so their order on the command
 * line is free. Problems come back as a failed Result whose text names the option. The usage text
 * and the --block check read the same limit.
 */
#include "CommandLine.h"

namespace kelva_host
{

    namespace
    {
        constexpr int maximumBlockSize = 65536;

        juce::File defaultPlugin()
        {
            return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/Kelva.vst3");
        }

        juce::File fileFromArgument (const juce::String& path)
        {
            // getChildFile returns an absolute path unchanged and resolves a relative one, which
            // the juce::File constructor must not be given.
            return juce::File::getCurrentWorkingDirectory().getChildFile (path);
        }
    }

    juce::String usageText()
    {
        return "Usage:\n"
               "  kelva-host [--plugin PATH] [--out DIR] [--block N]\n"
               "      Smoke test: renders a built-in test signal (48 kHz stereo) with default\n"
               "      settings and with every stage on, writes kelva-smoke-default.wav and\n"
               "      kelva-smoke-allstages.wav to DIR (default: the current directory), and\n"
               "      fails on a load error, silent output or a non-finite sample.\n"
               "\n"
               "  kelva-host --input IN.wav --output OUT.wav [--set ID=VALUE ...] [--plugin PATH] [--block N]\n"
               "      Renders a mono or stereo WAV file at its own sample rate and writes a\n"
               "      32-bit float WAV of the same layout, followed by the plug-in's tail.\n"
               "\n"
               "Options:\n"
               "  --plugin PATH   the .vst3 bundle (default ~/.vst3/Kelva.vst3)\n"
               "  --out DIR       smoke test output directory\n"
               "  --input FILE    WAV file to process\n"
               "  --output FILE   WAV file to write\n"
               "  --set ID=VALUE  set a parameter before rendering, by ID (cutoff) or name (\"Beam Level\"),\n"
               "                  with the value as the plug-in shows it: 800, 1.2 kHz, -6 dB, 50 %, Sync, On\n"
               "  --block N       block size in samples, 1 to "
               + juce::String (maximumBlockSize)
               + " (default 512)\n"
                 "  --help          this text\n"
                 "\n"
                 "Exit status: 0 on success, 1 on any failure.\n";
    }

    juce::Result parseCommandLine (const juce::StringArray& arguments, HostOptions& result)
    {
        // Clears whatever the caller's object held, so that no assignment or path from an earlier
        // parse survives a second one.
        result = {};
        result.plugin = defaultPlugin();
        result.outDirectory = juce::File::getCurrentWorkingDirectory();

        // outDirectory already holds a default, so its value cannot tell whether --out was given;
        // the combination checks after the loop need these flags.
        bool outGiven = false, outputGiven = false;

        for (int i = 0; i < arguments.size(); ++i)
        {
            const auto& option = arguments[i];

            // Help ends the parse at once, so later arguments and the combination checks are
            // skipped. An error in an earlier argument is still reported first.
            if (option == "--help" || option == "-h")
            {
                result.showHelp = true;
                return juce::Result::ok();
            }

            // This list has to match the chain of branches below: an option named only here would
            // have its value consumed and then ignored.
            const auto takesValue = option == "--plugin" || option == "--out" || option == "--input"
                                    || option == "--output" || option == "--set" || option == "--block";

            if (! takesValue)
                return juce::Result::fail ("unknown option \"" + option + "\"");

            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return juce::Result::fail (option + " needs a value");

            // Moves the loop index onto the value, so that the next pass starts at the following
            // option.
            const auto value = arguments[++i];

            if (option == "--plugin")
            {
                result.plugin = fileFromArgument (value);
            }
            else if (option == "--out")
            {
                result.outDirectory = fileFromArgument (value);
                outGiven = true;
            }
            else if (option == "--input")
            {
                result.input = fileFromArgument (value);
            }
            else if (option == "--output")
            {
                result.output = fileFromArgument (value);
                outputGiven = true;
            }
            else if (option == "--set")
            {
                ParameterAssignment assignment;

                if (auto parsed = ParameterAssignment::parse (value, assignment); parsed.failed())
                    return juce::Result::fail ("--set: " + parsed.getErrorMessage());

                // Repeated --set options add up in the order given, while for the other options
                // the last value wins.
                result.assignments.push_back (assignment);
            }
            else if (option == "--block")
            {
                const auto digits = value.trim();

                // The length limit comes before the conversion and keeps it within int. "65537"
                // has five digits and fails on the maximum, "-5" fails on the sign, and a blank
                // value trims to nothing, reads as 0 and fails on the minimum.
                if (! digits.containsOnly ("0123456789") || digits.length() > 6 || digits.getIntValue() < 1
                    || digits.getIntValue() > maximumBlockSize)
                    return juce::Result::fail ("--block needs a whole number from 1 to "
                                               + juce::String (maximumBlockSize));

                result.blockSize = digits.getIntValue();
            }
        }

        // isRenderMode() is true exactly when an input was given, so the two sides differ when
        // just one of the pair is present.
        if (result.isRenderMode() != outputGiven)
            return juce::Result::fail ("--input and --output go together");

        if (result.isRenderMode() && outGiven)
            return juce::Result::fail ("--out is for the smoke test; use --output with --input");

        if (! result.isRenderMode() && ! result.assignments.empty())
            return juce::Result::fail ("--set needs --input and --output");

        return juce::Result::ok();
    }

}   // namespace kelva_host
