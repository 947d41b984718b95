#include "editor/render/StripFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    constexpr int subPixels = 256;   // the filler's grid: 1/256 pixel

    /** JUCE's solid-colour blends, pixel by pixel. */
    struct Blender
    {
        const juce::Image::BitmapData& dest;
        juce::PixelARGB colour;
        int row;

        juce::PixelARGB* pixel (int x) const noexcept
        {
            return reinterpret_cast<juce::PixelARGB*> (dest.getPixelPointer (x, row));
        }

        void blendPixel (int x, int level) const noexcept
        {
            if (level >= 255)
                pixel (x)->blend (colour);
            else
                pixel (x)->blend (colour, (juce::uint32) level);
        }

        void blendRun (int x, int width, int level) const noexcept
        {
            auto c = colour;
            c.multiplyAlpha (level);

            for (auto* p = pixel (x); --width >= 0; ++p)
            {
                if (c.getAlpha() >= 0xff)
                    p->set (c);
                else
                    p->blend (c);
            }
        }
    };

    /** One row's points, in x order, blended as JUCE's edge table would. */
    template <typename Points>
    void blendRowPoints (const Blender& row, const Points& points)
    {
        // The edge table's levels and pixels (EdgeTable::sanitiseLevels and iterate).
        int winding = 0, x = -1, accumulator = 0, level = 0;

        for (const auto& p : points)
        {
            winding += p.winding;

            if (x < 0)
            {
                x = p.x;
                level = juce::jmin (std::abs (winding), 255);
                continue;
            }

            const auto endX = p.x;

            if (endX / subPixels == x / subPixels)
            {
                accumulator += (endX - x) * level;
            }
            else
            {
                accumulator += (subPixels - (x & 255)) * level;
                accumulator /= subPixels;
                auto px = x / subPixels;

                if (accumulator > 0)
                    row.blendPixel (px, accumulator);

                if (level > 0 && endX / subPixels - ++px > 0)
                    row.blendRun (px, endX / subPixels - px, level);

                accumulator = (endX & 255) * level;
            }

            x = endX;
            level = juce::jmin (std::abs (winding), 255);
        }

        accumulator /= subPixels;

        if (accumulator > 0)
            row.blendPixel (x / subPixels, accumulator);
    }
}

void StripFiller::addLine (std::vector<std::vector<EdgePoint>>& rows, bool rising, float x1, float y1, float x2,
                           float y2, int width, juce::Range<int> rowRange, juce::Point<int> origin)
{
    // JUCE's edge table, step for step (juce_EdgeTable.cpp), with the image as its bounds.
    // Its steps never cross a row, so a range of rows gets exactly the points it would.
    const auto topLimit = subPixels * origin.y;
    const auto leftLimit = subPixels * origin.x, rightLimit = subPixels * (origin.x + width);

    if (! (std::isfinite (x1) && std::isfinite (y1) && std::isfinite (x2) && std::isfinite (y2))
        || std::abs (y1) > 1.0e6f || std::abs (y2) > 1.0e6f)
        return;

    auto iy1 = juce::roundToInt (y1 * 256.0f), iy2 = juce::roundToInt (y2 * 256.0f);

    if (iy1 == iy2)
        return;

    iy1 -= topLimit;
    iy2 -= topLimit;

    const auto startY = iy1;
    auto direction = -1;

    if (iy1 > iy2)
    {
        std::swap (iy1, iy2);
        direction = 1;
    }

    iy1 = juce::jmax (iy1, subPixels * rowRange.getStart());
    iy2 = juce::jmin (iy2, subPixels * rowRange.getEnd());

    if (iy1 >= iy2)
        return;

    const double startX = 256.0f * x1;
    const double multiplier = (x2 - x1) / (y2 - y1);
    const auto stepSize = juce::jlimit (1, 256, 256 / (1 + (int) juce::jmin (std::abs (multiplier), 1024.0)));
    // The points come top to bottom; each row wants them in the pass's x order.
    const auto reversed = multiplier != 0.0 && (multiplier > 0.0) != rising;
    firstRow = juce::jmin (firstRow, iy1 / subPixels);
    lastRow = juce::jmax (lastRow, (iy2 - 1) / subPixels);
    int row = -1;
    std::size_t rowFirst = 0;

    do
    {
        const auto step = juce::jmin (stepSize, iy2 - iy1, 256 - (iy1 & 255));
        const auto x = juce::jlimit ((double) leftLimit, (double) (rightLimit - 1),
                                     startX + multiplier * ((iy1 + (step >> 1)) - startY));
        const auto r = iy1 / subPixels;

        if (r != row)
        {
            if (reversed && row >= 0)
                std::reverse (rows[(size_t) row].begin() + (std::ptrdiff_t) rowFirst, rows[(size_t) row].end());

            row = r;
            rowFirst = rows[(size_t) row].size();
        }

        rows[(size_t) row].push_back ({ juce::roundToInt (x) - leftLimit, direction * step });
        iy1 += step;
    } while (iy1 < iy2);

    if (reversed && row >= 0)
        std::reverse (rows[(size_t) row].begin() + (std::ptrdiff_t) rowFirst, rows[(size_t) row].end());
}

