/*
 * Pins down how parameter values become text and how text becomes values again, for the host and
 * for the editor. The number readers come first: parseNumberWithUnit refuses text without a finite
 * leading number, while readLeadingNumber gives a value for whatever it gets, even infinity or
 * NaN. The tables after them set the lenient host conversions against the strict ones for typed
 * text, which answer NaN to refuse. Tests that need real ranges, choice names or attached text
 * functions build their own StateTestProcessor, and the last two send values through text and
 * back.
 */
#include <gtest/gtest.h>

#include "state/ParameterText.h"
#include "unit/state/StateTestProcessor.h"

#include <cmath>
#include <limits>
#include <optional>

using kelva_test::StateTestProcessor;

namespace
{
    // Host text that is finite as a double but too big for a float ends at this limit, with its
    // sign kept, rather than at infinity.
    constexpr auto largestFloat = std::numeric_limits<float>::max();

    // The cast keeps continuous parameters and drops choices and switches. The pointers still
    // belong to the processor, so the list must not outlive it.
    std::vector<juce::AudioParameterFloat*> floatParameters (juce::AudioProcessor& processor)
    {
        std::vector<juce::AudioParameterFloat*> result;

        for (auto* p : processor.getParameters())
            if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (p))
                result.push_back (f);

        return result;
    }
}

//==============================================================================
TEST (StateParameterText, ParsesNumbersWithUnits)
{
    struct Case
    {
        const char* text;
        double value;
        const char* unit;
    };

    // The unit is the rest of the text, trimmed and in lower case, so "3 Octaves" leaves
    // "octaves". A comma does not separate decimals: "1,5" is 1 with the unit ",5". Underflow is
    // no error, so "1e-999" is a valid 0. The exponent -4294967290 would wrap to 6 in 32 bits,
    // which is why the expected 0 tells a correct reader from a wrapping one.
    const Case cases[] = {
        { " -12.5 dB ", -12.5, "db" },
        { ".5", 0.5, "" },
        { "5.", 5.0, "" },
        { "+2 %", 2.0, "%" },
        { "1,5", 1.0, ",5" },
        { "1E-3Hz", 0.001, "hz" },
        { "1e3", 1000.0, "" },
        { "3 Octaves", 3.0, "octaves" },
        { "1e-999", 0.0, "" },
        { "1e-4294967290", 0.0, "" },   // too long an exponent for the framework's reader
        { "0e400", 0.0, "" },           // which would also read this as infinity
        { "7 \xc2\xb5s", 7.0, "\xc2\xb5s" },
    };

    for (const auto& c : cases)
    {
        // The micro sign takes two bytes, and a juce::String built straight from a char pointer
        // expects plain ASCII, so both the text and the expected unit go through fromUTF8.
        const auto parsed = parseNumberWithUnit (juce::String::fromUTF8 (c.text));
        EXPECT_TRUE (parsed.valid) << c.text;
        EXPECT_DOUBLE_EQ (parsed.value, c.value) << c.text;
        EXPECT_EQ (parsed.unit, juce::String::fromUTF8 (c.unit)) << c.text;
    }
}

TEST (StateParameterText, RefusesTextThatDoesNotStartWithAFiniteNumber)
{
    // An "e" right after the digits commits the reader to an exponent: "2em" is refused instead of
    // being read as 2 with the unit "em". Overflow is refused as well, including exponents that do
    // not fit 32 bits: 4294967297 is 2^32 + 1 and would wrap to 1, turning the text into a
    // harmless-looking 10.
    const char* cases[] = {
        "",
        "   ",
        ".",
        "+",
        "-",
        "-.",
        "2e",
        "1e+",
        "2em",
        "2e-x",
        "nan",
        "inf",
        "-Infinity",
        "abc",
        "k2",
        "1e999",
        "-1e999",
        "1e2147483648",
        "1e4294967297",
        "\xef\xbc\x91",   // a full-width digit
    };

    for (const auto* text : cases)
    {
        const auto parsed = parseNumberWithUnit (juce::String::fromUTF8 (text));
        EXPECT_FALSE (parsed.valid) << text;
        // A refused text also leaves value and unit neutral, so nothing of a half-read number such
        // as "2e" gets out.
        EXPECT_EQ (parsed.value, 0.0) << text;
        EXPECT_TRUE (parsed.unit.isEmpty()) << text;
    }
}

