#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace kelva_test
{

    //==============================================================================
    /** The bundle under test and what a scan of it reports (scanned once per run). */
    juce::File testBundle();
    const juce::PluginDescription& scannedDescription();

    /** A transport that plays from sample 0 at 120 BPM: free-running strikes only sound while the host plays. */
    class PlayingTransport final : public juce::AudioPlayHead
    {
    public:
        explicit PlayingTransport (double sampleRate) noexcept : rate (sampleRate) {}

        juce::Optional<PositionInfo> getPosition() const override;
        void advance (int numSamples) noexcept { position += numSamples; }
        void rewind() noexcept { position = 0; }

    private:
        double rate;
        juce::int64 position = 0;
    };

    //==============================================================================
    /** One Kelva instance loaded from the bundle through juce::VST3PluginFormat, driven as a host drives it. */
    class HostedKelva
    {
    public:
        explicit HostedKelva (double sampleRate = 48000.0, int maximumBlockSize = 512);
        ~HostedKelva();

        juce::AudioPluginInstance& plugin() noexcept { return *instance; }

        /** The hosted parameter with this plug-in ID; throws if the host does not see it. */
        juce::AudioProcessorParameter& parameter (const juce::String& id) const;

        void setNormalised (const juce::String& id, float value);
        /** Sets from host text, read by the plug-in's own text conversion. */
        void setText (const juce::String& id, const juce::String& text);

        /** Prepares the plug-in so that it starts settled on the current parameter values:
        hosted plug-ins receive parameter changes with the next block, so one silent block
        delivers them, and a second prepare snaps the ramps and clears the engines.
    */
        void prepare();
        void release();

        /** Delivers pending parameter changes with one silent block, without re-preparing. */
        void deliverParameterChanges();

        /** Runs the input through the main bus in blocks of blockSize (any sidechain gets silence).
        beforeBlock, if given, is called with each block's first sample index.
    */
        juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, int blockSize,
                                          const std::function<void (int)>& beforeBlock = {});

        /** Every parameter's normalised value, in host order. */
        std::vector<float> normalisedValues() const;

        juce::MemoryBlock saveState();
        void restoreState (const juce::MemoryBlock&);

    private:
        double sampleRate;
        int maximumBlockSize;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        PlayingTransport transport;
        juce::AudioBuffer<float> scratch;
        juce::MidiBuffer midi;
    };

    //==============================================================================
    // JUCE's hosting layer stores a VST3 plug-in's state as an XML element "VST3PluginState"
    // whose child "IComponent" holds the component's own state block in base64.

    /** The component's state block inside a host state. Empty if there is none. */
    juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState);

    /** A host state that carries this component state block (and no controller state). */
    juce::MemoryBlock hostStateWithComponentState (const juce::MemoryBlock& componentState);

}   // namespace kelva_test
