/*
 * Checks that applying a preset is all or nothing. An accepted tree sets the parameters it lists,
 * returns the others to their defaults and forms one undo step; a refused one leaves values, name,
 * state tree and undo history as they were. The tests take snapshots with plainValues, apply a
 * tree or a file to a StateTestProcessor and compare. Many start with editAway, because an edit
 * not yet written to the state tree must neither get lost nor slip into the preset's undo step.
 */
#include <gtest/gtest.h>

#include "unit/state/StatePresetTestSupport.h"
#include "unit/state/StateTestProcessor.h"

#include "state/PresetFiles.h"

#include <map>

using kelva_test::StateTestProcessor;

namespace
{
    // The returned string is copied before the lock is released, so the caller can compare it
    // without holding nameLock.
    juce::String nameOf (vensa::PresetState& state)
    {
        const juce::ScopedLock lock (state.nameLock);
        return state.presetName;
    }

    // Values come from the parameters and not from the state tree, so edits still pending are seen
    // and reading them flushes nothing. Being keyed by id, two snapshots can be compared with a
    // plain ==.
    std::map<juce::String, float> plainValues (StateTestProcessor& processor)
    {
        std::map<juce::String, float> values;

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->paramID] = ranged->convertFrom0to1 (ranged->getValue());

        return values;
    }

    // Uses the same conversion from normalised to plain as plainValues, which lets a reset be
    // compared exactly, without a tolerance.
    std::map<juce::String, float> defaultValues (StateTestProcessor& processor)
    {
        std::map<juce::String, float> values;

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->paramID] = ranged->convertFrom0to1 (ranged->getDefaultValue());

        return values;
    }

    // The var lets a row hold a string, as a parsed file does, or a number. Empty and repeated ids
    // are appended as given, which the refusal cases rely on.
    juce::ValueTree treeOf (std::initializer_list<std::pair<const char*, juce::var>> children)
    {
        juce::ValueTree tree ("PARAMS");

        for (const auto& [id, value] : children)
            tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", value } }), nullptr);

        return tree;
    }

    // A ValueTree is a handle to shared data, so passing it by value does not copy the tree: the
    // child would also appear in a tree the caller kept.
    juce::ValueTree withChild (juce::ValueTree tree, const juce::ValueTree& child)
    {
        tree.appendChild (child, nullptr);
        return tree;
    }

    // A user's session: edits made and recorded, one edit still pending in the parameter.
    void editAway (StateTestProcessor& processor)
    {
        processor.undoManager.beginNewTransaction ("Edit");
        processor.setPlain ("cutoff", 440.0f);
        processor.setPlain ("beamTrig", 2.0f);
        processor.presetState.setPresetName ("Old", &processor.undoManager);
        // This flushes the first two edits into the tree while the "Edit" transaction is open. The
        // new transaction must come after it and before "outGain" changes, so that the last edit
        // is in the parameter but not yet recorded.
        processor.presetState.copyState();
        processor.undoManager.beginNewTransaction();
        processor.setPlain ("outGain", -6.0f);
    }
}

//==============================================================================
TEST (StatePresetApply, InitResetsEverythingAsOneUndoStep)
{
    StateTestProcessor processor;
    auto& state = processor.presetState;
    editAway (processor);
    const auto before = plainValues (processor);

    // A root without children is a valid preset that lists nothing, so every parameter goes back
    // to its default.
    ASSERT_TRUE (state.applyPreset (processor.undoManager, juce::ValueTree ("PARAMS"), "INIT"));

    EXPECT_EQ (plainValues (processor), defaultValues (processor));
    // Two empty maps would be equal too. The 21 are the fifteen float parameters and six choices
    // and switches.
    EXPECT_EQ (plainValues (processor).size(), 21u);
    EXPECT_EQ (nameOf (state), "INIT");
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Initialise preset");

    // The pending edit was recorded on its own, before the preset's transaction.
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_EQ (plainValues (processor), before);
    EXPECT_EQ (nameOf (state), "Old");
    // Had the pending edit joined the preset's transaction, this one undo would have taken it back
    // as well, and -6 would be gone.
    EXPECT_FLOAT_EQ (plainValues (processor)["outGain"], -6.0f);
}

