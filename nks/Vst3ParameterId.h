#pragma once

#include <juce_core/juce_core.h>

/** The VST3 ParamID under which JUCE 7's VST3 client publishes a parameter ID.

    JUCE 7 has no convertJuceParameterId; its client hashes the ID string and clears
    the sign bit (its default, with legacy parameter ids off). Keep this the one place
    that knows it.
*/
inline juce::int32 toVst3ParameterId (const juce::String& parameterId) noexcept
{
    return (juce::int32) (parameterId.hashCode() & 0x7fffffff);
}
