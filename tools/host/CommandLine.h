#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#include "ParameterSetter.h"

namespace kelva_host
{

    //==============================================================================
    /** What kelva-host was asked to do. Without an input file it runs the smoke test. */
    struct HostOptions
    {
        juce::File plugin;                              ///< the .vst3 bundle
        juce::File outDirectory;                        ///< smoke test: where the WAV files go
        juce::File input, output;                       ///< render mode
        std::vector<ParameterAssignment> assignments;   ///< render mode: --set, in order
        int blockSize = 512;
        bool showHelp = false;

        bool isRenderMode() const { return input != juce::File(); }
    };

    /** Reads the arguments (without the program name). Relative paths are taken from the current directory. */
    juce::Result parseCommandLine (const juce::StringArray& arguments, HostOptions& result);

    juce::String usageText();

}   // namespace kelva_host
