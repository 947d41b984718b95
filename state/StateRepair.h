#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/*  Repairs applied to a restored state before it replaces the parameter state.
*/

/** True when the root's tag is "PARAMS" in any letter case. */
bool isParameterStateTag (const juce::XmlElement& root);

/** Gives a root that passes isParameterStateTag the exact tag "PARAMS", so that
    migration and the preset-name listener recognise the tree. Returns false, and
    leaves the root alone, for any other tag.
*/
bool adoptParameterStateTag (juce::XmlElement& root);

/** A copy of the tree in which every child that carries a parameter's id holds a
    plain number in that child's "value": the default plain value where the
    value is missing or not finite, the end of the parameter's range where it
    lies beyond float, else the number read from it.
    Parameters without a child get one with their default. Children for other
    ids and the root's properties are kept as they are.

    Run it after any check of the tree's text (preset validation), since it
    turns every parameter's value into a number.
*/
juce::ValueTree repairParameterValues (const juce::ValueTree& migrated,
                                       const juce::AudioProcessorValueTreeState& parameters);
