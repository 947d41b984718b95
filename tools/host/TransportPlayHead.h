#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kelva_host
{

    //==============================================================================
    /** A transport that plays from sample 0 at a fixed tempo in 4/4.

    The plug-in only fires free-running and tempo-synced strikes while the host
    reports that it is playing, so every offline render runs under one of these.
*/
    class TransportPlayHead final : public juce::AudioPlayHead
    {
    public:
        explicit TransportPlayHead (double sampleRate, double bpm = 120.0) noexcept : rate (sampleRate), tempo (bpm) {}

        juce::Optional<PositionInfo> getPosition() const override
        {
            const auto seconds = (double) position / rate;
            const auto ppq = seconds * tempo / 60.0;

            PositionInfo info;
            info.setTimeInSamples (position);
            info.setTimeInSeconds (seconds);
            info.setBpm (tempo);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setPpqPosition (ppq);
            info.setPpqPositionOfLastBarStart (4.0 * std::floor (ppq / 4.0));
            info.setIsPlaying (true);
            return info;
        }

        void advance (int numSamples) noexcept { position += numSamples; }
        void rewind() noexcept { position = 0; }

    private:
        double rate, tempo;
        juce::int64 position = 0;
    };

}   // namespace kelva_host
