/*
 * Runs a sine oscillator and a depth ramp in steps of 32 samples; offsetOctaves reads both without
 * advancing them. prepare comes before setDepthTarget, whose ramp length depends on the sample
 * rate. Both functions that move the phase end by passing it through wrappedPhase.
 */
#include "dsp/ShimmerLfo.h"

#include "dsp/SafeConversions.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    // Outside 0..1 (NaN included) the phase restarts at 0 rather than stay poisoned.
    double wrappedPhase (double p) noexcept { return (p >= 0.0 && p < 1.0) ? p : 0.0; }
}

void ShimmerLfo::prepare (double sr, double phaseOffset) noexcept
{
    sampleRate = sr;
    // An offset of -0.25 starts at 0.75; a tiny negative one can round up to exactly 1, which
    // wrappedPhase turns into 0.
    phase = wrappedPhase (phaseOffset - std::floor (phaseOffset));
}

void ShimmerLfo::setDepthTarget (double shimmer) noexcept
{
    const double v = std::clamp (shimmer, 0.0, 1.0);

    if (v != depthTarget)
    {
        depthTarget = v;
        depthRampRemaining = rampLength (sampleRate, 0.02, RampRounding::round);
        depthStep = (v - depth) / (double) depthRampRemaining;
    }
}

void ShimmerLfo::setRate (double hz) noexcept { rateHz = std::clamp (hz, 0.0, 20.0); }

void ShimmerLfo::snapDepth() noexcept
{
    depth = depthTarget;
    depthRampRemaining = 0;
}

void ShimmerLfo::controlStep() noexcept
{
    if (depthRampRemaining > 0)
    {
        // The last step may be short: 20 ms at 44100 Hz is 882 samples, 27 full steps and then 18
        // samples.
        const auto m = std::min (controlStepSamples, depthRampRemaining);
        depthRampRemaining -= m;
        depth += (double) m * depthStep;

        if (depthRampRemaining == 0)
            depth = depthTarget;
    }

    // A non-finite rate (or sample rate) holds the phase instead of poisoning it for good.
    const double increment = rateHz * (double) controlStepSamples / sampleRate;

    if (std::isfinite (increment))
    {
        phase += increment;
        phase -= std::floor (phase);
    }

    phase = wrappedPhase (phase);
}

double ShimmerLfo::offsetOctaves() const noexcept { return depth * 1.5 * std::sin (twoPi * phase); }
