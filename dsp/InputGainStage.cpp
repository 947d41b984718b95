/*
 * Turns a dB setting into a linear factor and scales the buffer by it, gliding over a fixed number
 * of samples when the setting changes. prepare has to come first: it sets the ramp length and the
 * starting gain, which process then carries from block to block.
 */
#include "dsp/InputGainStage.h"

#include "dsp/SafeConversions.h"

#include <algorithm>
#include <cmath>

double InputGainStage::gainFor (float gainDb, bool bypassed) noexcept
{
    double db = bypassed ? 0.0 : (double) gainDb;

    // Before the clamp: +inf means "no usable setting", not +12 dB.
    if (! std::isfinite (db))
        db = 0.0;

    db = std::clamp (db, -24.0, 12.0);
    // -24 dB gives about 0.063, 12 dB about 3.98 and 0 dB exactly 1, so process can test for unity
    // with ==.
    return std::pow (10.0, db / 20.0);
}

void InputGainStage::prepare (double sampleRate, float gainDb, bool bypassed) noexcept
{
    length = rampLength (sampleRate, 0.02, RampRounding::truncate);
    remaining = 0;
    current = target = gainFor (gainDb, bypassed);
    step = 0.0;
}

void InputGainStage::process (juce::AudioBuffer<float>& buffer, int numChannels, float gainDb, bool bypassed) noexcept
{
    const double gain = gainFor (gainDb, bypassed);

    if (gain != target)
    {
        target = gain;
        remaining = length;
        // A change in mid-glide starts from the gain reached so far and takes the full length
        // again, so the gain does not jump.
        step = (gain - current) / (double) length;
    }

    // Must come before any getWritePointer, which would drop the buffer's clear flag.
    if (remaining == 0 && current == 1.0)
        return;

    const int numSamples = buffer.getNumSamples();
    const int channels = std::clamp (numChannels, 0, buffer.getNumChannels());
    float* const* data = channels > 0 ? buffer.getArrayOfWritePointers() : nullptr;

    int i = 0;

    for (; i < numSamples && remaining > 0; ++i)
    {
        --remaining;
        // Taking the target itself on the last step drops the rounding error of the sums; without
        // it the unity test above could fail after a glide back to 0 dB.
        current = remaining == 0 ? target : current + step;

        const auto g = (float) current;

        for (int ch = 0; ch < channels; ++ch)
            data[ch][i] *= g;
    }

    // Settled for the rest of the block.
    const auto g = (float) current;

    for (int ch = 0; ch < channels; ++ch)
        for (int j = i; j < numSamples; ++j)
            data[ch][j] *= g;
}
