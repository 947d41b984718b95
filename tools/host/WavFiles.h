#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace kelva_host
{

    //==============================================================================
    /** A whole audio file in memory. */
    struct AudioClip
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
    };

    /** Reads a WAV file. Fails with a message on a missing, unreadable or unsupported file. */
    juce::Result readWav (const juce::File&, AudioClip& result);

    /** Writes 32-bit float WAV, so that nothing above full scale is clipped. An existing file
    is replaced only once the new one is complete.
*/
    juce::Result writeWav (const juce::File&, const juce::AudioBuffer<float>&, double sampleRate);

}   // namespace kelva_host
