/*
 * Turns cutoff, resonance and drive into filter coefficients, capping the frequency below half the
 * sample rate, where the tangent has its pole.
 */
#include "dsp/SvfStage.h"

#include <algorithm>

namespace
{
    constexpr double pi = 3.141592653589793;
}

double resonanceToDamping (double resonance) noexcept
{
    const double r = std::clamp (resonance, 0.0, 1.0);
    const double t = std::clamp ((r - 0.9) / 0.1, 0.0, 1.0);
    // The squared term acts only above 0.9 and takes the damping below zero at the top: 0.9 gives
    // 0.2, 0.95 gives 0.09, 1 gives -0.04.
    return 2.0 * (1.0 - r) - 0.04 * t * t;
}

void computeFilterCoefficients (double sampleRate, double cutoffLog, double res, double drive, SvfStage& out) noexcept
{
    const double f = std::exp (cutoffLog);
    const double upper = 0.49 * sampleRate;

    double fc = f > upper ? upper : (f < 20.0 ? 20.0 : f);

    // Below 40.8 Hz sample rate the 20 Hz floor lies above the upper limit.
    if (fc > upper)
        fc = upper;

    const double g = std::tan (pi * fc / sampleRate);
    const double k = resonanceToDamping (res);
    const double d = std::clamp (drive, 0.0, 1.0);

    out.g = g;
    out.k = k;
    out.clipLevel = 1.0 / (1.0 + 31.0 * d);
    out.a1 = 1.0 / (1.0 + g * (g + k));
    out.a2 = g * out.a1;
    out.a3 = g * out.a2;
}
