/*
 * Saves and restores plug-in state through the host's format, and checks that parameters and sound
 * survive it. Good state must bring back equal values and bit-equal audio, and its component block
 * must have a fixed byte layout: header, XML, NUL and client trailer. The other tests take such a
 * block out with componentStateOf or build one, alter it, wrap it again with
 * hostStateWithComponentState and restore it. Refused blocks must leave the values as they were,
 * so those tests record normalisedValues before restoring and compare afterwards.
 */
#include <gtest/gtest.h>

#include "host/HostedKelva.h"
#include "host/TestSignals.h"
#include "support/TestData.h"

namespace kelva_test
{
    namespace
    {

        // Settings away from every default, as text the host would send.
        void setNonDefaults (HostedKelva& kelva)
        {
            const std::pair<const char*, const char*> settings[] {
                { "cutoff", "440" },       { "res", "0.8" },       { "drive", "0.4" },    { "mode", "0.25" },
                { "slope", "24 dB" },      { "mix", "0.7" },       { "outGain", "-2.5" }, { "fan", "60 %" },
                { "spread", "3.5" },       { "tilt", "0.2" },      { "shimmer", "40 %" }, { "rate", "2.5" },
                { "beamLevel", "-12" },    { "beamTrig", "Free" }, { "beamSens", "-30" }, { "beamRate", "7" },
                { "beamDivision", "1/8" }, { "inGain", "-3" },
            };

            for (const auto& [id, text] : settings)
                kelva.setText (id, text);
        }

        // 31 bytes: 16 zeros, then the 15 characters of "JUCEPrivateData" without a NUL.
        constexpr auto trailerSize = 16 + 15;   // the VST3 client's private-data trailer, empty

        TEST (HostState, RestoredInstanceHasEqualParametersAndRendersBitEqualAudio)
        {
            HostedKelva original;
            setNonDefaults (original);
            original.prepare();
            const auto state = original.saveState();

            HostedKelva restored;
            restored.restoreState (state);
            // Compares the normalised values exactly; a state that rounded them would fail here
            // before any audio is rendered.
            EXPECT_EQ (restored.normalisedValues(), original.normalisedValues());
            EXPECT_EQ (restored.parameter ("cutoff").getCurrentValueAsText(), "440 Hz");
            EXPECT_EQ (restored.parameter ("beamDivision").getCurrentValueAsText(), "1/8");

            const auto input = makeNoise (2, 48000, 0.3f);
            // Prepares the original again so that both instances enter the render freshly
            // prepared. Leftover filter or oscillator state in one of them would break bit
            // equality although the parameters agree.
            original.release();
            original.prepare();
            restored.prepare();

            const auto a = original.process (input, 512);
            const auto b = restored.process (input, 512);

            EXPECT_GT (peakOf (a), 0.01f);
            EXPECT_TRUE (bitEqual (a, b));
        }

        TEST (HostState, ComponentBlockIsJucesBinaryXmlFollowedByTheClientTrailer)
        {
            HostedKelva kelva;
            const auto block = componentStateOf (kelva.saveState());
            // Guards the header reads below, which need 8 bytes. The length field is checked
            // separately further down, before it is used as an offset.
            ASSERT_GT ((int) block.getSize(), 8 + trailerSize);

            const auto* bytes = static_cast<const char*> (block.getData());
            const auto magic = juce::ByteOrder::littleEndianInt (bytes);
            const auto xmlLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);

            EXPECT_EQ (magic, 0x21324356u);   // "VC2!"
            // The length counts the XML alone, so its terminating NUL is added on top: 4 bytes of
            // magic, 4 of length, the XML, 1 NUL and 31 of trailer. This must hold before the
            // reads at 8 + xmlLength.
            ASSERT_EQ (block.getSize(), 8 + xmlLength + 1 + trailerSize);

