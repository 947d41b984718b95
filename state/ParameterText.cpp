/*
 * Converts parameter values to text and typed text back to values, choosing units and scaling by
 * parameter ID. The float parameters' own text functions are parameterValueToText and the lenient
 * parameterTextToValue, which turns unreadable input into 0. parameterDisplayText and
 * textToNormalisedValue work on a whole parameter instead, and the latter is strict: it answers
 * NaN for anything it can't accept. Both reading paths get their number from readLeadingNumber,
 * which handles numerals that the framework's reader would get wrong. Nothing here keeps state
 * between calls.
 */
#include "state/ParameterText.h"

#include "plugin/ParameterIds.h"

#include <cmath>
#include <limits>

namespace
{
    // Equals the lower limit of beamLevel's range, so "off" and the lowest level are the same
    // value.
    constexpr float beamLevelOff = -60.0f;
    constexpr double largestFloat = (double) std::numeric_limits<float>::max();

    // The framework's reader gathers the exponent in an int; nine digits cannot overflow it.
    constexpr int maximumExponentDigits = 9;

    bool isAsciiDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    juce::String withUnitIf (bool withUnit, const juce::String& number, const char* unit)
    {
        return withUnit ? number + unit : number;
    }

    // Units the editor accepts after a typed number, lower-case.
    juce::StringArray acceptedUnits (const juce::String& id)
    {
        if (id == ParameterIds::fan || id == ParameterIds::shimmer)
            return { "%" };
        if (id == ParameterIds::cutoff)
            return { "hz", "k", "khz" };
        if (id == ParameterIds::spread)
            return { "oct" };
        if (id == ParameterIds::rate || id == ParameterIds::beamRate)
            return { "hz" };
        if (id == ParameterIds::outGain || id == ParameterIds::beamSens || id == ParameterIds::beamLevel)
            return { "db" };
        return {};
    }

    // These are the choices and switches. Their raw values are indices or 0 and 1, so number
    // formatting would show the division "1/4" as "2.000".
    bool showsOwnText (const juce::String& id)
    {
        return id == ParameterIds::beamSourceAudio || id == ParameterIds::slope || id == ParameterIds::bypass
               || id == ParameterIds::beamTrig || id == ParameterIds::beamDivision || id == ParameterIds::beamSource;
    }
}

//==============================================================================
double readLeadingNumber (const juce::String& text)
{
    // The scan only classifies the numeral; the conversion itself is left to getDoubleValue.
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '+' || *p == '-')
        ++p;

    bool anyDigit = false, nonZeroDigit = false, point = false;

    for (;; ++p)
    {
        if (isAsciiDigit (*p))
        {
            anyDigit = true;
            nonZeroDigit = nonZeroDigit || *p != '0';
        }
        else if (*p == '.' && ! point)
        {
            point = true;
        }
        else
        {
            break;
        }
    }

    // The framework reads 0e400 as infinity.
    if (anyDigit && ! nonZeroDigit)
        return 0.0;

    // Text without a leading digit, such as "nan", or without an exponent needs no repair and goes
    // straight to the framework.
    if (! anyDigit || (*p != 'e' && *p != 'E'))
        return text.getDoubleValue();

    auto digits = p + 1;

    if (*digits == '+' || *digits == '-')
        ++digits;

    // Leading zeros don't count towards the limit, so 1e0000000000005 has one exponent digit and
    // is read unchanged.
    while (*digits == '0')
        ++digits;

    auto end = digits;
    int count = 0;

    for (; isAsciiDigit (*end); ++end)
        ++count;

    if (count <= maximumExponentDigits)
        return text.getDoubleValue();

    // Still far beyond the range of a double, in the same direction.
    return (juce::String (text.getCharPointer(), digits) + "999999999" + juce::String (end)).getDoubleValue();
}

// Accepts an optional sign, digits with at most one point, an optional exponent, then any
// remaining text as the unit. "5." and ".5" pass but "." doesn't, and "1.5 kHz" gives 1.5 with
// unit "khz". The unit isn't checked here; that is the caller's part.
ParsedNumber parseNumberWithUnit (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto start = trimmed.getCharPointer();
    auto p = start;

    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;

    for (; isAsciiDigit (*p); ++p)
        ++digits;

    if (*p == '.')
        for (++p; isAsciiDigit (*p); ++p)
            ++digits;

    if (digits == 0)
        return {};

    // An exponent needs digits: 2e and 2em are not a number followed by a unit.
    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;

        if (*q == '+' || *q == '-')
            ++q;

        if (! isAsciiDigit (*q))
            return {};

        while (isAsciiDigit (*q))
            ++q;

        p = q;
    }

    // Only the matched numeral is passed on, so the unit can't influence the reading.
    const auto value = readLeadingNumber (juce::String (start, p));

    // A well-formed numeral can still overflow a double, as 1e400 does.
    if (! std::isfinite (value))
        return {};

    return { value, juce::String (p).trim().toLowerCase(), true };
}

//==============================================================================
juce::String parameterValueToText (const juce::String& id, float value, int /*maximumLength*/)
{
    // Differs from formatBendPercent, which pads with zeros: 0.5 gives "50.00 %" here and
    // "050.00%" there.
    if (id == ParameterIds::fan)
        return juce::String (juce::jlimit (0.0f, 1.0f, value) * 100.0f, 2) + " %";

    if (id == ParameterIds::inGain)
        return juce::String (value, 1) + " dB";

    return formatParameterValue (id, value, true);
}

