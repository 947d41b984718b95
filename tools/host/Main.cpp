/*
 * Entry point: parses the arguments, then hands over to the render or smoke test mode and returns
 * its status.
 */
#include <juce_events/juce_events.h>

#include <iostream>

#include "CommandLine.h"
#include "HostModes.h"

int main (int argc, char* argv[])
{
    // Hosting a VST3 plug-in needs a message manager on this thread.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;

    // Starts at 1 to skip the program name, and reads the bytes as UTF-8 so that non-ASCII paths
    // survive.
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::CharPointer_UTF8 (argv[i]));

    kelva_host::HostOptions options;

    if (auto parsed = kelva_host::parseCommandLine (arguments, options); parsed.failed())
    {
        std::cerr << "kelva-host: " << parsed.getErrorMessage() << "\n"
                  << "Run kelva-host --help for usage." << std::endl;
        return 1;
    }

    if (options.showHelp)
    {
        std::cout << kelva_host::usageText();
        return 0;
    }

    return options.isRenderMode() ? kelva_host::runRender (options) : kelva_host::runSmokeTest (options);
}
