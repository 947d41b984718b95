#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/ChannelEngine.h"
#include "dsp/EngineSettings.h"
#include "dsp/InputGainStage.h"
#include "dsp/LinearRamp.h"
#include "nks/KelvaNksMetadata.h"
#include "nks/NksPlugin.h"
#include "state/PresetState.h"

//==============================================================================
/** Kelva's audio processor: buses, parameters, the audio callback around the two
    channel engines, tail length and state.

    The audio thread reads parameters only through the raw-value pointers and
    writes the published fields below; the editor reads those fields lock-free.
*/
class KelvaProcessor final : public juce::AudioProcessor, public juce::VST3ClientExtensions
{
public:
    KelvaProcessor();
    ~KelvaProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    const juce::String getName() const override { return "Kelva"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // JUCE 7 substitute for getVST3ClientExtensions: its VST3 client finds these
    // through a dynamic_cast of the processor. They hand over to the NKS object.
    int32_t queryIEditController (const Steinberg::TUID iid, void** obj) noexcept override
    {
        return nksPlugin.queryIEditController (iid, obj);
    }

    int32_t queryIAudioProcessor (const Steinberg::TUID iid, void** obj) noexcept override
    {
        return nksPlugin.queryIAudioProcessor (iid, obj);
    }

    //==============================================================================
    /** The snapshot of engine settings built from the raw parameter values. */
    EngineSettings makeEngineSettings() const noexcept;

    //==============================================================================
    // Published for the editor.
    std::array<std::atomic<float>, 2> inputPeak {};
    std::array<std::atomic<float>, 2> outputPeak {};
    std::array<std::atomic<float>, 2> shimmerOffset {};
    std::atomic<float> displaySampleRate { 48000.0f };
    std::atomic<std::uint32_t> strikeCount { 0 };

private:
    quorvel::nks::Plugin nksPlugin { makeNksMetadata };
    InputGainStage inputGain;
    std::atomic<float>* inGainValue = nullptr;

public:
    juce::UndoManager undoManager { 30000, 30 };
    vensa::PresetState presetState;

private:
    std::atomic<float>* cutoffValue = nullptr;
    std::atomic<float>* resValue = nullptr;
    std::atomic<float>* driveValue = nullptr;
    std::atomic<float>* modeValue = nullptr;
    std::atomic<float>* slopeValue = nullptr;
    std::atomic<float>* mixValue = nullptr;
    std::atomic<float>* outGainValue = nullptr;
    std::atomic<float>* bypassValue = nullptr;
    std::atomic<float>* fanValue = nullptr;
    std::atomic<float>* spreadValue = nullptr;
    std::atomic<float>* tiltValue = nullptr;
    std::atomic<float>* shimmerValue = nullptr;
    std::atomic<float>* rateValue = nullptr;
    std::atomic<float>* beamLevelValue = nullptr;
    std::atomic<float>* beamTrigValue = nullptr;
    std::atomic<float>* beamSensValue = nullptr;
    std::atomic<float>* beamSourceAudioValue = nullptr;
    std::atomic<float>* beamSourceValue = nullptr;
    std::atomic<float>* beamRateValue = nullptr;
    std::atomic<float>* beamDivisionValue = nullptr;

    // Last valid tempo: written by the audio thread, read by prepareToPlay.
    std::atomic<double> hostBpm { 120.0 };

    std::array<ChannelEngine, 2> engines;
    std::array<LinearRamp, 2> bypassRamps {};
    EngineSettings lastSettings;

    // One scratch pair per channel, so that both engines can run in one loop.
    std::array<std::vector<double>, 2> mainScratch;
    std::array<std::vector<double>, 2> sidechainScratch;

    void alignTempoSync (bool isPlaying, bool ppqValid, double ppq, const EngineSettings&) noexcept;
    void processChunk (juce::AudioBuffer<float>&, int numChannels, int start, int count, int sidechainFirst,
                       int sidechainChannels, bool useSidechain, bool bypassed) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaProcessor)
};
