/*
 * Pins down how vensa::PresetState keeps presetName in step with the quorvelPresetName property on
 * the root of its value tree. A name can arrive through setPresetName, replaceState, undo or redo,
 * and the tests follow each route by reading presetName back under nameLock. A root without the
 * property reads as INIT, while an empty property is an empty name. The last test covers the other
 * lock, stateLock, which setPresetName has to wait for.
 */
#include <gtest/gtest.h>

#include "unit/state/StateTestProcessor.h"

#include <atomic>
#include <chrono>
#include <thread>

using kelva_test::StateTestProcessor;

namespace
{
    juce::String nameOf (vensa::PresetState& state)
    {
        const juce::ScopedLock lock (state.nameLock);
        return state.presetName;
    }

    // A void var leaves the property out altogether, which is a different case from setting it to
    // an empty string.
    juce::ValueTree stateWithName (const juce::var& name)
    {
        juce::ValueTree tree ("PARAMS");

        if (! name.isVoid())
            tree.setProperty ("quorvelPresetName", name, nullptr);

        return tree;
    }
}

//==============================================================================
TEST (StatePresetState, StartsAsInitWithAFullTreeWithoutAName)
{
    StateTestProcessor processor;
    auto& state = processor.presetState;

    EXPECT_EQ (nameOf (state), "INIT");
    EXPECT_EQ (state.stateType.toString(), "PARAMS");

    const auto tree = state.copyState();
    EXPECT_TRUE (tree.hasType ("PARAMS"));
    // INIT stands for the missing property and is not written into the tree, so an unnamed state
    // stays unnamed when it is copied.
    EXPECT_FALSE (tree.hasProperty ("quorvelPresetName"));
    ASSERT_EQ (tree.getNumChildren(), 21);

    for (const auto& child : tree)
    {
        EXPECT_TRUE (child.hasType ("PARAM"));
        // Looks the parameter up by the child's id, so a child that belongs to no parameter fails
        // here.
        EXPECT_NE (state.getParameter (child.getProperty ("id").toString()), nullptr);
        EXPECT_TRUE (child.hasProperty ("value"));
    }
}

TEST (StatePresetState, FollowsTheRootNameOnly)
{
    StateTestProcessor processor;
    auto& state = processor.presetState;

    state.setPresetName ("Glass Choir", nullptr);
    EXPECT_EQ (nameOf (state), "Glass Choir");
    EXPECT_EQ (state.copyState().getProperty ("quorvelPresetName").toString(), "Glass Choir");

    // A value tree listener on the root is also told about changes in its children, so checking
    // the property name is not enough: the changed tree must be the root itself.
    state.state.getChild (0).setProperty ("quorvelPresetName", "On a child", nullptr);
    EXPECT_EQ (nameOf (state), "Glass Choir");

    state.state.setProperty ("somethingElse", "x", nullptr);
    EXPECT_EQ (nameOf (state), "Glass Choir");
}

TEST (StatePresetState, ReplacedStatesSetTheName)
{
    struct Case
    {
        const char* name;
        juce::var property;
        const char* expected;
    };

    const Case cases[] = {
        { "no name property", {}, "INIT" },
        { "an empty name", "", "" },
        { "a name", "Dusk", "Dusk" },
    };

    for (const auto& c : cases)
    {
        StateTestProcessor processor;
        auto& state = processor.presetState;
        // No case expects this name, so a result of INIT shows that replaceState() changed it.
        state.setPresetName ("Before", nullptr);

        state.replaceState (stateWithName (c.property));
        EXPECT_EQ (nameOf (state), c.expected) << c.name;

        // The listener moved to the new tree with the state.
        state.setPresetName ("After", nullptr);
        EXPECT_EQ (nameOf (state), "After") << c.name;
    }
}

TEST (StatePresetState, UndoAndRedoTheName)
{
    StateTestProcessor processor;
    auto& state = processor.presetState;
    auto& undo = processor.undoManager;

    // Puts each name in a transaction of its own; without the second call one undo() would take
    // back both.
    undo.beginNewTransaction();
    state.setPresetName ("First", &undo);
    undo.beginNewTransaction();
    state.setPresetName ("Second", &undo);
    EXPECT_EQ (nameOf (state), "Second");

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (nameOf (state), "First");

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (nameOf (state), "INIT");
    // Undoing the first name removes the property again instead of leaving it set to INIT.
    EXPECT_FALSE (state.copyState().hasProperty ("quorvelPresetName"));

    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (nameOf (state), "First");
}

TEST (StatePresetState, NameJoinsTheCurrentTransaction)
{
    StateTestProcessor processor;
    auto& state = processor.presetState;
    auto& undo = processor.undoManager;

    undo.beginNewTransaction();
    processor.setPlain ("cutoff", 440.0f);
    state.copyState();   // the flush records the value in this transaction
    // No new transaction is begun here, so the name lands in the same undo step as the cutoff
    // value.
    state.setPresetName ("Both", &undo);

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (nameOf (state), "INIT");
    // The single undo also takes cutoff back from 440 to 1000, its value before the change.
    EXPECT_FLOAT_EQ (state.getRawParameterValue ("cutoff")->load(), 1000.0f);
}

TEST (StatePresetState, SetPresetNameTakesTheStateLock)
{
    StateTestProcessor processor;
    auto& state = processor.presetState;

    {
        // Re-entrant on the same thread.
        const juce::ScopedLock lock (state.stateLock);
        state.setPresetName ("Held", nullptr);
        EXPECT_EQ (nameOf (state), "Held");
    }

    // Atomic because one thread writes it while the other reads it.
    std::atomic<bool> done { false };

    {
        const juce::ScopedLock lock (state.stateLock);

        std::thread other (
            [&]
            {
                state.setPresetName ("Other thread", nullptr);
                done = true;
            });

        // Gives the other thread time to reach the lock. A slow start cannot fail the check, since
        // done is then still false.
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_FALSE (done.load()) << "set the name without waiting for the lock";

        // The other thread needs stateLock to finish, so joining it with the lock held would never
        // return. ScopedUnlock releases the lock for the rest of the block and takes it again at
        // the end, before the ScopedLock lets go.
        const juce::ScopedUnlock unlock (state.stateLock);
        other.join();
    }

    EXPECT_TRUE (done.load());
    EXPECT_EQ (nameOf (state), "Other thread");
}
