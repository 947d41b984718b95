/*
 * Checks the parameters as a host sees them, through the plug-in that a HostedKelva holds. One
 * test walks the hosted list beside expectedParameters, one compares the host's bypass with the
 * parameter found by id, and two use TextCase rows in opposite directions, from normalised value
 * to text and back. Each test builds its own HostedKelva, so values do not carry over from one
 * test to the next.
 */
#include <gtest/gtest.h>

#include "host/HostedKelva.h"
#include "host/KelvaParameters.h"

namespace kelva_test
{
    namespace
    {

        TEST (HostParameters, TwentyOneInOrderWithNamesIdsAndDefaults)
        {
            HostedKelva kelva;
            auto& plugin = kelva.plugin();

            // Stops here on a mismatch, because the loop uses one index for both lists and needs
            // that many entries in each. Order is part of the check: two swapped parameters fail
            // by id even when the count is right.
            ASSERT_EQ (plugin.getParameters().size(), (int) expectedParameters.size());

            for (int i = 0; i < (int) expectedParameters.size(); ++i)
            {
                const auto& expected = expectedParameters[(size_t) i];
                SCOPED_TRACE (expected.id);
                auto* hosted = plugin.getHostedParameter (i);

                EXPECT_EQ (hosted->getParameterID(), juce::String (expected.vst3Id));
                EXPECT_EQ (hosted->getName (100), expected.name);
                EXPECT_EQ (hosted->getLabel(), "");
                EXPECT_TRUE (hosted->isAutomatable());
                // A new instance has to report the default and also stand at it, so the table's
                // number is compared with both.
                EXPECT_NEAR (hosted->getDefaultValue(), expected.defaultNormalised, 1e-6);
                EXPECT_NEAR (hosted->getValue(), expected.defaultNormalised, 1e-6);

                // The hosting layer reports stepCount + 1 steps for stepped parameters.
                EXPECT_EQ (hosted->isDiscrete(), expected.stepCount > 0);

                // Continuous parameters have a stepCount of 0 and get no check on their number of
                // steps. A two-way switch has a stepCount of 1 and must report 2.
                if (expected.stepCount > 0)
                {
                    EXPECT_EQ (hosted->getNumSteps(), expected.stepCount + 1);
                }
            }
        }

        TEST (HostParameters, HostBypassIsThePluginsBypassParameter)
        {
            HostedKelva kelva;
            auto* bypass = kelva.plugin().getBypassParameter();

            ASSERT_NE (bypass, nullptr);
            // Compares addresses, so a second parameter that merely looks the same would fail.
            EXPECT_EQ (bypass, &kelva.parameter ("bypass"));
            EXPECT_EQ (bypass->getName (100), "Bypass");
        }

        // One row for both directions: TextForValue feeds in normalised and expects text,
        // ValueForText feeds in text and expects normalised.
        struct TextCase
        {
            const char* id;
            float normalised;
            const char* text;
        };

