#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelva_host
{

    //==============================================================================
    /** One "--set key=value" request: a parameter ID or display name, and host text. */
    struct ParameterAssignment
    {
        juce::String key;
        juce::String text;

        /** Splits "key=value" at the first '='; fails if either side is empty. */
        static juce::Result parse (const juce::String& argument, ParameterAssignment& result);
    };

    /** The VST3 parameter id under which a JUCE plug-in publishes the parameter with this ID. */
    juce::String vst3ParameterIdFor (const juce::String& parameterId);

    /** Finds a hosted parameter by its plug-in ID ("cutoff", exact) or by its display name
    ("Beam Level", any case). Returns nullptr if there is none.
*/
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& key);

    /** Sets the parameter from host text ("800", "1.2 kHz", "Sync", "On"), read by the plug-in itself.

    The plug-in reads text it does not understand as 0, so such text is refused first:
    a continuous parameter needs a leading number (or the word the plug-in shows at an end
    of its range, such as "Off"), a stepped one one of its value names (any case or spacing).
    On success, appliedText is the plug-in's own text for the new value.
*/
    juce::Result applyAssignment (juce::AudioPluginInstance&, const ParameterAssignment&, juce::String& appliedText);

}   // namespace kelva_host
