#include "fuzz/FuzzSupport.h"

#include "plugin/KelvaProcessor.h"
#include "state/ParameterText.h"
#include "state/StrictXmlReader.h"

#include <cstdint>
#include <cstring>

// Text typed by a user or sent by a host, against every parameter's parsers,
// and the input's first bytes as a value against every formatter.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kelva_fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static KelvaProcessor processor;

    const auto* chars = reinterpret_cast<const char*> (data);

    // Text reaches these functions as a juce::String, which hosts and the editor
    // fill with well-formed UTF-8 only (the framework misreads overlong forms).
    if (! isStrictUtf8 (chars, size))
        return 0;

    const auto text = juce::String::fromUTF8 (chars, (int) size);

    float value = 0.0f;
    if (size >= sizeof (value))
        std::memcpy (&value, data, sizeof (value));

    const auto number = parseNumberWithUnit (text);
    kelva_fuzz::check (! number.valid || std::isfinite (number.value), "a valid number that is not finite");
    readLeadingNumber (text);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();

        const auto fromHost = ranged->getValueForText (text);
        kelva_fuzz::check (std::isfinite (fromHost) && fromHost >= 0.0f && fromHost <= 1.0f, "host text outside 0..1");

        const auto typed = textToNormalisedValue (*ranged, text);
        kelva_fuzz::check (std::isnan (typed) || (typed >= 0.0f && typed <= 1.0f), "typed text outside 0..1");

        if (std::isfinite (parameterTextToValue (id, text)) == false)
            kelva_fuzz::fail ("host text gave a non-finite plain value");

        parameterValueToText (id, value, 16);
        formatParameterValue (id, value, true);
        formatParameterValue (id, value, false);
        ranged->getText (juce::jlimit (0.0f, 1.0f, std::isfinite (value) ? value : 0.0f), 16);
    }

    formatBendPercent (value, true);
    return 0;
}
