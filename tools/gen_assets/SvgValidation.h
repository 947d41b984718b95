#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace gen_assets
{

    /** The file names of the drawings; the module's resource names follow from them. */
    namespace svg_names
    {
        inline constexpr const char* lever = "switch_thumb.svg";
        inline constexpr const char* footer = "quorvel_footer.svg";
        inline constexpr const char* undoIcon = "undo_arrow.svg";
        inline constexpr const char* saveIcon = "Save.svg";
        inline constexpr const char* headings = "headings.svg";
        inline constexpr const char* logo = "kelva_logo.svg";
        inline constexpr const char* subtitleLead = "subtitle_lead.svg";
        inline constexpr const char* subtitleMaker = "subtitle_maker.svg";
    }

    /** The text of a drawing by its file name (one of svg_names); empty when
    there is none. */
    using SvgSource = std::function<juce::String (const char* fileName)>;

    /** Checks each drawing the way the panel reads it: parsed as XML, made a
    drawable, its outlines or path data taken, placed where the panel places
    it. Returns one line per problem; empty when all pass. */
    juce::StringArray validateSvgAssets (const SvgSource& read);

    /** The same for the drawings written into folder. */
    juce::StringArray validateSvgAssets (const juce::File& folder);

}   // namespace gen_assets
