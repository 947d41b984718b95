/*
 * Checks the strict XML reader from both sides: text the framework writes or hand-edited files
 * hold must give the same tree as juce::parseXML, while malformed or oversized text must give
 * nullptr. Small helpers build the inputs, and nearly every one is handed over as a pointer and a
 * byte count, so the reader has to stop at the count. Two entry points are driven: parseStrictXml
 * takes bare text, and parseXmlBlock takes text behind an eight-byte header of magic and length.
 * The limit tests build their inputs from the reader's own constants, so they follow when a limit
 * changes.
 */
#include <gtest/gtest.h>

#include "support/TestData.h"

#include "state/StrictXmlReader.h"

#include <cstring>

using kelva_test::bytesOf;
using kelva_test::testDataFiles;
using kelva_test::xmlBlockOf;

namespace
{
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        // The byte count leaves out the string's terminating NUL, so the reader sees the text
        // alone.
        return parseStrictXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::MemoryBlock memoryOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

    // The root counts as a level too: nested (2) gives <PARAMS><a><a></a></a></PARAMS>, which is
    // three deep.
    juce::String nested (int depth)
    {
        return "<PARAMS>" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth)
               + "</PARAMS>";
    }

    // Numbering the names keeps them distinct, so a refusal can only come from the count and not
    // from a duplicate: withAttributes (2) gives <PARAMS a0="0" a1="1"/>.
    juce::String withAttributes (int count)
    {
        juce::String text ("<PARAMS");

        for (int i = 0; i < count; ++i)
            text << " a" << i << "=\"" << i << "\"";

        return text + "/>";
    }
}

//==============================================================================
// What the framework's writer and older versions produce must read as the
// framework's own parser read it.
TEST (StateStrictXmlReader, ReadsWhatTheFrameworkReadsFromOurWriters)
{
    juce::XmlElement written ("PARAMS");
    // Mixes markup characters, both quotes, white space that must come back as written, and
    // characters of two and four UTF-8 bytes.
    written.setAttribute ("quorvelPresetName",
                          juce::String::fromUTF8 ("a & \"b\" <c> 'd'\t\r\n\xc3\xbc\xf0\x9f\x8e\xb9"));
    // Characters XML forbids, which the writer still puts out as references (a
    // preset named after a file can hold them).
    written.setAttribute ("forbidden", juce::String::fromUTF8 ("\x01x\x1f\xef\xbf\xbe\xef\xbf\xbf"));
    written.createNewChildElement ("PARAM")->setAttribute ("id", "cutoff");
    written.getChildElement (0)->setAttribute ("value", 440.5);

    const juce::String texts[] = {
        written.toString(),
        written.toString (juce::XmlElement::TextFormat().singleLine()),
        written.toString (juce::XmlElement::TextFormat().withoutHeader()),
        juce::String::fromUTF8 ("\xef\xbb\xbf") + written.toString(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved by hand -->\n<PARAMS>\n  <!-- a -->\n  <PARAM id='res' value=\"0.5\" />\n</PARAMS>\n<!-- end -->\n",
        "<PARAMS n=\"&#65;&#x42;&amp;&lt;&gt;&quot;&apos;\"><PARAM id=\"res\" value=\"0.5\"></PARAM></PARAMS>",
        "<PARAMS note='x > y' other=\"a/>\"/>",
        "<params/>",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);

        // The framework's parser takes text without the byte-order mark.
        const auto expected = juce::parseXML (text.trimCharactersAtStart (juce::String::fromUTF8 ("\xef\xbb\xbf")));
        // The strict reader gets the text untouched, so the sample with a byte-order mark shows
        // that it skips the mark by itself.
        const auto read = parseStrictXml (text.toRawUTF8(), text.getNumBytesAsUTF8());

        ASSERT_NE (expected, nullptr);
        ASSERT_NE (read, nullptr);
        // Passing false makes the order of the attributes count as well as their names and values.
        EXPECT_TRUE (read->isEquivalentTo (expected.get(), false)) << read->toString();
    }
}

TEST (StateStrictXmlReader, TextBetweenElementsIsDropped)
{
    const auto read = parse ("<PARAMS>text<PARAM id=\"res\"/>more</PARAMS>");
    ASSERT_NE (read, nullptr);
    // The framework keeps text as child elements of their own, so a count of one shows that both
    // "text" and "more" are gone.
    ASSERT_EQ (read->getNumChildElements(), 1);
    EXPECT_EQ (read->getChildElement (0)->getTagName(), "PARAM");
}

// The table and every input the fuzzers turned up.
TEST (StateStrictXmlReader, RefusesEveryHostileText)
{
    const auto files = testDataFiles ("hostile", "*.xml");
    // Without this, a missing or empty folder would let the loop run zero times and the test pass.
    ASSERT_FALSE (files.empty());

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());

        // A heap copy of exactly the file's size, so that a read past the end shows.
        const auto bytes = bytesOf (file);
        std::vector<char> exact (bytes.begin(), bytes.end());
        EXPECT_EQ (parseStrictXml (exact.data(), exact.size()), nullptr);
        // The same bytes go in again behind a block header, since the second entry point has to
        // refuse them too.
        const auto block = xmlBlockOf (bytes);
        EXPECT_EQ (parseXmlBlock (block.getData(), block.getSize()), nullptr);
    }
}

