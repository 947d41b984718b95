#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

//==============================================================================
/** Smooths the input gain and applies it to the host buffer in place.

    Its ramp length is truncated from 20 ms, not rounded like LinearRamp's.
    At unity and at rest it leaves the buffer untouched, so a buffer that the host
    flagged as clear stays flagged.
*/
struct InputGainStage
{
    double current = 1.0;
    double target = 1.0;
    double step = 0.0;
    std::int32_t length = 1;
    std::int32_t remaining = 0;

    /** Linear gain for a setting in dB: unity while bypassed or for a non-finite
        setting, otherwise clamped to -24..12 dB.
    */
    static double gainFor (float gainDb, bool bypassed) noexcept;

    /** Fixes the ramp length and jumps to the gain for the current setting. */
    void prepare (double sampleRate, float gainDb, bool bypassed) noexcept;

    /** Ramps towards the gain for the setting and scales the first numChannels
        channels. The ramp advances once per sample, even with no channel to scale.
    */
    void process (juce::AudioBuffer<float>& buffer, int numChannels, float gainDb, bool bypassed) noexcept;
};
