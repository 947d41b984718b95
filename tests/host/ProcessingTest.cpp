/*
 * Renders audio through a hosted instance and judges the buffers: finite at the tested rates and
 * block sizes, bounded while a parameter moves, unharmed by NaN and infinity, and free of jumps
 * around bypass. Two further tests read the latency and the tail length. Settings go in first,
 * prepare follows, and only then is audio processed or a figure read; changes during a run are
 * made in the callback that process takes, which receives the start sample of a block. Many checks
 * come in pairs, one for the property and one proving that the output was not simply silent or
 * unprocessed.
 */
#include <gtest/gtest.h>

#include "host/HostedKelva.h"
#include "host/TestSignals.h"
#include "support/RefractionTransitions.h"

#include <limits>

namespace kelva_test
{
    namespace
    {

        // Values are given as text and so pass through the same parsing that ValueForText tests.
        // Call it before prepare, as the tests here do. Mix is at 1 and beamLevel at 0 dB, so
        // strikes are heard at full level even with silent input.
        void setEveryStageOn (HostedKelva& kelva)
        {
            const std::pair<const char*, const char*> settings[] {
                { "slope", "24 dB" }, { "drive", "0.5" },    { "res", "0.7" },       { "mode", "0.5" },
                { "fan", "100 %" },   { "shimmer", "50 %" }, { "beamTrig", "Free" }, { "beamLevel", "0 dB" },
                { "beamRate", "20" }, { "mix", "1" },
            };

            for (const auto& [id, text] : settings)
                kelva.setText (id, text);
        }

        //==============================================================================
        class HostRatesAndBlocks : public ::testing::TestWithParam<std::tuple<double, int>>
        {};

        // Runs once for each pairing of four rates and four block sizes, 16 tests in all. The
        // instance is built with 512 throughout, while process uses the block size under test, so
        // most runs send blocks smaller than that figure.
        TEST_P (HostRatesAndBlocks, StrikesRingFiniteAtEveryRateAndBlockSize)
        {
            const auto [sampleRate, blockSize] = GetParam();
            HostedKelva kelva (sampleRate, 512);
            setEveryStageOn (kelva);
            kelva.prepare();

            // Silence in: whatever comes out is the strikes ringing the filter.
            const auto output = kelva.process (makeSilence (2, (int) (sampleRate / 4.0)), blockSize);

            EXPECT_TRUE (allFinite (output));
            // Without this a plug-in that returned only zeros would pass the finite check.
            EXPECT_GT (peakOf (output), 1.0e-3f);
        }

        INSTANTIATE_TEST_SUITE_P (HostCases, HostRatesAndBlocks,
                                  ::testing::Combine (::testing::Values (44100.0, 48000.0, 96000.0, 192000.0),
                                                      ::testing::Values (1, 17, 64, 512)),
                                  [] (const auto& testInfo)
                                  {
                                      // The cast to int matters: to_string on a double gives
                                      // "44100.000000", and GoogleTest allows no dot in a test
                                      // name. The result reads like 44100Hz_block17.
                                      return std::to_string ((int) std::get<0> (testInfo.param)) + "Hz_block"
                                             + std::to_string (std::get<1> (testInfo.param));
                                  });

        //==============================================================================
        // The refraction moved by the host between blocks, as automation moves it.
        class HostRefractionTransition : public ::testing::TestWithParam<std::tuple<size_t, TransitionInput>>
        {};

        // Sets the starting values, moves one parameter block by block and compares the peak level
        // during the move with the levels before and after it. The index stays within the list
        // because the suite is instantiated over a range ending at the list's size.
        TEST_P (HostRefractionTransition, StaysNearTheSteadyLevels)
        {
            const auto [index, inputKind] = GetParam();
            const auto transition = refractionTransitions()[index];
            constexpr auto sampleRate = transitionSampleRate;
            constexpr auto blockSize = transitionBlockSize;

            HostedKelva kelva (sampleRate, blockSize);

            // Applied before prepare, so that the first block already runs at the start of the
            // transition.
            for (const auto& [id, value] : startingValues (transition))
                kelva.setNormalised (id, value);

            kelva.prepare();

            const auto output =
                kelva.process (transitionInput (inputKind, sampleRate), blockSize,
                               [&] (int start) {
                                   // The value can change only at block starts and stays put
                                   // within a block, so the engine receives a staircase and has to
                                   // smooth it itself.
                                   kelva.setNormalised (transition.id, automatedValue (transition, start, sampleRate));
                               });

            const auto peaks = transitionPeaks (output, sampleRate);
            // The allowance depends on both the transition and the input kind. The streamed levels
            // appear only on failure and show whether the peak rose during the move or a steady
            // level was already off.
            EXPECT_LE (peaks.overshoot(), allowedOvershoot (transition, inputKind))
                << transition.name << " (" << nameOf (inputKind) << "): before " << peaks.before << " dB, during "
                << peaks.during << " dB, after " << peaks.after << " dB";
        }

