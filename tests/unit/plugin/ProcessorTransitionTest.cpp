/*
 * Measures how far the level jumps when a refraction parameter is automated during playback. Each
 * test takes one entry of refractionTransitions and one kind of input, prepares the processor at
 * the entry's starting values, and feeds it block by block while moving the parameter. The audio
 * is processed in place, so the buffer that held the input ends up holding the output whose peaks
 * are compared with the allowed overshoot.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "support/RefractionTransitions.h"

#include <cstdio>

namespace kelva_test
{
    namespace
    {

        // The parameter is an index into refractionTransitions, not the entry itself, so that
        // function must return the same list in the same order at registration and in the test
        // body.
        class ProcessorTransition : public ::testing::TestWithParam<std::tuple<size_t, TransitionInput>>
        {};

        // The value is the normalised one, from 0 to 1, not plain units such as Hz or dB, and id
        // must name an existing parameter.
        void setNormalised (KelvaProcessor& processor, const char* id, float value)
        {
            processor.presetState.getParameter (id)->setValueNotifyingHost (value);
        }

        // The refraction moved while audio plays, with the change made between blocks as a
        // host's automation makes it: no overshoot of more than 6 dB over the louder steady state.
        TEST_P (ProcessorTransition, StaysNearTheSteadyLevels)
        {
            const auto [index, inputKind] = GetParam();
            const auto transition = refractionTransitions()[index];
            constexpr auto sampleRate = transitionSampleRate;
            constexpr auto blockSize = transitionBlockSize;

            ProcessorHarness harness (sampleRate, blockSize);
            auto& processor = *harness.processor;

            // Set before prepare, so that the processor starts at these values instead of gliding
            // towards them.
            for (const auto& [id, value] : startingValues (transition))
                setNormalised (processor, id, value);

            harness.prepare();

            auto buffer = transitionInput (inputKind, sampleRate);
            juce::MidiBuffer midi;

            for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
            {
                // The value is taken at the block's first sample and holds for the whole block, so
                // the parameter moves in steps of one block.
                setNormalised (processor, transition.id, automatedValue (transition, start, sampleRate));
                // Refers to the samples in buffer without copying them, so processBlock writes its
                // result back there. The last block is cut to what remains.
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                                std::min (blockSize, buffer.getNumSamples() - start));
                processor.processBlock (block, midi);
            }

            const auto peaks = transitionPeaks (buffer, sampleRate);
            std::printf ("  %-34s %-5s before %6.2f dB  during %6.2f dB  after %6.2f dB  overshoot %+5.2f dB\n",
                         transition.name.c_str(), nameOf (inputKind), peaks.before, peaks.during, peaks.after,
                         peaks.overshoot());

            // A NaN overshoot fails as well, since it compares false with any limit.
            EXPECT_LE (peaks.overshoot(), allowedOvershoot (transition, inputKind)) << transition.name;
        }

        // GoogleTest needs unique names made of letters, digits and underscores, so the index and
        // input kind form the name and transition.name appears only in the output.
        INSTANTIATE_TEST_SUITE_P (
            ProcessorCases, ProcessorTransition,
            ::testing::Combine (::testing::Range<size_t> (0, refractionTransitions().size()),
                                ::testing::Values (TransitionInput::sine220, TransitionInput::noise)),
            [] (const auto& testInfo)
            { return std::to_string (std::get<0> (testInfo.param)) + "_" + nameOf (std::get<1> (testInfo.param)); });

    }   // namespace
}   // namespace kelva_test
