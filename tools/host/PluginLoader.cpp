/*
 * Loads a plug-in in stages and turns the result into a text summary. loadPlugin goes from path
 * checks to a scan to an instance, and each stage returns its own message on failure. The output
 * struct is written only after the last check, so a failed call leaves the caller's LoadedPlugin
 * as it was. describePlugin dereferences the instance without a check and therefore needs a
 * LoadedPlugin from a successful load. The helpers between the two turn bus and layout queries
 * into the strings it prints.
 */
#include "PluginLoader.h"

namespace kelva_host
{

    juce::Result loadPlugin (const juce::File& bundle, double sampleRate, int blockSize, LoadedPlugin& result)
    {
        if (! bundle.exists())
            return juce::Result::fail ("no plug-in at " + bundle.getFullPathName());

        juce::VST3PluginFormat format;

        if (! format.fileMightContainThisPluginType (bundle.getFullPathName()))
            return juce::Result::fail (bundle.getFullPathName() + " is not a .vst3 bundle");

        juce::OwnedArray<juce::PluginDescription> types;
        // The scan can come back empty even though the path looked right, for example when the
        // bundle's binary does not load.
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (types.isEmpty())
            return juce::Result::fail ("no VST3 plug-in could be loaded from " + bundle.getFullPathName());

        juce::String error;
        // A bundle may hold several plug-in classes; the first one found is used and the others
        // are ignored.
        auto instance = format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);

        if (instance == nullptr)
            return juce::Result::fail ("could not instantiate " + types.getFirst()->name
                                       + (error.isEmpty() ? juce::String() : ": " + error));

        // Copied by value, because the OwnedArray deletes its descriptions when this function
        // returns.
        result.description = *types.getFirst();
        result.instance = std::move (instance);
        return juce::Result::ok();
    }

    namespace
    {
        juce::String describeLayout (const juce::AudioChannelSet& set)
        {
            // Tested first, since a disabled bus has an empty channel set and would otherwise
            // reach the general text with 0 channels.
            if (set.isDisabled())
                return "disabled";
            if (set == juce::AudioChannelSet::mono())
                return "mono";
            if (set == juce::AudioChannelSet::stereo())
                return "stereo";

            return set.getDescription() + " (" + juce::String (set.size()) + " channels)";
        }

        juce::String describeBuses (juce::AudioPluginInstance& instance)
        {
            juce::StringArray lines;

            for (const auto isInput : { true, false })
            {
                for (int i = 0; i < instance.getBusCount (isInput); ++i)
                {
                    const auto* bus = instance.getBus (isInput, i);
                    lines.add (juce::String (isInput ? "input " : "output ") + juce::String (i) + " \"" + bus->getName()
                               + "\": " + describeLayout (bus->getCurrentLayout())
                               + (bus->isEnabledByDefault() ? "" : ", off by default"));
                }
            }

            // The 12 spaces match the width of the "Buses:      " heading, so every further bus
            // lines up under the first.
            return lines.joinIntoString ("\n            ");
        }

        // Which main layouts the plug-in accepts, asked the way a host asks before it routes a track.
        juce::String describeMainLayouts (juce::AudioPluginInstance& instance)
        {
            juce::StringArray accepted;

            for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
            {
                // A fresh copy for each candidate; the stereo question must not start from the
                // layout altered for mono.
                auto layout = instance.getBusesLayout();

                // Without a bus on both sides there is no channel set 0 to replace, as with a
                // synth that has no input. The list then stays empty and the text reads "none of
                // mono, stereo".
                if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
                    break;

                layout.getChannelSet (true, 0) = set;
                layout.getChannelSet (false, 0) = set;

                // This only asks; the layout the instance currently uses does not change.
                if (instance.checkBusesLayoutSupported (layout))
                    accepted.add (describeLayout (set));
            }

            return accepted.isEmpty() ? juce::String ("none of mono, stereo") : accepted.joinIntoString (", ");
        }
    }

    juce::String describePlugin (const LoadedPlugin& plugin)
    {
        auto& instance = *plugin.instance;
        const auto& description = plugin.description;

        juce::String text;
        text << "Plug-in:    " << description.name << "\n"
             << "Vendor:     " << description.manufacturerName << "\n"
             << "Version:    " << description.version << "\n"
             << "Category:   " << description.category << "\n"
             << "Buses:      " << describeBuses (instance) << "\n"
             << "Layouts:    " << describeMainLayouts (instance) << " (the same in and out)\n"
             << "Parameters: " << instance.getParameters().size() << "\n";
        return text;
    }

}   // namespace kelva_host