        // Every transition runs with both the sine and the noise. Only the index goes into the
        // test name; the transition's own name is in the failure message.
        INSTANTIATE_TEST_SUITE_P (
            HostCases, HostRefractionTransition,
            ::testing::Combine (::testing::Range<size_t> (0, refractionTransitions().size()),
                                ::testing::Values (TransitionInput::sine220, TransitionInput::noise)),
            [] (const auto& testInfo)
            { return std::to_string (std::get<0> (testInfo.param)) + "_" + nameOf (std::get<1> (testInfo.param)); });

        //==============================================================================
        TEST (HostProcessing, NonFiniteInputIsProcessedAsSilenceAndTheEngineCarriesOn)
        {
            constexpr auto numSamples = 24000;
            constexpr auto blockSize = 480;
            const float nonFinite[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity() };

            // Both buffers start as the same noise and are then edited at the same positions:
            // clean gets zeros where dirty gets non-finite values. Any edit made to one alone
            // would break the bit comparison at the end.
            auto clean = makeNoise (2, numSamples, 0.3f);
            auto dirty = clean;

            // Scattered samples on each channel, and one whole block on both.
            for (int i = 1000, k = 0; i < numSamples; i += 2377, ++k)
            {
                // Channel and kind of value cycle with periods 2 and 3, so six steps cover every
                // pairing. The loop makes ten, from sample 1000 to 22393: k = 0 puts NaN on the
                // left, k = 1 plus infinity on the right.
                const auto ch = k % 2;
                clean.setSample (ch, i, 0.0f);
                dirty.setSample (ch, i, nonFinite[k % 3]);
            }

            for (int ch = 0; ch < 2; ++ch)
            {
                // Samples 4800 to 5279, exactly one processing block. Adding the channel to the
                // index gives the two channels different kinds at the same moment: NaN and plus
                // infinity at sample 4800.
                for (int i = 10 * blockSize; i < 11 * blockSize; ++i)
                {
                    clean.setSample (ch, i, 0.0f);
                    dirty.setSample (ch, i, nonFinite[(size_t) (i + ch) % 3]);
                }
            }

            for (const auto everyStage : { false, true })
            {
                SCOPED_TRACE (everyStage ? "every stage on" : "default settings");

                // New instances for each setting, so filter memory from the first pass cannot leak
                // into the second.
                HostedKelva reference, tested;

                if (everyStage)
                {
                    setEveryStageOn (reference);
                    setEveryStageOn (tested);
                }

                reference.prepare();
                tested.prepare();

                const auto expected = reference.process (clean, blockSize);
                const auto output = tested.process (dirty, blockSize);

                ASSERT_TRUE (allFinite (output));
                EXPECT_GT (peakOf (output), 0.01f);
                // Bit equality is stricter than finite output: it shows that a bad sample acts
                // exactly like a zero and leaves no trace in later blocks. The peak check before
                // it rules out two silent buffers agreeing.
                EXPECT_TRUE (bitEqual (output, expected));
            }
        }

        //==============================================================================
        float largestStep (const juce::AudioBuffer<float>& buffer, int start, int end)
        {
            float step = 0.0f;

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = juce::jmax (1, start); i < end; ++i)
                    step = std::max (step, std::abs (buffer.getSample (ch, i) - buffer.getSample (ch, i - 1)));

            return step;
        }

