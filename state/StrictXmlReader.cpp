#include "state/StrictXmlReader.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
    /*  The framework's writer turns every character it does not take as plain
        text into a decimal character reference, even those XML forbids: C0
        controls other than tab, line feed and return, and U+FFFE and U+FFFF.
        A preset name can carry one (from a file name), and its state must still
        restore. Such references are read as private-use stand-ins, which the
        builder turns back into the characters.
    */
    constexpr juce::juce_wchar standInBase = 0x10ff00;

    bool isForbiddenByXml (std::uint32_t c) noexcept
    {
        return (c >= 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xfffe || c == 0xffff;
    }

    juce::juce_wchar standInFor (std::uint32_t c) noexcept
    {
        return standInBase + (juce::juce_wchar) (c < 0x20 ? c : 0x20 + (c - 0xfffe));
    }

    juce::juce_wchar characterFor (juce::juce_wchar standIn) noexcept
    {
        const auto offset = standIn - standInBase;
        return offset < 0x20 ? offset : 0xfffe + (offset - 0x20);
    }

    bool isStandIn (juce::juce_wchar c) noexcept { return c > standInBase && c <= standInBase + 0x21; }

    // The text with every forbidden decimal reference replaced; empty when there is none.
    std::string withStandIns (const char* text, std::size_t size)
    {
        std::string result;
        std::size_t copied = 0;

        for (std::size_t i = 0; i + 3 < size; ++i)
        {
            if (text[i] != '&' || text[i + 1] != '#')
                continue;

            std::uint32_t value = 0;
            std::size_t end = i + 2;

            while (end < size && end < i + 10 && text[end] >= '0' && text[end] <= '9')
                value = value * 10 + (std::uint32_t) (text[end++] - '0');

            if (end == i + 2 || end >= size || text[end] != ';' || ! isForbiddenByXml (value))
                continue;

            result.append (text + copied, i - copied);
            result += "&#" + std::to_string (standInFor (value)) + ";";
            copied = end + 1;
            i = end;
        }

        if (copied > 0)
            result.append (text + copied, size - copied);

        return result;
    }

    juce::String withCharactersForStandIns (const juce::String& value)
    {
        juce::String result;

        for (auto p = value.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            result += isStandIn (c) ? characterFor (c) : c;
        }

        return result;
    }

    /*  Builds the elements as expat reports them. Children are collected per
        open element and linked once it closes, since appending to the
        framework's child list walks it and would make wide files quadratic.
    */
    class TreeBuilder
    {
    public:
        TreeBuilder (XML_Parser p, bool hasStandIns) noexcept : parser (p), standIns (hasStandIns) {}

        void refuse() noexcept
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        // Expat may still report the token it was stopped in, so a refused parse ignores it.
        void start (const XML_Char* name, const XML_Char** attributes)
        {
            if (refused)
                return;

            if (open.size() >= (std::size_t) maximumXmlDepth)
                return refuse();

            auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

            for (int count = 0; attributes[0] != nullptr; attributes += 2)
            {
                if (++count > maximumXmlAttributes)
                    return refuse();

                const auto value = juce::String::fromUTF8 (attributes[1]);
                element->setAttribute (juce::Identifier (attributes[0]),
                                       standIns ? withCharactersForStandIns (value) : value);
            }

            open.push_back ({ std::move (element), {} });
        }

        void end()
        {
            if (refused || open.empty())
                return;

            auto closed = std::move (open.back());
            open.pop_back();

            for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
                closed.element->prependChildElement (child->release());

            if (open.empty())
                root = std::move (closed.element);
            else
                open.back().children.push_back (std::move (closed.element));
        }

        std::unique_ptr<juce::XmlElement> take() noexcept { return refused ? nullptr : std::move (root); }

    private:
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        XML_Parser parser;
        const bool standIns;
        std::vector<OpenElement> open;
        std::unique_ptr<juce::XmlElement> root;
        bool refused = false;
    };

    TreeBuilder& builderOf (void* userData) noexcept { return *static_cast<TreeBuilder*> (userData); }

    // The handlers run inside expat's C code: no exception may leave them.
    template <typename Function>
    void guarded (void* userData, Function&& function) noexcept
    {
        try
        {
            function (builderOf (userData));
        }
        catch (...)
        {
            builderOf (userData).refuse();
        }
    }

    void XMLCALL onStart (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        guarded (userData, [&] (TreeBuilder& b) { b.start (name, attributes); });
    }

    void XMLCALL onEnd (void* userData, const XML_Char*)
    {
        guarded (userData, [] (TreeBuilder& b) { b.end(); });
    }

    void XMLCALL onDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        builderOf (userData).refuse();
    }

    void XMLCALL onEntityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                      const XML_Char*, const XML_Char*, const XML_Char*)
    {
        builderOf (userData).refuse();
    }

    // The XML declaration has a handler of its own, so every instruction seen here is another one.
    void XMLCALL onProcessingInstruction (void* userData, const XML_Char*, const XML_Char*)
    {
        builderOf (userData).refuse();
    }

    void XMLCALL onCdata (void* userData) { builderOf (userData).refuse(); }

    void XMLCALL onSkippedEntity (void* userData, const XML_Char*, int) { builderOf (userData).refuse(); }

    struct ParserDeleter
    {
        void operator() (XML_Parser p) const noexcept { XML_ParserFree (p); }
    };

    std::unique_ptr<juce::XmlElement> parse (const char* text, std::size_t size, bool hasStandIns)
    {
        // The encoding given here overrides whatever the declaration claims.
        const std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));

        if (parser == nullptr)
            return {};

        TreeBuilder builder (parser.get(), hasStandIns);

        XML_SetUserData (parser.get(), &builder);
        XML_SetElementHandler (parser.get(), onStart, onEnd);
        XML_SetStartDoctypeDeclHandler (parser.get(), onDoctype);
        XML_SetEntityDeclHandler (parser.get(), onEntityDeclaration);
        XML_SetProcessingInstructionHandler (parser.get(), onProcessingInstruction);
        XML_SetStartCdataSectionHandler (parser.get(), onCdata);
        XML_SetSkippedEntityHandler (parser.get(), onSkippedEntity);
        XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

        if (XML_Parse (parser.get(), text, (int) size, XML_TRUE) != XML_STATUS_OK)
            return {};

        return builder.take();
    }
}

