#include "state/PresetFileReader.h"

#include "state/StrictXmlReader.h"

#include <cerrno>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr auto parameterStateType = "PARAMS";

    struct ScopedFileDescriptor
    {
        explicit ScopedFileDescriptor (int descriptor) noexcept : fd (descriptor) {}
        ~ScopedFileDescriptor()                                 { if (fd >= 0) ::close (fd); }

        ScopedFileDescriptor (const ScopedFileDescriptor&) = delete;
        ScopedFileDescriptor& operator= (const ScopedFileDescriptor&) = delete;

        const int fd;
    };

    bool isSmallRegularFile (const struct stat& info) noexcept
    {
        return S_ISREG (info.st_mode) && info.st_size >= 0 && (std::uintmax_t) info.st_size <= maximumPresetFileBytes;
    }

    // Checked by path first, so that no device is ever opened, then again on the
    // opened descriptor, so that the file cannot be swapped in between.
    // O_NONBLOCK keeps a FIFO put there meanwhile from waiting for a writer.
    std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        struct stat info {};

        if (::stat (path.toRawUTF8(), &info) != 0 || ! isSmallRegularFile (info))
            return {};

        const ScopedFileDescriptor descriptor (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

        if (descriptor.fd < 0 || ::fstat (descriptor.fd, &info) != 0 || ! isSmallRegularFile (info))
            return {};

        // One byte over the limit tells a file that grew since fstat.
        juce::MemoryBlock bytes (maximumPresetFileBytes + 1);
        std::size_t total = 0;

        while (total < bytes.getSize())
        {
            const auto count = ::read (descriptor.fd, static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);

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

        if (total > maximumPresetFileBytes)
            return {};

        bytes.setSize (total);
        return bytes;
    }
}

juce::ValueTree readPresetFile (const juce::File& file)
{
    try
    {
        const auto bytes = readRegularFile (file);

        if (! bytes.has_value())
            return {};

        const auto xml = parseStrictXml (bytes->getData(), bytes->getSize());

        if (xml == nullptr)
            return {};

        auto tree = juce::ValueTree::fromXml (*xml);
        return tree.hasType (parameterStateType) ? tree : juce::ValueTree();
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}
