#include "state/native/NativeFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vensa::native
{
    namespace
    {
        struct ScopedFileDescriptor
        {
            explicit ScopedFileDescriptor (int descriptor) noexcept : fd (descriptor) {}
            ~ScopedFileDescriptor()
            {
                if (fd >= 0)
                    ::close (fd);
            }

            ScopedFileDescriptor (const ScopedFileDescriptor&) = delete;
            ScopedFileDescriptor& operator= (const ScopedFileDescriptor&) = delete;

            const int fd;
        };

        bool isSmallRegularFile (const struct stat& info, std::size_t maximumBytes) noexcept
        {
            return S_ISREG (info.st_mode) && info.st_size >= 0 && (std::uintmax_t) info.st_size <= maximumBytes;
        }
    }

    bool isRegularFile (const juce::File& file)
    {
        struct stat info
        {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
    }

    // Checked by path first, so that no device is ever opened, then again on the
    // opened descriptor, so that the file cannot be swapped in between.
    // O_NONBLOCK keeps a FIFO put there meanwhile from waiting for a writer.
    std::optional<juce::MemoryBlock> readSmallRegularFile (const juce::File& file, std::size_t maximumBytes)
    {
        const auto path = file.getFullPathName();
        struct stat info
        {};

        if (::stat (path.toRawUTF8(), &info) != 0 || ! isSmallRegularFile (info, maximumBytes))
            return {};

        const ScopedFileDescriptor descriptor (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

        if (descriptor.fd < 0 || ::fstat (descriptor.fd, &info) != 0 || ! isSmallRegularFile (info, maximumBytes))
            return {};

        // One byte over the limit tells a file that grew since fstat.
        juce::MemoryBlock bytes (maximumBytes + 1);
        std::size_t total = 0;

        while (total < bytes.getSize())
        {
            const auto count =
                ::read (descriptor.fd, static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);

            if (count < 0)
            {
                if (errno == EINTR)
                    continue;

                return {};
            }

            if (count == 0)
                break;

            total += (std::size_t) count;
        }

        if (total > maximumBytes)
            return {};

        bytes.setSize (total);
        return bytes;
    }

    // A plain rename would replace a file created since the name was chosen.
    MoveResult moveWithoutReplacing (const juce::File& source, const juce::File& target)
    {
        const auto from = source.getFullPathName();
        const auto to = target.getFullPathName();

        if (::renameat2 (AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_NOREPLACE) == 0)
            return MoveResult::moved;

        if (errno == EEXIST)
            return MoveResult::targetExists;

        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return MoveResult::failed;

        // No such rename on this file system: a hard link also refuses an existing name.
        if (::link (from.toRawUTF8(), to.toRawUTF8()) != 0)
            return errno == EEXIST ? MoveResult::targetExists : MoveResult::failed;

        ::unlink (from.toRawUTF8());
        return MoveResult::moved;
    }
}   // namespace vensa::native
