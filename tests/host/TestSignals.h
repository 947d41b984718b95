/*
 * Declares the buffer makers and buffer checks that tests share, all free functions without state.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kelva_test
{

    juce::AudioBuffer<float> makeSilence (int numChannels, int numSamples);
    // With the default seed, repeated calls return the same noise; pass different seeds for
    // unrelated signals.
    juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed = 1);
    juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequencyOverRate, float amplitude);

    bool allFinite (const juce::AudioBuffer<float>&);
    float peakOf (const juce::AudioBuffer<float>&);
    bool bitEqual (const juce::AudioBuffer<float>&, const juce::AudioBuffer<float>&);

}   // namespace kelva_test
