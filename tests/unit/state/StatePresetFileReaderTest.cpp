/*
 * Checks that reading a preset file gives either a tree with the root PARAMS or an invalid tree.
 * Most inputs are written to a temporary folder by small builders that control exact bytes, size
 * and nesting depth. Stored files complete them: project presets must read just as juce::parseXML
 * reads them, and hostile files must be refused by the reader and also by applyPresetFile, which
 * may not alter the processor or its undo history.
 */
#include <gtest/gtest.h>

#include "support/TestData.h"
#include "unit/state/StatePresetTestSupport.h"
#include "unit/state/StateTestProcessor.h"

#include "state/PresetFileReader.h"
#include "state/PresetFiles.h"

using kelva_test::param;
using kelva_test::presetXml;
using kelva_test::TemporaryFolder;

namespace
{
    // Takes ints because bytes such as 0xef would not fit a signed char in a braced list. Building
    // a block rather than a string allows zero bytes in the middle. The text is appended as UTF-8
    // without its terminating zero.
    juce::MemoryBlock bytes (std::initializer_list<int> values, const juce::String& then = {})
    {
        juce::MemoryBlock block;

        for (auto v : values)
        {
            const auto b = (char) v;
            block.append (&b, 1);
        }

        block.append (then.toRawUTF8(), then.getNumBytesAsUTF8());
        return block;
    }

    // A valid preset padded with blanks to exactly the given size.
    juce::String presetOfSize (std::size_t size)
    {
        const auto head = presetXml (param ("res", "0.5"));
        // The size must be at least that of the bare preset, or the unsigned subtraction wraps. A
        // blank is one byte in UTF-8, so the number of blanks equals the number of missing bytes,
        // and XML permits them after the root.
        return head + juce::String::repeatedString (" ", (int) (size - (std::size_t) head.getNumBytesAsUTF8()));
    }

    // The root adds a level of its own, so nested (31) is 32 elements deep. Each level costs seven
    // bytes: 149000 levels make 1043017 bytes with the root, just under 1 MiB, so that file has to
    // be caught by its depth and not by its size.
    juce::String nested (int depth)
    {
        return "<PARAMS>" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth)
               + "</PARAMS>";
    }
}