TEST (StatePresetApply, LoadSetsListedValuesClampsAndDefaultsTheRest)
{
    StateTestProcessor processor;
    auto& state = processor.presetState;
    editAway (processor);
    const auto before = plainValues (processor);

    // An unknown id is skipped, not refused. Out-of-range numbers are clamped to the parameter's
    // range, so -40 for "outGain" ends at -18.
    const auto tree = treeOf ({ { "res", " 0.75 " },     // blanks around a plain number pass
                                { "cutoff", "1e300" },   // finite but beyond float: clamped to the top
                                { "outGain", -40.0 },    // a number, as an in-memory tree holds it
                                { "beamTrig", "1" },
                                { "notAParameter", "5" } });

    ASSERT_TRUE (state.applyPreset (processor.undoManager, tree, "Glass"));

    auto expected = defaultValues (processor);
    expected["res"] = 0.75f;
    expected["cutoff"] = 20000.0f;
    expected["outGain"] = -18.0f;
    expected["beamTrig"] = 1.0f;

    const auto after = plainValues (processor);

    // Values pass through the normalised form and back, which can cost the last digits, hence the
    // tolerance.
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (after.at (id), value, 1.0e-4f) << id;

    EXPECT_EQ (nameOf (state), "Glass");
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Load preset");
    // copyState brings the tree up to date with the parameters, so this shows that the loaded
    // value also reaches the state that would be saved.
    EXPECT_NEAR ((double) state.copyState().getChildWithProperty ("id", "res").getProperty ("value"), 0.75, 1.0e-6);

    // Later edits start their own transaction.
    processor.setPlain ("mix", 0.5f);
    // The flush is what records the "mix" edit. Without it the undo manager would still show the
    // preset as its latest step. The first undo below then removes this edit and the second one
    // the whole preset, name included.
    state.copyState();
    EXPECT_NE (processor.undoManager.getUndoDescription(), "Load preset");
    processor.undoManager.undo();

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_EQ (plainValues (processor), before);
    EXPECT_EQ (nameOf (state), "Old");
}

TEST (StatePresetApply, RefusedTreesChangeNothing)
{
    struct Case
    {
        const char* what;
        juce::ValueTree tree;
    };

    // A value must be a plain number that a double can hold: "1e999" is refused here, while
    // "1e300" passes in the test above and is clamped. Ids must be present, not empty and unique,
    // even if the repeated child would be valid by itself.
    const Case cases[] = {
        { "root of another type", juce::ValueTree ("FOO") },
        { "value with a unit", treeOf ({ { "res", "0.5 dB" } }) },
        { "value not a number", treeOf ({ { "res", "abc" } }) },
        { "value nan", treeOf ({ { "res", "nan" } }) },
        { "value beyond double", treeOf ({ { "res", "1e999" } }) },
        { "empty value", treeOf ({ { "res", "" } }) },
        { "empty id", treeOf ({ { "", "0.5" } }) },
        { "duplicate id", treeOf ({ { "res", "0.5" }, { "mix", "0.5" }, { "res", "0.6" } }) },
        { "missing value", withChild (juce::ValueTree ("PARAMS"), juce::ValueTree ("PARAM", { { "id", "res" } })) },
        { "missing id", withChild (juce::ValueTree ("PARAMS"), juce::ValueTree ("PARAM", { { "value", "0.5" } })) },
        // Every child counts, whatever its type, and a bad one late in the tree still refuses all.
        { "bad child of another type",
          withChild (treeOf ({ { "res", "0.1" }, { "mix", "0.2" } }), juce::ValueTree ("NOTE", { { "id", "x" } })) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // A new processor for each case keeps the effects of one wrongly accepted tree out of the
        // next case.
        StateTestProcessor processor;
        auto& state = processor.presetState;
        editAway (processor);

        // Read without flushing: a refused tree must not flush the pending edit either.
        const auto values = plainValues (processor);
        // The text is a fixed snapshot. A ValueTree kept for comparison would share its data with
        // the live state and change along with it.
        const auto tree = state.state.createXml()->toString();
        const auto undoDescriptions = processor.undoManager.getUndoDescriptions();
        // Descriptions alone could miss an action added to the transaction that is already open;
        // the count reveals it.
        const auto pendingActions = processor.undoManager.getNumActionsInCurrentTransaction();

        EXPECT_FALSE (state.applyPreset (processor.undoManager, c.tree, "Broken"));

        EXPECT_EQ (plainValues (processor), values);
        EXPECT_EQ (nameOf (state), "Old");
        EXPECT_EQ (state.state.createXml()->toString(), tree);
        EXPECT_EQ (processor.undoManager.getUndoDescriptions(), undoDescriptions);
        EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), pendingActions);
    }
}

