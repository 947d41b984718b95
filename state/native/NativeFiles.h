#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

//==============================================================================
/*  The few file operations the preset code needs that JUCE does not offer
    safely: checks and reads that refuse special files, and a move that never
    replaces. One implementation per platform; the callers stay portable.
*/
namespace vensa::native
{
    /** True when the path names a regular file; a symbolic link counts when it
        leads to one.
    */
    bool isRegularFile (const juce::File& file);

    /** The whole content of a regular file of at most maximumBytes bytes, or
        nothing when the path is not a regular file, is larger, grows while it is
        read, or cannot be read.

        Never opens a device and never waits on a FIFO, even when the file is
        swapped for one between the check and the read. Throws std::bad_alloc
        when the buffer cannot be had.
    */
    std::optional<juce::MemoryBlock> readSmallRegularFile (const juce::File& file, std::size_t maximumBytes);

    enum class MoveResult
    {
        moved,
        targetExists,
        failed
    };

    /** Gives a file a new name on the same volume without ever replacing an
        entry of that name, also one created meanwhile by another process.
    */
    MoveResult moveWithoutReplacing (const juce::File& source, const juce::File& target);
}   // namespace vensa::native
