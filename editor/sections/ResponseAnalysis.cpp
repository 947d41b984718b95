/*
 * Computes the curves the editor shows: the refraction band, the filter's complex response and the
 * group delay of the allpass chain. Band edges, section frequencies and coefficients come from the
 * engine's own functions, so the display follows the engine's tuning. ResponseAnalysis::update
 * stores its inputs, derives the section coefficients, measures delay as a phase difference of
 * allpassResponse and smooths it into groupDelayMs. allpassResponse reads those stored members, so
 * it is valid only after they are set.
 */
#include "editor/sections/ResponseAnalysis.h"

#include "dsp/RefractionChain.h"
#include "dsp/SvfStage.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = 3.141592653589793;

    // The coefficient arrays are sized by this class but filled section by section from
    // RefractionChain, so the two counts must match.
    static_assert (ResponseAnalysis::numSections == RefractionChain::numSections);

    // (a + jb) / (c + jd) by the textbook formula: the denominators here are
    // bounded away from 0 and infinity, so the library's scaled division only
    // costs time.
    std::complex<double> divide (std::complex<double> n, std::complex<double> d) noexcept
    {
        const double norm = d.real() * d.real() + d.imag() * d.imag();
        return { (n.real() * d.real() + n.imag() * d.imag()) / norm,
                 (n.imag() * d.real() - n.real() * d.imag()) / norm };
    }

    std::complex<double> multiply (std::complex<double> x, std::complex<double> y) noexcept
    {
        return { x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real() };
    }
}

//==============================================================================
RefractionBand kelva_ui::computeRefractionBand (float cutoff, float spread, float tilt, float sampleRate,
                                                float shimmerOffset) noexcept
{
    const auto band = RefractionChain::bandEdges ((double) sampleRate, (double) cutoff, (double) spread, (double) tilt,
                                                  (double) shimmerOffset);
    return { (float) band.lo, (float) band.hi };
}

std::complex<double> kelva_ui::evaluateFilterResponse (double frequency, double sampleRate, double cutoff, double res,
                                                       double mode, double slope) noexcept
{
    // The engine's own stage tuning gives g = tan (pi fc / sr) with its cutoff limits.
    SvfStage stage;
    // The stage takes the logarithm of the cutoff, so cutoff must be above 0.
    computeFilterCoefficients (sampleRate, std::log (cutoff), res, 0.0, stage);

    // The tangent grows without bound towards half the sample rate, so higher frequencies are
    // evaluated at 0.49 of the rate. Dividing by g makes w = 1 the stage's tuned frequency.
    const double upper = 0.49 * sampleRate;
    const double w = std::tan (pi * std::min (frequency, upper) / sampleRate) / stage.g;

    // Past the top of the resonance the damping turns negative; the display holds
    // it just above 0, a finite peak.
    const double k = std::max (stage.k, 0.001);
    // At w = 1 the real part vanishes and only k remains, so a low-pass peaks at 1 / k: k = 0.5
    // gives 2, and the floor of 0.001 limits it to 1000.
    const std::complex<double> denominator { 1.0 - w * w, k * w };

    // Mode blends low-pass (0, numerator 1) through band-pass (0.5, jw) to high-pass (1, -w^2).
    // Both branches give jw at 0.5, so the response does not jump there.
    const std::complex<double> numerator =
        mode <= 0.5 ? std::complex<double> { 1.0 - 2.0 * mode, 2.0 * mode * w }
                    : std::complex<double> { -(2.0 * mode - 1.0) * w * w, (2.0 - 2.0 * mode) * w };

    const auto h = divide (numerator, denominator);
    // The steep slope is two equal stages in series, hence the square: gain in dB and phase both
    // double.
    return slope > 0.5 ? multiply (h, h) : h;
}

//==============================================================================
ResponseAnalysis::ResponseAnalysis() noexcept
{
    // Equal ratios from 20 Hz to 20 kHz, which makes the points evenly spaced on a logarithmic
    // axis.
    for (int i = 0; i < numPoints; ++i)
        frequencies[(size_t) i] = 20.0f * std::pow (1000.0f, (float) i / (float) (numPoints - 1));
}

