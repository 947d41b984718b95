#pragma once

#include <juce_graphics/juce_graphics.h>

/** Area-filtered image shrinking for a renderer that only resamples bilinearly.

    JUCE 7's software renderer samples four source pixels per target pixel at
    every resampling quality, so an image shrunk by more than about two skips
    source pixels and its edges and fine detail alias. These helpers pre-shrink
    with box averages of the premultiplied pixels and leave only a factor of at
    most two to the renderer. They are the one place to drop once the renderer
    filters by itself.
*/
namespace vensa
{
    /** A new ARGB software image of width x height in which every pixel is the
        area-weighted average of the premultiplied source pixels it covers.
        Halving an even size gives exact 2 x 2 averages (rounded half up).
        A null source or a size below 1 gives a null image.
    */
    juce::Image boxReduce (const juce::Image& source, int width, int height);

    /** The mip level drawImageFiltered uses for an image of width x height that
        ends up scaled by deviceScaleX and deviceScaleY (device pixels per
        source pixel along the image's axes): 0 unless both axes shrink by more
        than two, otherwise the first level from which one axis shrinks by two
        or less. Level n has the size of n ceil-halvings.
    */
    int filteredLevelFor (int width, int height, float deviceScaleX, float deviceScaleY);

    /** Level n of the image's box-average chain (level 0 is the image itself).
        Levels are built on first use and kept with the image's pixel data until
        that data is written to or released. Message thread only.
    */
    juce::Image filteredLevel (const juce::Image& image, int level);

    /** Builds levels 1..highestLevel of the image's chain now, so that later
        draws from them allocate no images. Returns the highest level that
        exists: less than highestLevel when the image reaches 1 x 1 first, 0
        for a null image. Message thread only.
    */
    int prepareFilteredLevels (const juce::Image& image, int highestLevel);

    /** The smallest of levels 0..highestLevel of an image of width x height
        that still has a pixel for every device pixel when level 0 is drawn at
        deviceScale device pixels per pixel on both axes (within 1e-4, for
        rounding). 0 when the scale is not finite and above 0.
    */
    int coveringLevelFor (int width, int height, float deviceScale, int highestLevel);

    /** Draws like juce::Graphics::drawImageTransformed, with the context's own
        opacity and resampling quality, but from the mip level that leaves a
        shrink of at most two to the renderer. Where the image shrinks by two
        or less, or the scale cannot be measured, it is exactly that call.
    */
    void drawImageFiltered (juce::Graphics&, const juce::Image&, const juce::AffineTransform&);

    /** Stretches the whole image over target through the transform overload.
        A null image or an empty target draws nothing.
    */
    void drawImageFiltered (juce::Graphics&, const juce::Image&, juce::Rectangle<float> target);

    /** Draws like drawImageFiltered, but from coveringLevelFor's level (at most
        highestLevel) for the transform's more shrunk axis: a shrink by a power
        of two then becomes a plain copy. Prepare the levels first so that the
        draw allocates nothing.
    */
    void drawImageFromCoveringLevel (juce::Graphics&, const juce::Image&, int highestLevel,
                                     const juce::AffineTransform&);
}
