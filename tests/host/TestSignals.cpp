/*
 * Builds silent, noise and sine buffers and checks finished ones for non-finite samples, peak
 * level and bitwise equality. Nothing is kept between calls, so equal arguments give equal
 * samples, which lets a test render twice and compare the results with bitEqual.
 */
#include "host/TestSignals.h"

#include <cmath>
#include <cstring>

namespace kelva_test
{

    juce::AudioBuffer<float> makeSilence (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();
        return buffer;
    }

    juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        // One generator runs on through all channels, so the channels differ from each other while
        // the same seed repeats the whole buffer.
        juce::Random random (seed);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

        return buffer;
    }

    juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequencyOverRate, float amplitude)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        // The frequency is in cycles per sample: 0.25 gives about 0, amplitude, 0, -amplitude.
        // Each channel starts at phase zero, so all are identical.
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (
                    ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequencyOverRate * i));

        return buffer;
    }

    bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;

        return true;
    }

    float peakOf (const juce::AudioBuffer<float>& buffer)
    {
        // Stays 0 for an empty buffer. A NaN sample loses the comparison and leaves the peak
        // unchanged, so finiteness needs allFinite.
        float peak = 0.0f;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                peak = std::max (peak, std::abs (buffer.getSample (ch, i)));

        return peak;
    }

    bool bitEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        // Comparing bytes is stricter than comparing values: 0.0f and -0.0f differ, while two NaNs
        // with the same bits match.
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples())
                != 0)
                return false;

        return true;
    }

}   // namespace kelva_test