bool ResponseAnalysis::update (float sampleRateHz, float bendAmount, float lo, float hi) noexcept
{
    // An exact match leaves the earlier result in place. A NaN input never equals itself, so it
    // leads to a new computation each time.
    if (sampleRateHz == sampleRate && bendAmount == bend && lo == bandLo && hi == bandHi)
        return false;

    sampleRate = sampleRateHz;
    bend = bendAmount;
    bandLo = lo;
    bandHi = hi;

    const double sr = (double) sampleRate;
    // The factor keeps the radius below 1 even at a bend of 1.
    const double radius = 0.97 * (double) bend;

    std::array<double, numSections> sectionHz;
    RefractionChain::sectionFrequencies ({ (double) bandLo, (double) bandHi }, sectionHz);

    for (size_t k = 0; k < sectionHz.size(); ++k)
        RefractionChain::sectionCoefficients (sr, sectionHz[k], radius, a1[k], a2[k]);

    // Points skipped below, and all points when there is no bend, keep this 0.
    std::array<double, numPoints> raw {};

    if (bend > 0.0f)
    {
        for (size_t i = 0; i < raw.size(); ++i)
        {
            const double f = (double) frequencies[i];
            const auto response = allpassResponse (f);

            // Where the blend has a deep notch its phase is not trusted; a
            // non-finite response (NaN key) is treated the same way.
            if (! (std::hypot (response.real(), response.imag()) >= 0.25))
                continue;

            const double phaseBelow = std::arg (allpassResponse (std::max (0.1, f - 1.0)));
            const double phaseAbove = std::arg (allpassResponse (f + 1.0));
            const double step = phaseAbove - phaseBelow;
            // arg jumps by 2 pi at its seam. Phases of -3.1 below and 3.1 above give a step of
            // 6.2, which wraps to -0.083, the true small change.
            const double wrapped = std::atan2 (std::sin (step), std::cos (step));

            // Group delay is minus the phase change over angular frequency, and the two probes are
            // 2 Hz apart, hence -4 pi; the 1000 turns seconds into ms. A step of -0.083 rad gives
            // about 6.6 ms, and since the step stays within pi, no result exceeds 250 ms either
            // way.
            raw[i] = wrapped / (-4.0 * pi) * 1000.0;
        }
    }

    constexpr std::array<double, 5> weights { 1.0, 2.0, 3.0, 2.0, 1.0 };

    for (int j = 0; j < numPoints; ++j)
    {
        double sum = 0.0, weightSum = 0.0;

        for (int offset = -2; offset <= 2; ++offset)
        {
            const int index = j + offset;

            if (index < 0 || index >= numPoints)
                continue;

            const double weight = weights[(size_t) (offset + 2)];
            sum += weight * raw[(size_t) index];
            weightSum += weight;
        }

        // Dividing by the weights actually used keeps a constant delay unchanged at the ends: the
        // sum is 9 inside but only 3 + 2 + 1 = 6 at the first point.
        groupDelayMs[(size_t) j] = (float) (sum / weightSum);
    }

    return true;
}

std::complex<double> ResponseAnalysis::allpassResponse (double frequency) const noexcept
{
    const double omega = -2.0 * pi * frequency / (double) sampleRate;
    // With the negative angle, z is the one-sample delay, so the sections below are polynomials in
    // z and z2.
    const std::complex<double> z { std::cos (omega), std::sin (omega) };
    const auto z2 = multiply (z, z);

    std::complex<double> product { 1.0, 0.0 };

    for (size_t k = 0; k < a1.size(); ++k)
    {
        // The numerator holds the denominator's coefficients in reverse order, which gives each
        // section a magnitude of 1: it changes phase only.
        const std::complex<double> numerator { a2[k] + a1[k] * z.real() + z2.real(), a1[k] * z.imag() + z2.imag() };
        const std::complex<double> denominator { 1.0 + a1[k] * z.real() + a2[k] * z2.real(),
                                                 a1[k] * z.imag() + a2[k] * z2.imag() };
        product = multiply (product, divide (numerator, denominator));
    }

    const double b = (double) bend;
    // Mixes the direct signal with the chain. Where the chain turns the phase by half a cycle,
    // product is -1 and the sum is 1 - 2b, which is 0 at b = 0.5; this is the notch that update
    // skips.
    return { (1.0 - b) + b * product.real(), b * product.imag() };
}