TEST (StateStrictXmlReader, LimitsAreInclusive)
{
    // One less than the maximum because PARAMS is itself a level: were the limit 4, nested (3)
    // would be exactly 4 deep and nested (4) would be 5.
    EXPECT_NE (parse (nested (maximumXmlDepth - 1)), nullptr);
    EXPECT_EQ (parse (nested (maximumXmlDepth)), nullptr);

    EXPECT_NE (parse (withAttributes (maximumXmlAttributes)), nullptr);
    EXPECT_EQ (parse (withAttributes (maximumXmlAttributes + 1)), nullptr);

    const juce::String head ("<PARAMS/>");
    // Spaces after the root bring the text to an exact byte count: padded (20) is the 9 bytes of
    // <PARAMS/> and 11 spaces. All of it is ASCII, so characters and bytes agree.
    const auto padded = [&] (std::size_t size)
    { return head + juce::String::repeatedString (" ", (int) size - head.length()); };
    EXPECT_NE (parse (padded (maximumXmlBytes)), nullptr);
    EXPECT_EQ (parse (padded (maximumXmlBytes + 1)), nullptr);
    // The mark takes three bytes, so the whole text lands exactly on the limit.
    EXPECT_NE (parse (juce::String::fromUTF8 ("\xef\xbb\xbf") + padded (maximumXmlBytes - 3)), nullptr);

    EXPECT_EQ (parseStrictXml (nullptr, 0), nullptr);
    // The size claims 100 bytes, so the pointer itself has to be checked before the header is
    // read.
    EXPECT_EQ (parseXmlBlock (nullptr, 100), nullptr);
}

TEST (StateStrictXmlReader, BlockHeaderBoundsTheText)
{
    const auto header = [] (std::uint32_t length)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        // The cast keeps the bit pattern, so 0x80000000 is written as the same four bytes although
        // it is negative as an int.
        out.writeInt ((int) length);
        return out.getMemoryBlock();
    };

    const auto blockOf = [&] (std::uint32_t length, const juce::String& text)
    {
        auto block = header (length);
        block.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return block;
    };

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
        bool accepted;
    };

    // The length in the header and the bytes present disagree on purpose in several cases. A
    // length of 4096 over 9 bytes is cut to what is there and accepted, while a length of 5 leaves
    // "<PARA" and is refused. The oversized case really holds more bytes than its length says, so
    // the size limit must refuse it.
    const Case cases[] = {
        { "as written, with its NUL",
          [&]
          {
              auto b = blockOf (9, "<PARAMS/>");
              b.append ("", 1);
              return b;
          }(),
          true },
        { "text beyond the length ignored", blockOf (9, "<PARAMS/><junk"), true },
        { "a NUL inside the length",
          [&]
          {
              auto b = blockOf (15, "<PARAMS/>");
              // Six bytes, the NUL and "<junk", bring the text to the stated 15, so the NUL lies
              // within the length and cannot pass as a terminator.
              b.append ("\0<junk", 6);
              return b;
          }(),
          false },
        { "length beyond the block", blockOf (4096, "<PARAMS/>"), true },
        { "length cutting the element", blockOf (5, "<PARAMS/>"), false },
        { "no text", header (9), false },
        { "zero length", blockOf (0, "<PARAMS/>"), false },
        { "length above the largest int", blockOf (0x80000000u, "<PARAMS/>"), false },
        { "text over the size limit",
          blockOf ((std::uint32_t) maximumXmlBytes + 1,
                   "<PARAMS/>" + juce::String::repeatedString (" ", (int) maximumXmlBytes)),
          false },
        { "another magic",
          [&]
          {
              auto b = blockOf (9, "<PARAMS/>");
              // writeInt puts the low byte first, so index 3 is the magic's high byte, 0x21; the
              // length after it stays valid.
              b[3] = '?';
              return b;
          }(),
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<char> exact (c.block.begin(), c.block.end());
        const auto read = parseXmlBlock (exact.data(), exact.size());
        EXPECT_EQ (read != nullptr, c.accepted);

        if (read != nullptr)
        {
            EXPECT_EQ (read->getTagName(), "PARAMS");
        }
    }
}

TEST (StateStrictXmlReader, EveryStrictUtf8FormIsAccepted)
{
    // One character of each encoded length, at both ends of its range.
    for (const auto* character : { "\x7f", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80",
                                   "\xef\xbf\xbd", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf" })
    {
        const auto text = juce::String ("<PARAMS n=\"") + juce::String::fromUTF8 (character) + "\"/>";
        SCOPED_TRACE (text);
        const auto read = parse (text);
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->getStringAttribute ("n"), juce::String::fromUTF8 (character));
    }

    // The overlong NUL is what the framework's own check lets through and its strings then misread.
    for (const auto* invalid : { "\x80", "\xc0\x80", "\xc1\xbf", "\xe0\x9f\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
                                 "\xe1\x80", "\xe1\x80\x41" })
    {
        // Built from raw bytes so that no string class interprets the sequence first. The list
        // holds a stray continuation byte, overlong forms, values above U+10FFFF and cut-off
        // sequences. After "\xe1\x80" the closing quote stands where a third byte is due, so a
        // decoder that trusts the lead byte would swallow it.
        auto block = memoryOf ("<PARAMS n=\"");
        block.append (invalid, std::strlen (invalid));
        block.append ("\"/>", 3);
        EXPECT_EQ (parseStrictXml (block.getData(), block.getSize()), nullptr)
            << juce::String::toHexString (invalid, (int) std::strlen (invalid));
    }
}
