#pragma once

#include "state/PresetState.h"

//==============================================================================
/*  Preset files: XML files of the parameter state tree, named by the preset.

    The user folder is "Quorvel/Kelva/Presets" under the user's application-data
    folder, the factory folder "Quorvel/Kelva/Factory Presets" under the common
    one (on Linux ~/.config/... and /opt/...). All functions run on the message
    thread; none needs an editor.
*/

constexpr const char* presetFileExtension = ".kelvapreset";
constexpr const char* presetFileWildcard = "*.kelvapreset";

/** The user preset folder, asked to create itself (a failure is ignored). */
juce::File getUserPresetFolder();

/** The factory preset folder. It is only ever read. */
juce::File getFactoryPresetFolder();

/** The preset files of the menu, in menu order: the regular files matching the
    wildcard directly in either folder, where a user file hides a factory file
    whose name without extension is the same ignoring case, sorted by file name
    ignoring case. A missing or unreadable folder contributes nothing.
*/
juce::Array<juce::File> findPresetFiles (const juce::File& userFolder, const juce::File& factoryFolder,
                                         const juce::String& wildcard);

/** Reads a preset file, migrates its tree and applies it under the file's name
    without extension (PresetState::applyPreset). False, with nothing changed,
    when the file is refused by readPresetFile or its tree is refused.
*/
bool applyPresetFile (vensa::PresetState& state, juce::UndoManager& undoManager, const juce::File& file);

/** Saves the current state as a new file in the folder, and on success makes the
    file's name without extension the preset name (not undoable).

    The name is trimmed and made a legal file name. A file is never replaced: when
    the name is taken by any entry of the folder, compared ignoring case, the
    first free name numbered in brackets is used ("Pad(2)", "Pad(3)"; a name that
    already ends in a bracketed number counts on from it). The file is written
    beside the target under a hidden temporary name and moved into place without
    replacing, so a failed save leaves no partial file.

    Fails, with state and folder unchanged, with one of these messages:
    "Enter a preset name.", "Could not open the preset folder.",
    "Could not save the preset. Check the folder and available disk space."
*/
juce::Result savePresetFile (vensa::PresetState& state, const juce::File& folder, const juce::String& name,
                             const juce::String& extension);
