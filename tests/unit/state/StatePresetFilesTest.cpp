/*
 * Exercises listing, saving and locating preset files against real entries on disk. The tests lay
 * out a TemporaryFolder, and those that save also build a StateTestProcessor, whose presetState is
 * what gets written. A save is judged by three things that must agree: the returned juce::Result,
 * the preset name the state holds afterwards and the entries in the folder. Error texts are
 * compared word for word, so the constants below must match what savePresetFile reports. Changes
 * to HOME and to folder modes are undone within the test that makes them, because later tests run
 * in the same process.
 */
#include <gtest/gtest.h>

#include "unit/state/StatePresetTestSupport.h"
#include "unit/state/StateTestProcessor.h"

#include "state/PresetFileReader.h"
#include "state/PresetFiles.h"

#include <cstdlib>
#include <optional>

using kelva_test::StateTestProcessor;
using kelva_test::TemporaryFolder;

namespace
{
    const juce::String enterName = "Enter a preset name.";
    const juce::String cannotOpen = "Could not open the preset folder.";
    const juce::String cannotWrite = "Could not save the preset. Check the folder and available disk space.";

    // The returned string is a copy made while nameLock is still held, so callers can compare it
    // without the lock.
    juce::String nameOf (vensa::PresetState& state)
    {
        const juce::ScopedLock lock (state.nameLock);
        return state.presetName;
    }

    // Keeps the order of the array and drops the random part of the path, so one comparison covers
    // folder, spelling and order together.
    juce::StringArray pathsRelativeTo (const juce::Array<juce::File>& files, const juce::File& base)
    {
        juce::StringArray paths;

        for (const auto& f : files)
            paths.add (f.getRelativePathFrom (base));

        return paths;
    }

    // A file that cannot be opened gives an empty block, since the result of the load is not
    // passed on.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    /** Sets HOME for one scope; JUCE resolves the user folders from it. */
    struct ScopedHome
    {
        // The old value is copied into a juce::String first, because setenv may invalidate the
        // pointer that getenv returned.
        explicit ScopedHome (const juce::File& home)
        {
            if (const auto* old = std::getenv ("HOME"))
                previous = juce::String (old);

            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }

        // An unset HOME differs from an empty one, so it is restored by removing the variable
        // again.
        ~ScopedHome()
        {
            if (previous.has_value())
                ::setenv ("HOME", previous->toRawUTF8(), 1);
            else
                ::unsetenv ("HOME");
        }

        // Holds no value when HOME was not set at construction.
        std::optional<juce::String> previous;
    };
}

//==============================================================================
TEST (StatePresetFiles, ListsRegularPresetFilesOfBothFoldersUserFirst)
{
    // The preset files share one text, so what is listed depends on name, kind of entry and
    // folder, not on contents.
    TemporaryFolder base;
    const auto preset = kelva_test::presetXml ({});

    base.write ("user/warm.kelvapreset", preset);
    base.write ("user/Zeta.kelvapreset", preset);
    base.write ("user/notes.txt", preset);
    // Lies one level down and is absent from the expected list: the search must not descend into
    // sub-folders.
    base.write ("user/sub/Nested.kelvapreset", preset);
    // This folder, the pipe and the link to a missing target all match the wildcard, but none of
    // them is a regular file.
    base.file ("user/Folder.kelvapreset").createDirectory();
    base.makeFifo ("user/Pipe.kelvapreset");
    base.makeLink ("user/Gone.kelvapreset", base.file ("nowhere"));
    // A link to a regular file does count, and it is listed under its own name, not that of
    // elsewhere.xml.
    base.makeLink ("user/Linked.kelvapreset", base.write ("elsewhere.xml", preset));
    base.write ("user/.hidden.kelvapreset", preset);

    // Equals user/warm.kelvapreset when case is ignored, so the user's file hides this one.
    base.write ("factory/WARM.kelvapreset", preset);
    base.write ("factory/Alpha.kelvapreset", preset);
    // Two names that differ only in case in one folder: the same one wins on every run.
    base.write ("factory/beta.kelvapreset", preset);
    base.write ("factory/Beta.kelvapreset", preset);

    const auto files = findPresetFiles (base.file ("user"), base.file ("factory"), presetFileWildcard);

    // The two folders are merged into one order that ignores case. Sorting by case would put Zeta
    // before warm, and listing folder by folder would put Linked before Alpha.
    EXPECT_EQ (pathsRelativeTo (files, base.folder),
               juce::StringArray ({ "user/.hidden.kelvapreset", "factory/Alpha.kelvapreset", "factory/Beta.kelvapreset",
                                    "user/Linked.kelvapreset", "user/warm.kelvapreset", "user/Zeta.kelvapreset" }));
}

