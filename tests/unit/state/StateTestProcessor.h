/*
 * Gives state tests a processor with Kelva's real parameter layout but no audio, editor or
 * programs. Tests reach parameters by id through the two helpers, and the overrides do nothing or
 * return fixed values.
 */
#pragma once

#include "plugin/KelvaProcessor.h"
#include "state/PresetState.h"

namespace kelva_test
{

    /** The smallest processor that owns a preset state built from Kelva's layout. */
    struct StateTestProcessor final : juce::AudioProcessor
    {
        StateTestProcessor() : presetState (*this, &undoManager, "PARAMS", KelvaProcessor::createParameterLayout()) {}

        // The id must exist in the layout, as the result is a reference and cannot report a miss.
        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            auto* p = presetState.getParameter (id);
            jassert (p != nullptr);
            return *p;
        }

        // The host call takes a value from 0 to 1, so the plain value is converted first: 2.5 in a
        // linear range of 0 to 10 is sent as 0.25.
        void setPlain (const juce::String& id, float value)
        {
            auto& p = parameter (id);
            p.setValueNotifyingHost (p.convertTo0to1 (value));
        }

        const juce::String getName() const override { return "StateTest"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using juce::AudioProcessor::processBlock;
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}

        // Must stay declared before presetState, which is given its address: members are built in
        // this order and destroyed in reverse.
        juce::UndoManager undoManager { 30000, 30 };
        vensa::PresetState presetState;
    };

}   // namespace kelva_test
