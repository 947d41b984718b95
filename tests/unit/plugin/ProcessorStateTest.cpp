/*
 * Checks how the processor saves its state to a block of bytes and takes one back. Small helpers
 * turn XML text into such a block, restore it and read the parameters, either normalised or in
 * their own units. The tests cover full round trips, older forms that need migration, values that
 * need repair, and blocks that must be refused with nothing changed. Many of them first move
 * parameters away from their defaults, so that a restore that did nothing, or a refused block that
 * reset something, would show. The last test saves and restores while another thread runs the
 * audio.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "support/TestData.h"

#include "state/StateMigration.h"
#include "state/StateRepair.h"

#include <atomic>
#include <cmath>
#include <thread>

using kelva_test::ProcessorHarness;

namespace
{
    juce::MemoryBlock stateOf (KelvaProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // Wraps XML text in the same binary form a host would hand back. The text must be well formed,
    // because the parsed element is used directly.
    juce::MemoryBlock blockFromXml (const juce::String& xmlText)
    {
        juce::MemoryBlock block;
        const auto xml = juce::parseXML (xmlText);
        jassert (xml != nullptr);
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    }

    void restore (KelvaProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    // The restore as it was before the strict reader: the framework's parser on the block.
    void restoreAsBefore (KelvaProcessor& p, const juce::MemoryBlock& block)
    {
        // The comparison path for the saved files: parse, accept the root tag, migrate, repair,
        // then replace the tree under the state lock. Its ASSERTs leave only this helper, and the
        // calling test goes on.
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        ASSERT_NE (xml, nullptr);
        ASSERT_TRUE (adoptParameterStateTag (*xml));

        const auto restored = repairParameterValues (migrateState (juce::ValueTree::fromXml (*xml)), p.presetState);
        const juce::ScopedLock lock (p.presetState.stateLock);
        p.presetState.replaceState (restored);
    }

    std::vector<float> rawValues (KelvaProcessor& p)
    {
        std::vector<float> values;
        // Normalised values in the layout's order, so two processors can be compared with a plain
        // ==.
        for (auto* param : p.getParameters())
            values.push_back (param->getValue());
        return values;
    }

    float plain (KelvaProcessor& p, const char* id) { return p.presetState.getRawParameterValue (id)->load(); }

    float defaultPlain (KelvaProcessor& p, const char* id)
    {
        // The default is stored normalised and has to be converted to compare with plain values,
        // which are in the parameter's own unit.
        auto* param = p.presetState.getParameter (id);
        return param->convertFrom0to1 (param->getDefaultValue());
    }

    // Every parameter of the layout written out with the given overrides.
    juce::String stateXml (const std::map<juce::String, juce::String>& overrides, const juce::String& root = "PARAMS")
    {
        // A fresh processor supplies the ids and defaults, so the text covers new parameters
        // without a list kept here. Overrides go in as raw text, which lets tests write "nan" or
        // "abc" as a value.
        KelvaProcessor reference;
        juce::String xml = "<" + root + ">";

        for (auto* param : reference.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
            const auto id = ranged->getParameterID();
            const auto it = overrides.find (id);
            const auto value =
                it != overrides.end() ? it->second : juce::String (ranged->convertFrom0to1 (ranged->getDefaultValue()));
            xml << "<PARAM id=\"" << id << "\" value=\"" << value << "\"/>";
        }

        return xml + "</" + root + ">";
    }
}

//==============================================================================
TEST (ProcessorState, RoundTripRestoresEveryParameterAndClearsUndo)
{
    ProcessorHarness source;
    const std::pair<const char*, float> settings[] = {
        { "cutoff", 523.25f },       { "res", 0.77f },         { "slope", 1.0f },
        { "bypass", 1.0f },          { "fan", 0.42f },         { "rate", 3.3f },
        { "beamTrig", 2.0f },        { "beamDivision", 7.0f }, { "inGain", -7.5f },
        { "beamSourceAudio", 1.0f },
    };

    for (const auto& [id, value] : settings)
        source.set (id, value);

    source.processor->presetState.setPresetName ("Glass", nullptr);

    KelvaProcessor target;
    // Gives the target an undoable edit before the restore. The value is set inside a gesture and
    // copyState then flushes it into the tree, so the final canUndo check has something to find if
    // the restore fails to clear the history.
    target.presetState.getParameter ("drive")->beginChangeGesture();
    target.undoManager.beginNewTransaction();
    target.presetState.getParameter ("drive")->setValueNotifyingHost (0.9f);
    target.presetState.getParameter ("drive")->endChangeGesture();
    target.presetState.copyState();

    restore (target, stateOf (*source.processor));

    EXPECT_EQ (rawValues (target), rawValues (*source.processor));
    EXPECT_EQ (target.presetState.presetName, "Glass");
    EXPECT_FALSE (target.undoManager.canUndo());
}

TEST (ProcessorState, BlockLayout)
{
    // The layout is a four-byte mark, a four-byte little-endian text length, the XML text and a
    // closing zero byte. The nine bytes that are not text explain the subtraction: a block of 1009
    // bytes must state a length of 1000.
    KelvaProcessor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (text.contains ("<PARAMS>"));
    // The XML is written on one line.
    EXPECT_FALSE (text.containsChar ('\n'));
}

TEST (ProcessorState, LowerCaseRootIsAcceptedAndSavedAsCurrent)
{
    KelvaProcessor p;
    // The root tag is "params" here and must come back as "PARAMS" in the next save.
    restore (p, blockFromXml (stateXml ({ { "cutoff", "440" } }, "params")));

    EXPECT_FLOAT_EQ (plain (p, "cutoff"), 440.0f);

    const auto saved = juce::AudioProcessor::getXmlFromBinary (stateOf (p).getData(), (int) stateOf (p).getSize());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "PARAMS");

    // The name listener must follow the re-typed tree.
    p.presetState.setPresetName ("After", nullptr);
    EXPECT_EQ (p.presetState.presetName, "After");
}

TEST (ProcessorState, OlderStatesAreMigrated)
{
    struct Case
    {
        const char* xml;
        float beamTrig, inGain, beamSourceAudio;
    };

    // An old beamSync of 1 becomes beamTrig 1 and 0 becomes 0, under either spelling of the root.
    // If the state already has beamTrig, that value wins, as in the last row, where 2 stays 2.
    const Case cases[] = {
        { R"(<PARAMS><PARAM id="cutoff" value="2000"/><PARAM id="beamSync" value="1"/></PARAMS>)", 1.0f, 0.0f, 0.0f },
        { R"(<PARAMS><PARAM id="beamSync" value="0"/></PARAMS>)", 0.0f, 0.0f, 0.0f },
        { R"(<params><PARAM id="beamSync" value="1"/></params>)", 1.0f, 0.0f, 0.0f },
        { R"(<PARAMS><PARAM id="beamTrig" value="2"/><PARAM id="beamSync" value="1"/></PARAMS>)", 2.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        // All three differ from the values most rows expect, so a 0 afterwards can only come from
        // the restore. A parameter absent from the state must not keep its earlier setting.
        h.set ("beamTrig", 2.0f);
        h.set ("inGain", 6.0f);
        h.set ("beamSourceAudio", 1.0f);

        restore (*h.processor, blockFromXml (c.xml));

        EXPECT_EQ (h.get ("beamTrig"), c.beamTrig) << c.xml;
        EXPECT_EQ (h.get ("inGain"), c.inGain) << c.xml;
        EXPECT_EQ (h.get ("beamSourceAudio"), c.beamSourceAudio) << c.xml;

        const auto saved = stateOf (*h.processor);
        const auto text = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize())->toString();
        // The old id must not be written out again, or the next load would find both forms.
        EXPECT_FALSE (text.contains ("beamSync")) << c.xml;
    }
}

TEST (ProcessorState, HostileValuesRestoreToSoundValues)
{
    struct Case
    {
        const char* id;
        const char* value;
        bool isDefault;
        float expected;
    };

    // Values that are not finite give the default, while finite ones are clamped into range. 1e999
    // overflows even a double and so counts as infinite. 1e39 is too large for a float but fits a
    // double, so drive is clamped to 1. The expected number is ignored in rows marked as default.
    const Case cases[] = {
        { "cutoff", "nan", true, 0.0f },        { "res", "inf", true, 0.0f },
        { "outGain", "-Infinity", true, 0.0f }, { "drive", "1e999", true, 0.0f },
        { "cutoff", "1e30", false, 20000.0f },   // finite: clamped into range
        { "drive", "1e39", false, 1.0f },        // beyond float too, as a preset clamps it
        { "outGain", "-1e39", false, -18.0f },  { "cutoff", "-5", false, 20.0f },
        { "mix", "abc", false, 0.0f },   // no number reads as 0
        { "beamTrig", "7", false, 2.0f },
    };

    for (const auto& c : cases)
    {
        KelvaProcessor p;
        // Moved off its default first, so a default afterwards is the work of the restore.
        p.presetState.getParameter (c.id)->setValueNotifyingHost (0.37f);

        restore (p, blockFromXml (stateXml ({ { c.id, c.value } })));

        const float expected = c.isDefault ? defaultPlain (p, c.id) : c.expected;
        EXPECT_FLOAT_EQ (plain (p, c.id), expected) << c.id << " = " << c.value;

        for (auto* param : p.getParameters())
            ASSERT_TRUE (std::isfinite (param->getValue()));
    }
}

TEST (ProcessorState, MissingParametersTakeTheirDefaultAndStayInTheNextSave)
{
    KelvaProcessor p;
    p.presetState.getParameter ("spread")->setValueNotifyingHost (0.1f);
    p.presetState.getParameter ("cutoff")->setValueNotifyingHost (0.9f);

    // Leaves out spread, which was just moved, and adds an id the layout does not have.
    restore (p, blockFromXml (R"(<PARAMS><PARAM id="cutoff" value="300"/><PARAM id="nonsense" value="5"/></PARAMS>)"));

    EXPECT_FLOAT_EQ (plain (p, "cutoff"), 300.0f);
    EXPECT_FLOAT_EQ (plain (p, "spread"), 6.0f);

    const auto saved = stateOf (p);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);

    int withValue = 0;
    // Counts the children that carry a value. The count must equal the number of children, so
    // parameters missing from the restored state are written with a value too.
    for (auto* child : xml->getChildIterator())
        if (child->hasAttribute ("value"))
            ++withValue;

    EXPECT_EQ (withValue, xml->getNumChildElements()) << "no PARAM child may lose its value";

    // Restores the new save into a fresh processor to show that the filled-in default survives
    // another round.
    KelvaProcessor again;
    restore (again, saved);
    EXPECT_FLOAT_EQ (plain (again, "spread"), 6.0f);
    EXPECT_FLOAT_EQ (plain (again, "cutoff"), 300.0f);
}

TEST (ProcessorState, DuplicatedChildrenLeaveEveryParameterFinite)
{
    KelvaProcessor p;
    // One id twice, the second time with nan, then a child without an id and one with an empty id.
    // Only finite results are required here, not which of the two values wins.
    restore (
        p, blockFromXml (
               R"(<PARAMS><PARAM id="res" value="0.5"/><PARAM id="res" value="nan"/><PARAM/><PARAM id=""/></PARAMS>)"));

    for (auto* param : p.getParameters())
        ASSERT_TRUE (std::isfinite (param->getValue()));
}

TEST (ProcessorState, UnreadableBlocksChangeNothing)
{
    KelvaProcessor p;
    p.presetState.getParameter ("cutoff")->setValueNotifyingHost (0.8f);
    p.presetState.getParameter ("fan")->setValueNotifyingHost (0.3f);
    // Taken after the two edits, so falling back to defaults would count as a change.
    const auto before = rawValues (p);
    const auto good = stateOf (p);

    std::vector<juce::MemoryBlock> blocks;
    // Well formed and complete, but with a foreign root tag. The next block shows that a tag
    // merely starting with PARAMS is not enough.
    blocks.push_back (blockFromXml (stateXml ({ { "cutoff", "100" } }, "Preset")));
    blocks.push_back (blockFromXml ("<PARAMSX/>"));
    // The header still states the full text length, but half of the data is gone. The next one is
    // the eight header bytes alone, then a block of size zero.
    blocks.emplace_back (good.getData(), good.getSize() / 2);
    blocks.emplace_back (good.getData(), (size_t) 8);
    blocks.emplace_back();

    juce::Random random (99);
    for (int i = 0; i < 50; ++i)
    {
        // Between 1 and 399 random bytes, as the end of the range is exclusive. The fixed seed
        // above makes the 50 blocks the same in every run.
        juce::MemoryBlock noise ((size_t) random.nextInt ({ 1, 400 }));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        blocks.push_back (noise);
    }

    // A correct header followed by garbage.
    auto corrupted = good;
    random.fillBitsRandomly (static_cast<char*> (corrupted.getData()) + 8, corrupted.getSize() - 8);
    blocks.push_back (corrupted);

    for (const auto& block : blocks)
    {
        restore (p, block);
        ASSERT_EQ (rawValues (p), before);
    }

    // A null pointer with a claimed size must be turned away before any byte is read.
    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (rawValues (p), before);
}

TEST (ProcessorState, RestoredStateRendersBitEqualAudio)
{
    ProcessorHarness a;
    a.set ("cutoff", 700.0f);
    a.set ("fan", 0.8f);
    a.set ("shimmer", 0.6f);
    a.set ("beamLevel", -6.0f);
    a.set ("slope", 1.0f);

    ProcessorHarness b;
    // Restored before either harness is prepared, so both start with the same settings and no
    // glide from the defaults in just one of them.
    restore (*b.processor, stateOf (*a.processor));

    a.prepare();
    b.prepare();

    const std::vector<std::vector<float>> input { kelva_test::noise (9000, 0.3f, 11),
                                                  kelva_test::noise (9000, 0.3f, 12) };
    // Compared sample by sample with no tolerance, so even a parameter restored with a tiny
    // rounding difference could show.
    EXPECT_EQ (a.render (input, { 512 }), b.render (input, { 512 }));
}

TEST (ProcessorState, NonFiniteParameterValuesAreSavedAsTheirDefault)
{
    KelvaProcessor p;
    p.presetState.getParameter ("cutoff")->setValueNotifyingHost (0.25f);
    p.presetState.getParameter ("outGain")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // Makes sure the NaN really got into the parameter. Otherwise the test would pass without
    // trying the case it is for.
    ASSERT_TRUE (std::isnan (plain (p, "outGain")));

    KelvaProcessor restored;
    restore (restored, stateOf (p));

    EXPECT_FLOAT_EQ (plain (restored, "outGain"), defaultPlain (restored, "outGain"));
    EXPECT_FLOAT_EQ (plain (restored, "cutoff"), plain (p, "cutoff"));
}

// Real states saved by this version and in the forms older versions wrote.
TEST (ProcessorState, SavedStatesOfEveryVersionRestoreAsBefore)
{
    const auto files = kelva_test::testDataFiles ("states", "*.state");
    // A missing data folder would leave the loop empty and the test green, so a minimum number of
    // files is required.
    ASSERT_GE (files.size(), 5u);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        const auto block = kelva_test::bytesOf (file);

        KelvaProcessor now, before;
        restore (now, block);
        restoreAsBefore (before, block);

        EXPECT_EQ (rawValues (now), rawValues (before));
        EXPECT_EQ (now.presetState.presetName, before.presetState.presetName);
        // Compares the saved bytes as well, which covers anything in the tree that neither the
        // parameters nor the name show.
        EXPECT_EQ (stateOf (now), stateOf (before));
    }
}

TEST (ProcessorState, HostileStatesAreRefusedWithNothingChanged)
{
    const auto blocks = kelva_test::hostileStateBlocks();
    ASSERT_GT (blocks.size(), 20u);

    for (const auto& [name, block] : blocks)
    {
        SCOPED_TRACE (name);

        // A new processor for each block, so that one wrongly accepted state cannot affect the
        // next case.
        KelvaProcessor p;
        p.presetState.getParameter ("cutoff")->setValueNotifyingHost (0.8f);
        p.presetState.getParameter ("res")->setValueNotifyingHost (0.3f);
        p.presetState.setPresetName ("Kept", nullptr);
        const auto before = rawValues (p);
        const auto saved = stateOf (p);

        // A heap copy of exactly the block's size, so that a read past the end shows.
        const std::vector<char> exact (block.begin(), block.end());
        p.setStateInformation (exact.data(), (int) exact.size());

        EXPECT_EQ (rawValues (p), before);
        EXPECT_EQ (p.presetState.presetName, "Kept");
        // Saving again must give the same bytes, which also catches leftovers in the tree that no
        // parameter reflects.
        EXPECT_EQ (stateOf (p), saved);
    }
}

// The framework's VST3 client can pass a size far beyond the data (a bogus
// private-data trailer); the block's own header still bounds what is read.
TEST (ProcessorState, AClaimedSizeBeyondTheBlockReadsOnlyWhatTheHeaderHolds)
{
    ProcessorHarness source;
    source.set ("cutoff", 880.0f);
    source.set ("beamTrig", 1.0f);
    const auto block = stateOf (*source.processor);

    const std::vector<char> exact (block.begin(), block.end());
    KelvaProcessor p;
    // Claims a mebibyte more than the copy holds. A reader that trusted this size would run past
    // the end, and the state must still restore in full.
    p.setStateInformation (exact.data(), (int) exact.size() + 1024 * 1024);

    EXPECT_EQ (rawValues (p), rawValues (*source.processor));
}

// A host may restore a project state while the audio thread runs (run it under
// ThreadSanitizer to see the two meet).
TEST (ProcessorState, RestoringWhileProcessingKeepsTheAudioFinite)
{
    ProcessorHarness a, b;
    a.set ("cutoff", 300.0f);
    a.set ("res", 0.95f);
    b.set ("cutoff", 9000.0f);
    b.set ("beamLevel", 0.0f);
    // Two states far apart, so that each restore moves parameters while blocks are being
    // processed.
    const juce::MemoryBlock states[] { stateOf (*a.processor), stateOf (*b.processor) };

    ProcessorHarness h;
    h.prepare();

    // Shared by both threads, hence atomic. finite is only ever set to false, so one bad sample in
    // any block is enough to fail the test.
    std::atomic<bool> running { true }, finite { true };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (h.totalInputChannels(), 256);
            juce::MidiBuffer midi;

            while (running.load())
            {
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (ch, i, 0.9f * std::sin (0.01f * (float) i));

                h.processor->processBlock (buffer, midi);

                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        if (! std::isfinite (buffer.getSample (ch, i)))
                            finite.store (false);
            }
        });

    // Alternates between the two states and also saves each time, so both directions meet the
    // audio thread. The last index is 199, which is odd, so the processor must end up with the
    // values of b.
    for (int i = 0; i < 200; ++i)
    {
        restore (*h.processor, states[i % 2]);
        stateOf (*h.processor);
    }

    // The thread uses the harness and the flags by reference, so it has to be stopped and joined
    // before the results are read and they go out of scope.
    running.store (false);
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_EQ (rawValues (*h.processor), rawValues (*b.processor));
}