// Returns a value in real units without limiting it to the parameter's range, so "30000" for
// cutoff gives 30000.
float parameterTextToValue (const juce::String& id, const juce::String& text)
{
    const auto t = text.trim().toLowerCase();

    if (id == ParameterIds::beamLevel && t.startsWith ("off"))
        return beamLevelOff;

    auto x = readLeadingNumber (t);

    // "nan", "inf" and overflowing numerals count as no number.
    if (! std::isfinite (x))
        x = 0.0;

    // The text is already lower-case, so "1.5 kHz" and "1.5K" both give 1500.
    if (id == ParameterIds::cutoff && t.containsChar ('k'))
        x *= 1000.0;

    if (id == ParameterIds::fan || id == ParameterIds::shimmer)
        x *= 0.01;

    // Converting a double beyond float's range is undefined, so the value is limited first: 1e300
    // becomes the largest float.
    return (float) juce::jlimit (-largestFloat, largestFloat, x);
}

//==============================================================================
juce::String formatParameterValue (const juce::String& id, float value, bool withUnit)
{
    if (id == ParameterIds::fan)
        return formatBendPercent (value, withUnit);
    if (id == ParameterIds::shimmer)
        return withUnitIf (withUnit, juce::String (value * 100.0f, 1), " %");

    // The "k" stays even without units, since it carries the scale: 12500 gives "12.50 kHz" or
    // "12.50k", and a bare "12.50" would be read back as 12.5 Hz.
    if (id == ParameterIds::cutoff)
    {
        // In float, so that a tie such as 2505 Hz reads the same everywhere.
        if (value >= 1000.0f)
            return juce::String (value / 1000.0f, 2) + (withUnit ? " kHz" : "k");

        return withUnitIf (withUnit, juce::String (value), " Hz");
    }

    if (id == ParameterIds::rate)
        return withUnitIf (withUnit, juce::String (value, 3), " Hz");
    if (id == ParameterIds::spread)
        return withUnitIf (withUnit, juce::String (value, 2), " oct");
    if (id == ParameterIds::outGain)
        return withUnitIf (withUnit, juce::String (value, 2), " dB");

    if (id == ParameterIds::beamLevel)
        return value <= beamLevelOff ? juce::String ("Off") : withUnitIf (withUnit, juce::String (value, 1), " dB");

    if (id == ParameterIds::beamRate)
        return withUnitIf (withUnit, juce::String (value, 2), " Hz");
    if (id == ParameterIds::beamSens)
        return withUnitIf (withUnit, juce::String (value, 1), " dB");

    // Every ID not matched above ends here, with three decimals and no unit.
    return juce::String (value, 3);
}

juce::String formatBendPercent (float value, bool withUnit)
{
    // Padding to six characters keeps the width constant from "000.00" to "100.00".
    const auto percent = juce::String (juce::jlimit (0.0f, 1.0f, value) * 100.0f, 2).paddedLeft ('0', 6);
    return withUnit ? percent + "%" : percent;
}

juce::String parameterDisplayText (const juce::RangedAudioParameter& parameter, bool withUnit)
{
    const auto id = parameter.getParameterID();

    if (showsOwnText (id))
        return parameter.getCurrentValueAsText();

    // getValue is normalised, while the formatter expects real units.
    return formatParameterValue (id, parameter.convertFrom0to1 (parameter.getValue()), withUnit);
}

// Returns a normalised value, or NaN for refused text. Callers have to test for it with
// std::isnan, because NaN compares unequal even to itself.
float textToNormalisedValue (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    constexpr auto refused = std::numeric_limits<float>::quiet_NaN();
    const auto t = text.trim();

    // Choices are picked by name only, never by number.
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        // The match ignores case and must cover the whole name; indexOf gives -1 when there is
        // none.
        const auto index = choice->choices.indexOf (t, true);
        return index >= 0 ? parameter.convertTo0to1 ((float) index) : refused;
    }

    const auto id = parameter.getParameterID();

    // Normalised 0 is the bottom of the range, -60 dB. Only the exact word counts here, whereas
    // parameterTextToValue accepts anything that starts with it.
    if (id == ParameterIds::beamLevel && t.equalsIgnoreCase ("off"))
        return 0.0f;

    const auto parsed = parseNumberWithUnit (t);

    // A valid number can still lie beyond float.
    if (! parsed.valid || std::abs (parsed.value) > largestFloat)
        return refused;

    // A bare number always passes. With a unit, "2 khz" suits cutoff but is refused for rate.
    if (parsed.unit.isNotEmpty() && ! acceptedUnits (id).contains (parsed.unit))
        return refused;

    auto x = (float) parsed.value;

    if (id == ParameterIds::fan || id == ParameterIds::shimmer)
        x *= 0.01f;
    else if (id == ParameterIds::cutoff && (parsed.unit == "k" || parsed.unit == "khz"))
        x *= 1000.0f;

    // Scaling can overflow after the earlier check: "1e36 k" fits in a float, but 1e39 doesn't.
    if (! std::isfinite (x))
        return refused;

    // The conversion snaps to the legal range first, so "30000" for cutoff gives 1.0 rather than a
    // refusal.
    return parameter.convertTo0to1 (x);
}
