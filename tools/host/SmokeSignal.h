#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kelva_host
{

    /** The built-in test signal: a stereo sequence of decaying saw notes with noise bursts,
    one note every half second, the right channel slightly detuned. Always the same samples.
*/
    juce::AudioBuffer<float> makeSmokeSignal (double sampleRate, double seconds);

}   // namespace kelva_host
