#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "TransportPlayHead.h"

namespace kelva_host
{

    //==============================================================================
    /** Runs audio through a hosted plug-in in fixed-size blocks, as a host bouncing a track does.

    The transport plays from 0 at 120 BPM. Sidechain inputs, if enabled, get silence.
*/
    class OfflineRenderer
    {
    public:
        OfflineRenderer (juce::AudioPluginInstance&, double sampleRate, int blockSize);
        ~OfflineRenderer();

        /** Prepares the plug-in with its current bus layout and parameter values.

        A hosted plug-in only receives parameter changes with the next block it
        processes, and would then glide to them from its old values. So one silent
        block is run first and the plug-in prepared again: rendering then starts
        settled, from cleared engine state.
    */
        void prepare();

        /** Renders the input (one channel per main input channel; missing channels are silent),
        followed by extraSamples of silence. Returns the main output. prepare() first.
    */
        juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int extraSamples = 0);

    private:
        void processSilentBlock();

        juce::AudioPluginInstance& plugin;
        const double sampleRate;
        const int blockSize;
        TransportPlayHead playHead;
        juce::AudioBuffer<float> block;
        juce::MidiBuffer midi;

        JUCE_DECLARE_NON_COPYABLE (OfflineRenderer)
    };

}   // namespace kelva_host