// NUL is refused too: it would end the text early for anything that reads it as a C string.
bool isStrictUtf8 (const void* data, std::size_t size) noexcept
{
    const auto* text = static_cast<const unsigned char*> (data);
    std::size_t i = 0;

    while (i < size)
    {
        const auto lead = text[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;   // range of the second byte

        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead == 0xe0)
        {
            length = 3;
            low = 0xa0;
        }
        else if (lead == 0xed)
        {
            length = 3;
            high = 0x9f;
        }
        else if (lead >= 0xe1 && lead <= 0xef)
            length = 3;
        else if (lead == 0xf0)
        {
            length = 4;
            low = 0x90;
        }
        else if (lead == 0xf4)
        {
            length = 4;
            high = 0x8f;
        }
        else if (lead >= 0xf1 && lead <= 0xf3)
            length = 4;
        else
            return false;

        if (size - i < length || text[i + 1] < low || text[i + 1] > high)
            return false;

        for (std::size_t k = 2; k < length; ++k)
            if ((text[i + k] & 0xc0) != 0x80)
                return false;

        i += length;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseStrictXml (const void* data, std::size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes > maximumXmlBytes)
        return {};

    auto text = static_cast<const char*> (data);

    if (sizeInBytes >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        sizeInBytes -= 3;
    }

    if (! isStrictUtf8 (text, sizeInBytes))
        return {};

    try
    {
        const auto replaced = withStandIns (text, sizeInBytes);

        if (! replaced.empty())
            return parse (replaced.data(), replaced.size(), true);

        return parse (text, sizeInBytes, false);
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

std::unique_ptr<juce::XmlElement> parseXmlBlock (const void* data, std::size_t sizeInBytes)
{
    constexpr std::uint32_t magic = 0x21324356;   // "VC2!"
    constexpr std::size_t headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);

    // The framework reads the length as a signed int and takes none at or below 0.
    if (juce::ByteOrder::littleEndianInt (bytes) != magic || length == 0
        || length > (std::uint32_t) std::numeric_limits<std::int32_t>::max())
        return {};

    // The writer's NUL follows the length; one inside it is refused with the text.
    const auto textSize = std::min ((std::size_t) length, sizeInBytes - headerSize);
    return parseStrictXml (bytes + headerSize, textSize);
}
