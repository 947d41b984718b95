#include "state/PresetFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr auto parameterStateType = "PARAMS";

    // A preset is two levels deep; the parser recurses once per level, so a
    // file of a million nested tags would otherwise overflow the stack.
    constexpr int maximumElementDepth = 32;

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

    std::optional<juce::String> decodeUtf8 (const juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const char*> (bytes.getData());
        const auto size = bytes.getSize();

        auto* text = data;
        auto textSize = size;

        if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
        {
            text += 3;
            textSize -= 3;
        }

        // A NUL would silently end the text; XML never holds one.
        if (std::memchr (text, 0, textSize) != nullptr
             || ! juce::CharPointer_UTF8::isValidString (text, (int) textSize))
            return {};

        return juce::String::createStringFromData (data, (int) size);
    }

    bool isBlank (char c) noexcept       { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool isNameStart (char c) noexcept   { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
    bool isNameChar (char c) noexcept    { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    /*  A strict scan of the markup: tags with quoted attributes, end tags,
        comments, CDATA and processing instructions, nested at most maximumDepth
        deep. Anything else is refused, so that whatever passes is nested for the
        framework's lenient parser exactly as it is counted here.
    */
    bool hasShallowWellFormedMarkup (const juce::String& text, int maximumDepth)
    {
        const auto* p = text.toRawUTF8();
        const auto* const end = p + text.getNumBytesAsUTF8();

        const auto startsWith = [&] (const char* at, const char* prefix)
        {
            const auto length = std::strlen (prefix);
            return (std::size_t) (end - at) >= length && std::memcmp (at, prefix, length) == 0;
        };

        const auto skipPast = [&] (const char*& at, const char* terminator)
        {
            const auto length = std::strlen (terminator);
            const auto* found = std::search (at, end, terminator, terminator + length);

            if (found == end)
                return false;

            at = found + length;
            return true;
        };

        const auto skipBlanks = [&] (const char*& at) { while (at < end && isBlank (*at)) ++at; };
        const auto skipName   = [&] (const char*& at) { while (at < end && isNameChar (*at)) ++at; };

        int depth = 0;

        while (p < end)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (startsWith (p, "<!--"))
            {
                p += 4;
                if (! skipPast (p, "-->")) return false;
                continue;
            }

            if (startsWith (p, "<![CDATA["))
            {
                p += 9;
                if (! skipPast (p, "]]>")) return false;
                continue;
            }

            if (startsWith (p, "<?"))
            {
                p += 2;
                if (! skipPast (p, "?>")) return false;
                continue;
            }

            if (startsWith (p, "</"))
            {
                p += 2;
                if (--depth < 0 || ! skipPast (p, ">")) return false;
                continue;
            }

            ++p;

            if (p == end || ! isNameStart (*p))
                return false;

            skipName (p);

            for (;;)
            {
                skipBlanks (p);

                if (p == end)
                    return false;

                if (*p == '>')
                {
                    ++p;
                    if (++depth > maximumDepth) return false;
                    break;
                }

                if (*p == '/')
                {
                    if (end - p < 2 || p[1] != '>') return false;
                    p += 2;
                    break;
                }

                if (! isNameStart (*p))
                    return false;

                skipName (p);
                skipBlanks (p);

                if (p == end || *p != '=')
                    return false;

                ++p;
                skipBlanks (p);

                if (p == end || (*p != '"' && *p != '\''))
                    return false;

                const auto quote = *p++;
                const auto* close = std::find (p, end, quote);

                if (close == end || std::find (p, close, '<') != close)
                    return false;

                p = close + 1;
            }
        }

        return depth == 0;
    }

    juce::ValueTree parsePresetText (const juce::String& text)
    {
        // Entity declarations are the way to expansion bombs and to reading other files.
        if (text.containsIgnoreCase ("<!DOCTYPE") || ! hasShallowWellFormedMarkup (text, maximumElementDepth))
            return {};

        // Parsed from text alone: the parser has no input source to open anything else.
        const auto xml = juce::parseXML (text);

        if (xml == nullptr)
            return {};

        auto tree = juce::ValueTree::fromXml (*xml);
        return tree.hasType (parameterStateType) ? tree : juce::ValueTree();
    }
}

juce::ValueTree readPresetFile (const juce::File& file)
{
    try
    {
        const auto bytes = readRegularFile (file);

        if (! bytes.has_value())
            return {};

        const auto text = decodeUtf8 (*bytes);

        if (! text.has_value())
            return {};

        return parsePresetText (*text);
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}