TEST (StatePresetFiles, MissingOrUnreadableFoldersContributeNothing)
{
    TemporaryFolder base;
    base.write ("factory/Alpha.kelvapreset", kelva_test::presetXml ({}));
    base.write ("locked/Hidden.kelvapreset", kelva_test::presetXml ({}));

    // The one file is factory/Alpha.kelvapreset: a missing user folder must not stop the factory
    // folder from being searched.
    EXPECT_EQ (findPresetFiles (base.file ("none"), base.file ("factory"), presetFileWildcard).size(), 1);
    EXPECT_TRUE (findPresetFiles (base.file ("none"), base.file ("none either"), presetFileWildcard).isEmpty());

    if (::geteuid() != 0)   // root reads every folder
    {
        ::chmod (base.file ("locked").getFullPathName().toRawUTF8(), 0);
        // Mode 0 forbids listing the folder, so the matching file inside must not turn up. The
        // check is an EXPECT because a failing ASSERT would return before the mode is restored,
        // and TemporaryFolder could then not delete the contents.
        EXPECT_TRUE (findPresetFiles (base.file ("locked"), {}, presetFileWildcard).isEmpty());
        ::chmod (base.file ("locked").getFullPathName().toRawUTF8(), 0700);
    }
}

//==============================================================================
TEST (StatePresetFiles, SavedFilesHoldTheWholeStateAndReadBack)
{
    TemporaryFolder folder;
    StateTestProcessor processor;
    processor.setPlain ("cutoff", 2500.0f);
    processor.setPlain ("beamTrig", 2.0f);
    processor.setPlain ("tilt", 0.25f);
    // copyState() flushes the new parameter values into the tree, which records undo steps.
    // Clearing the history after it means that a step found after the save can only come from the
    // save.
    processor.presetState.copyState();
    processor.undoManager.clearUndoHistory();

    // Neither Presets nor Deep exists yet, so the save has to create both levels, and it has to
    // trim the blanks around the name.
    const auto result =
        savePresetFile (processor.presetState, folder.file ("Presets/Deep"), "  Bright  ", presetFileExtension);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    const auto file = folder.file ("Presets/Deep/Bright.kelvapreset");
    EXPECT_EQ (nameOf (processor.presetState), "Bright");
    EXPECT_FALSE (processor.undoManager.canUndo());

    // Nothing but the preset itself is left in the folder.
    EXPECT_EQ (folder.file ("Presets/Deep").findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);

    const auto text = file.loadFileAsString();
    // The match is exact down to the line ends, with two CRLF pairs between the XML header and the
    // root tag, so a change of the output format shows up here.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS")) << text;
    EXPECT_FALSE (text.containsIgnoreCase ("DOCTYPE"));

    const auto tree = readPresetFile (file);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getProperty ("quorvelPresetName").toString(), "Bright");
    // One child for each parameter, including those still at their default.
    EXPECT_EQ (tree.getNumChildren(), 21);

    const auto saved = processor.presetState.copyState();

    // A second processor starts from its own defaults, so matching values below must have come
    // through the file.
    StateTestProcessor other;
    ASSERT_TRUE (applyPresetFile (other.presetState, other.undoManager, file));

    for (auto* p : processor.getParameters())
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter*> (p)->paramID;
        // This compares normalised floats exactly, not within a tolerance: the trip through text
        // must not change a value.
        EXPECT_EQ (other.parameter (id).getValue(), processor.parameter (id).getValue()) << id;
        // Comparing as text works whether a tree holds the value as a number or as a string.
        EXPECT_EQ (tree.getChildWithProperty ("id", id).getProperty ("value").toString(),
                   saved.getChildWithProperty ("id", id).getProperty ("value").toString())
            << id;
    }
}

