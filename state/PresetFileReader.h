#pragma once

#include "state/StrictXmlReader.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

//==============================================================================
/*  Reads a preset file from disk without trusting it.

    Preset files come from anywhere (downloads, shared folders), so the reader
    opens only regular files, reads a bounded number of bytes, and hands them
    to the strict XML reader and nothing else.
*/

/** The largest preset file that is read, in bytes. */
constexpr std::size_t maximumPresetFileBytes = maximumXmlBytes;

/** The tree held in a preset file, as written (not migrated), or an invalid tree
    when the file is refused: not a regular file (a symbolic link counts if it
    leads to one), larger than maximumPresetFileBytes, refused by
    parseStrictXml, or with a root other than "PARAMS".

    Never blocks on special files and never throws. Call migrateState on the
    result before applying it.
*/
juce::ValueTree readPresetFile (const juce::File& file);
