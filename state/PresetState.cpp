#include "state/PresetState.h"

#include "state/ParameterText.h"

#include <unordered_map>

namespace vensa
{

    PresetState::PresetState (juce::AudioProcessor& processorToConnectTo, juce::UndoManager* undoManagerToUse,
                              const juce::Identifier& stateTypeToUse, ParameterLayout parameterLayout)
        : AudioProcessorValueTreeState (processorToConnectTo, undoManagerToUse, stateTypeToUse,
                                        std::move (parameterLayout)),
          stateType (stateTypeToUse)
    {
        // On the member itself: replaceState moves this object's listeners to the new tree.
        state.addListener (&nameListener);
        refreshPresetName (state);
    }

    PresetState::~PresetState() { state.removeListener (&nameListener); }

    void PresetState::setPresetName (const juce::String& name, juce::UndoManager* undoManagerToUse)
    {
        const juce::ScopedLock lock (stateLock);
        state.setProperty (presetNameProperty, name, undoManagerToUse);
    }

    bool PresetState::applyPreset (juce::UndoManager& undoManagerToUse, const juce::ValueTree& tree,
                                   const juce::String& name)
    {
        const juce::ScopedLock lock (stateLock);

        if (! tree.hasType (stateType))
            return false;

        // Every child is checked before anything changes. A hash map, since a large
        // hostile file can hold tens of thousands of children.
        std::unordered_map<juce::String, double> values;
        values.reserve ((std::size_t) tree.getNumChildren());

        for (const auto& child : tree)
        {
            if (! child.hasProperty ("id") || ! child.hasProperty ("value"))
                return false;

            const auto id = child.getProperty ("id").toString();
            const auto parsed = parseNumberWithUnit (child.getProperty ("value").toString());

            if (id.isEmpty() || ! parsed.valid || parsed.unit.isNotEmpty())
                return false;

            if (! values.emplace (id, parsed.value).second)
                return false;
        }

        // Pending parameter changes go into the tree now, so they stay out of the preset's transaction.
        copyState();

        undoManagerToUse.beginNewTransaction (name == defaultPresetName ? "Initialise preset" : "Load preset");

        for (auto* p : processor.getParameters())
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);

            if (parameter == nullptr)
                continue;

            auto target = parameter->getDefaultValue();
            const auto found = values.find (parameter->paramID);

            if (found != values.end())
            {
                // Clamped in double first: a finite double beyond float cannot be narrowed.
                const auto& range = parameter->getNormalisableRange();
                const auto plain = juce::jlimit ((double) range.start, (double) range.end, found->second);
                target = parameter->convertTo0to1 ((float) plain);
            }

            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (target);
            parameter->endChangeGesture();
        }

        setPresetName (name, &undoManagerToUse);

        // The tree takes the new values inside the preset's transaction.
        copyState();

        undoManagerToUse.beginNewTransaction();
        return true;
    }

    void PresetState::flushPendingValues()
    {
        const juce::ScopedLock lock (stateLock);
        copyState();   // the copy is thrown away: making it is what flushes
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

    void PresetState::NameListener::valueTreeRedirected (juce::ValueTree& tree) { owner->refreshPresetName (tree); }

}   // namespace vensa
