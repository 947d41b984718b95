#pragma once

#include <juce_graphics/juce_graphics.h>

#include <limits>
#include <vector>

/** Fills the region between two polylines that share their x positions
    straight into an image's pixels, with the arithmetic of JUCE 7's path
    filler: the same edge points on its 1/256-pixel grid, the same levels and
    the same blending.

    The polylines run through (x0 + i, lower[i]) and (x0 + i, upper[i]) for
    i = 0 .. n - 1 in design units. The result is what filling the closed path
    along lower and back along upper gives (to within one level where the
    filler clamps a full winding), without building the path or sorting its
    edge table: the edge points of the way out come in rising x and those of
    the way back in falling x (nearly), so each row needs only a merge and a
    few swaps.

    Keeps its buffers, so that filling allocates only when a strip needs more
    room than any before. Message thread only.
*/
class StripFiller
{
public:
    /** A design point (x, y) lands at device (scale x + offset.x, scale y +
        offset.y); the image's pixel (0, 0) is device pixel origin. */
    struct Mapping
    {
        float scale = 1.0f;
        juce::Point<float> offset;
        juce::Point<int> origin;
    };

    /** Blends colour over the premultiplied ARGB pixels of dest by the
        coverage of the strip; pixels outside dest, or outside the given rows
        of it, are left out. Fillers that take apart
        rows of one image may run at once. */
    void fill (const juce::Image::BitmapData& dest, const Mapping&, float x0, const float* lower, const float* upper,
               int n, juce::Colour colour, juce::Range<int> rows = { 0, std::numeric_limits<int>::max() });

private:
    struct EdgePoint
    {
        int x;   // device x in 1/256 pixel, from the image's left
        int winding;
    };

    /** Per row of the image: the points of the way out, of the way back, and
        one row's merged; the rows that the current strip touches. */
    std::vector<std::vector<EdgePoint>> outward, back;
    std::vector<EdgePoint> rowPoints;
    int firstRow = 0, lastRow = -1;

    /** Row r's points of both ways in one run in x order, in rowPoints; false when it has none. */
    bool mergeRow (int r);
    void addLine (std::vector<std::vector<EdgePoint>>&, bool rising, float x1, float y1, float x2, float y2, int width,
                  juce::Range<int> rows, juce::Point<int> origin);
};
