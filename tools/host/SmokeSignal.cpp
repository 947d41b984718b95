/*
 * Synthesises the test signal sample by sample from a short note table, two decaying envelopes and
 * a noise generator with a fixed seed. The seed and the fixed tables are what make repeated
 * renders comparable.
 */
#include "SmokeSignal.h"

#include <array>
#include <cmath>

namespace kelva_host
{

    juce::AudioBuffer<float> makeSmokeSignal (double sampleRate, double seconds)
    {
        constexpr std::array<double, 8> noteHz { 110.0, 164.81, 220.0, 82.41, 130.81, 196.0, 146.83, 98.0 };
        constexpr double noteSeconds = 0.5;
        constexpr std::array<double, 2> detune { 1.0, 1.003 };

        const auto numSamples = (int) std::lround (sampleRate * seconds);
        // At least 1, because the loop divides by it and takes a remainder.
        const auto samplesPerNote = juce::jmax (1, (int) std::lround (sampleRate * noteSeconds));

        juce::AudioBuffer<float> signal (2, numSamples);
        juce::Random noise (0x4b656c76);

        for (int i = 0; i < numSamples; ++i)
        {
            // At 48000 Hz a note lasts 24000 samples, so sample 60000 falls in note 2 (220 Hz) at
            // t = 0.25 s.
            const auto note = (size_t) (i / samplesPerNote) % noteHz.size();
            const auto t = (double) (i % samplesPerNote) / sampleRate;
            const auto sawEnvelope = 0.45 * std::exp (-t / 0.18);
            const auto noiseEnvelope = 0.25 * std::exp (-t / 0.03);
            // Drawn once per frame, outside the channel loop, so both channels carry the same
            // noise.
            const auto burst = noiseEnvelope * (2.0 * noise.nextDouble() - 1.0);

            for (size_t ch = 0; ch < detune.size(); ++ch)
            {
                const auto phase = t * noteHz[note] * detune[ch];
                const auto saw = 2.0 * (phase - std::floor (phase)) - 1.0;
                signal.setSample ((int) ch, i, (float) (sawEnvelope * saw + burst));
            }
        }

        return signal;
    }

}   // namespace kelva_host
