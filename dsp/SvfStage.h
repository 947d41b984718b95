#pragma once

#include <cmath>

//==============================================================================
/** Damping k for a resonance setting 0..1: linear from 2 down to 0.2 at 0.9, then
    pulled slightly below 0 towards 1 (-0.04), where the soft-clipped states keep
    the self-oscillation bounded. Settings outside 0..1 read the end values.
*/
double resonanceToDamping (double resonance) noexcept;

/** x unchanged up to |x| = level; above it a tanh knee that never exceeds
    level + 0.15 in magnitude.
*/
inline double softClip (double x, double level) noexcept
{
    const double magnitude = std::abs (x);

    if (magnitude <= level)
        return x;

    return std::copysign (level + 0.15 * std::tanh ((magnitude - level) / 0.15), x);
}

//==============================================================================
/** One trapezoidal-integrator state-variable filter stage with soft-clipped
    integrator states. It keeps its last low-, band- and high-pass outputs.
*/
struct SvfStage
{
    double g = 0.0;   // tan (pi fc / sr)
    double k = 2.0;   // damping
    double a1 = 1.0;
    double a2 = 0.0;
    double a3 = 0.0;
    double clipLevel = 1.0;
    double ic1eq = 0.0;
    double ic2eq = 0.0;
    double lp = 0.0;
    double bp = 0.0;
    double hp = 0.0;

    void process (double v) noexcept
    {
        const double e = v - ic2eq;
        const double b = a1 * ic1eq + a2 * e;
        const double l = ic2eq + a2 * ic1eq + a3 * e;

        // Only the stored states are clipped; the outputs use the unclipped values.
        ic1eq = softClip (2.0 * b - ic1eq, clipLevel);
        ic2eq = softClip (2.0 * l - ic2eq, clipLevel);

        lp = l;
        bp = b;
        hp = v - k * b - l;
    }
};

/** The stage's outputs blended from low-pass (m = 0) through band-pass (0.5) to
    high-pass (1). m is expected in 0..1.
*/
inline double morphOutput (const SvfStage& stage, double m) noexcept
{
    if (m <= 0.5)
        return (1.0 - 2.0 * m) * stage.lp + 2.0 * m * stage.bp;

    const double t = 2.0 * m - 1.0;
    return (1.0 - t) * stage.bp + t * stage.hp;
}

/** Sets g, k, a1, a2, a3 and clipLevel of a stage for a cutoff given as the
    natural logarithm of Hz (limited to 20 Hz .. 0.49 sampleRate, the upper limit
    winning), a resonance and a drive 0..1. The states are left alone.
*/
void computeFilterCoefficients (double sampleRate, double cutoffLog, double res, double drive, SvfStage& out) noexcept;