            const juce::String xmlText (juce::CharPointer_UTF8 (bytes + 8), xmlLength);
            EXPECT_EQ (bytes[8 + xmlLength], 0);
            EXPECT_TRUE (xmlText.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xmlText;
            EXPECT_FALSE (xmlText.containsChar ('\n'));

            const auto* trailer = bytes + 8 + xmlLength + 1;
            EXPECT_EQ (std::vector<char> (trailer, trailer + 16), std::vector<char> (16, 0));
            EXPECT_EQ (std::string (trailer + 16, 15), "JUCEPrivateData");

            const auto xml = juce::parseXML (xmlText);
            ASSERT_NE (xml, nullptr);
            EXPECT_EQ (xml->getTagName(), "PARAMS");
            // One PARAM for each parameter, so adding or removing a parameter means changing this
            // number too.
            EXPECT_EQ (xml->getNumChildElements(), 21);

            for (auto* child : xml->getChildIterator())
                EXPECT_EQ (child->getTagName(), "PARAM");
        }

        // A component block with the given XML and no trailer, as an older or foreign writer would leave it.
        juce::MemoryBlock componentBlockWith (const juce::XmlElement& xml)
        {
            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (xml, block);
            return block;
        }

        TEST (HostState, LowerCaseRootRestoresAndIsSavedAsParams)
        {
            HostedKelva source;
            source.setText ("cutoff", "440");
            source.setText ("beamDivision", "1/16");
            source.prepare();

            const auto block = componentStateOf (source.saveState());
            // The block still carries its trailer here; the length in its header tells the reader
            // where the XML stops.
            auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            ASSERT_NE (xml, nullptr);
            // Only the root's name changes. The values inside are the saved ones, so the restore
            // has to accept this spelling, while the next save must write the upper-case form
            // again.
            xml->setTagName ("params");

            HostedKelva kelva;
            kelva.restoreState (hostStateWithComponentState (componentBlockWith (*xml)));

            EXPECT_EQ (kelva.parameter ("cutoff").getCurrentValueAsText(), "440 Hz");
            EXPECT_EQ (kelva.parameter ("beamDivision").getCurrentValueAsText(), "1/16");

            const auto saved = componentStateOf (kelva.saveState());
            const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
            ASSERT_NE (savedXml, nullptr);
            EXPECT_EQ (savedXml->getTagName(), "PARAMS");
        }

        TEST (HostState, DamagedStateLeavesParametersAndProcessingAlone)
        {
            HostedKelva source;
            const auto good = componentStateOf (source.saveState());
            // Offset of the NUL, equal to 8 + the XML length: 31 bytes of trailer and the NUL
            // itself are taken off the end. The cuts below are measured from it.
            const auto xmlEnd = good.getSize() - trailerSize - 1;

            // The fixed seed gives the same bytes on every run, so a failure can be repeated.
            juce::Random random (7);
            juce::MemoryBlock noise (4096);
            random.fillBitsRandomly (noise.getData(), noise.getSize());

            juce::MemoryBlock magicThenNoise (noise);
            magicThenNoise.copyFrom (good.getData(), 0, 8);   // a valid header promising more XML than there is

            juce::MemoryBlock otherRoot;
            juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("PRESET"), otherRoot);

            // The shortened blocks keep the original length in their header, which therefore
            // claims more than follows. Cutting 20 bytes before xmlEnd removes the 9 characters of
            // the closing PARAMS tag and 11 more, ending inside the last PARAM.
            const std::pair<const char*, juce::MemoryBlock> cases[] {
                { "empty", juce::MemoryBlock() },
                { "random bytes", noise },
                { "valid header, random XML", magicThenNoise },
                { "header only", juce::MemoryBlock (good.getData(), 8) },
                { "XML cut in half", juce::MemoryBlock (good.getData(), 8 + (xmlEnd - 8) / 2) },
                { "XML cut inside its last element", juce::MemoryBlock (good.getData(), xmlEnd - 20) },
                { "another root element", otherRoot },
            };

            for (const auto& [name, damaged] : cases)
            {
                SCOPED_TRACE (name);

                HostedKelva kelva;
                // These values differ from what a new instance has, so a restore that fell back to
                // defaults would show up just like one that loaded half a state. The beam settings
                // provide the strikes that the silent render below relies on.
                kelva.setText ("cutoff", "2.5 kHz");
                kelva.setText ("res", "0.7");
                kelva.setText ("beamLevel", "0 dB");
                kelva.setText ("beamRate", "20");
                kelva.prepare();
                const auto before = kelva.normalisedValues();

                kelva.restoreState (hostStateWithComponentState (damaged));
                EXPECT_EQ (kelva.normalisedValues(), before);

                // The strikes still ring the filter: the instance keeps working with its settings.
                kelva.release();
                kelva.prepare();
                const auto output = kelva.process (makeSilence (2, 24000), 512);
                EXPECT_TRUE (allFinite (output));
                EXPECT_GT (peakOf (output), 1.0e-3f);
                EXPECT_EQ (kelva.parameter ("cutoff").getCurrentValueAsText(), "2.50 kHz");
            }
        }

