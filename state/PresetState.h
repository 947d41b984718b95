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
    PresetState (juce::AudioProcessor& processorToConnectTo,
                 juce::UndoManager* undoManagerToUse,
                 const juce::Identifier& stateTypeToUse,
                 ParameterLayout parameterLayout);

    ~PresetState() override;

    /** Sets the tree's preset name, joining the current transaction of the given
        undo manager (or none). presetName follows before this returns.
    */
    void setPresetName (const juce::String& name, juce::UndoManager* undoManagerToUse);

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

} // namespace vensa
