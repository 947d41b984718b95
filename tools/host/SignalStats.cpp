/*
 * Measures a buffer in one pass over all its channels and formats the figures as text. Non-finite
 * samples are counted but kept out of peak and RMS, so one NaN cannot spoil both numbers. An empty
 * buffer yields the defaults: zero levels and allZero still true.
 */
#include "SignalStats.h"

#include <cmath>

namespace kelva_host
{

    SignalStats SignalStats::of (const juce::AudioBuffer<float>& buffer) noexcept
    {
        SignalStats stats;
        double sumOfSquares = 0.0;
        juce::int64 numFinite = 0;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const auto* samples = buffer.getReadPointer (ch);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto x = samples[i];

                if (! std::isfinite (x))
                {
                    ++stats.numNonFinite;
                    // NaN and infinity are not zero either, and the continue below skips the
                    // ordinary test.
                    stats.allZero = false;
                    continue;
                }

                if (x != 0.0f)
                    stats.allZero = false;

                stats.peak = std::max (stats.peak, std::abs (x));
                sumOfSquares += (double) x * (double) x;
                ++numFinite;
            }
        }

        // Samples 0.5, -0.5 and NaN give a sum of 0.5 over 2 finite samples, so the RMS is 0.5.
        stats.rms = numFinite > 0 ? std::sqrt (sumOfSquares / (double) numFinite) : 0.0;
        return stats;
    }

    juce::String SignalStats::describe() const
    {
        // The logarithm of 0 is not finite, so silence gets fixed text; a gain of 0.5 prints as
        // -6.02 dBFS.
        const auto toDb = [] (double gain)
        { return gain > 0.0 ? juce::String (20.0 * std::log10 (gain), 2) + " dBFS" : juce::String ("-inf dBFS"); };

        auto text = "peak " + juce::String (peak, 6) + " (" + toDb (peak) + "), RMS " + juce::String (rms, 6) + " ("
                    + toDb (rms) + ")";

        if (numNonFinite > 0)
            text << ", " << numNonFinite << " non-finite samples";

        return text;
    }

}   // namespace kelva_host
