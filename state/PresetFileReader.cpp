/*
 * Passes a file through a bounded read, a strict parse and a root type check, giving an invalid
 * tree as soon as one fails.
 */
#include "state/PresetFileReader.h"

#include "state/StrictXmlReader.h"
#include "state/native/NativeFiles.h"

#include <new>

namespace
{
    constexpr auto parameterStateType = "PARAMS";
}

juce::ValueTree readPresetFile (const juce::File& file)
{
    try
    {
        const auto bytes = vensa::native::readSmallRegularFile (file, maximumPresetFileBytes);

        if (! bytes.has_value())
            return {};

        const auto xml = parseStrictXml (bytes->getData(), bytes->getSize());

        if (xml == nullptr)
            return {};

        auto tree = juce::ValueTree::fromXml (*xml);
        // The type comparison is exact: a root tagged "params" is refused.
        return tree.hasType (parameterStateType) ? tree : juce::ValueTree();
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}
