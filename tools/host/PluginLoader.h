#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelva_host
{

    //==============================================================================
    /** A plug-in loaded from a .vst3 bundle, together with what the scan reported. */
    struct LoadedPlugin
    {
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    /** Scans the bundle and instantiates its first plug-in class.
    Fails with a message, never throws, on a missing, foreign or broken bundle.
*/
    juce::Result loadPlugin (const juce::File& bundle, double sampleRate, int blockSize, LoadedPlugin& result);

    /** Name, vendor, version, category, buses with their layouts and the parameter count, one item per line. */
    juce::String describePlugin (const LoadedPlugin&);

}   // namespace kelva_host
