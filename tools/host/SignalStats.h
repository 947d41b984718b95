#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kelva_host
{

    //==============================================================================
    /** Peak, RMS and sanity of a rendered buffer. */
    struct SignalStats
    {
        float peak = 0.0f;      ///< largest finite magnitude over all channels
        double rms = 0.0;       ///< over the finite samples of all channels
        int numNonFinite = 0;   ///< NaN or infinite samples
        bool allZero = true;    ///< every sample is exactly 0

        static SignalStats of (const juce::AudioBuffer<float>&) noexcept;

        /** Peak and RMS in dBFS, for people. */
        juce::String describe() const;
    };

}   // namespace kelva_host
