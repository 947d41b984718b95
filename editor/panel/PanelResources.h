#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The bytes of one embedded resource; data is null when there is none. The
    data need not be terminated. */
struct PanelResource
{
    const char* data = nullptr;
    int size = 0;
};

/** Where the panel finds its embedded resources, by resource name (for example
    "switch_thumb_svg"). The default reads the module's binary data; tests pass
    their own to check how the panel copes with broken artwork. */
using PanelResourceLookup = std::function<PanelResource (const char* resourceName)>;

namespace panel_resources
{
    inline constexpr const char* background = "panel_charcoal_texture_png";
    inline constexpr const char* lever = "switch_thumb_svg";
    inline constexpr const char* footer = "quorvel_footer_svg";
    inline constexpr const char* undoIcon = "undo_arrow_svg";
    inline constexpr const char* saveIcon = "Save_svg";
    inline constexpr const char* headings = "headings_svg";
    inline constexpr const char* logo = "kelva_logo_svg";
    inline constexpr const char* gemstones = "carved_gemstones_png";
    inline constexpr const char* lens = "crystal_lens_png";

    /** The module's own resource of that name, or an empty one. */
    PanelResource findEmbedded (const char* resourceName);

    /** The lookup that reads the module's binary data. */
    PanelResourceLookup embeddedLookup();

    /** The resource decoded as an image; null when it is missing or does not decode. */
    juce::Image loadImage (const PanelResourceLookup&, const char* resourceName);

    /** The resource parsed as XML (UTF-8); null when it is missing or does not parse. */
    std::unique_ptr<juce::XmlElement> parseXml (const PanelResourceLookup&, const char* resourceName);

    /** The resource parsed as an SVG drawing; null when it does not parse. */
    std::unique_ptr<juce::Drawable> loadDrawable (const PanelResourceLookup&, const char* resourceName);
}
