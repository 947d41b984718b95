#pragma once

#include "PictureMath.h"

#include <array>
#include <vector>

/** The three procedural pictures of the panel. Each renderer is a pure
    function of its settings (read from assets/masters/pictures.json) and
    returns an RGB software image without alpha. */
namespace kelva_pictures
{
    //==============================================================================
    struct CharcoalSettings
    {
        int width = 0, height = 0;
        std::uint64_t seed = 0;
        Vec3 base;             // mean colour, 8-bit levels
        double contrast = 0;   // standard deviation of the grain, 8-bit levels
        double tint = 0;       // how far the grain shifts hue towards cool/warm
        struct Octave
        {
            double sigma, weight;
        };
        std::vector<Octave> octaves;   // blurred white noise, sigma in pixels
    };

    /** A fine, isotropic charcoal grain. */
    juce::Image renderCharcoalTexture (const CharcoalSettings&);

    //==============================================================================
    struct GemSettings
    {
        enum class Cut
        {
            brilliant,
            step
        };

        Cut cut = Cut::brilliant;
        double aspect = 1;   // width / height of the stone; <= 0: the accent glyph's
        Vec3 absorption;     // per channel, per tile height of path inside the stone
        Vec3 bodyFloor;      // darkest colour a facet can show (linear)
        double ior = 1.76;
        double depth = 0.55;       // crown height relative to the shorter half-axis
        double tableSize = 0.55;   // 0..1, larger is a wider table
        double twist = 0;          // turns the facet pattern, radians
        std::uint64_t seed = 0;
    };

    struct GemstoneSettings
    {
        int tile = 0;            // each stone has a square tile of this size
        int margin = 0;          // free ground around the larger side of a stone
        int supersampling = 1;   // samples per pixel along each axis
        std::vector<GemSettings> gems;
    };

    /** The stones side by side on exactly black ground. */
    juce::Image renderCarvedGemstones (const GemstoneSettings&, double accentAspect);

    //==============================================================================
    using Triangle = std::array<juce::Point<double>, 3>;

    struct LensSettings
    {
        int size = 0;
        std::uint64_t seed = 0;
        int supersampling = 1;
        int square = 0;                                  // checkerboard square, pixels
        Vec3 light, dark;                                // checkerboard levels, 8-bit
        std::vector<juce::Point<double>> outline;        // the crystal's silhouette, pixels
        std::vector<Triangle> panes;                     // facets in the lens frame
        double frameX = 0, frameY = 0, frameScale = 1;   // lens frame -> picture pixels
        double ior = 1.5;
        double dispersion = 0;        // index spread between red and blue
        Vec3 tint;                    // transmission per traversal (linear, 0..1)
        double facetSpacing = 150;    // least distance between the facets' corners, pixels
        double rimInset = 80;         // inner corners keep this far from the outline
        double paneMargin = 60;       // ... and this far from the panes
        double normalJitter = 0.05;   // how far facets turn from the ball's normal
    };

    /** A cut crystal ball whose facets include the given panes, on a checkerboard.
        The facets are a triangulation of the outline's corners, the panes' corners
        and spaced corners between them, with every pane edge kept. */
    juce::Image renderCrystalLens (const LensSettings&);

    /** The panes in picture pixels. */
    std::vector<Triangle> panesInPicture (const LensSettings&);
}
