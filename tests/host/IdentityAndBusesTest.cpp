/*
 * Checks what a host learns about the plug-in from a scan and from a live instance: its identity,
 * its lack of MIDI and its buses. A parameterised test then requests one bus layout per table row
 * on a fresh instance. Accepted layouts must take effect and carry sound, while refused ones must
 * leave the previous layout in place.
 */
#include <gtest/gtest.h>

#include "host/HostedKelva.h"
#include "host/TestSignals.h"

namespace kelva_test
{
    namespace
    {

        using Set = juce::AudioChannelSet;

        TEST (HostIdentity, ScanReportsKelvaByQuorvelAudio)
        {
            const auto& description = scannedDescription();

            EXPECT_EQ (description.name, "Kelva");
            EXPECT_EQ (description.manufacturerName, "Quorvel Audio");
            EXPECT_EQ (description.version, "1.1.0");
            EXPECT_EQ (description.pluginFormatName, "VST3");
            // The category is one string that can list several names, so the checks look for
            // substrings and do not depend on their order.
            EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
            EXPECT_TRUE (description.category.contains ("Filter")) << description.category;
            EXPECT_FALSE (description.isInstrument);
        }

        TEST (HostIdentity, InstanceTakesAndMakesNoMidi)
        {
            HostedKelva kelva;

            EXPECT_EQ (kelva.plugin().getName(), "Kelva");
            EXPECT_FALSE (kelva.plugin().acceptsMidi());
            EXPECT_FALSE (kelva.plugin().producesMidi());
        }

        TEST (HostBuses, MainStereoPairAndStereoSidechain)
        {
            HostedKelva kelva;
            auto& plugin = kelva.plugin();

            // The counts are asserted first because getBus returns null for an index out of range,
            // and the lines below dereference its result. True selects the inputs.
            ASSERT_EQ (plugin.getBusCount (true), 2);
            ASSERT_EQ (plugin.getBusCount (false), 1);

            EXPECT_EQ (plugin.getBus (true, 0)->getName(), "Input");
            EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");
            EXPECT_EQ (plugin.getBus (true, 1)->getName(), "Sidechain");

            EXPECT_EQ (plugin.getBus (true, 0)->getCurrentLayout(), Set::stereo());
            EXPECT_EQ (plugin.getBus (false, 0)->getCurrentLayout(), Set::stereo());
            EXPECT_EQ (plugin.getBus (true, 1)->getCurrentLayout(), Set::stereo());
            // The sidechain is on from the start, without the host having to enable it.
            EXPECT_TRUE (plugin.getBus (true, 1)->isEnabledByDefault());
        }

        //==============================================================================
        struct LayoutCase
        {
            // Also becomes part of the test's name, so it must be unique in the table and hold
            // only letters, digits or underscores.
            const char* name;
            Set input, output, sidechain;
            bool accepted;
        };

        // GoogleTest finds this by argument lookup and prints the case's name in place of the
        // struct's raw bytes.
        void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }

        // A disabled main bus is not in this table: VST3 lets a host switch buses off at will
        // (activateBus always succeeds, and the client then keeps every bus on), so the refusal
        // only shows in the speaker arrangements; Vst3FactoryTest checks it there.
        class HostLayouts : public ::testing::TestWithParam<LayoutCase>
        {};

        juce::AudioProcessor::BusesLayout layoutOf (const LayoutCase& c)
        {
            juce::AudioProcessor::BusesLayout layout;
            // The order sets the bus index: main input 0, sidechain 1. A disabled sidechain is
            // still added as an empty set, because the layout needs an entry for both input buses.
            layout.inputBuses.add (c.input);
            layout.inputBuses.add (c.sidechain);
            layout.outputBuses.add (c.output);
            return layout;
        }

        TEST_P (HostLayouts, AcceptedLayoutsApplyAndProcessRefusedOnesChangeNothing)
        {
            const auto& c = GetParam();
            HostedKelva kelva;
            auto& plugin = kelva.plugin();
            const auto request = layoutOf (c);
            const auto before = plugin.getBusesLayout();

            // The first call merely asks, the second applies the layout; both must give the same
            // answer.
            EXPECT_EQ (plugin.checkBusesLayoutSupported (request), c.accepted);
            EXPECT_EQ (plugin.setBusesLayout (request), c.accepted);

            if (! c.accepted)
            {
                // A refusal must not be half applied, for instance with the input changed and the
                // output not.
                EXPECT_TRUE (plugin.getBusesLayout() == before);
                return;
            }

            EXPECT_TRUE (plugin.getBusesLayout() == request);

            // Prepared after the layout change, so the plug-in is set up for the new channel
            // counts. The noise feeds the main bus in eight blocks of 512.
            kelva.prepare();
            const auto output = kelva.process (makeNoise (c.input.size(), 4096, 0.5f), 512);

            EXPECT_EQ (output.getNumChannels(), c.output.size());
            EXPECT_TRUE (allFinite (output));
            // All-zero output would be finite too, so a minimum level shows that signal really
            // gets through.
            EXPECT_GT (peakOf (output), 0.01f);
        }

        // Accepted are mono or stereo with equal main input and output, combined with no, a mono
        // or a stereo sidechain: 2 x 3 = 6 rows. The refused rows break one rule apiece. The
        // discrete sidechain has two channels just like stereo, so it shows that the channel types
        // count, not merely their number.
        INSTANTIATE_TEST_SUITE_P (
            HostCases, HostLayouts,
            ::testing::Values (
                LayoutCase { "MonoNoSidechain", Set::mono(), Set::mono(), Set::disabled(), true },
                LayoutCase { "MonoMonoSidechain", Set::mono(), Set::mono(), Set::mono(), true },
                LayoutCase { "MonoStereoSidechain", Set::mono(), Set::mono(), Set::stereo(), true },
                LayoutCase { "StereoNoSidechain", Set::stereo(), Set::stereo(), Set::disabled(), true },
                LayoutCase { "StereoMonoSidechain", Set::stereo(), Set::stereo(), Set::mono(), true },
                LayoutCase { "StereoStereoSidechain", Set::stereo(), Set::stereo(), Set::stereo(), true },
                LayoutCase { "MonoInStereoOut", Set::mono(), Set::stereo(), Set::disabled(), false },
                LayoutCase { "StereoInMonoOut", Set::stereo(), Set::mono(), Set::disabled(), false },
                LayoutCase { "ThreeChannelSidechain", Set::stereo(), Set::stereo(), Set::createLCR(), false },
                LayoutCase { "DiscreteSidechain", Set::stereo(), Set::stereo(), Set::discreteChannels (2), false }),
            [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    }   // namespace
}   // namespace kelva_test