        TEST (HostParameters, TextForValue)
        {
            // Texts are compared exactly, so decimals and units count as well as the value. Linear
            // rows can be checked by hand: spread runs from 1 to 8 octaves, so 5/7 gives 1 + 5 =
            // 6.00 oct. Cutoff changes its unit between 20 Hz and 1.00 kHz.
            constexpr TextCase cases[] {
                { "cutoff", 0.5f, "1.00 kHz" },
                { "cutoff", 0.0f, "20 Hz" },
                { "cutoff", 1.0f, "20.00 kHz" },
                { "res", 0.3f, "0.300" },
                { "drive", 0.0f, "0.000" },
                { "mode", 0.5f, "0.500" },
                { "mix", 1.0f, "1.000" },
                { "outGain", 0.5f, "0.00 dB" },
                { "outGain", 1.0f, "18.00 dB" },
                { "fan", 0.5f, "50.00 %" },
                { "fan", 1.0f, "100.00 %" },
                { "spread", 5.0f / 7.0f, "6.00 oct" },
                { "tilt", 0.0f, "-1.000" },
                { "shimmer", 0.25f, "25.0 %" },
                { "rate", 0.5f, "1.121 Hz" },
                { "beamLevel", 0.0f, "Off" },
                { "beamLevel", 1.0f, "0.0 dB" },
                { "beamLevel", 0.5f, "-30.0 dB" },
                { "beamSens", 0.6f, "-24.0 dB" },
                { "beamRate", 0.5f, "3.62 Hz" },
                { "inGain", 2.0f / 3.0f, "0.0 dB" },
                { "inGain", 0.0f, "-24.0 dB" },
                { "slope", 0.0f, "12 dB" },
                { "slope", 1.0f, "24 dB" },
                { "bypass", 0.0f, "Off" },
                { "bypass", 1.0f, "On" },
                { "beamTrig", 0.0f, "Free" },
                { "beamTrig", 0.5f, "Sync" },
                { "beamTrig", 1.0f, "Hit" },
                { "beamSource", 0.0f, "Int" },
                { "beamSource", 1.0f, "Ext" },
                { "beamDivision", 0.25f, "1/4" },
                { "beamDivision", 0.625f, "1/8T" },
                { "beamDivision", 1.0f, "1/32" },
                { "beamSourceAudio", 0.0f, "Off" },
                { "beamSourceAudio", 1.0f, "On" },
            };

            HostedKelva kelva;

            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.normalised));
                // The limit of 1024 characters is far above the longest text, so nothing is cut
                // off.
                EXPECT_EQ (kelva.parameter (c.id).getText (c.normalised, 1024), c.text);
            }
        }

        TEST (HostParameters, ValueForText)
        {
            // Maps 20 Hz to 20 kHz onto 0 to 1 with 1 kHz in the middle: there the ratio is 980 /
            // 19980, and the skew is chosen so that this power comes out as 0.5. Frequencies below
            // 20 Hz would give a negative base and NaN.
            const auto cutoffNormalised = [] (double hz)
            {
                const auto skew = std::log (0.5) / std::log ((1000.0 - 20.0) / (20000.0 - 20.0));
                return (float) std::pow ((hz - 20.0) / (20000.0 - 20.0), skew);
            };

            // Units may be left out, and "1.2 kHz" must scale to 1200. Out-of-range "99999" ends
            // at the top and "k2", which does not start with a number, at the bottom. "offset"
            // must land on Off; read as the number 0 it would mean 0 dB, which is normalised 1.
            const TextCase cases[] {
                { "cutoff", cutoffNormalised (1200.0), "1.2 kHz" },
                { "cutoff", cutoffNormalised (800.0), "800" },
                { "cutoff", 1.0f, "99999" },
                { "cutoff", 0.0f, "k2" },
                { "res", 0.75f, "0.75" },
                { "mix", 0.5f, "0.5" },
                { "outGain", 15.0f / 36.0f, "-3 dB" },
                { "fan", 0.5f, "50 %" },
                { "spread", 2.0f / 7.0f, "3 oct" },
                { "shimmer", 0.25f, "25" },
                { "rate", 0.399483f, "0.6 Hz" },
                { "beamLevel", 0.0f, "Off" },
                { "beamLevel", 0.0f, "offset" },
                { "beamLevel", 0.5f, "-30 dB" },
                { "beamSens", 0.5f, "-30" },
                { "inGain", 21.0f / 36.0f, "-3" },
                { "slope", 1.0f, "24 dB" },
                { "bypass", 1.0f, "On" },
                { "bypass", 0.0f, "Off" },
                { "beamTrig", 0.5f, "Sync" },
                { "beamTrig", 1.0f, "Hit" },
                { "beamSource", 1.0f, "Ext" },
                { "beamDivision", 0.625f, "1/8T" },
                { "beamSourceAudio", 1.0f, "On" },
            };

            HostedKelva kelva;

            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.id) + " from \"" + c.text + "\"");
                EXPECT_NEAR (kelva.parameter (c.id).getValueForText (c.text), c.normalised, 2e-6);
            }
        }

    }   // namespace
}   // namespace kelva_test
