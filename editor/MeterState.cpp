/*
 * Steps a meter channel by one tick: the fall is computed from the elapsed time, so the tick
 * length does not affect its speed.
 */
#include "editor/MeterState.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The factor of a fall by dB decibels (dB <= 0); falls of 100 dB or more are total.
    float decayFactor (float dB) noexcept { return dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f; }

    float finiteNonNegative (float v) noexcept { return std::isfinite (v) && v > 0.0f ? v : 0.0f; }
}

//==============================================================================
void kelva_ui::stepMeter (MeterState& m, float x, float t) noexcept
{
    x = finiteNonNegative (x);
    t = std::min (finiteNonNegative (t), 60.0f);

    m.level = std::max (m.level * decayFactor (-24.0f * t), x);

    if (x > 0.0f && x >= m.peak)
    {
        m.peak = x;
        m.peakHold = 1.0f;
    }
    else
    {
        // Only the time beyond the hold makes the peak fall: 0.05 s left and t = 0.2 s give 0.15 s
        // of fall, 1.8 dB.
        const auto hold = m.peakHold;
        m.peakHold = std::max (hold - t, 0.0f);
        const auto over = std::max (t - hold, 0.0f);
        m.peak = std::max (m.peak * decayFactor (-12.0f * over), x);
    }

    m.clipHold = x >= 1.0f ? 1.5f : std::max (m.clipHold - t, 0.0f);

    // A geometric fall would never reach 0.
    if (m.level < 0.001f)
        m.level = 0.0f;

    if (m.peak < 0.001f)
    {
        m.peak = 0.0f;
        m.peakHold = 0.0f;
    }
}
