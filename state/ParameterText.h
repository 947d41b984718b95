#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/*  Parameter values as text, keyed by parameter ID.

    Two sets with visibly different formats: the host pair, attached to every
    float parameter, and the editor's formatter and parser.
*/

/** A number read from the front of a text, with the rest of the text as its unit. */
struct ParsedNumber
{
    double value = 0;
    juce::String unit;    // trimmed and lower-cased
    bool valid = false;   // a well-formed, finite number began the text
};

/** Reads an optionally signed decimal number with an optional exponent from the
    front of the trimmed text; anything after it is the unit. A text that does
    not start with such a number, or whose number is not finite, is invalid.
*/
ParsedNumber parseNumberWithUnit (const juce::String& text);

/** The leading number of a text as juce::String::getDoubleValue reads it (0 when
    there is none, NaN and infinities included), except that an exponent too long
    for the framework's reader is read as the overflow or underflow it denotes,
    and a zero mantissa is zero whatever its exponent.
*/
double readLeadingNumber (const juce::String& text);

//==============================================================================
/** Host text of a float parameter's plain value. The maximum length is ignored. */
juce::String parameterValueToText (const juce::String& id, float value, int maximumLength);

/** Plain value of host text: its leading number, scaled for "k" on the cutoff and
    from percent on Bend and Shimmer. Never NaN: text without a finite number
    gives 0 (the framework then clamps it into the range).
*/
float parameterTextToValue (const juce::String& id, const juce::String& text);

//==============================================================================
/** Editor text of a plain value, with or without its unit. */
juce::String formatParameterValue (const juce::String& id, float value, bool withUnit);

/** The Bend value as a zero-padded percentage: 0.05 reads 005.00%. */
juce::String formatBendPercent (float value, bool withUnit);

/** Editor text of a parameter's current value: the framework's own text for
    choices and switches, formatParameterValue for the rest.
*/
juce::String parameterDisplayText (const juce::RangedAudioParameter&, bool withUnit);

/** The normalised value of typed text, clamped and snapped, or NaN when the text
    is not acceptable for the parameter (callers ignore NaN).
*/
float textToNormalisedValue (const juce::RangedAudioParameter&, const juce::String& text);