TEST (StatePresetApply, ATreeWithManyChildrenIsCheckedWhole)
{
    // Near the file size limit a tree holds tens of thousands of children.
    StateTestProcessor processor;
    juce::ValueTree tree ("PARAMS");

    // These ids match no parameter and are skipped, but they still have to be checked. Comparing
    // each pair for duplicates would take 45000 * 45000 / 2, about a billion, comparisons.
    for (int i = 0; i < 45000; ++i)
        tree.appendChild (juce::ValueTree ("PARAM", { { "id", "x" + juce::String (i) }, { "value", "1" } }), nullptr);

    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "res" }, { "value", "0.9" } }), nullptr);

    ASSERT_TRUE (processor.presetState.applyPreset (processor.undoManager, tree, "Big"));
    EXPECT_NEAR (plainValues (processor)["res"], 0.9f, 1.0e-6f);

    // Repeats the id of the very first child as child 45002, so the search for duplicates has to
    // span the whole tree and include ids that match no parameter.
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "x0" }, { "value", "1" } }), nullptr);
    EXPECT_FALSE (processor.presetState.applyPreset (processor.undoManager, tree, "Big"));
}

//==============================================================================
TEST (StatePresetApply, FilesAreReadMigratedAndNamedByTheirFile)
{
    kelva_test::TemporaryFolder folder;
    StateTestProcessor processor;
    auto& state = processor.presetState;
    processor.setPlain ("inGain", 6.0f);
    processor.setPlain ("beamSourceAudio", 1.0f);

    // An older preset: the sync switch, no trigger choice, no sidechain feed, no input gain.
    const auto old = folder.write ("Old Sync.kelvapreset", kelva_test::presetXml (kelva_test::param ("beamSync", "1")
                                                                                  + kelva_test::param ("res", "0.5")));

    ASSERT_TRUE (applyPresetFile (state, processor.undoManager, old));

    // The old switch "beamSync" at 1 turns into choice 1 of "beamTrig". The two parameters the
    // file lacks were moved away from 0 above, so finding 0 proves that they were reset and not
    // just left alone.
    const auto values = plainValues (processor);
    EXPECT_EQ (values.at ("beamTrig"), 1.0f);
    EXPECT_EQ (values.at ("beamSourceAudio"), 0.0f);
    EXPECT_EQ (values.at ("inGain"), 0.0f);
    EXPECT_NEAR (values.at ("res"), 0.5f, 1.0e-6f);
    EXPECT_EQ (nameOf (state), "Old Sync");

    const auto bad = folder.write ("Bad.kelvapreset", kelva_test::presetXml (kelva_test::param ("res", "0.5 dB")));
    const auto undoDescriptions = processor.undoManager.getUndoDescriptions();

    // The first file is sound XML whose value is refused when applied; the second cannot be read
    // at all. Both end in false with nothing changed.
    EXPECT_FALSE (applyPresetFile (state, processor.undoManager, bad));
    EXPECT_FALSE (applyPresetFile (state, processor.undoManager, folder.file ("Missing.kelvapreset")));
    EXPECT_EQ (plainValues (processor), values);
    EXPECT_EQ (nameOf (state), "Old Sync");
    EXPECT_EQ (processor.undoManager.getUndoDescriptions(), undoDescriptions);
}
