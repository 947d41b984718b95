/*
 * Runs a KelvaProcessor without a host: the constructor sets buses and play head, prepare() passes
 * on rate and block size, and render() feeds the input through in blocks. Parameters are set and
 * read in plain values. startTransport() fills the play head that render() then moves along before
 * each block. Call prepare() before the first render(), as the constructor does not.
 */
#pragma once

#include "plugin/KelvaProcessor.h"

#include <memory>
#include <vector>

namespace kelva_test
{

    /** A play head whose position a test sets directly. */
    struct TestPlayHead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return position; }

        juce::Optional<PositionInfo> position;
    };

    /** One processor, driven the way the VST3 client drives it. */
    struct ProcessorHarness
    {
        explicit ProcessorHarness (double rate = 48000.0, int maximumBlockSize = 512,
                                   juce::AudioChannelSet main = juce::AudioChannelSet::stereo(),
                                   juce::AudioChannelSet sidechain = juce::AudioChannelSet::disabled())
            : sampleRate (rate), maximumBlock (maximumBlockSize)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (main);
            // Added even when disabled, so the layout always has two input buses and the sidechain
            // stays at index 1.
            layout.inputBuses.add (sidechain);
            layout.outputBuses.add (main);
            processor->setBusesLayout (layout);
            processor->setPlayHead (&playHead);
        }

        void prepare()
        {
            // Comes first so that the processor's own getSampleRate() and getBlockSize() are
            // already right inside prepareToPlay.
            processor->setRateAndBufferSizeDetails (sampleRate, maximumBlock);
            processor->prepareToPlay (sampleRate, maximumBlock);
        }

        void set (const juce::String& id, float plainValue)
        {
            auto* p = processor->presetState.getParameter (id);
            jassert (p != nullptr);
            // Parameters take normalised values, so the plain value is converted through the
            // parameter's own range first.
            p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
        }

        float get (const juce::String& id) const { return processor->presetState.getRawParameterValue (id)->load(); }

        int mainChannels() const { return processor->getMainBusNumInputChannels(); }
        int totalInputChannels() const { return processor->getTotalNumInputChannels(); }

        /** Processes `input` (one vector per main channel; sidechain channels follow)
        in blocks of the given sizes, cycling through them. Returns the main output. */
        std::vector<std::vector<float>> render (const std::vector<std::vector<float>>& input,
                                                const std::vector<int>& blockSizes)
        {
            // The first channel sets the length; every other input channel must be at least as
            // long.
            const int numSamples = input.empty() ? 0 : (int) input[0].size();
            // processBlock works in place, so the buffer needs room for the larger of the input
            // and output channel counts.
            const int channels = std::max (totalInputChannels(), processor->getTotalNumOutputChannels());

            std::vector<std::vector<float>> output ((size_t) mainChannels(), std::vector<float> ((size_t) numSamples));
            juce::MidiBuffer midi;

            // Sizes 64 and 100 cut 200 samples into 64, 100 and 36. The list must not be empty and
            // its sizes must be positive, or the loop cannot advance; they are not limited to
            // maximumBlock.
            for (int pos = 0, b = 0; pos < numSamples; ++b)
            {
                const int n = std::min (blockSizes[(size_t) b % blockSizes.size()], numSamples - pos);
                juce::AudioBuffer<float> buffer (channels, n);
                // Channels without supplied input, such as an omitted sidechain, are silent rather
                // than uninitialised.
                buffer.clear();

                for (int ch = 0; ch < (int) input.size() && ch < channels; ++ch)
                    buffer.copyFrom (ch, 0, input[(size_t) ch].data() + pos, n);

                // Done before processing, so the processor sees the position of the block's first
                // sample. A test that sets the position itself leaves advancePosition false to
                // hold it still. Each render() starts again from sample 0.
                if (playHead.position.hasValue() && advancePosition)
                    advance (pos);

                processor->processBlock (buffer, midi);

                for (int ch = 0; ch < mainChannels(); ++ch)
                    std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n,
                               output[(size_t) ch].data() + pos);

                pos += n;
            }

            return output;
        }

        /** A playing transport at the given tempo, advanced block by block from sample 0. */
        void startTransport (double bpm, double startPpq = 0.0)
        {
            juce::AudioPlayHead::PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (true);
            info.setPpqPosition (startPpq);
            playHead.position = info;
            transportBpm = bpm;
            transportStartPpq = startPpq;
            advancePosition = true;
        }

        void advance (int samplePosition)
        {
            auto info = *playHead.position;
            // Computed from the absolute sample position, so no rounding builds up over blocks. At
            // 48000 Hz and 120 bpm, sample 24000 is 0.5 s, one quarter note after the start.
            info.setPpqPosition (transportStartPpq + (samplePosition / sampleRate) * transportBpm / 60.0);
            info.setTimeInSamples (samplePosition);
            playHead.position = info;
        }

        double sampleRate;
        int maximumBlock;
        TestPlayHead playHead;
        bool advancePosition = false;
        double transportBpm = 120.0, transportStartPpq = 0.0;
        // Declared after playHead so that it is destroyed first, since it holds a pointer to that
        // play head.
        std::unique_ptr<KelvaProcessor> processor = std::make_unique<KelvaProcessor>();
    };

    /** Deterministic white noise in [-amplitude, amplitude]. */
    inline std::vector<float> noise (int numSamples, float amplitude = 0.5f, juce::int64 seed = 1)
    {
        // Uses the same formula as makeNoise, so equal seed, amplitude and length give the samples
        // of its first channel.
        juce::Random random (seed);
        std::vector<float> v ((size_t) numSamples);

        for (auto& x : v)
            x = amplitude * (2.0f * random.nextFloat() - 1.0f);

        return v;
    }

}   // namespace kelva_test