//==============================================================================
TEST (StatePresetFileReader, ReadsValidFiles)
{
    TemporaryFolder folder;

    const auto text = presetXml (param ("res", "0.5") + param ("mix", "1"));

    struct Case
    {
        const char* what;
        juce::File file;
        const char* firstChild;
    };

    // These sit right at the edge of what is accepted: the size limit itself and 31 levels below
    // the root still pass. The tags inside comments and the ">" inside quotes must not count as
    // markup, or a scan for depth would miscount them.
    const Case cases[] = {
        { "plain", folder.write ("plain.kelvapreset", text), "PARAM" },
        { "with a UTF-8 BOM", folder.writeBytes ("bom.kelvapreset", bytes ({ 0xef, 0xbb, 0xbf }, text)), "PARAM" },
        { "exactly at the size limit", folder.write ("limit.kelvapreset", presetOfSize (maximumPresetFileBytes)),
          "PARAM" },
        { "a link to a regular file", folder.makeLink ("link.kelvapreset", folder.write ("target.xml", text)),
          "PARAM" },
        { "comments and quotes",
          folder.write ("rich.kelvapreset", "<?xml version=\"1.0\"?><!-- <a><a> --><PARAMS note='x > y' other=\"a/>\">"
                                            "<!-- </PARAMS> -->"
                                                + param ("res", "0.5") + "</PARAMS>"),
          "PARAM" },
        { "as deep as allowed", folder.write ("deep.kelvapreset", nested (31)), "a" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        const auto tree = readPresetFile (c.file);
        ASSERT_TRUE (tree.hasType ("PARAMS"));
        // Looking at the first child shows that the content was read too, not just a root of the
        // right type.
        EXPECT_EQ (tree.getChild (0).getType().toString(), c.firstChild);
    }
}

TEST (StatePresetFileReader, RefusesHostileFilesAtOnce)
{
    TemporaryFolder folder;
    const auto valid = param ("res", "0.5");
    // The file holds a plain number, so resolving the external entity would yield an
    // ordinary-looking preset instead of an error.
    const auto secret = folder.write ("secret.txt", "0.75");

    juce::MemoryBlock junk;
    // The fixed seed makes the junk the same on every run, so a failure can be repeated.
    juce::Random random (42);

    for (int i = 0; i < 4096; ++i)
    {
        const auto b = (char) random.nextInt (256);
        junk.append (&b, 1);
    }

    struct Case
    {
        const char* what;
        juce::File file;
    };

    // Opening a FIFO for reading waits for a writer and /dev/zero has no end, so a reader that did
    // not check the kind of file first would hang here instead of failing. The entity bomb grows
    // by nesting: "a" is 10 characters, "b" 80 and "c" 640. Its lower-case "doctype" also checks
    // that the refusal does not depend on capitals.
    const Case cases[] = {
        { "missing", folder.file ("missing.kelvapreset") },
        { "a directory",
          [&]
          {
              auto d = folder.file ("dir.kelvapreset");
              // The directory must really exist, otherwise this would only repeat the case of the
              // missing file.
              d.createDirectory();
              return d;
          }() },
        { "a FIFO", folder.makeFifo ("pipe.kelvapreset") },
        { "a device", juce::File ("/dev/zero") },
        { "a dangling link", folder.makeLink ("gone.kelvapreset", folder.file ("nothing")) },
        { "one byte over the limit", folder.write ("big.kelvapreset", presetOfSize (maximumPresetFileBytes + 1)) },
        { "two MiB", folder.write ("huge.kelvapreset", presetOfSize (2 * maximumPresetFileBytes)) },
        { "an external entity",
          folder.write ("system.kelvapreset", "<?xml version=\"1.0\"?>\n<!DOCTYPE PARAMS [<!ENTITY x SYSTEM \""
                                                  + secret.getFullPathName()
                                                  + "\">]>\n"
                                                    "<PARAMS><PARAM id=\"res\" value=\"&x;\"/></PARAMS>") },
        { "an entity bomb",
          folder.write ("bomb.kelvapreset",
                        "<!doctype PARAMS [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><PARAMS x=\"&c;\"/>") },
        { "binary junk", folder.writeBytes ("junk.kelvapreset", junk) },
        { "not XML", folder.write ("text.kelvapreset", "res = 0.5\n") },
        { "empty", folder.write ("empty.kelvapreset", {}) },
        { "unterminated", folder.write ("cut.kelvapreset", "<PARAMS>" + valid) },
        { "a NUL inside",
          folder.writeBytes ("nul.kelvapreset", bytes ({ '<', 'P', 'A', 'R', 'A', 'M', 'S', '/', '>', 0, 'x' })) },
        { "invalid UTF-8", folder.writeBytes ("latin1.kelvapreset", bytes ({ '<', 'P', 'A', 'R', 'A', 'M', 'S', ' ',
                                                                             'n', '=', '"', 0xe9, '"', '/', '>' })) },
        { "UTF-16", folder.writeBytes ("utf16.kelvapreset", bytes ({ 0xff, 0xfe, '<', 0, 'P', 0, '/', 0, '>', 0 })) },
        { "another root", folder.write ("foo.kelvapreset", presetXml (valid, "FOO")) },
        { "nested too deep", folder.write ("deep.kelvapreset", nested (32)) },
        { "a stack-breaking nest",
          folder.write ("nest.kelvapreset", nested (149000)) },   // parsed, it overflows the stack
        // Markup that the parser would read more leniently than the scan: refused outright.
        { "a stray quote in a tag",
          folder.write ("quote.kelvapreset", "<PARAMS \"" + juce::String::repeatedString ("<a>", 40) + "\"/>") },
        { "a comment in a tag", folder.write ("tagcomment.kelvapreset", "<PARAMS <!-- x -->/>") },
        { "a gap after the bracket", folder.write ("gap.kelvapreset", "< PARAMS/>") },
        { "more closes than opens", folder.write ("closes.kelvapreset", "<PARAMS/></a></a><PARAMS>") },
        { "a processing instruction", folder.write ("pi.kelvapreset", "<PARAMS><?pi <a>?>" + valid + "</PARAMS>") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (readPresetFile (c.file).isValid());
    }
}

// Files saved by this version and in the form older versions wrote.
TEST (StatePresetFileReader, ProjectPresetFilesReadAsTheFrameworkReadThem)
{
    const auto files = kelva_test::testDataFiles ("presets", "*.kelvapreset");
    // Without a minimum, a missing or empty data folder would let the loop pass without checking
    // anything.
    ASSERT_GE (files.size(), 2u);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());

        // The framework's own parser supplies the reference, and isEquivalentTo compares types,
        // properties and children at every level. Stricter reading may therefore refuse files, but
        // must not change what an accepted one contains.
        const auto expected = juce::parseXML (file);
        ASSERT_NE (expected, nullptr);

        const auto tree = readPresetFile (file);
        ASSERT_TRUE (tree.isValid());
        EXPECT_TRUE (tree.isEquivalentTo (juce::ValueTree::fromXml (*expected)));
    }
}

TEST (StatePresetFileReader, HostileFilesAreRefusedAndApplyNothing)
{
    TemporaryFolder folder;
    kelva_test::StateTestProcessor processor;
    processor.presetState.getParameter ("cutoff")->setValueNotifyingHost (0.8f);
    processor.presetState.setPresetName ("Kept", nullptr);
    // The order matters: the edit is flushed into the tree first, then the history is cleared.
    // From there on, canUndo can turn true only if applying a file records something.
    processor.presetState.copyState();
    processor.undoManager.clearUndoHistory();
    const auto before = processor.presetState.copyState();

    const auto files = kelva_test::testDataFiles ("hostile", "*.xml");
    ASSERT_GT (files.size(), 20u);

    for (const auto& source : files)
    {
        SCOPED_TRACE (source.getFileName());

        // The stored files end in ".xml", so each is copied byte for byte under the preset
        // extension. A refusal then comes from the content and not from the name.
        const auto file = folder.writeBytes (source.getFileNameWithoutExtension() + presetFileExtension,
                                             kelva_test::bytesOf (source));
        EXPECT_FALSE (readPresetFile (file).isValid());
        EXPECT_FALSE (applyPresetFile (processor.presetState, processor.undoManager, file));

        // copyState flushes first, so a parameter that was changed without being recorded would
        // show up as well. One processor serves all files, as none of them may leave a trace.
        EXPECT_TRUE (processor.presetState.copyState().isEquivalentTo (before));
        EXPECT_FALSE (processor.undoManager.canUndo());
    }
}
