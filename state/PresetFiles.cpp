#include "state/PresetFiles.h"

#include "state/PresetFileReader.h"
#include "state/StateMigration.h"
#include "state/native/NativeFiles.h"

#include <algorithm>
#include <unordered_set>

namespace
{
    const char* const enterNameMessage = "Enter a preset name.";
    const char* const folderMessage = "Could not open the preset folder.";
    const char* const writeFailedMessage = "Could not save the preset. Check the folder and available disk space.";

    // Each retry follows a file that another process created under our chosen name.
    constexpr int maximumSaveAttempts = 100;

    // Sorted by full name first: directory order is arbitrary, and it decides
    // which of two names differing only in case is kept.
    juce::Array<juce::File> regularFilesIn (const juce::File& folder, const juce::String& wildcard)
    {
        auto files = folder.findChildFiles (juce::File::findFiles, false, wildcard);
        files.removeIf ([] (const juce::File& f) { return ! vensa::native::isRegularFile (f); });

        std::sort (files.begin(), files.end(),
                   [] (const juce::File& a, const juce::File& b)
                   { return a.getFileName().compare (b.getFileName()) < 0; });

        return files;
    }

    // Upper case per character is what equalsIgnoreCase compares.
    juce::String caseKey (const juce::String& name) { return name.toUpperCase(); }

    juce::String cleanPresetName (const juce::String& name)
    {
        juce::String visible;

        for (auto c : name.trim())
            if (c >= 0x20 && c != 0x7f)
                visible += c;

        // Removing characters can leave a blank at either end ("a :").
        return juce::File::createLegalFileName (visible.trim()).trim();
    }

    /*  The first name not taken by any entry of the folder, compared ignoring
        case: on a case-insensitive volume "Pad" and "pad" are one file, and the
        listing would hide one behind the other anyway. Numbers follow
        File::getNonexistentChildFile with brackets: a name that already ends in
        "(digits)" counts on from that number.
    */
    juce::String firstFreeName (const juce::File& folder, const juce::String& name, const juce::String& extension)
    {
        std::unordered_set<juce::String> taken;

        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            taken.insert (caseKey (entry.getFileName()));

        const auto isFree = [&] (const juce::String& candidate)
        { return taken.count (caseKey (candidate + extension)) == 0; };

        if (isFree (name))
            return name;

        auto prefix = name;
        juce::int64 number = 1;

        if (name.trim().endsWithChar (')'))
        {
            const auto open = name.lastIndexOfChar ('(');
            const auto close = name.lastIndexOfChar (')');
            const auto digits = name.substring (open + 1, close);

            // Longer numbers would overflow; they are kept as part of the name.
            if (open > 0 && close > open && digits.containsOnly ("0123456789") && digits.length() <= 15)
            {
                number = digits.getLargeIntValue();
                prefix = name.substring (0, open);
            }
        }

        for (;;)
        {
            const auto candidate = prefix + "(" + juce::String (++number) + ")";

            if (isFree (candidate))
                return candidate;
        }
    }

    // Hidden and not matching the preset wildcard, so that a crash mid-save
    // leaves no phantom preset in the menu.
    juce::File unusedTemporaryFile (const juce::File& folder)
    {
        juce::Random random;

        for (;;)
        {
            const auto file =
                folder.getChildFile (".kelva-save-" + juce::String::toHexString (random.nextInt64()) + ".tmp");

            if (! file.exists())
                return file;
        }
    }

    bool writeXmlFile (const juce::XmlElement& xml, const juce::File& file)
    {
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        xml.writeTo (out, juce::XmlElement::TextFormat());
        out.flush();   // syncs to disk, so that only a complete file is ever moved into place
        return out.getStatus().wasOk();
    }
}

//==============================================================================
juce::File getUserPresetFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Quorvel")
                            .getChildFile ("Kelva")
                            .getChildFile ("Presets");

    // A failure shows later, as an empty menu or a failed save.
    [[maybe_unused]] const auto created = folder.createDirectory();
    return folder;
}

juce::File getFactoryPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
        .getChildFile ("Quorvel")
        .getChildFile ("Kelva")
        .getChildFile ("Factory Presets");
}

juce::Array<juce::File> findPresetFiles (const juce::File& userFolder, const juce::File& factoryFolder,
                                         const juce::String& wildcard)
{
    juce::Array<juce::File> result;
    std::unordered_set<juce::String> seen;

    for (const auto& folder : { userFolder, factoryFolder })
        for (const auto& file : regularFilesIn (folder, wildcard))
            if (seen.insert (caseKey (file.getFileNameWithoutExtension())).second)
                result.add (file);

    std::stable_sort (result.begin(), result.end(),
                      [] (const juce::File& a, const juce::File& b)
                      { return a.getFileName().compareIgnoreCase (b.getFileName()) < 0; });

    return result;
}

bool applyPresetFile (vensa::PresetState& state, juce::UndoManager& undoManager, const juce::File& file)
{
    const auto tree = readPresetFile (file);

    return tree.isValid() && state.applyPreset (undoManager, migrateState (tree), file.getFileNameWithoutExtension());
}

juce::Result savePresetFile (vensa::PresetState& state, const juce::File& folder, const juce::String& name,
                             const juce::String& extension)
{
    const juce::ScopedLock lock (state.stateLock);

    const auto cleanName = cleanPresetName (name);

    if (cleanName.isEmpty())
        return juce::Result::fail (enterNameMessage);

    if (folder.createDirectory().failed())
        return juce::Result::fail (folderMessage);

    for (int attempt = 0; attempt < maximumSaveAttempts; ++attempt)
    {
        const auto presetName = firstFreeName (folder, cleanName, extension);
        const auto target = folder.getChildFile (presetName + extension);

        if (target.getParentDirectory() != folder)
            break;

        auto tree = state.copyState();
        tree.setProperty (vensa::PresetState::presetNameProperty, presetName, nullptr);
        const auto xml = tree.createXml();

        if (xml == nullptr)
            break;

        // Deletes the temporary file on every path that leaves it behind.
        const juce::TemporaryFile temporary (target, unusedTemporaryFile (folder));

        if (! writeXmlFile (*xml, temporary.getFile()))
            break;

        const auto moved = vensa::native::moveWithoutReplacing (temporary.getFile(), target);

        if (moved == vensa::native::MoveResult::failed)
            break;

        if (moved == vensa::native::MoveResult::moved)
        {
            state.setPresetName (presetName, nullptr);
            return juce::Result::ok();
        }
    }

    return juce::Result::fail (writeFailedMessage);
}
