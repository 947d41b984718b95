/*
 * Checks how the values in a state tree are made usable, first on hand-built trees given to
 * repairParameterValues and then through restore(), which goes from XML text to a live processor.
 * On that route the root tag is adopted, the tree is migrated, its values are repaired against the
 * processor's parameters, and the result then replaces the state. The processor has 21 parameters,
 * and the expected child counts rest on that: the children given plus one for each parameter
 * without a child.
 */
#include <gtest/gtest.h>

#include "state/StateMigration.h"
#include "state/StateRepair.h"
#include "unit/state/StateTestProcessor.h"

#include <cmath>
#include <limits>

using kelva_test::StateTestProcessor;

namespace
{
    // Returns the first match whatever its type, or an invalid tree when no child has the id.
    juce::ValueTree childWithId (const juce::ValueTree& tree, const juce::String& id)
    {
        return tree.getChildWithProperty ("id", id);
    }

    // The default is stored normalised to 0..1; converting it gives the plain units that the
    // tree's value property uses.
    float defaultPlain (StateTestProcessor& processor, const juce::String& id)
    {
        auto& p = processor.parameter (id);
        return p.convertFrom0to1 (p.getDefaultValue());
    }

    // What the processor does with a restored block's XML.
    bool restore (StateTestProcessor& processor, const juce::String& xmlText)
    {
        const auto xml = juce::parseXML (xmlText);

        // Malformed text gives a null pointer, so that test must come first. Either failure
        // returns before the state is touched.
        if (xml == nullptr || ! adoptParameterStateTag (*xml))
            return false;

        auto& state = processor.presetState;
        // The tag has to be adopted before fromXml(), which takes the tree's type from it.
        // Migration comes before repair, so the values it leaves behind are checked as well.
        const auto repaired = repairParameterValues (migrateState (juce::ValueTree::fromXml (*xml)), state);

        const juce::ScopedLock lock (state.stateLock);
        state.replaceState (repaired);
        return true;
    }
}

//==============================================================================
TEST (StateRepair, RecognisesTheStateTagInAnyCase)
{
    for (const auto* tag : { "PARAMS", "params", "Params" })
    {
        juce::XmlElement root (tag);
        EXPECT_TRUE (isParameterStateTag (root)) << tag;
        EXPECT_TRUE (adoptParameterStateTag (root)) << tag;
        // Value tree types are compared by case, so adopting must produce this exact spelling.
        EXPECT_EQ (root.getTagName(), "PARAMS") << tag;
    }

    // Near misses such as one letter less or one more: the whole tag has to match, and a refused
    // root keeps its own.
    for (const auto* tag : { "PARAM", "PARAMSX", "Preset", "PARAMS2" })
    {
        juce::XmlElement root (tag);
        EXPECT_FALSE (isParameterStateTag (root)) << tag;
        EXPECT_FALSE (adoptParameterStateTag (root)) << tag;
        EXPECT_EQ (root.getTagName(), tag) << tag;
    }
}

