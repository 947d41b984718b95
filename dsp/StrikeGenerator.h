#pragma once

#include "dsp/EngineSettings.h"
#include "dsp/LinearRamp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

//==============================================================================
/** A fast/slow envelope-follower pair that reports transients of its input. */
struct TransientDetector
{
    double fast = 0.0;       // 1 ms follower of |x|
    double slow = 0.0;       // 120 ms follower of |x|
    std::int32_t hold = 0;   // samples left before the next trigger may come
};

//==============================================================================
/** The exciter that strikes the resonant filter: an internal impulse or the main
    input gated by a short envelope, triggered by a free-running clock, by the
    host's tempo (the processor aligns the phase) or by input transients.
*/
struct StrikeGenerator
{
    double sampleRate = 48000.0;
    double impulseEnergy = 0.0;   // total excitation of one internal strike
    double rateHz = 2.0;          // strike clock, 0..100 Hz
    double phase = 1.0;           // a strike fires when it reaches 1
    double level = 0.0;           // linear; 0 = strikes off
    double remainingEnergy = 0.0;
    double impulseCap = 0.0;    // largest excitation per sample
    LinearRamp sourceMixRamp;   // 0 = impulse, 1 = gated input
    LinearRamp levelRamp;       // level for the gated input
    double envelope = 0.0;
    double smoothedEnvelope = 0.0;
    double attackCoeff = 0.0;
    double decayCoeff = 0.0;
    bool synced = false;             // phase aligned to the host for this block
    std::uint32_t strikeCount = 0;   // running count; wraps
    bool hitMode = false;
    double threshold = 0.0;
    double fastCoeff = 0.0;
    double slowCoeff = 0.0;
    std::int32_t holdSamples = 0;
    TransientDetector mainDetector;
    TransientDetector sideDetector;
    bool lastUseSidechain = false;
    bool lastHitMode = false;

    /** Coefficients, ramp lengths and hold time for the sample rate; clears the
        envelopes and detectors and arms the clock to strike at once.
    */
    void prepare (double sampleRate) noexcept;

    void setParameters (const EngineSettings&) noexcept;

    void snapRamps() noexcept;

    /** One sample: x is the main input, c the sidechain (0 without one). Returns
        the excitation to add to x.
    */
    double processSample (double x, double c, bool useSidechain) noexcept;

    /** Steps the detector on x; true on a trigger. */
    bool detectTransient (TransientDetector&, double x) noexcept;

    /** Forms the excitation from this sample's impulse and the gated input. */
    double render (double x, double impulse) noexcept;

    /** Silences the strike state and re-arms the clock; keeps the settings, the
        ramps and the strike count.
    */
    void reset() noexcept;

private:
    void strike() noexcept;
};

//==============================================================================
// Per-sample work, inline for the engine's sample loop.

inline void StrikeGenerator::strike() noexcept
{
    ++strikeCount;
    impulseCap = level;
    envelope = 1.0;
    remainingEnergy = impulseEnergy;
}

inline bool StrikeGenerator::detectTransient (TransientDetector& d, double x) noexcept
{
    const double v = std::abs (x);
    d.fast += (v - d.fast) * fastCoeff;
    d.slow += (v - d.slow) * slowCoeff;

    if (d.hold > 0)
    {
        d.slow = std::max (d.fast, d.slow);
        --d.hold;
        return false;
    }

    if (d.fast > threshold && d.fast > 2.0 * d.slow)
    {
        d.slow = d.fast;
        d.hold = holdSamples;
        return true;
    }

    return false;
}

inline double StrikeGenerator::render (double x, double impulse) noexcept
{
    sourceMixRamp.advance();
    const double sourceMix = sourceMixRamp.current;
    levelRamp.advance();
    const double gatedLevel = levelRamp.current;

    smoothedEnvelope += (envelope - smoothedEnvelope) * attackCoeff;
    envelope *= decayCoeff;

    // Exact zeros between strikes, and no denormal tail.
    if (smoothedEnvelope < 1e-12 && envelope < 1e-12)
        smoothedEnvelope = envelope = 0.0;

    if (sourceMix == 0.0)
        return impulse;

    const double gated = x * 2.4 * smoothedEnvelope * gatedLevel;
    return sourceMix == 1.0 ? gated : (gated - impulse) * sourceMix + impulse;
}

inline double StrikeGenerator::processSample (double x, double c, bool useSidechain) noexcept
{
    const bool mainTriggered = detectTransient (mainDetector, x);
    const bool sideTriggered = detectTransient (sideDetector, c);

    // A change of trigger source cuts the strike in progress; the smoothed
    // envelope is left to fade on its own.
    if (hitMode != lastHitMode || (hitMode && useSidechain != lastUseSidechain))
    {
        remainingEnergy = 0.0;
        envelope = 0.0;
    }

    lastUseSidechain = useSidechain;
    lastHitMode = hitMode;

    double impulse = 0.0;

    if (! (impulseEnergy > 0.0))
    {
        remainingEnergy = 0.0;
    }
    else if (hitMode)
    {
        if (useSidechain ? sideTriggered : mainTriggered)
            strike();

        impulse = std::min (remainingEnergy, impulseCap);
        remainingEnergy -= impulse;
    }
    else if (rateHz > 0.0)
    {
        // The tolerance matches the one the processor allows when it aligns a
        // boundary to a block's first sample.
        const double tolerance = synced ? 1e-10 : 0.0;

        if (phase + tolerance >= 1.0)
        {
            phase -= 1.0;
            strike();
        }

        phase += rateHz / sampleRate;

        impulse = std::min (remainingEnergy, impulseCap);
        remainingEnergy -= impulse;
    }
    else
    {
        remainingEnergy = 0.0;
    }

    return render (x, impulse);
}
