#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

//==============================================================================
/*  Float-to-int conversions of values that can be NaN, infinite or out of range.
    Converting such a value directly is undefined behaviour, so each helper
    clamps in floating point first.
*/

enum class RampRounding
{
    round,
    truncate
};

/** Length in samples of a ramp of the given duration: max (1, round or trunc
    (sampleRate x seconds)). Rounding is halves away from zero. NaN gives 1, and
    anything beyond INT32_MAX gives INT32_MAX.
*/
inline std::int32_t rampLength (double sampleRate, double seconds, RampRounding rounding) noexcept
{
    constexpr auto largest = (double) std::numeric_limits<std::int32_t>::max();
    const double samples = sampleRate * seconds;

    if (! (samples >= 1.0))
        return 1;

    if (samples >= largest)
        return std::numeric_limits<std::int32_t>::max();

    return rounding == RampRounding::round ? (std::int32_t) std::lround (samples) : (std::int32_t) std::trunc (samples);
}

/** round (sampleRate x seconds) samples, halves away from zero, for counts that
    may be 0 (unlike a ramp length). NaN and negative values give 0.
*/
inline std::int32_t sampleCount (double sampleRate, double seconds) noexcept
{
    constexpr auto largest = (double) std::numeric_limits<std::int32_t>::max();
    const double samples = sampleRate * seconds;

    if (! (samples > 0.0))
        return 0;

    if (samples >= largest)
        return std::numeric_limits<std::int32_t>::max();

    return (std::int32_t) std::lround (samples);
}

/** The index into the note-division table for a raw division value: truncated,
    with NaN and negative values reading 0 and values above 8 reading 8.
*/
inline int divisionIndex (double rawBeamDivision) noexcept
{
    if (! (rawBeamDivision >= 0.0))
        return 0;

    if (rawBeamDivision > 8.0)
        return 8;

    return (int) std::trunc (rawBeamDivision);
}

/** True when the raw strike-trigger value, rounded halves away from zero, is the
    given mode (0 Free, 1 Sync, 2 Hit). NaN matches no mode.
*/
inline bool isTriggerMode (double rawBeamTrig, int mode) noexcept { return std::round (rawBeamTrig) == (double) mode; }
