/*
 * Turns embedded bytes into images, XML or SVG drawables through a lookup that the caller
 * supplies. The loaders go by way of lookUp, which reduces an unset lookup, null data and a size
 * of zero or less to the same empty resource, so they need to test only data for null.
 */
#include "editor/panel/PanelResources.h"

#include <KelvaBinaryData.h>

namespace panel_resources
{

    PanelResource findEmbedded (const char* resourceName)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (resourceName, size);
        return data != nullptr && size > 0 ? PanelResource { data, size } : PanelResource {};
    }

    PanelResourceLookup embeddedLookup()
    {
        return [] (const char* resourceName) { return findEmbedded (resourceName); };
    }

    static PanelResource lookUp (const PanelResourceLookup& lookup, const char* resourceName)
    {
        // Calling an empty std::function is an error, so an unset lookup counts as finding
        // nothing.
        if (lookup == nullptr)
            return {};

        const auto resource = lookup (resourceName);
        return resource.data != nullptr && resource.size > 0 ? resource : PanelResource {};
    }

    juce::Image loadImage (const PanelResourceLookup& lookup, const char* resourceName)
    {
        const auto resource = lookUp (lookup, resourceName);

        if (resource.data == nullptr)
            return {};

        return juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size);
    }

    std::unique_ptr<juce::XmlElement> parseXml (const PanelResourceLookup& lookup, const char* resourceName)
    {
        const auto resource = lookUp (lookup, resourceName);

        if (resource.data == nullptr)
            return {};

        // The explicit byte count stops the conversion from reading on in search of a terminator.
        return juce::parseXML (juce::String::fromUTF8 (resource.data, resource.size));
    }

    std::unique_ptr<juce::Drawable> loadDrawable (const PanelResourceLookup& lookup, const char* resourceName)
    {
        if (const auto xml = parseXml (lookup, resourceName))
            return juce::Drawable::createFromSVG (*xml);

        return {};
    }

}   // namespace panel_resources
