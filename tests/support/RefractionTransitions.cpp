/*
 * Supplies the pieces for measuring how far a parameter change makes the output peak above its
 * steady level. A caller sets the starting values, feeds the test input through in blocks while
 * asking for the parameter's value at each block start, then takes the peaks of the output and
 * compares their overshoot with the limit for that input. The timeline constants in the header tie
 * the steps together, so input, automation and measurement must use the same sample rate.
 */
#include "support/RefractionTransitions.h"

#include <algorithm>
#include <cmath>

namespace kelva_test
{

    std::vector<RefractionTransition> refractionTransitions()
    {
        // Normalised ends of the ranges: cutoff 20 Hz .. 20 kHz, spread 1 .. 8 octaves,
        // tilt -1 .. 1, rate 8 Hz.
        const std::pair<const char*, float> fullBend { "fan", 1.0f };
        constexpr double limit = allowedOvershootDb;

        // A sine deep inside the band is held in the sections for as long as the band
        // delays it. Moving the band off it in 20 ms lets that energy out within the
        // move: lossless sections cannot lose it, so these two overshoot further.
        // They must still stay far from the bursts of a section that gains energy.
        constexpr double releasesTheSine = 12.5;

        // The last column limits the sine input only; noise is held to allowedOvershootDb in each
        // row.
        return {
            { "bend step 0 to 100 %", {}, "fan", 0.0f, 1.0f, 0.0, limit },
            { "bend step 50 to 100 %", {}, "fan", 0.5f, 1.0f, 0.0, limit },
            { "bend step 90 to 100 %", {}, "fan", 0.9f, 1.0f, 0.0, limit },
            { "bend sweep 0 to 100 % over 0.1 s", {}, "fan", 0.0f, 1.0f, 0.1, limit },
            { "bend sweep 0 to 100 % over 0.5 s", {}, "fan", 0.0f, 1.0f, 0.5, limit },
            { "cutoff 20 Hz to 20 kHz", { fullBend }, "cutoff", 0.0f, 1.0f, 0.0, limit },
            { "cutoff 20 kHz to 20 Hz", { fullBend }, "cutoff", 1.0f, 0.0f, 0.0, limit },
            { "spread 1 to 8", { fullBend }, "spread", 0.0f, 1.0f, 0.0, limit },
            { "spread 8 to 1", { fullBend }, "spread", 1.0f, 0.0f, 0.0, releasesTheSine },
            { "tilt -1 to 1", { fullBend }, "tilt", 0.0f, 1.0f, 0.0, releasesTheSine },
            { "tilt 1 to -1", { fullBend }, "tilt", 1.0f, 0.0f, 0.0, limit },
            { "shimmer 0 to 100 % at 8 Hz", { fullBend, { "rate", 1.0f } }, "shimmer", 0.0f, 1.0f, 0.0, limit },
        };
    }

    std::vector<std::pair<const char*, float>> startingValues (const RefractionTransition& t)
    {
        auto values = t.held;
        values.emplace_back (t.id, t.from);
        return values;
    }

    const char* nameOf (TransitionInput input) { return input == TransitionInput::sine220 ? "sine" : "noise"; }

    juce::AudioBuffer<float> transitionInput (TransitionInput input, double sampleRate)
    {
        // Rounded, because a product just under a whole number would lose a sample if truncated.
        // At 48 kHz this gives 192000 samples.
        const auto numSamples = (int) std::lround (totalSeconds * sampleRate);
        juce::AudioBuffer<float> buffer (2, numSamples);
        // The fixed seed makes every call return the same noise. One generator runs through both
        // channels in turn, so left and right get different noise, while the sine is identical in
        // both.
        juce::Random random (7);
        const auto noiseAmplitude = (float) std::pow (10.0, -12.0 / 20.0);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (
                    ch, i,
                    input == TransitionInput::sine220
                        ? 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / sampleRate)
                        : noiseAmplitude * (2.0f * random.nextFloat() - 1.0f));

        return buffer;
    }

    float automatedValue (const RefractionTransition& t, int blockStart, double sampleRate)
    {
        // Measured at the block's start, so a change waits for the first block starting at or
        // after changeStart. At 48 kHz with 256-sample blocks, the one at 71936 (1.4987 s) still
        // gets from; the next, at 72192 (1.504 s), is 0.004 s in, and a 0 to 1 sweep over 0.1 s
        // gives 0.04.
        const double elapsed = blockStart / sampleRate - changeStart;

        if (elapsed < 0.0)
            return t.from;

        // Catching steps here also keeps the division below away from zero.
        if (t.sweepSeconds <= 0.0 || elapsed >= t.sweepSeconds)
            return t.to;

        return t.from + (t.to - t.from) * (float) (elapsed / t.sweepSeconds);
    }

    double allowedOvershoot (const RefractionTransition& t, TransitionInput input)
    {
        return input == TransitionInput::sine220 ? t.sineOvershootDb : allowedOvershootDb;
    }

    // With before -6, during -2 and after -9 dB the result is 4 dB. It is negative when the change
    // only makes things quieter than before.
    double TransitionPeaks::overshoot() const noexcept { return during - std::max (before, after); }

    TransitionPeaks transitionPeaks (const juce::AudioBuffer<float>& output, double sampleRate)
    {
        auto peakDb = [&] (double fromSeconds, double toSeconds)
        {
            const auto first = (int) std::lround (fromSeconds * sampleRate);
            const auto last = std::min (output.getNumSamples(), (int) std::lround (toSeconds * sampleRate));
            float peak = 0.0f;

            for (int ch = 0; ch < output.getNumChannels(); ++ch)
                peak = std::max (peak, output.getMagnitude (ch, first, last - first));

            // The floor turns silence into -180 dB instead of minus infinity, so overshoot can
            // still subtract the peaks.
            return 20.0 * std::log10 (std::max (peak, 1.0e-9f));
        };

        // The windows are 1.0 to 1.5 s, 1.5 to 4.0 s and 3.5 to 4.0 s. The second contains the
        // third, so during is never below after.
        return { peakDb (changeStart - steadyWindow, changeStart), peakDb (changeStart, totalSeconds),
                 peakDb (totalSeconds - steadyWindow, totalSeconds) };
    }

}   // namespace kelva_test
