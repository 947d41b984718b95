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
        than two, otherwise the smallest level that is still at least as large
        as the target on both axes. Level n has the size of n ceil-halvings.
    */
    int filteredLevelFor (int width, int height, float deviceScaleX, float deviceScaleY);

    /** Level n of the image's box-average chain (level 0 is the image itself).
        Levels are built on first use and kept with the image's pixel data until
        that data is written to or released. Message thread only.
    */
    juce::Image filteredLevel (const juce::Image& image, int level);

    /** Draws like juce::Graphics::drawImageTransformed, with the context's own
        opacity and resampling quality, but from the mip level that leaves a
        shrink of at most two to the renderer. Where the image shrinks by two
        or less, or the scale cannot be measured, it is exactly that call.
    */
    void drawImageFiltered (juce::Graphics&, const juce::Image&, const juce::AffineTransform&);
}