TEST (StatePresetFiles, SavingNeverReplacesAFileWhateverTheCase)
{
    TemporaryFolder folder;
    StateTestProcessor processor;
    auto& state = processor.presetState;

    ASSERT_TRUE (savePresetFile (state, folder.folder, "Pad", presetFileExtension).wasOk());
    // Read before the later saves, so the end of the test can show that the first file kept its
    // contents.
    const auto first = bytesOf (folder.file ("Pad.kelvapreset"));

    // With another value the second save differs from the first, so overwriting Pad.kelvapreset
    // would change its bytes.
    processor.setPlain ("res", 0.9f);
    ASSERT_TRUE (savePresetFile (state, folder.folder, "Pad", presetFileExtension).wasOk());
    EXPECT_EQ (nameOf (state), "Pad(2)");

    // Ignoring case, "pad" meets Pad.kelvapreset and "pad(2)" meets Pad(2).kelvapreset, so 3 is
    // the first free number. The case as typed is kept.
    ASSERT_TRUE (savePresetFile (state, folder.folder, "pad", presetFileExtension).wasOk());
    EXPECT_EQ (nameOf (state), "pad(3)");

    // entryNames() sorts by character code: "(" comes before "." and capital P before small p.
    EXPECT_EQ (folder.entryNames(),
               juce::StringArray ({ "Pad(2).kelvapreset", "Pad.kelvapreset", "pad(3).kelvapreset" }));
    EXPECT_EQ (bytesOf (folder.file ("Pad.kelvapreset")), first);
    // The number belongs to the name stored inside the file too, not just to the file name.
    EXPECT_EQ (readPresetFile (folder.file ("pad(3).kelvapreset")).getProperty ("quorvelPresetName").toString(),
               "pad(3)");
}