void StripFiller::fill (const juce::Image::BitmapData& dest, const Mapping& m, float x0, const float* lower,
                        const float* upper, int n, juce::Colour colour, juce::Range<int> rows)
{
    rows = rows.getIntersectionWith ({ 0, dest.height });

    if (n < 2 || dest.width <= 0 || rows.isEmpty() || colour.isTransparent() || ! std::isfinite (m.scale))
        return;

    const auto s = m.scale;
    const auto deviceX = [&] (int i) { return s * (x0 + (float) i) + m.offset.x; };
    const auto deviceY = [&] (float y) { return s * y + m.offset.y; };
    const auto add = [&] (std::vector<std::vector<EdgePoint>>& points, int i1, float y1, int i2, float y2)
    {
        addLine (points, &points == &outward, deviceX (i1), deviceY (y1), deviceX (i2), deviceY (y2), dest.width, rows,
                 m.origin);
    };

    if ((int) outward.size() < dest.height)
    {
        outward.resize ((size_t) dest.height);
        back.resize ((size_t) dest.height);
    }

    // The path's way out along lower (x rising), then back along upper with its
    // two closing edges (x falling).
    firstRow = dest.height;
    lastRow = -1;

    for (int i = 1; i < n; ++i)
        add (outward, i - 1, lower[i - 1], i, lower[i]);

    add (back, n - 1, lower[n - 1], n - 1, upper[n - 1]);

    for (int i = n - 1; i > 0; --i)
        add (back, i, upper[i], i - 1, upper[i - 1]);

    add (back, 0, upper[0], 0, lower[0]);

    const Blender blender { dest, colour.getPixelARGB(), 0 };

    for (int r = firstRow; r <= lastRow; ++r)
    {
        // Outward points rise in x, the points back fall: merge them into one rising run.
        if (! mergeRow (r))
            continue;

        auto row = blender;
        row.row = r;
        blendRowPoints (row, rowPoints);
    }
}

bool StripFiller::mergeRow (int r)
{
    auto& out = outward[(size_t) r];
    auto& ret = back[(size_t) r];
    size_t o = 0, b = ret.size();

    if (out.empty() && ret.empty())
        return false;

    // The steps of a nearly level edge may reach a little past their segment,
    // so the merged run is only nearly in order: an insertion sort finishes it.
    rowPoints.clear();

    while (o < out.size() || b > 0)
    {
        const auto takeOutward = b == 0 || (o < out.size() && out[o].x <= ret[b - 1].x);
        rowPoints.push_back (takeOutward ? out[o++] : ret[--b]);
    }

    out.clear();
    ret.clear();

    for (size_t i = 1; i < rowPoints.size(); ++i)
        for (auto j = i; j > 0 && rowPoints[j].x < rowPoints[j - 1].x; --j)
            std::swap (rowPoints[j], rowPoints[j - 1]);

    return true;
}