TEST (StateParameterText, ReadsLeadingNumbersAsTheFrameworkDoesWithoutItsExponentOverflow)
{
    struct Case
    {
        const char* text;
        double value;
    };

    // This reader ignores what follows the number and has no way to refuse: "2em" is 2 here,
    // though parseNumberWithUnit rejects it, and "abc" is 0. Overflow becomes infinity with the
    // sign of the number. A zero mantissa stays 0 however large the exponent is.
    const Case cases[] = {
        { "  2.5 kHz", 2.5 },
        { "-0.25e1x", -2.5 },
        { "2em", 2.0 },
        { "abc", 0.0 },
        { "1e4294967297", std::numeric_limits<double>::infinity() },   // the framework alone reads 10
        { "-1e2147483648", -std::numeric_limits<double>::infinity() },
        { "5e-4294967290", 0.0 },
        { "0.000e99999999999", 0.0 },
    };

    // The comparison is exact because a tolerance of a few units in the last place would accept
    // the largest finite double as infinity.
    for (const auto& c : cases)
        EXPECT_EQ (readLeadingNumber (c.text), c.value) << c.text;

    // NaN is unequal to itself, so this case cannot be a row of the table.
    EXPECT_TRUE (std::isnan (readLeadingNumber ("nan")));
}

//==============================================================================
TEST (StateParameterText, HostTextOfValues)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };

    // "fan" is held as a fraction, shown as a percentage and clamped first: 1.2 gives "100.00 %"
    // and -0.1 gives "0.00 %". "cutoff" changes to kHz for large values, and the bottom of
    // "beamLevel", -60, reads "Off".
    const Case cases[] = {
        { "fan", 0.5f, "50.00 %" },     { "fan", 1.2f, "100.00 %" },    { "fan", -0.1f, "0.00 %" },
        { "inGain", -3.0f, "-3.0 dB" }, { "inGain", 12.0f, "12.0 dB" }, { "cutoff", 2500.0f, "2.50 kHz" },
        { "cutoff", 440.0f, "440 Hz" }, { "shimmer", 0.25f, "25.0 %" }, { "beamLevel", -60.0f, "Off" },
        { "res", 0.3f, "0.300" },
    };

    // The length argument of 4 does not shorten the result: "100.00 %" has eight characters and is
    // still expected whole.
    for (const auto& c : cases)
        EXPECT_EQ (parameterValueToText (c.id, c.value, 4), c.text) << c.id << " " << c.value;
}

