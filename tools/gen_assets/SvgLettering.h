#pragma once

#include "GlyphFace.h"
#include "MasterFields.h"

#include <map>

namespace gen_assets
{

    /** The faces of the font package, loaded once each by their path under the
    package's fonts folder (for example "geist-sans/Geist-Bold.ttf"). */
    class FaceLibrary
    {
    public:
        explicit FaceLibrary (juce::File fontsFolder);

        /** Null, with the problem recorded in master, when the face cannot be loaded. */
        const GlyphFace* get (MasterFields& master, const char* key = "face");

    private:
        juce::File folder;
        std::map<juce::String, std::unique_ptr<GlyphFace>> faces;
    };

    /** Where a fitted subtitle's baseline lands on the panel canvas, which the
    logo's wordmark lines up with. */
    struct SubtitleSetting
    {
        juce::String svg;
        double canvasBaseline = 0;
    };

    /** Each returns the SVG text, or an empty string with the problem recorded
    in the master's fields. */
    juce::String makeHeadingsSvg (MasterFields master, FaceLibrary& faces);
    juce::String makeFooterSvg (MasterFields master, FaceLibrary& faces);
    SubtitleSetting makeSubtitleSvg (MasterFields master, FaceLibrary& faces);
    juce::String makeLogoSvg (MasterFields master, FaceLibrary& faces, double canvasBaseline);

    /** The logo layer lifts unclassed and "st2" paths by this much (drawing units)
    when it reads them, so the generator writes them this much lower. */
    inline constexpr double logoReaderLift = 0.38;

}   // namespace gen_assets