TEST (StateRepair, UnusableValuesTakeTheDefaultAndHugeOnesTheRangeEnd)
{
    StateTestProcessor processor;
    const auto fallback = defaultPlain (processor, "cutoff");
    // The ends of the cutoff range in plain units.
    constexpr double top = 20000.0, bottom = 20.0;

    struct Case
    {
        const char* name;
        // A void var means that the child gets no value property.
        juce::var value;
        double expected;
    };

    // Values that are no finite double, such as "1e999", take the default. "1e39" is a finite
    // double but exceeds the largest float, about 3.4e38, so it becomes the range end, 20000.
    // 50000 fits a float and passes through unchanged although it lies outside the range.
    const Case cases[] = {
        { "nan", "nan", fallback },
        { "inf", "inf", fallback },
        { "-inf", "-inf", fallback },
        { "overflow", "1e999", fallback },
        { "beyond float", "1e39", top },
        { "beyond float, below", "-1e39", bottom },
        { "long exponent", "1e4294967297", fallback },   // the framework alone reads 10
        { "no value", {}, fallback },
        { "NaN number", std::numeric_limits<double>::quiet_NaN(), fallback },
        { "huge number", 1.0e300, top },
        { "plain text number", "440", 440.0 },
        { "blanks around it", " 2500 ", 2500.0 },
        { "stored number", 523.25, 523.25 },
        { "out of range", "50000", 50000.0 },   // the framework clamps it
        { "not a number", "abc", 0.0 },         // read as 0, as the framework would
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("PARAMS");
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", "cutoff", nullptr);

        if (! c.value.isVoid())
            child.setProperty ("value", c.value, nullptr);

        tree.appendChild (child, nullptr);

        const auto repaired = repairParameterValues (tree, processor.presetState);
        // The reference outlives the temporary child handle because repaired still holds the node.
        const auto& value = childWithId (repaired, "cutoff").getProperty ("value");

        // The result is a number even when the input was text: "440" comes back as 440.0.
        EXPECT_TRUE (value.isDouble()) << c.name;
        EXPECT_DOUBLE_EQ ((double) value, c.expected) << c.name;

        // NaN equals nothing, and JUCE cannot turn a NaN var into text.
        const auto& original = child.getProperty ("value");
        // Handles to a value tree share one node, so a repair done in place on tree would be
        // visible through child. Type is compared first, then text or number, and two NaNs count
        // as equal.
        const auto unchanged =
            original.hasSameTypeAs (c.value)
            && (original.isString() ? original.toString() == c.value.toString()
                                    : (original.isVoid() || (double) original == (double) c.value
                                       || (std::isnan ((double) original) && std::isnan ((double) c.value))));
        EXPECT_TRUE (unchanged) << c.name << ": the argument changed";
        EXPECT_EQ (child.hasProperty ("value"), ! c.value.isVoid()) << c.name;
    }
}

TEST (StateRepair, AddsMissingParametersAndKeepsEverythingElse)
{
    StateTestProcessor processor;

    // The children are a known parameter, an id that no parameter has, a node of another type and
    // a PARAM without an id. Just the first is a candidate for repair, so the "nan" texts in the
    // others must survive.
    const auto tree = juce::ValueTree::fromXml ("<PARAMS quorvelPresetName=\"Kept\" extra=\"1\">"
                                                "  <PARAM id=\"res\" value=\"0.5\"/>"
                                                "  <PARAM id=\"legacyThing\" value=\"nan\"/>"
                                                "  <META note=\"x\"/>"
                                                "  <PARAM value=\"nan\"/>"
                                                "</PARAMS>");

    const auto repaired = repairParameterValues (tree, processor.presetState);

    EXPECT_EQ (repaired.getProperty ("quorvelPresetName").toString(), "Kept");
    EXPECT_EQ (repaired.getProperty ("extra").toString(), "1");

    // The first four children stay as they were, in order.
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE (repaired.getChild (i).isEquivalentTo (tree.getChild (i))) << i;

    // Left out of the loop above because its value may turn from the text "0.5" into a number.
    EXPECT_DOUBLE_EQ ((double) repaired.getChild (0).getProperty ("value"), 0.5);

    // Then one child per missing parameter, in the processor's order, at its default.
    ASSERT_EQ (repaired.getNumChildren(), 4 + 20);
    // Added children begin after the four given ones; there are 20 because res is the one
    // parameter already present.
    int next = 4;

    for (auto* p : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);

        if (parameter->paramID == "res")
            continue;

        // The index moves on for missing parameters alone, so a gap or a swapped pair among the
        // added children would show.
        const auto child = repaired.getChild (next++);
        EXPECT_TRUE (child.hasType ("PARAM"));
        EXPECT_EQ (child.getProperty ("id").toString(), parameter->paramID);
        EXPECT_DOUBLE_EQ ((double) child.getProperty ("value"), defaultPlain (processor, parameter->paramID));
    }
}

TEST (StateRepair, RepairsEveryChildTheFrameworkReads)
{
    StateTestProcessor processor;

    // The framework connects a parameter to a child by its id alone, and a
    // duplicated id is read once per child.
    const auto tree = juce::ValueTree::fromXml ("<PARAMS>"
                                                "  <OTHER id=\"mix\" value=\"nan\"/>"
                                                "  <PARAM id=\"drive\" value=\"inf\"/>"
                                                "  <PARAM id=\"drive\" value=\"nan\"/>"
                                                "</PARAMS>");

    const auto repaired = repairParameterValues (tree, processor.presetState);

    // mix gets its default of 1 although its child is an OTHER node, and both drive children are
    // repaired, not just the first.
    EXPECT_DOUBLE_EQ ((double) repaired.getChild (0).getProperty ("value"), 1.0);
    EXPECT_DOUBLE_EQ ((double) repaired.getChild (1).getProperty ("value"), 0.0);
    EXPECT_DOUBLE_EQ ((double) repaired.getChild (2).getProperty ("value"), 0.0);
    EXPECT_TRUE (repaired.getChild (0).hasType ("OTHER"));
    // Of the 21 parameters, mix and drive are present, which leaves 19 to add; the second drive
    // child does not lower that number.
    EXPECT_EQ (repaired.getNumChildren(), 3 + 19);
}

