#pragma once

#include "editor/render/EmbossedImage.h"

#include <vector>

/** Offline renderers that make lettering and icons look pressed into, or
    resting on, the textured panel. Each replaces its out record: the image is
    cleared first, and the area is written only once the inputs pass the checks,
    so a refused input leaves a null image and the previous area.
*/

namespace kelva_ui
{
    /** The relief of an outline (design units) sunk into the background texture,
    which lies over backgroundArea on the canvas. preset 0 renders nothing,
    1 and 2 are the shallow and the deep relief and any other value the
    grained one; boldTail thickens and deepens the part of the outline right
    of 62 % of its width. */
    void renderEmbossedPath (EmbossedImage& out, const juce::Path& outline, const juce::Image& background,
                             juce::Rectangle<float> backgroundArea, int preset, bool boldTail);

    /** The soft drop shadow and tinted halo that an icon, stretched into iconArea,
    casts below itself; the icon itself is not part of the result. */
    void renderIconShadow (EmbossedImage& out, const juce::Image& icon, juce::Rectangle<float> iconArea,
                           juce::Colour tint);

    /** In place: every value becomes its two-pass chamfer distance (weights 1 and
    1.414214) to the nearest zero of the width x height row-major field.
    A field whose size is not width x height is left alone. */
    void chamferDistanceTransform (std::vector<float>& field, int width, int height);

    /** A separable Gaussian blur of a width x height row-major field, sigma in
    design units at scale pixels per unit. Taps outside the field are dropped
    without renormalising, so values fade towards the borders. A sigma that
    gives no taps returns the field unchanged; a field of the wrong size gives
    an empty result. */
    std::vector<float> blurField (const std::vector<float>& field, float sigma, float scale, int width, int height);
}