        // Largest distance between two buffers in the half-open range from start to end. The
        // channel count comes from a, so b needs at least as many channels, and both must reach
        // end. An empty range gives 0.
        float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start,
                                 int end)
        {
            float difference = 0.0f;

            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                for (int i = start; i < end; ++i)
                    difference = std::max (difference, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

            return difference;
        }

        TEST (HostProcessing, BypassCrossfadesWithoutClicksAndThenPassesTheInputThrough)
        {
            constexpr int blockSize = 480;
            constexpr int bypassOn = 20 * blockSize;
            constexpr int bypassOff = 60 * blockSize;
            constexpr int fade = 960;   // 20 ms at 48 kHz, for the crossfade and the input-gain ramp alike

            HostedKelva kelva;
            kelva.setText ("inGain", "-6");   // so that bypass also has to ramp the input gain back to unity
            kelva.prepare();

            auto& bypass = *kelva.plugin().getBypassParameter();
            const auto input = makeSine (2, 100 * blockSize, 440.0 / 48000.0, 0.5f);

            // The callback tests start for equality, so both switch points must be multiples of
            // blockSize; any other position would never match and the bypass would not move.
            const auto output = kelva.process (input, blockSize,
                                               [&] (int start)
                                               {
                                                   if (start == bypassOn)
                                                       bypass.setValueNotifyingHost (1.0f);
                                                   if (start == bypassOff)
                                                       bypass.setValueNotifyingHost (0.0f);
                                               });

            // Has to come first and stop the test, since the helpers below would pass over NaN.
            ASSERT_TRUE (allFinite (output));

            // Processed and dry differ a lot, so a hard switch would jump; the fades may only add
            // that difference, spread over 960 samples, to the signal's own steps.
            EXPECT_GT (largestDifference (output, input, bypassOn - fade, bypassOn), 0.1f);
            // For the 440 Hz sine at 0.5 the input's largest step is about 0.0288, so the limit is
            // 0.0317 + 0.0021, or roughly 0.034. A hard switch across the difference of more than
            // 0.1 found above could exceed that several times over.
            EXPECT_LE (largestStep (output, 1, output.getNumSamples()),
                       1.1f * largestStep (input, 1, input.getNumSamples()) + 2.0f / fade);

            // Still fading shortly before 960 samples, the input itself from then on.
            EXPECT_GT (largestDifference (output, input, bypassOn + fade - 50, bypassOn + fade), 0.0f);
            // Exactly 0, not merely small: from sample 10560 to 28800 the crossfade and the gain
            // ramp must both have ended, and the input must come through undelayed. The last check
            // then wants processing back within 50 samples of switching off.
            EXPECT_EQ (largestDifference (output, input, bypassOn + fade, bypassOff), 0.0f);
            EXPECT_GT (largestDifference (output, input, bypassOff, bypassOff + 50), 0.0f);
        }

        //==============================================================================
        TEST (HostProcessing, NoLatency)
        {
            HostedKelva kelva;
            kelva.prepare();
            // Read after prepare, so a delay reported only once the rate is known would be caught
            // too.
            EXPECT_EQ (kelva.plugin().getLatencySamples(), 0);
        }

        TEST (HostProcessing, TailFollowsTheResonatorAndIsInfiniteWhileStrikesOrSelfOscillationRun)
        {
            constexpr auto infinite = std::numeric_limits<double>::infinity();

            struct TailCase
            {
                const char* cutoff;
                const char* res;
                const char* beamLevel;
                // Given in samples for easy comparison at 48 kHz and held as a double so that
                // infinity fits: 14400 / 48000 is the 0.3 s floor.
                double samplesAt48k;
            };

            // Each row changes little against the first: more resonance or a lower cutoff
            // lengthens the tail, and 20 Hz at the default res already gives 22165 samples, about
            // 0.46 s. The level of -59.9 lies just above Off, so even the faintest strikes make
            // the tail endless.
            constexpr TailCase cases[] {
                { "1000", "0.3", "Off", 14400 },   // the defaults: the 0.3 s floor
                { "1000", "0.98", "Off", 34101 },    { "100", "0.95", "Off", 48691 },
                { "20", "0.3", "Off", 22165 },       { "1000", "0.3", "-59.9", infinite },   // strikes on
                { "1000", "0.99", "Off", infinite },                                         // no damping left
            };

            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String ("cutoff ") + c.cutoff + ", res " + c.res + ", beam " + c.beamLevel);

                HostedKelva kelva;
                kelva.setText ("cutoff", c.cutoff);
                kelva.setText ("res", c.res);
                kelva.setText ("beamLevel", c.beamLevel);
                kelva.prepare();

                const auto tail = kelva.plugin().getTailLengthSeconds();

                // Infinity needs its own branch, because the difference of two infinities is NaN
                // and a tolerance of one sample means nothing there.
                if (std::isinf (c.samplesAt48k))
                {
                    EXPECT_TRUE (std::isinf (tail)) << tail;
                }
                else
                {
                    EXPECT_NEAR (tail * 48000.0, c.samplesAt48k, 1.0);
                }
            }
        }

    }   // namespace
}   // namespace kelva_test