TEST (StateParameterText, HostTextToValuesIsNeverNaN)
{
    struct Case
    {
        const char* id;
        const char* text;
        float value;
    };

    // Unreadable or infinite text becomes 0, since this conversion cannot refuse. "Offset" counts
    // as off because its beginning is enough, and a foreign unit is ignored, as in "3 dB" for
    // "res". What matters is whether the typed number is finite: "1e999" gives 0, but "-1e306k"
    // gives the lowest float, although a thousand times -1e306 exceeds even a double.
    const Case cases[] = {
        { "cutoff", " 1.2 kHz ", 1200.0f },
        { "cutoff", "1.2K", 1200.0f },
        { "cutoff", "k2", 0.0f },
        { "cutoff", "440 Hz", 440.0f },
        { "beamLevel", "Offset", -60.0f },
        { "beamLevel", " off ", -60.0f },
        { "beamLevel", "nan", 0.0f },
        { "beamLevel", "-12 dB", -12.0f },
        { "fan", "50 %", 0.5f },
        { "shimmer", "25", 0.25f },
        { "res", "3 dB", 3.0f },
        { "cutoff", "nan", 0.0f },
        { "res", "inf", 0.0f },
        { "outGain", "-Infinity", 0.0f },
        { "res", "1e999", 0.0f },
        { "cutoff", "1e4294967297", 0.0f },
        { "outGain", "1e300", largestFloat },
        { "cutoff", "-1e306k", -largestFloat },
        { "inGain", "", 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto value = parameterTextToValue (c.id, c.text);
        EXPECT_FALSE (std::isnan (value)) << c.id << " \"" << c.text << "\"";
        EXPECT_FLOAT_EQ (value, c.value) << c.id << " \"" << c.text << "\"";
    }
}

//==============================================================================
TEST (StateParameterText, EditorTextOfValues)
{
    struct Case
    {
        const char* id;
        float value;
        const char* withUnit;
        const char* withoutUnit;
    };

    // Without its unit a frequency keeps the "k", because "2.50" alone would mean 2.5 Hz. Whole
    // frequencies below 1000 lose their decimals (440), others keep two (523.25). The host and
    // editor forms differ: "inGain" at -3 is "-3.0 dB" for the host but "-3.000" here.
    const Case cases[] = {
        { "cutoff", 2500.0f, "2.50 kHz", "2.50k" },
        { "cutoff", 2505.0f, "2.51 kHz", "2.51k" },   // the tie is decided in float
        { "cutoff", 999.99f, "999.99 Hz", "999.99" },
        { "cutoff", 1000.0f, "1.00 kHz", "1.00k" },
        { "cutoff", 440.0f, "440 Hz", "440" },
        { "cutoff", 523.25f, "523.25 Hz", "523.25" },
        { "rate", 0.6f, "0.600 Hz", "0.600" },
        { "spread", 6.0f, "6.00 oct", "6.00" },
        { "outGain", -3.0f, "-3.00 dB", "-3.00" },
        { "beamLevel", -60.0f, "Off", "Off" },
        { "beamLevel", -59.9f, "-59.9 dB", "-59.9" },
        { "beamRate", 2.0f, "2.00 Hz", "2.00" },
        { "beamSens", -24.0f, "-24.0 dB", "-24.0" },
        { "shimmer", 0.25f, "25.0 %", "25.0" },
        { "fan", 0.05f, "005.00%", "005.00" },
        { "res", 0.3f, "0.300", "0.300" },
        { "inGain", -3.0f, "-3.000", "-3.000" },
        { "tilt", -1.0f, "-1.000", "-1.000" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (formatParameterValue (c.id, c.value, true), c.withUnit) << c.id << " " << c.value;
        EXPECT_EQ (formatParameterValue (c.id, c.value, false), c.withoutUnit) << c.id << " " << c.value;
    }
}

TEST (StateParameterText, BendPercentIsClampedAndZeroPadded)
{
    struct Case
    {
        float value;
        const char* text;
    };

    // Three digits before the point keep the width constant, so 0.05 becomes "005.00%". Clamping
    // to 0 and 1 comes first, which is why -1 shows no minus sign.
    const Case cases[] = {
        { 0.0f, "000.00%" }, { 0.5f, "050.00%" }, { 0.05f, "005.00%" },
        { 1.0f, "100.00%" }, { 1.5f, "100.00%" }, { -1.0f, "000.00%" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatBendPercent (c.value, true), c.text) << c.value;

    EXPECT_EQ (formatBendPercent (0.5f, false), "050.00");
}

//==============================================================================
TEST (StateParameterText, DisplayTextUsesTheFrameworkForChoicesAndSwitches)
{
    StateTestProcessor processor;

    struct Case
    {
        const char* id;
        float plain;
        const char* withUnit;
        const char* withoutUnit;
    };

    // For choices and switches the plain value is an index or 0 and 1, and the text is the name
    // itself. The "24 dB" of "slope" therefore keeps its "dB" even when no unit is asked for.
    const Case cases[] = {
        { "beamTrig", 1.0f, "Sync", "Sync" },       { "beamDivision", 3.0f, "1/4T", "1/4T" },
        { "slope", 1.0f, "24 dB", "24 dB" },        { "bypass", 1.0f, "On", "On" },
        { "beamSourceAudio", 0.0f, "Off", "Off" },  { "beamSource", 1.0f, "Ext", "Ext" },
        { "cutoff", 2500.0f, "2.50 kHz", "2.50k" }, { "fan", 0.5f, "050.00%", "050.00" },
        { "inGain", -3.0f, "-3.000", "-3.000" },    { "beamLevel", -60.0f, "Off", "Off" },
    };

    for (const auto& c : cases)
    {
        // The display function takes no value and reads the parameter's current one, so the value
        // has to be set first.
        processor.setPlain (c.id, c.plain);
        EXPECT_EQ (parameterDisplayText (processor.parameter (c.id), true), c.withUnit) << c.id;
        EXPECT_EQ (parameterDisplayText (processor.parameter (c.id), false), c.withoutUnit) << c.id;
    }
}

TEST (StateParameterText, TypedTextToNormalisedValues)
{
    StateTestProcessor processor;

    // The expected plain value, or none when the text is refused.
    struct Case
    {
        const char* id;
        const char* text;
        std::optional<float> plain;
    };

    // Typed text must match as a whole. A unit has to suit the parameter, so "-3 Hz" fails for
    // "outGain", and "inGain" takes no unit at all. "99999" is clamped to 20000, but "1e300" is
    // refused. Choices match by name in any case, not by index, whereas switches take numbers:
    // "0.7" turns "bypass" on and "on" is refused.
    const Case cases[] = {
        { "cutoff", "1.5k", 1500.0f },
        { "cutoff", "1.5 kHz", 1500.0f },
        { "cutoff", " 1500HZ ", 1500.0f },
        { "cutoff", "99999", 20000.0f },
        { "cutoff", "1500 Hertz", std::nullopt },
        { "cutoff", "1e300", std::nullopt },
        { "cutoff", "abc", std::nullopt },
        { "fan", "50", 0.5f },
        { "fan", "50%", 0.5f },
        { "shimmer", "25 %", 0.25f },
        { "outGain", "-3 dB", -3.0f },
        { "outGain", "-3 Hz", std::nullopt },
        { "mix", "0.5", 0.5f },
        { "mix", "50%", std::nullopt },
        { "spread", "3 oct", 3.0f },
        { "spread", "3 octaves", std::nullopt },
        { "rate", "0.6 Hz", 0.6f },
        { "beamRate", "20", 20.0f },
        { "beamLevel", "OFF", -60.0f },
        { "beamLevel", "offset", std::nullopt },
        { "beamLevel", "-12 dB", -12.0f },
        { "beamSens", "nan", std::nullopt },
        { "inGain", "-3 dB", std::nullopt },
        { "inGain", "-3", -3.0f },
        { "beamTrig", "SYNC", 1.0f },
        { "beamTrig", " free ", 0.0f },
        { "beamTrig", "1", std::nullopt },
        { "beamDivision", "1/4t", 3.0f },
        { "slope", "24 dB", 1.0f },
        { "bypass", "1", 1.0f },
        { "bypass", "0.7", 1.0f },
        { "bypass", "on", std::nullopt },
        { "beamSourceAudio", "0", 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto& parameter = processor.parameter (c.id);
        // NaN is the sign of refusal, as it cannot be mistaken for a position between 0 and 1.
        // Accepted values are compared in normalised form, with the parameter's own range doing
        // the conversion.
        const auto normalised = textToNormalisedValue (parameter, c.text);

        if (c.plain.has_value())
            EXPECT_FLOAT_EQ (normalised, parameter.convertTo0to1 (*c.plain)) << c.id << " \"" << c.text << "\"";
        else
            EXPECT_TRUE (std::isnan (normalised)) << c.id << " \"" << c.text << "\"";
    }
}

//==============================================================================
// Through the functions the layout attaches, as a host calls them.
TEST (StateParameterText, HostTextRoundTripsGridValues)
{
    StateTestProcessor processor;

    struct Case
    {
        const char* id;
        std::vector<float> values;
    };

    // Each value is one its text can hold without loss: 0.123 of "fan" is written "12.30 %" and
    // comes back as 0.123. A value with more digits than the text shows would fail here.
    const Case cases[] = {
        { "cutoff", { 20.0f, 440.0f, 999.99f, 1000.0f, 2500.0f, 20000.0f } },
        { "res", { 0.0f, 0.3f, 1.0f } },
        { "drive", { 0.0f, 0.125f, 1.0f } },
        { "mode", { 0.0f, 0.5f, 1.0f } },
        { "mix", { 0.0f, 0.999f, 1.0f } },
        { "outGain", { -18.0f, -3.5f, 0.0f, 18.0f } },
        { "fan", { 0.0f, 0.123f, 0.5f, 1.0f } },
        { "spread", { 1.0f, 6.0f, 7.25f } },
        { "tilt", { -1.0f, 0.25f, 1.0f } },
        { "shimmer", { 0.0f, 0.125f, 0.25f } },
        { "rate", { 0.02f, 0.6f, 8.0f } },
        { "beamLevel", { -60.0f, -59.9f, 0.0f } },
        { "beamSens", { -60.0f, -24.0f, 0.0f } },
        { "beamRate", { 0.1f, 2.0f, 20.0f } },
        { "inGain", { -24.0f, -3.0f, 12.0f } },
    };

    for (const auto& c : cases)
    {
        auto& ranged = processor.parameter (c.id);
        auto& host = static_cast<juce::AudioProcessorParameter&> (ranged);

        for (const auto value : c.values)
        {
            // Hosts work with normalised values, so the plain value is converted on the way in and
            // the reread one on the way out.
            const auto text = host.getText (ranged.convertTo0to1 (value), 0);
            EXPECT_FLOAT_EQ (ranged.convertFrom0to1 (host.getValueForText (text)), value)
                << c.id << " \"" << text << "\"";
        }
    }
}

TEST (StateParameterText, HostTextIsStableAcrossTheRangeOfEveryFloatParameter)
{
    StateTestProcessor processor;
    const auto parameters = floatParameters (processor);
    // The count stops the loop from passing on an empty list. A new float parameter has to be
    // counted here, and the round-trip table above lists the same fifteen.
    ASSERT_EQ (parameters.size(), 15u);

    for (auto* parameter : parameters)
    {
        // AudioParameterFloat declares getText and getValueForText private, so the calls have to
        // go through the base class, which is also what a host sees.
        auto& host = static_cast<juce::AudioProcessorParameter&> (*parameter);

        for (int i = 0; i <= 20; ++i)
        {
            const auto text = host.getText ((float) i / 20.0f, 0);
            const auto reread = host.getValueForText (text);

            EXPECT_TRUE (std::isfinite (reread)) << parameter->paramID << " \"" << text << "\"";
            // Text rounds, so the reread value may differ slightly from i / 20. Its text must not
            // differ, or a host that writes back what it shows would keep moving the parameter.
            EXPECT_EQ (host.getText (reread, 0), text) << parameter->paramID;
        }
    }
}
