#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace kelva_test
{

    /** A file or folder of tests/data: real saved states and preset files, and hostile inputs. */
    inline juce::File testData (const juce::String& relativePath)
    {
        return juce::File (KELVA_TEST_DATA_DIR).getChildFile (relativePath);
    }

    /** The files of a test-data folder matching the wildcard, sorted by name. */
    inline std::vector<juce::File> testDataFiles (const juce::String& folder, const juce::String& wildcard)
    {
        auto found = testData (folder).findChildFiles (juce::File::findFiles, false, wildcard);
        found.sort();
        return { found.begin(), found.end() };
    }

    inline juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    /** The text in a binary XML block as AudioProcessor::copyXmlToBinary lays it out,
    with the length the text has and no terminating NUL, so that a reader that
    runs past the text runs past the block. */
    inline juce::MemoryBlock xmlBlockOf (const juce::MemoryBlock& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);   // "VC2!"
        out.writeInt ((int) text.getSize());
        out.write (text.getData(), text.getSize());
        return out.getMemoryBlock();
    }

    /** Every hostile input as the state block a host would hand over: the raw texts
    wrapped in a block, then the blocks whose header itself is hostile. */
    inline std::vector<std::pair<juce::String, juce::MemoryBlock>> hostileStateBlocks()
    {
        std::vector<std::pair<juce::String, juce::MemoryBlock>> blocks;

        for (const auto& file : testDataFiles ("hostile", "*.xml"))
            blocks.emplace_back (file.getFileName(), xmlBlockOf (bytesOf (file)));

        for (const auto& file : testDataFiles ("hostile", "*.state"))
            blocks.emplace_back (file.getFileName(), bytesOf (file));

        return blocks;
    }

}   // namespace kelva_test
