/*
 * Builds the plugin's parameter layout for an AudioProcessorValueTreeState. createParameterLayout
 * adds the parameters in a fixed order through small makers for floats, choices and switches,
 * which all pass on the same version hint. Float parameters also get a pair of text functions from
 * state/ParameterText, so their values are shown and read through that code, while choices and
 * switches keep the framework's own text. Limits and defaults are in real units, and some of them
 * are relied on by the text code.
 */
#include "plugin/KelvaProcessor.h"

#include "plugin/ParameterIds.h"
#include "state/ParameterText.h"

namespace
{
    // Audio Unit builds sort parameters by this hint, so changing it for an existing parameter can
    // disturb saved automation.
    constexpr int versionHint = 1;

    // The ID selects the format in both directions, so parameters with equal ranges can still read
    // differently: 0.5 is shown as "50.00 %" for fan but as "0.500" for mix.
    juce::AudioParameterFloatAttributes makeFloatAttributes (const juce::String& id)
    {
        // Each bound function keeps its own copy of the ID.
        return juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([id] (float value, int maximumLength)
                                          { return parameterValueToText (id, value, maximumLength); })
            .withValueFromStringFunction ([id] (const juce::String& text) { return parameterTextToValue (id, text); });
    }

    std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id, const char* name,
                                                                   juce::NormalisableRange<float> range,
                                                                   float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name, range,
                                                            defaultValue, makeFloatAttributes (id));
    }

    std::unique_ptr<juce::AudioParameterChoice> makeChoiceParameter (const juce::String& id, const char* name,
                                                                     const juce::StringArray& choices, int defaultIndex)
    {
        return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, versionHint }, name, choices,
                                                             defaultIndex, juce::AudioParameterChoiceAttributes());
    }

    std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::String& id, const char* name)
    {
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, versionHint }, name, false,
                                                           juce::AudioParameterBoolAttributes());
    }

    juce::NormalisableRange<float> linearRange (float start, float end, float interval)
    {
        return { start, end, interval };
    }

    juce::NormalisableRange<float> cutoffRange()
    {
        // The skew is computed here, in float, so normalised 0.5 lands on 1000 Hz.
        juce::NormalisableRange<float> range (20.0f, 20000.0f, 0.01f);
        // Solves for the exponent from the limits: log 0.5 / log (980 / 19980) gives a skew of
        // about 0.23.
        range.setSkewForCentre (1000.0f);
        return range;
    }
}

// The order of the add calls sets each parameter's index. It matches the order in ParameterIds, so
// the two lists have to change together.
juce::AudioProcessorValueTreeState::ParameterLayout KelvaProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (makeFloatParameter (ParameterIds::cutoff, "Cutoff", cutoffRange(), 1000.0f));
    layout.add (makeFloatParameter (ParameterIds::res, "Resonance", linearRange (0.0f, 1.0f, 0.001f), 0.3f));
    layout.add (makeFloatParameter (ParameterIds::drive, "Drive", linearRange (0.0f, 1.0f, 0.001f), 0.0f));
    layout.add (makeFloatParameter (ParameterIds::mode, "Mode", linearRange (0.0f, 1.0f, 0.001f), 0.0f));
    // A choice's value is its index in this list, so reordering the names would change what a
    // stored value means.
    layout.add (makeChoiceParameter (ParameterIds::slope, "Slope", { "12 dB", "24 dB" }, 0));
    layout.add (makeFloatParameter (ParameterIds::mix, "Mix", linearRange (0.0f, 1.0f, 0.001f), 1.0f));
    layout.add (makeFloatParameter (ParameterIds::outGain, "Output", linearRange (-18.0f, 18.0f, 0.01f), 0.0f));
    layout.add (makeBoolParameter (ParameterIds::bypass, "Bypass"));
    // Shown as Bend but stored under fan. The value is a fraction from 0 to 1, and only its text
    // is in percent.
    layout.add (makeFloatParameter (ParameterIds::fan, "Bend", linearRange (0.0f, 1.0f, 0.001f), 0.0f));
    layout.add (makeFloatParameter (ParameterIds::spread, "Spread", linearRange (1.0f, 8.0f, 0.01f), 6.0f));
    layout.add (makeFloatParameter (ParameterIds::tilt, "Tilt", linearRange (-1.0f, 1.0f, 0.001f), -1.0f));
    layout.add (makeFloatParameter (ParameterIds::shimmer, "Shimmer", linearRange (0.0f, 1.0f, 0.001f), 0.0f));
    // An interval of 0 turns snapping off, and a skew below 1 gives slow rates more travel:
    // normalised 0.5 lands near 1.12 Hz rather than at the midpoint, 4.01 Hz.
    layout.add (makeFloatParameter (ParameterIds::rate, "Rate",
                                    juce::NormalisableRange<float> (0.02f, 8.0f, 0.0f, 0.35f), 0.6f));
    // The default is the bottom of the range, which reads as "Off". beamLevelOff in
    // ParameterText.cpp has to stay equal to this lower limit.
    layout.add (makeFloatParameter (ParameterIds::beamLevel, "Beam Level", linearRange (-60.0f, 0.0f, 0.1f), -60.0f));
    layout.add (makeChoiceParameter (ParameterIds::beamTrig, "Beam Trig", { "Free", "Sync", "Hit" }, 0));
    layout.add (makeFloatParameter (ParameterIds::beamSens, "Beam Sens", linearRange (-60.0f, 0.0f, 0.1f), -24.0f));
    layout.add (makeChoiceParameter (ParameterIds::beamSource, "Beam Source", { "Int", "Ext" }, 0));
    layout.add (makeFloatParameter (ParameterIds::beamRate, "Beam Rate",
                                    juce::NormalisableRange<float> (0.1f, 20.0f, 0.0f, 0.4f), 2.0f));
    // Default index 2 is "1/4". Nine names give indices 0 to 8, so its normalised value is 2 / 8 =
    // 0.25.
    layout.add (makeChoiceParameter (ParameterIds::beamDivision, "Beam Division",
                                     { "1/1", "1/2", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" }, 2));
    layout.add (makeFloatParameter (ParameterIds::inGain, "Input Gain", linearRange (-24.0f, 12.0f, 0.1f), 0.0f));
    layout.add (makeBoolParameter (ParameterIds::beamSourceAudio, "Beam Source Audio"));

    return layout;
}
