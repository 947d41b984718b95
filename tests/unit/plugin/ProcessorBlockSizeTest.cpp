#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

using kelva_test::noise;
using kelva_test::ProcessorHarness;

// With settings fixed for the whole render, the output does not depend on how
// the host splits it into blocks. It does where the processor acts per block,
// by design:
//  - a parameter change reaches the engines at the next block, so its glide
//    starts on a block boundary;
//  - in Sync mode the strike clock is re-aligned at every block;
//  - while the host is stopped, clock-driven strikes rest from the next block;
//  - the output guard resets an engine at the end of the chunk that failed;
//  - a NaN setting restarts the engines' glides at every block.
namespace
{
    struct RenderSetup
    {
        const char* name;
        std::vector<std::pair<const char*, float>> parameters;
        bool transport;
    };

    std::vector<std::vector<float>> renderWithBlocks (const RenderSetup& setup, int blockSize,
                                                      const std::vector<std::vector<float>>& input)
    {
        ProcessorHarness h (48000.0, 512, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());

        for (const auto& [id, value] : setup.parameters)
            h.set (id, value);

        h.prepare();

        if (setup.transport)
            h.startTransport (120.0);

        return h.render (input, { blockSize });
    }
}

TEST (ProcessorBlockSize, FixedSettingsGiveTheSameOutputForAnyBlockSize)
{
    const RenderSetup setups[] = {
        { "defaults", {}, false },
        { "every stage, free strikes",
          { { "slope", 1.0f },
            { "drive", 0.6f },
            { "res", 0.9f },
            { "mode", 0.3f },
            { "fan", 1.0f },
            { "shimmer", 0.8f },
            { "rate", 3.0f },
            { "beamLevel", 0.0f },
            { "beamRate", 7.0f },
            { "mix", 1.0f } },
          false },
        { "gated input strikes",
          { { "beamLevel", -3.0f }, { "beamSourceAudio", 1.0f }, { "beamRate", 11.0f }, { "inGain", 4.0f } },
          false },
        { "hit mode from the sidechain",
          { { "beamLevel", 0.0f }, { "beamTrig", 2.0f }, { "beamSource", 1.0f }, { "beamSens", -30.0f } },
          false },
        { "sync strikes on a playing transport",
          { { "beamLevel", 0.0f }, { "beamTrig", 1.0f }, { "beamDivision", 6.0f } },
          true },
    };

    constexpr int numSamples = 24000;

    // Bursts, so that transient detection has something to find.
    std::vector<std::vector<float>> input;
    for (int ch = 0; ch < 4; ++ch)
    {
        auto signal = noise (numSamples, 0.4f, 20 + ch);
        for (int i = 0; i < numSamples; ++i)
            if ((i / 3000) % 2 == 1)
                signal[(size_t) i] = 0.0f;
        input.push_back (signal);
    }

    for (const auto& setup : setups)
    {
        const auto reference = renderWithBlocks (setup, 512, input);

        for (const int blockSize : { 1, 7, 64 })
            EXPECT_EQ (renderWithBlocks (setup, blockSize, input), reference)
                << setup.name << ", blocks of " << blockSize;
    }
}