TEST (StatePresetFiles, SavedNamesAreCleanedAndNumbered)
{
    struct Case
    {
        const char* what;
        // Entries made before the save; a trailing slash asks for a folder instead of a file.
        juce::StringArray existing;
        juce::String typed;
        // The name the state must end up with and, with the extension added, the file that must
        // exist.
        juce::String expected;
    };

    // In "a :" the blank becomes the last character once the colon is gone, so trimming has to
    // follow the removal. "A(2)" is taken and counting goes on from its number to "A(3)", not
    // "A(2)(2)". "(3)" has nothing before the bracket, so it is a whole name and becomes "(3)(2)".
    // The twenty-digit number does not fit a signed 64-bit integer and is treated the same way, as
    // part of the name.
    const Case cases[] = {
        { "blanks trimmed", {}, "  Dusk \t", "Dusk" },
        { "separators dropped", {}, "../up/x", "..upx" },
        { "a blank left by cleaning", {}, "a :", "a" },
        { "control characters dropped", {}, "a\nb\x01", "ab" },
        { "a lone dot stays in the folder", {}, ".", "." },
        { "numbers continue", { "A.kelvapreset", "A(2).kelvapreset" }, "A(2)", "A(3)" },
        { "leading brackets are a name", { "(3).kelvapreset" }, "(3)", "(3)(2)" },
        { "a folder takes the name", { "dir.KELVAPRESET/" }, "Dir", "Dir(2)" },
        { "a hidden entry takes the name", { ".x.kelvapreset" }, ".X", ".X(2)" },
        { "other extensions do not", { "Pad.txt" }, "Pad", "Pad" },
        { "a huge number is kept as text",
          { "B(12345678901234567890).kelvapreset" },
          "B(12345678901234567890)",
          "B(12345678901234567890)(2)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // A new folder and processor for each case, so files from one case cannot take a name in
        // the next.
        TemporaryFolder folder;
        StateTestProcessor processor;

        for (const auto& name : c.existing)
        {
            if (name.endsWithChar ('/'))
                folder.file (name.dropLastCharacters (1)).createDirectory();
            else
                folder.write (name, "existing");
        }

        const auto result = savePresetFile (processor.presetState, folder.folder, c.typed, presetFileExtension);
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

        EXPECT_EQ (nameOf (processor.presetState), c.expected);
        EXPECT_TRUE (folder.file (c.expected + presetFileExtension).existsAsFile());
        // One entry more than before: a temporary file left behind or an existing entry replaced
        // would alter the count.
        EXPECT_EQ (folder.entryNames().size(), c.existing.size() + 1);
    }
}

TEST (StatePresetFiles, FailedSavesChangeNothing)
{
    TemporaryFolder base;
    const auto notAFolder = base.write ("file", "x");
    // The folder exists beforehand, so the long-name case gets past opening it and fails at
    // writing the file.
    base.file ("b").createDirectory();

    juce::String longName;
    // 128 characters make 256 bytes in UTF-8, one too many even before the extension is added.
    for (int i = 0; i < 128; ++i)
        longName << juce::String::charToString (0x00e9);   // two bytes each: beyond the 255-byte name limit

    struct Case
    {
        const char* what;
        juce::File folder;
        juce::String name;
        juce::String message;
    };

    // Folder "a" is deliberately absent: a rejected name has to fail before the folder is created,
    // or the entry comparison below would find it.
    const Case cases[] = {
        { "empty name", base.file ("a"), "   ", enterName },
        { "only illegal chars", base.file ("a"), "<>:?*", enterName },
        { "folder is a file", notAFolder, "Pad", cannotOpen },
        { "folder inside a file", notAFolder.getChildFile ("x"), "Pad", cannotOpen },
        { "name too long on disk", base.file ("b"), longName, cannotWrite },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        StateTestProcessor processor;
        // A name other than INIT tells a state that was left alone from one that was reset.
        processor.presetState.setPresetName ("Before", nullptr);
        const auto entriesBefore = base.entryNames();

        const auto result = savePresetFile (processor.presetState, c.folder, c.name, presetFileExtension);

        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), c.message);
        EXPECT_EQ (nameOf (processor.presetState), "Before");
        EXPECT_EQ (base.entryNames(), entriesBefore);
        // entryNames() sees the top level of base, so the target folder is searched as well. A
        // target that is missing or is a file gives an empty list.
        EXPECT_TRUE (c.folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").isEmpty());
    }
}

TEST (StatePresetFiles, AReadOnlyFolderFailsWithoutLeavingAFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";

    TemporaryFolder folder;
    StateTestProcessor processor;
    ::chmod (folder.folder.getFullPathName().toRawUTF8(), 0500);

    // The result is kept and checked after the mode is restored, so no failed check can leave the
    // folder read-only.
    const auto result = savePresetFile (processor.presetState, folder.folder, "Pad", presetFileExtension);

    ::chmod (folder.folder.getFullPathName().toRawUTF8(), 0700);
    // Mode 0500 still allows the folder to be opened and listed, so the message is the one about
    // writing, not cannotOpen.
    EXPECT_EQ (result.getErrorMessage(), cannotWrite);
    EXPECT_TRUE (folder.entryNames().isEmpty());
    EXPECT_EQ (nameOf (processor.presetState), "INIT");
}

//==============================================================================
TEST (StatePresetFiles, UserAndFactoryFolders)
{
    TemporaryFolder home;
    // Declared after home so that it is destroyed first: HOME is back to its old value before the
    // folder is deleted.
    const ScopedHome scopedHome (home.folder);

    const auto user = getUserPresetFolder();
    EXPECT_EQ (user, home.file (".config/Quorvel/Kelva/Presets"));
    // The temporary home starts out empty, so the folder exists because getUserPresetFolder()
    // created it.
    EXPECT_TRUE (user.isDirectory());

    // An absolute path, which the redirected HOME does not affect.
    EXPECT_EQ (getFactoryPresetFolder(), juce::File ("/opt/Quorvel/Kelva/Factory Presets"));
}
