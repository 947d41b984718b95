/*
 * Restores arbitrary bytes into a processor, saves its state again, parses the result and renders
 * one block, checking parameters and output on the way. The processor is shared by all inputs of a
 * run, so what one leaves behind is the starting point of the next.
 */
#include "fuzz/FuzzSupport.h"

#include "plugin/KelvaProcessor.h"
#include "state/StrictXmlReader.h"

#include <cstdint>
#include <vector>

// A host state as a project hands it over: restore, save, and one block of audio.
namespace
{
    constexpr int blockSize = 64;

    struct Instance
    {
        Instance()
        {
            processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
            // Preparing once is enough because every block has this same size.
            processor.prepareToPlay (48000.0, blockSize);
        }

        KelvaProcessor processor;
        juce::AudioBuffer<float> buffer { 4, blockSize };
        juce::MidiBuffer midi;
    };
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kelva_fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Instance instance;
    auto& p = instance.processor;

    // An exact heap copy, so that any read past the host's data shows.
    const std::vector<std::uint8_t> exact (data, data + size);
    p.setStateInformation (exact.data(), (int) exact.size());
    kelva_fuzz::checkParameters (p);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    kelva_fuzz::check (parseXmlBlock (saved.getData(), saved.getSize()) != nullptr, "a saved state does not read back");

    // Refilled for each input, as processBlock overwrites the buffer. Channels are shifted by 7
    // samples each, so they differ.
    for (int ch = 0; ch < instance.buffer.getNumChannels(); ++ch)
        for (int i = 0; i < blockSize; ++i)
            instance.buffer.setSample (ch, i, 0.9f * std::sin (0.05f * (float) (i + 7 * ch)));

    p.processBlock (instance.buffer, instance.midi);

    // Only the two configured outputs are checked, not the buffer's other two channels.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            kelva_fuzz::check (std::isfinite (instance.buffer.getSample (ch, i)), "a non-finite output sample");

    return 0;
}
