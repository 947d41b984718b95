#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace gen_assets
{

    using Point = juce::Point<double>;

    /** One piece of a closed outline, from the previous piece's end to end. */
    struct Segment
    {
        enum class Kind
        {
            line,
            quadratic,
            cubic
        };

        Kind kind = Kind::line;
        Point control1, control2, end;
    };

    /** A closed outline; the closing line back to start is implied. */
    struct Contour
    {
        Point start;
        std::vector<Segment> segments;

        /** A line to p; nothing when p is where the contour already is. */
        void lineTo (Point p)
        {
            if (p != currentEnd())
                segments.push_back ({ Segment::Kind::line, {}, {}, p });
        }
        void quadraticTo (Point c, Point p) { segments.push_back ({ Segment::Kind::quadratic, c, {}, p }); }
        void cubicTo (Point c1, Point c2, Point p) { segments.push_back ({ Segment::Kind::cubic, c1, c2, p }); }

        /** A circular arc about centre from the current end point, turning by
        sweep radians (positive is clockwise on screen, y pointing down), as
        cubic pieces of at most a quarter turn. */
        void arcTo (Point centre, double sweep);

        Point currentEnd() const { return segments.empty() ? start : segments.back().end; }
    };

    /** A filled figure: every contour closed, non-zero winding. */
    using Shape = std::vector<Contour>;

    /** A shape read from a path; every sub-path is taken as closed. */
    Shape shapeFromPath (const juce::Path& path);

    juce::Path pathFromShape (const Shape& shape);

    /** Maps every point, control points included: x' = sx x + dx, y' = sy y + dy. */
    Shape scaledAndMoved (const Shape& shape, double sx, double sy, double dx, double dy);

    /** Bounds of all points, control points included (what juce::Path::getBounds gives). */
    juce::Rectangle<double> boundsOf (const Shape& shape);
    juce::Rectangle<double> boundsOf (const std::vector<Shape>& shapes);

    /** The contour as a polygon, curves flattened to within tolerance. */
    std::vector<Point> flattened (const Contour& contour, double tolerance = 0.002);

    /** Twice the signed area of the polygon; positive is clockwise on screen (y down). */
    double signedArea2 (const std::vector<Point>& polygon);

    /** Rewinds the contours so that outer ones run clockwise on screen and each
    nested level alternates, so counters fill correctly under non-zero winding. */
    void orientByNesting (Shape& shape);

    /** True when any two edges of the flattened contours cross or touch (other
    than neighbouring edges of one contour at their common point); where then
    says which contours. */
    bool hasOverlaps (const Shape& shape, juce::String& where);

    /** Nesting depth of each contour (0 outer, 1 counter, ...) and whether its
    winding alternates with depth as orientByNesting leaves it. */
    bool windingAlternates (const Shape& shape);

    /** Absolute SVG path data: upper-case M, L, Q, C and Z, three decimals. */
    juce::String svgPathData (const Shape& shape);

    /** A number with exactly three decimals and '.', never "-0.000". */
    juce::String fixed3 (double value);

}   // namespace gen_assets