TEST (StateRepair, LeavesAnInvalidTreeInvalid)
{
    StateTestProcessor processor;
    // The result must stay invalid and not become a new tree filled with defaults, so callers can
    // still tell that there was no state.
    EXPECT_FALSE (repairParameterValues ({}, processor.presetState).isValid());
}

//==============================================================================
TEST (StateRepair, RestoredStatesNeverLeaveAParameterNonFinite)
{
    StateTestProcessor processor;
    // Starting away from the defaults shows that cutoff, which the restored block does not
    // mention, and res, whose value there is unusable, are both reset.
    processor.setPlain ("cutoff", 5000.0f);
    processor.setPlain ("res", 0.9f);
    processor.presetState.setPresetName ("Before", nullptr);

    // beamSync is no parameter of this processor: its value of 1 has to arrive as beamTrig at 1.
    // The lower-case root checks that the tag is adopted on the way.
    ASSERT_TRUE (restore (processor, "<params quorvelPresetName=\"Old\">"
                                     "  <PARAM id=\"res\" value=\"nan\"/>"
                                     "  <PARAM id=\"outGain\" value=\"-inf\"/>"
                                     "  <PARAM id=\"rate\" value=\"1e999\"/>"
                                     "  <PARAM id=\"mix\" value=\"0.25\"/>"
                                     "  <PARAM id=\"beamSync\" value=\"1\"/>"
                                     "</params>"));

    auto& state = processor.presetState;

    for (auto* p : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto id = parameter->paramID;
        const auto value = state.getRawParameterValue (id)->load();

        EXPECT_TRUE (std::isfinite (value)) << id;
        // The raw value above is in plain units and this one is normalised; neither may be NaN or
        // infinite.
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << id;

        if (id == "mix")
            EXPECT_FLOAT_EQ (value, 0.25f);
        else if (id == "beamTrig")
            EXPECT_FLOAT_EQ (value, 1.0f) << "the old sync switch was migrated";
        else
            EXPECT_FLOAT_EQ (value, defaultPlain (processor, id)) << id;   // cutoff was 5000 before
    }

    {
        const juce::ScopedLock lock (state.nameLock);
        EXPECT_EQ (state.presetName, "Old");
    }

    // The next save holds every parameter with its value, under the exact type.
    const auto saved = state.copyState();
    EXPECT_TRUE (saved.hasType ("PARAMS"));
    // If the old switch were saved again, a later restore would find it next to beamTrig.
    EXPECT_FALSE (childWithId (saved, "beamSync").isValid());

    for (auto* p : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->paramID;
        const auto child = childWithId (saved, id);
        // Stops here because a missing value would read as 0 and pass the comparison below for a
        // parameter that stands at 0.
        ASSERT_TRUE (child.hasProperty ("value")) << id;
        EXPECT_FLOAT_EQ ((float) child.getProperty ("value"), state.getRawParameterValue (id)->load()) << id;
    }

    // The name listener still follows the re-typed tree.
    state.setPresetName ("Later", nullptr);
    const juce::ScopedLock lock (state.nameLock);
    EXPECT_EQ (state.presetName, "Later");
}

TEST (StateRepair, OtherRootsAreNotRestored)
{
    StateTestProcessor processor;
    processor.setPlain ("cutoff", 5000.0f);

    // The XML is well formed and 100 lies within the cutoff range, so the root tag is the reason
    // for the refusal.
    EXPECT_FALSE (restore (processor, "<Preset><PARAM id=\"cutoff\" value=\"100\"/></Preset>"));
    // Neither 100 nor the default: a refused block leaves the running state as it was.
    EXPECT_FLOAT_EQ (processor.presetState.getRawParameterValue ("cutoff")->load(), 5000.0f);
}
