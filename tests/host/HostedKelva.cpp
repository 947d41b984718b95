/*
 * Loads the bundle through JUCE's VST3 hosting layer and runs it block by block against its own
 * transport. The setters change the host's side, and the plug-in takes the values with the next
 * processBlock, so a test calls prepare, process or deliverParameterChanges before it relies on
 * them. These three share the scratch and MIDI buffers and must not run at the same time. The free
 * functions at the end unwrap and rebuild the host's state format around the component's block.
 */
#include "host/HostedKelva.h"

#include <stdexcept>

namespace kelva_test
{

    juce::File testBundle() { return juce::File (KELVA_TEST_BUNDLE); }

    const juce::PluginDescription& scannedDescription()
    {
        // The lambda runs on the first call. If it throws, the static stays uninitialised and the
        // next call scans again.
        static const juce::PluginDescription description = []
        {
            juce::VST3PluginFormat format;
            juce::OwnedArray<juce::PluginDescription> types;
            format.findAllTypesForFile (types, testBundle().getFullPathName());

            if (types.size() != 1)
                throw std::runtime_error ("expected one plug-in in " + testBundle().getFullPathName().toStdString()
                                          + ", found " + std::to_string (types.size()));

            // Returned by value, because the array deletes its descriptions when the lambda ends.
            return *types.getFirst();
        }();

        return description;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> PlayingTransport::getPosition() const
    {
        const auto seconds = (double) position / rate;

        PositionInfo info;
        info.setTimeInSamples (position);
        info.setTimeInSeconds (seconds);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        // 120 BPM is two quarter notes a second: sample 24000 at 48 kHz is 0.5 s, hence position
        // 1.0.
        info.setPpqPosition (seconds * 2.0);
        info.setIsPlaying (true);
        return info;
    }

    //==============================================================================
    HostedKelva::HostedKelva (double rate, int maximumBlock)
        : sampleRate (rate), maximumBlockSize (maximumBlock), transport (rate)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        instance = format.createInstanceFromDescription (scannedDescription(), sampleRate, maximumBlockSize, error);

        // A throwing constructor never reaches the destructor body, so the other methods can use
        // the instance without a null check.
        if (instance == nullptr)
            throw std::runtime_error ("cannot instantiate the plug-in: " + error.toStdString());

        instance->setPlayHead (&transport);
    }

    HostedKelva::~HostedKelva()
    {
        instance->releaseResources();
        // The transport is declared after the instance and so is destroyed before it; the plug-in
        // must let go of the pointer first.
        instance->setPlayHead (nullptr);
    }

    juce::AudioProcessorParameter& HostedKelva::parameter (const juce::String& id) const
    {
        // The VST3 ID is JUCE's string hash with the top bit cleared, written in decimal. For
        // "mix" that is (109 * 31 + 105) * 31 + 120 = 108124.
        const auto vst3Id = juce::String ((juce::int32) (id.hashCode() & 0x7fffffff));

        for (int i = 0; i < instance->getParameters().size(); ++i)
            if (auto* hosted = instance->getHostedParameter (i); hosted->getParameterID() == vst3Id)
                return *hosted;

        throw std::runtime_error ("the host sees no parameter " + id.toStdString());
    }

    void HostedKelva::setNormalised (const juce::String& id, float value)
    {
        parameter (id).setValueNotifyingHost (value);
    }

    void HostedKelva::setText (const juce::String& id, const juce::String& text)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.getValueForText (text));
    }

    void HostedKelva::prepare()
    {
        instance->prepareToPlay (sampleRate, maximumBlockSize);
        deliverParameterChanges();
        // Released in between so that the second prepare starts from an inactive plug-in instead
        // of repeating the same settings on an active one.
        instance->releaseResources();
        instance->prepareToPlay (sampleRate, maximumBlockSize);
        // Earlier process calls have moved the transport, and the next one must start at sample 0
        // again.
        transport.rewind();
    }

    void HostedKelva::release() { instance->releaseResources(); }

    void HostedKelva::deliverParameterChanges()
    {
        // Processing is in place, so the buffer needs the larger channel total over all buses: a
        // stereo pair with a stereo sidechain has 4 in and 2 out, hence 4. The last flag reuses
        // the allocation, so old samples may remain until the clear.
        scratch.setSize (juce::jmax (1, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()),
                         maximumBlockSize, false, false, true);
        scratch.clear();
        midi.clear();
        instance->processBlock (scratch, midi);
    }

    juce::AudioBuffer<float> HostedKelva::process (const juce::AudioBuffer<float>& input, int blockSize,
                                                   const std::function<void (int)>& beforeBlock)
    {
        jassert (blockSize <= maximumBlockSize);   // the VST3 client overruns on longer blocks

        const auto numIn = instance->getMainBusNumInputChannels();
        const auto numOut = instance->getMainBusNumOutputChannels();
        const auto numSamples = input.getNumSamples();

        scratch.setSize (juce::jmax (1, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()),
                         maximumBlockSize, false, false, true);
        juce::AudioBuffer<float> output (numOut, numSamples);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 512 run as 512 and 488.
            const auto count = juce::jmin (blockSize, numSamples - start);

            // Called ahead of processBlock, so parameter changes made in the callback arrive with
            // this very block.
            if (beforeBlock)
                beforeBlock (start);

            // This buffer refers to scratch's memory and owns none. Clearing it removes the
            // previous block's output and silences the sidechain channels.
            juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), scratch.getNumChannels(), count);
            block.clear();

            // A mono input into a stereo bus fills the left channel alone; surplus input channels
            // are ignored.
            for (int ch = 0; ch < juce::jmin (numIn, input.getNumChannels()); ++ch)
                block.copyFrom (ch, 0, input, ch, start, count);

            midi.clear();
            instance->processBlock (block, midi);
            // Advanced after processing, so that during the block the plug-in reads the position
            // of its first sample.
            transport.advance (count);

            for (int ch = 0; ch < numOut; ++ch)
                output.copyFrom (ch, start, block, ch, 0, count);
        }

        return output;
    }

    std::vector<float> HostedKelva::normalisedValues() const
    {
        std::vector<float> values;

        for (auto* p : instance->getParameters())
            values.push_back (p->getValue());

        return values;
    }

    juce::MemoryBlock HostedKelva::saveState()
    {
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        return state;
    }

    void HostedKelva::restoreState (const juce::MemoryBlock& state)
    {
        instance->setStateInformation (state.getData(), (int) state.getSize());
    }

    //==============================================================================
    juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock block;

        // If the XML does not parse or the child is absent, the block stays empty.
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* component = xml->getChildByName ("IComponent"))
                block.fromBase64Encoding (component->getAllSubText());

        return block;
    }

    juce::MemoryBlock hostStateWithComponentState (const juce::MemoryBlock& componentState)
    {
        juce::XmlElement state ("VST3PluginState");
        // JUCE's own base64 form puts the byte count before the data, so both directions must use
        // its calls; text from a standard encoder would not read back.
        state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (state, hostState);
        return hostState;
    }

}   // namespace kelva_test
