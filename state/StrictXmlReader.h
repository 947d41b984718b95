#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

//==============================================================================
/*  The one reader for XML from outside: host state blocks and preset files.

    Both come from anywhere, so the text is parsed by expat, not by the
    framework's lenient recursive parser, and only the plain element markup
    our writers produce is accepted. Nothing refused is ever partly built.
*/

/** The largest XML text that is read, in bytes. */
constexpr std::size_t maximumXmlBytes = 1024 * 1024;

/** The deepest element nesting that is read; the root counts as 1. */
constexpr int maximumXmlDepth = 32;

/** The most attributes one element may carry; ours carry at most three. */
constexpr int maximumXmlAttributes = 256;

/** True for well-formed UTF-8 (RFC 3629: no overlong forms, surrogates or
    sequences cut off by the end) without a NUL. The framework's own check lets
    overlong forms through, which its string class then misreads.
*/
bool isStrictUtf8 (const void* text, std::size_t sizeInBytes) noexcept;

/** The document element of the UTF-8 text, or null when it is refused.

    Accepted: an optional UTF-8 byte-order mark, an optional leading XML
    declaration, elements with attributes, character data (dropped: the state
    tree has no text), comments and the five predefined entity references and
    character references, including the decimal ones to C0 controls, U+FFFE
    and U+FFFF that the framework's writer puts out although XML forbids them.

    Refused: more than maximumXmlBytes, invalid UTF-8 (a cut-off sequence at
    the end included) or a NUL, anything not well-formed, a repeated attribute,
    a DOCTYPE or any entity declaration, other entity references, processing
    instructions other than the XML declaration, CDATA, nesting deeper than
    maximumXmlDepth and more than maximumXmlAttributes on one element.

    Takes time linear in the size; never throws.
*/
std::unique_ptr<juce::XmlElement> parseStrictXml (const void* data, std::size_t sizeInBytes);

/** The document element of a binary XML block as AudioProcessor::copyXmlToBinary
    writes it ("VC2!", a 32-bit little-endian text length, the text, a NUL), or
    null when the block is refused.

    Reads the header itself and hands the text, min (sizeInBytes - 8, length)
    bytes as the framework's own reader takes it, to parseStrictXml; nothing
    past it is read. A host that passes a size beyond its data is safe as long
    as the header's length is true.
*/
std::unique_ptr<juce::XmlElement> parseXmlBlock (const void* data, std::size_t sizeInBytes);
