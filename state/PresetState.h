#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vensa
{

    //==============================================================================
    /** The plug-in's parameter state, which also keeps the name of the current preset.

    The name lives in the root property quorvelPresetName of the state tree
    (a tree without it means "INIT"); presetName is a copy of it that a listener
    keeps in step, also across a replaced state.

    Locks: stateLock guards every copy, replacement and rewrite of the tree and is
    taken before the framework's own lock; nameLock guards presetName only, is
    taken last and held for one assignment or copy.
*/
    class PresetState : public juce::AudioProcessorValueTreeState
    {
    public:
        PresetState (juce::AudioProcessor& processorToConnectTo, juce::UndoManager* undoManagerToUse,
                     const juce::Identifier& stateTypeToUse, ParameterLayout parameterLayout);

        ~PresetState() override;

        /** Sets the tree's preset name, joining the current transaction of the given
        undo manager (or none). presetName follows before this returns.
    */
        void setPresetName (const juce::String& name, juce::UndoManager* undoManagerToUse);

        /** Sets every parameter from a (migrated) preset tree, and the preset name,
        as one undo transaction: "Initialise preset" for the name "INIT", else
        "Load preset". Parameters without a child in the tree go to their
        defaults; children for other ids are ignored. An empty tree of the state
        type with the name "INIT" resets everything.

        The tree is refused, and nothing changes (values, name, undo history),
        unless it has the state type and every child has a non-empty "id" not
        used by an earlier child (compared exactly) and a "value" that is a plain
        number without a unit.

        Call it on the message thread; it holds stateLock throughout.
    */
        bool applyPreset (juce::UndoManager& undoManagerToUse, const juce::ValueTree& tree, const juce::String& name);

        /** Writes the parameter values not yet in the tree into it, under stateLock.
        The framework does that only on its own timer, and the undo history
        records a value only when it reaches the tree.
    */
        void flushPendingValues();

        static constexpr const char* presetNameProperty = "quorvelPresetName";
        static constexpr const char* defaultPresetName = "INIT";

        /** The type a tree must have to count as a parameter state. */
        const juce::Identifier stateType;

        juce::CriticalSection stateLock, nameLock;

        /** Read it under nameLock. */
        juce::String presetName { defaultPresetName };

    private:
        //==============================================================================
        class NameListener final : public juce::ValueTree::Listener
        {
        public:
            explicit NameListener (PresetState* ownerToNotify) noexcept : owner (ownerToNotify) {}

            void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
            void valueTreeRedirected (juce::ValueTree&) override;

        private:
            PresetState* owner;
        };

        NameListener nameListener { this };

        void refreshPresetName (const juce::ValueTree&);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetState)
    };

}   // namespace vensa
