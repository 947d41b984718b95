#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

//==============================================================================
/*  Reads a preset file from disk without trusting it.

    Preset files come from anywhere (downloads, shared folders), so the reader
    opens only regular files, reads a bounded number of bytes, and hands the
    parser nothing but that text: no DTD, no external entities, no nesting deep
    enough to exhaust the stack.
*/

/** The largest preset file that is read, in bytes. */
constexpr std::size_t maximumPresetFileBytes = 1024 * 1024;

/** The tree held in a preset file, as written (not migrated), or an invalid tree
    when the file is refused: not a regular file (a symbolic link counts if it
    leads to one), larger than maximumPresetFileBytes, not UTF-8 text (a UTF-8
    byte-order mark is allowed), containing a DOCTYPE, not well-formed XML, or
    with a root other than "PARAMS".

    Never blocks on special files and never throws. Call migrateState on the
    result before applying it.
*/
juce::ValueTree readPresetFile (const juce::File& file);
