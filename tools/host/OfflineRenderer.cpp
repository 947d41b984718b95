/*
 * Feeds a buffer through the plug-in block by block, moving the play head along with it. The
 * constructor attaches the play head and the destructor detaches it, so the plug-in must outlive
 * the renderer. prepare() allocates the work block that render() reuses.
 */
#include "OfflineRenderer.h"

namespace kelva_host
{

    OfflineRenderer::OfflineRenderer (juce::AudioPluginInstance& instance, double rate, int samplesPerBlock)
        : plugin (instance), sampleRate (rate), blockSize (samplesPerBlock), playHead (rate)
    {
        jassert (sampleRate > 0.0 && blockSize > 0);
        plugin.setPlayHead (&playHead);
    }

    OfflineRenderer::~OfflineRenderer()
    {
        plugin.releaseResources();
        plugin.setPlayHead (nullptr);
    }

    void OfflineRenderer::prepare()
    {
        plugin.setNonRealtime (true);
        plugin.prepareToPlay (sampleRate, blockSize);

        // The plug-in processes in place, so the block needs room for the larger of its input and
        // output channel counts.
        block.setSize (juce::jmax (1, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()),
                       blockSize);

        processSilentBlock();
        plugin.releaseResources();
        plugin.prepareToPlay (sampleRate, blockSize);
        playHead.rewind();
    }

    void OfflineRenderer::processSilentBlock()
    {
        block.clear();
        midi.clear();
        plugin.processBlock (block, midi);
    }

    juce::AudioBuffer<float> OfflineRenderer::render (const juce::AudioBuffer<float>& input, int extraSamples)
    {
        const auto numIn = plugin.getMainBusNumInputChannels();
        const auto numOut = plugin.getMainBusNumOutputChannels();
        const auto total = input.getNumSamples() + juce::jmax (0, extraSamples);

        juce::AudioBuffer<float> output (numOut, total);

        for (int start = 0; start < total; start += blockSize)
        {
            const auto count = juce::jmin (blockSize, total - start);
            // Refers to the memory of block without copying. Clearing all its channels silences
            // the sidechain and anything left from the previous output.
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), block.getNumChannels(), count);
            view.clear();

            // With 600 input samples, 400 extra and blocks of 512, the second block is 488 long
            // and takes 88 from the input; the rest stays silent.
            const auto fromInput = juce::jlimit (0, count, input.getNumSamples() - start);

            for (int ch = 0; ch < juce::jmin (numIn, input.getNumChannels()); ++ch)
                if (fromInput > 0)
                    view.copyFrom (ch, 0, input, ch, start, fromInput);

            midi.clear();
            plugin.processBlock (view, midi);
            playHead.advance (count);

            for (int ch = 0; ch < numOut; ++ch)
                output.copyFrom (ch, start, view, ch, 0, count);
        }

        return output;
    }

}   // namespace kelva_host
