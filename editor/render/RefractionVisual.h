#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** Where the refraction fan starts, which way it points and how bright it is,
    for one render or paint. */
struct BeamGeometry
{
    float originX = 0.0f, originY = 0.0f;
    float intensity = 0.0f;
    float dirX = 1.0f, dirY = 0.0f;
    float spreadRate = 0.0f;
    float gain = 1.0f;
    float phase = 0.0f;
};

/** A control standing in the fan: it is lit along its rim and casts a shadow. */
struct RefractionOccluder
{
    float x = 0.0f, y = 0.0f, radius = 0.0f;
};

namespace kelva_ui
{
    /** The fan geometry for a bend amount, tilt, spread (octaves) and shimmer phase
    (the quantised shimmer offset in octaves). */
    BeamGeometry makeBeamGeometry (float bend, float tilt, float spread, float phase) noexcept;

    /** The colour of the fan at a canvas point (non-premultiplied). */
    juce::Colour sampleSpectrum (const BeamGeometry&, float x, float y) noexcept;

    /** Lights the TILT thumb as a small glass prism. */
    void drawPrismThumb (juce::Graphics&, float tilt, const BeamGeometry&);

    /** Centre x of the TILT thumb: 416.8 at tilt -1, 455.2 at +1. */
    float thumbCentreX (float tilt) noexcept;

    /** The SPREAD, SHIMMER and RATE knobs and the TILT thumb, in that order. */
    std::array<RefractionOccluder, 4> refractionOccluders (float tilt) noexcept;

    /** The light beam into the lens at a canvas point, for s = sqrt (bend amount). */
    juce::Colour refractionBeamColour (float x, float y, float s) noexcept;

    /** The glow at the fan's origin, at the offset (dx, dy) from it, for s = sqrt (bend amount). */
    juce::Colour refractionGlowColour (float dx, float dy, float s) noexcept;

    /** The occluders' shadow factor on the ray from the fan's origin through the
    offset (dx, dy), r = hypot (dx, dy) >= 1: 1 in the open, down to 0.08 for
    each occluder straight in the way. */
    float refractionShadowFactor (const BeamGeometry&, const std::array<RefractionOccluder, 4>& occluders, float dx,
                                  float dy, float r) noexcept;

    /** A shimmer offset (octaves) rounded to 1/120 octave, halves away from zero. */
    float quantiseShimmerOffset (float offset) noexcept;
}

//==============================================================================
/** The refraction stage drawn as light through the Bend lens: the lens picture
    cut out along its outline, and the cached image of the beam and the rainbow
    fan over the canvas area (230, 158, 265, 184).

    Between renders only the shimmer ripple moves the fan, so what depends on
    fan, tilt and spread alone is kept per pixel (and per overlay cell) and a
    new shimmer offset costs one sine per lit pixel. The cached paths give the
    same pixels as evaluating the fan afresh. Message thread only.
*/
class RefractionVisual
{
public:
    /** Builds the lens from the module's embedded crystal picture. */
    RefractionVisual();

    /** Builds the lens from a decoded 1254 x 1254 picture; a null one leaves the
        lens transparent. */
    explicit RefractionVisual (const juce::Image& lensPicture);

    /** Rewrites every pixel of refractionImage for these values. */
    void renderRefractionImage (float fan, float tilt, float spread, float phase);

    /** Draws refractionImage stretched over (230, 158, 265, 184) at opacity 1.
        The same pixels as a plain stretched draw, but the runs that come out
        transparent at every device scale are left out of the blit. */
    void drawRefractionImage (juce::Graphics&) const;

    /** Lights the rims of the SPREAD, SHIMMER and RATE knobs and the TILT thumb. */
    void paintSpectrumOverlay (juce::Graphics&, float amount, float tilt, float spread, float shimmerOffset) const;

    /** The moving highlights on the lens panes, under the caller's lens transform. */
    void paintLensGlints (juce::Graphics&, float fan, float tilt, float spread, float bandOffset) const;

    /** Draws the lens image stretched into (290, 202, 88, 88) under the current
        transform, from the reduced copy that suits the device scale. */
    void drawLens (juce::Graphics&) const;

    /** The crystal's outline in the picture's pixels (32 segments, closed). */
    static juce::Path lensOutline();

    /** The picture-to-lens transform: the crop (94, 90, 1080, 1080) onto 512 x 512. */
    static juce::AffineTransform pictureToLens() noexcept;

    static constexpr int lensSize = 512;
    static constexpr int imageWidth = 265, imageHeight = 184;

    juce::Image lensImage;                                          // 512 x 512 ARGB
    juce::Image refractionImage;                                    // 265 x 184 ARGB
    std::array<float, 4> cacheKey { -1.0f, -1.0f, -1.0f, -1.0f };   // fan, tilt, spread, quantised offset

private:
    // What a refraction pixel keeps between shimmer steps. P < 0 marks a pixel
    // outside the fan, whose finished colour is in base.
    struct FanPixel
    {
        float P, s1, s2, K;   // K < 0: no shadow test
        juce::uint32 hue, base, glow;
    };

    // One knob-ring cell of the overlay inside the fan.
    struct OverlayCell
    {
        float px, py;
        float P, s1, s2;
        float lightFacing, darkFacing;   // max (cos phi, 0) and -cos phi
        float profile, rate;             // rim profile and the RATE knob's extra factor
        juce::Colour litHue;             // the spectrum hue toward white by 0.12
    };

    void buildFanTable (float fan, float tilt, float spread);
    void findVisibleArea();
    void buildOverlayCells (float amount, float tilt, float spread) const;

    std::array<float, 3> fanTableKey { -1.0f, -1.0f, -1.0f };
    std::vector<FanPixel> fanTable;

    // Canvas rectangles holding every pixel of refractionImage with alpha above
    // 0, grown beyond the reach of the stretched draw's interpolation.
    juce::RectangleList<int> visibleArea;
    std::vector<juce::uint8> rowCoverage;

    mutable std::array<float, 3> overlayKey { -1.0f, -1.0f, -1.0f };
    mutable std::vector<OverlayCell> ringCells;
};