        // Each hostile input of the tests' table, as the component state a project holds.
        TEST (HostState, HostileComponentStatesAreRefusedWithNothingChanged)
        {
            const auto blocks = hostileStateBlocks();
            // An empty or shortened table would let the loop pass without testing much, so its
            // size is checked first.
            ASSERT_GT (blocks.size(), 20u);

            // One instance takes all the blocks in turn, so a change that one of them causes is
            // reported under its name, and the render afterwards shows that the whole series did
            // no harm.
            HostedKelva kelva;
            kelva.setText ("cutoff", "2.5 kHz");
            kelva.setText ("res", "0.7");
            kelva.prepare();
            const auto before = kelva.normalisedValues();

            for (const auto& [name, block] : blocks)
            {
                SCOPED_TRACE (name);
                kelva.restoreState (hostStateWithComponentState (block));
                EXPECT_EQ (kelva.normalisedValues(), before);
            }

            kelva.release();
            kelva.prepare();
            EXPECT_TRUE (allFinite (kelva.process (makeNoise (2, 4800, 0.3f), 512)));
            EXPECT_EQ (kelva.parameter ("cutoff").getCurrentValueAsText(), "2.50 kHz");
        }

        // The VST3 client subtracts a bogus private-data size from the state's size and
        // hands the plug-in a size about 1 MiB past the data; the block's own header
        // keeps the read inside it.
        TEST (HostState, ABogusPrivateDataTrailerStillReadsOnlyTheBlock)
        {
            // Takes the state by value and returns the altered copy, so the caller's block stays
            // as it was.
            const auto withBogusTrailer = [] (juce::MemoryBlock state)
            {
                const auto claimedBeyond = (juce::uint64) (1024 * 1024);
                // Unsigned arithmetic wraps: this is 2^64 - 1048607. Taking it and the 31 trailer
                // bytes off the state's size therefore gives size + 1048576 instead of something
                // smaller.
                const auto bogusSize = (juce::uint64) 0 - (claimedBeyond + trailerSize);
                // Overwrites the 8 bytes directly in front of the 15-character identifier, where
                // the client keeps the size of its private data.
                state.copyFrom (&bogusSize, state.getSize() - 15 - sizeof (bogusSize), sizeof (bogusSize));
                return state;
            };

            HostedKelva source;
            source.setText ("cutoff", "440");
            source.setText ("beamDivision", "1/16");
            source.prepare();

            HostedKelva kelva;
            kelva.restoreState (hostStateWithComponentState (withBogusTrailer (componentStateOf (source.saveState()))));
            EXPECT_EQ (kelva.normalisedValues(), source.normalisedValues());

            // The 49-byte form: a 17-byte root, its NUL and the trailer.
            auto small = xmlBlockOf ({ "<PARAMS bad=\"1\"/>", 17 });
            // Nine zeros: the NUL after the XML and the 8-byte size field. The total is 8 + 17 + 9
            // + 15 = 49, and withBogusTrailer then writes its value at 49 - 15 - 8 = 26, just
            // behind the NUL.
            small.append (juce::MemoryBlock (9, true).getData(), 9);
            small.append ("JUCEPrivateData", 15);
            ASSERT_EQ (small.getSize(), 49u);

            kelva.restoreState (hostStateWithComponentState (withBogusTrailer (small)));
            // This root is accepted but lists no PARAM, so cutoff must leave the 440 Hz restored
            // above and return to the default, read here from a new instance.
            EXPECT_EQ (kelva.parameter ("cutoff").getCurrentValueAsText(),
                       HostedKelva().parameter ("cutoff").getCurrentValueAsText());
        }

    }   // namespace
}   // namespace kelva_test
