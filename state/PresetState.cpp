#include "state/PresetState.h"

namespace vensa
{

PresetState::PresetState (juce::AudioProcessor& processorToConnectTo,
                          juce::UndoManager* undoManagerToUse,
                          const juce::Identifier& stateTypeToUse,
                          ParameterLayout parameterLayout)
    : AudioProcessorValueTreeState (processorToConnectTo, undoManagerToUse, stateTypeToUse, std::move (parameterLayout)),
      stateType (stateTypeToUse)
{
    // On the member itself: replaceState moves this object's listeners to the new tree.
    state.addListener (&nameListener);
    refreshPresetName (state);
}

PresetState::~PresetState()
{
    state.removeListener (&nameListener);
}

void PresetState::setPresetName (const juce::String& name, juce::UndoManager* undoManagerToUse)
{
    const juce::ScopedLock lock (stateLock);
    state.setProperty (presetNameProperty, name, undoManagerToUse);
}

void PresetState::refreshPresetName (const juce::ValueTree& tree)
{
    const auto name = tree.getProperty (presetNameProperty, defaultPresetName).toString();

    const juce::ScopedLock lock (nameLock);
    presetName = name;
}

//==============================================================================
void PresetState::NameListener::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The root hears its children's changes too; only the root's name counts.
    if (property == juce::StringRef (presetNameProperty) && tree.hasType (owner->stateType))
        owner->refreshPresetName (tree);
}

void PresetState::NameListener::valueTreeRedirected (juce::ValueTree& tree)
{
    owner->refreshPresetName (tree);
}

} // namespace vensa
