/*
 * Gives the preset tests a throwaway folder on disk and XML text to put in it. The helpers that
 * create entries take a path relative to that folder and return the resulting juce::File, so one
 * call can feed another, as when a link is pointed at a file just written. It needs a POSIX system
 * for its pipes and links.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kelva_test
{

    /** A fresh folder under the temporary directory, deleted with everything in it. */
    struct TemporaryFolder
    {
        // Members are initialised before this body runs, so folder already holds an unused path
        // and just has to be created.
        TemporaryFolder()
        {
            const auto created = folder.createDirectory();
            jassert (created.wasOk());
            juce::ignoreUnused (created);
        }

        // Links are removed without being followed, so what they point to outside the folder
        // stays.
        ~TemporaryFolder() { folder.deleteRecursively(); }

        // Builds a path without creating or checking anything.
        juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

        /** Writes the text to a file in the folder, creating sub-folders as needed. */
        juce::File write (const juce::String& relativePath, const juce::String& text) const
        {
            const auto f = file (relativePath);
            f.getParentDirectory().createDirectory();
            // The flags select UTF-8 without a byte order mark, and the null line ending keeps
            // line breaks as they are in the text.
            f.replaceWithText (text, false, false, nullptr);
            return f;
        }

        juce::File writeBytes (const juce::String& relativePath, const juce::MemoryBlock& bytes) const
        {
            const auto f = file (relativePath);
            f.getParentDirectory().createDirectory();
            f.replaceWithData (bytes.getData(), bytes.getSize());
            return f;
        }

        // Unlike write(), this does not create the parent folder, which must exist already.
        juce::File makeFifo (const juce::String& relativePath) const
        {
            const auto f = file (relativePath);
            ::mkfifo (f.getFullPathName().toRawUTF8(), 0600);
            return f;
        }

        // The target is stored as an absolute path and need not exist, which allows dangling
        // links. The parent folder must exist.
        juce::File makeLink (const juce::String& relativePath, const juce::File& linkTarget) const
        {
            const auto f = file (relativePath);
            [[maybe_unused]] const auto result =
                ::symlink (linkTarget.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8());
            return f;
        }

        /** The names of every entry, hidden ones included, sorted. */
        juce::StringArray entryNames() const
        {
            juce::StringArray names;

            // Covers one level: a sub-folder is one entry and its contents are not listed.
            for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                names.add (entry.getFileName());

            // Sorting by case makes the order independent of the file system's own.
            names.sort (false);
            return names;
        }

        // The random 64-bit number keeps test runs side by side in separate folders.
        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile (
                                          "kelva-presets-" + juce::String::toHexString (juce::Random().nextInt64()), {},
                                          false) };
    };

    /** A preset file's text with the given PARAM children. */
    inline juce::String presetXml (const juce::String& children, const juce::String& root = "PARAMS")
    {
        // Nothing is escaped, so children must already be XML text.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + children + "</" + root + ">\n";
    }

    inline juce::String param (const juce::String& id, const juce::String& value)
    {
        return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
    }

}   // namespace kelva_test
