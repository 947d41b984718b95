/*
 * Checks how saved parameter trees from older states are brought up to the current set of
 * children. Small trees are built from id and value pairs, passed through migrateState or
 * addMissingInputGain, and read back as ordered pairs of id and number. The tests also hold both
 * functions to their limits: the argument stays unchanged, current children keep their values, and
 * trees of another type come back as equal copies.
 */
#include <gtest/gtest.h>

#include "state/StateMigration.h"
#include "unit/state/StateTestProcessor.h"

using kelva_test::StateTestProcessor;

namespace
{
    using Children = std::vector<std::pair<juce::String, juce::var>>;
    using Expected = std::vector<std::pair<juce::String, double>>;

    // The preset name on the root is there to show that properties outside the children survive a
    // migration.
    juce::ValueTree makeTree (const Children& children, const juce::Identifier& type = "PARAMS")
    {
        juce::ValueTree tree (type);
        tree.setProperty ("quorvelPresetName", "Old Preset", nullptr);

        for (const auto& [id, value] : children)
        {
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", id, nullptr);

            // A void value leaves the property out altogether, which is how the table expresses a
            // child without a value.
            if (! value.isVoid())
                child.setProperty ("value", value, nullptr);

            tree.appendChild (child, nullptr);
        }

        return tree;
    }

    // Keeps order and duplicates, so comparing two results checks both. The cast to double makes
    // the text "440" and the number 440 equal, and a missing value reads as 0.
    Expected childrenOf (const juce::ValueTree& tree)
    {
        Expected result;

        for (const auto& child : tree)
            result.emplace_back (child.getProperty ("id").toString(), (double) child.getProperty ("value"));

        return result;
    }
}

//==============================================================================
TEST (StateMigration, ConvertsOlderTrees)
{
    struct Case
    {
        const char* name;
        Children input;
        Expected expected;
    };

    // beamSync is always removed, and beamTrig, beamSourceAudio and inGain are appended in that
    // order where missing. The switch is on above 0.5, compared as float: floats just above 0.5
    // are about 6e-8 apart, so 0.50000001 becomes 0.5 and is off. Infinite and NaN values count as
    // 0, not as on. With beamSync 1, mix 0.5, beamSync 0, the first switch sets beamTrig to 1,
    // both switches go, and mix moves to the front.
    const Case cases[] = {
        { "sync switch on, nothing newer",
          { { "cutoff", "440" }, { "beamSync", "1" }, { "res", "0.5" } },
          { { "cutoff", 440 }, { "res", 0.5 }, { "beamTrig", 1 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "sync switch exactly 0.5 is off",
          { { "beamSync", "0.5" } },
          { { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "0.50000001 is 0.5 in float",
          { { "beamSync", "0.50000001" } },
          { { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "0.6 is on", { { "beamSync", "0.6" } }, { { "beamTrig", 1 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "a stored number",
          { { "beamSync", 1.0 } },
          { { "beamTrig", 1 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "inf is no number",
          { { "beamSync", "inf" } },
          { { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "1e999 is no number",
          { { "beamSync", "1e999" } },
          { { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "nan is no number",
          { { "beamSync", "nan" } },
          { { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "sync switch without a value",
          { { "beamSync", {} } },
          { { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "no trigger at all",
          { { "cutoff", "440" } },
          { { "cutoff", 440 }, { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "the first of two sync switches decides",
          { { "beamSync", "1" }, { "mix", "0.5" }, { "beamSync", "0" } },
          { { "mix", 0.5 }, { "beamTrig", 1 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "the first of two sync switches decides, off",
          { { "beamSync", "0" }, { "beamSync", "1" } },
          { { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "a current trigger wins over a stray switch",
          { { "beamSync", "1" }, { "beamTrig", "2" }, { "cutoff", "440" } },
          { { "beamTrig", 2 }, { "cutoff", 440 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
        { "newer children keep their values",
          { { "inGain", "-6" }, { "beamSourceAudio", "1" }, { "beamTrig", "0" } },
          { { "inGain", -6 }, { "beamSourceAudio", 1 }, { "beamTrig", 0 } } },
        { "ids are case-sensitive",
          { { "BeamSync", "1" } },
          { { "BeamSync", 1 }, { "beamTrig", 0 }, { "beamSourceAudio", 0 }, { "inGain", 0 } } },
    };

    for (const auto& c : cases)
    {
        const auto input = makeTree (c.input);
        // A ValueTree is a handle to shared data, so a plain assignment would change along with
        // input and the later comparison would prove nothing.
        const auto before = input.createCopy();

        const auto migrated = migrateState (input);

        EXPECT_EQ (childrenOf (migrated), c.expected) << c.name;
        EXPECT_TRUE (input.isEquivalentTo (before)) << c.name << ": the argument changed";
        EXPECT_EQ (migrated.getProperty ("quorvelPresetName").toString(), "Old Preset") << c.name;

        // childrenOf reads only ids and values, so the type of the appended children is checked
        // here.
        for (const auto& child : migrated)
            EXPECT_TRUE (child.hasType ("PARAM")) << c.name;
    }
}

TEST (StateMigration, MigratesIntoACopy)
{
    const auto input = makeTree ({ { "beamSync", "1" } });
    const auto migrated = migrateState (input);

    // The temporary is a second handle to the data of migrated, which gets round its const. The
    // write would reach input too if both shared one tree.
    juce::ValueTree (migrated).setProperty ("quorvelPresetName", "Changed", nullptr);
    EXPECT_EQ (input.getProperty ("quorvelPresetName").toString(), "Old Preset");
    EXPECT_EQ (input.getNumChildren(), 1);
}

TEST (StateMigration, LeavesACurrentTreeAsItIs)
{
    StateTestProcessor processor;
    // Not the 0 that migration adds for a missing trigger, so an overwritten value would show.
    processor.setPlain ("beamTrig", 2.0f);
    processor.presetState.setPresetName ("Current", nullptr);

    const auto current = processor.presetState.copyState();
    // With all 21 children present there is nothing to add, which makes equality the right
    // expectation.
    ASSERT_EQ (current.getNumChildren(), 21);

    EXPECT_TRUE (migrateState (current).isEquivalentTo (current));
}

TEST (StateMigration, LeavesOtherTreesAlone)
{
    // The type must match PARAMS exactly: neither lower case nor the type of a single child is
    // enough, and beamSync stays in place.
    for (const auto* type : { "Preset", "params", "PARAM" })
    {
        const auto input = makeTree ({ { "beamSync", "1" } }, type);
        const auto migrated = migrateState (input);

        EXPECT_TRUE (migrated.isEquivalentTo (input)) << type;
        // For ValueTree, == asks whether both handles share the same data, while isEquivalentTo
        // compares content.
        EXPECT_FALSE (migrated == input) << type << ": not a copy";
    }

    EXPECT_FALSE (migrateState ({}).isValid());
}

// This step works alone: beamTrig and beamSourceAudio are missing here too and are not added. An
// existing gain of -3 stays, and an invalid tree comes back invalid instead of gaining a child.
TEST (StateMigration, AddsAMissingInputGainOnly)
{
    EXPECT_EQ (childrenOf (addMissingInputGain (makeTree ({ { "cutoff", "440" } }))),
               (Expected { { "cutoff", 440 }, { "inGain", 0 } }));

    EXPECT_EQ (childrenOf (addMissingInputGain (makeTree ({ { "inGain", "-3" } }))), (Expected { { "inGain", -3 } }));

    EXPECT_FALSE (addMissingInputGain ({}).isValid());
}
