/*
 * Turns font and drawing paths into closed contours in double precision, then measures,
 * transforms, checks and prints them. Segments store only their end and control points, so code
 * that walks a contour carries the previous end along, and the line back to the start is never
 * stored. The winding and overlap checks work on polygons from flattened, while the edits and the
 * printed path keep the true curves. Nesting is judged from one point per contour, so
 * orientByNesting and windingAlternates are meaningful only for shapes in which hasOverlaps finds
 * nothing.
 */
#include "Contours.h"

#include <algorithm>
#include <cmath>

namespace gen_assets
{

    void Contour::arcTo (Point centre, double sweep)
    {
        // Radius and starting angle both come from the current end point, so the contour's start
        // must be set before an arc is added.
        const auto from = currentEnd();
        const auto radius = from.getDistanceFrom (centre);
        // The small allowance keeps an exact quarter turn in one piece when rounding lands just
        // above it. A half turn gives ceil (1.999...) = 2 pieces, and a sweep of zero still gives
        // 1, which avoids dividing by zero below.
        const auto pieces =
            std::max (1, (int) std::ceil (std::abs (sweep) / (juce::MathConstants<double>::halfPi + 1.0e-9)));
        const auto step = sweep / pieces;
        // The handle length, as a share of the radius, with which a cubic best follows an arc of
        // this angle. For a quarter turn it is 4/3 * tan (pi/8), about 0.5523. It takes the sign
        // of the sweep, so the handles point the right way for both directions.
        const auto k = 4.0 / 3.0 * std::tan (step / 4.0);
        auto angle = std::atan2 (from.y - centre.y, from.x - centre.x);

        for (int i = 0; i < pieces; ++i)
        {
            const auto next = angle + step;
            const Point p0 { centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle) };
            const Point p3 { centre.x + radius * std::cos (next), centre.y + radius * std::sin (next) };
            // Both handles lie on the circle's tangents at their end points, so neighbouring
            // pieces join without a corner.
            const Point c1 { p0.x - k * radius * std::sin (angle), p0.y + k * radius * std::cos (angle) };
            const Point c2 { p3.x + k * radius * std::sin (next), p3.y - k * radius * std::cos (next) };
            cubicTo (c1, c2, p3);
            angle = next;
        }
    }

    namespace
    {
        Point toPoint (float x, float y) { return { (double) x, (double) y }; }

        // Keeps the rule that the closing line is implied. It loops because the segment before a
        // removed one may be a line ending at the start as well. A curve that ends at the start
        // stays, since it has a form of its own.
        void dropClosingLine (Contour& c)
        {
            while (! c.segments.empty() && c.segments.back().kind == Segment::Kind::line
                   && c.segments.back().end == c.start)
                c.segments.pop_back();
        }

        // The old last end becomes the start, and each segment then runs to the point it used to
        // come from. Start A with lines to B and C becomes start C with lines to B and A, and the
        // implied closing line turns from C-A into A-C.
        Contour reversed (const Contour& c)
        {
            if (c.segments.empty())
                return c;

            Contour r;
            r.start = c.segments.back().end;

            for (auto i = (int) c.segments.size() - 1; i >= 0; --i)
            {
                const auto& s = c.segments[(size_t) i];
                const auto to = i > 0 ? c.segments[(size_t) i - 1].end : c.start;

                switch (s.kind)
                {
                    case Segment::Kind::line:
                        r.lineTo (to);
                        break;
                    case Segment::Kind::quadratic:
                        r.quadraticTo (s.control1, to);
                        break;
                    case Segment::Kind::cubic:
                        // The control points swap, because each belongs to the end it is nearest
                        // to along the curve.
                        r.cubicTo (s.control2, s.control1, to);
                        break;
                }
            }

            // When the original closed with a curve, its first line now ends at the new start and
            // would be a stored closing line.
            dropClosingLine (r);
            return r;
        }

        // Counts the edges crossed by a ray going right from p; an odd count means inside. For the
        // square from 0 to 2 and p (1, 1), only the right-hand edge counts.
        bool contains (const std::vector<Point>& polygon, Point p)
        {
            bool inside = false;

            for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
            {
                const auto& a = polygon[i];
                const auto& b = polygon[j];

                // Comparing with > on both ends counts a vertex shared by two edges once when the
                // ray passes through it, and skips horizontal edges, for which the division would
                // be by zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = ! inside;
            }

            return inside;
        }

        // A contour's depth is the number of other polygons holding its first point: for a ring
        // with a dot in its hole, the outer edge gets 0, the hole 1 and the dot 2. One point is
        // enough only while contours do not cross.
        std::vector<int> nestingDepths (const std::vector<std::vector<Point>>& polygons)
        {
            std::vector<int> depths (polygons.size(), 0);

            for (size_t i = 0; i < polygons.size(); ++i)
                for (size_t j = 0; j < polygons.size(); ++j)
                    if (i != j && ! polygons[i].empty() && polygons[j].size() > 2
                        && contains (polygons[j], polygons[i].front()))
                        ++depths[i];

            return depths;
        }

        // Twice the signed area of triangle o, a, b. Its sign tells on which side of the line o-a
        // the point b lies, and zero means all three are in line.
        double cross (Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

        // Tests only the box around a and b, so it is an answer only for a p already known to lie
        // on their line.
        bool onSegment (Point p, Point a, Point b)
        {
            return std::min (a.x, b.x) <= p.x && p.x <= std::max (a.x, b.x) && std::min (a.y, b.y) <= p.y
                   && p.y <= std::max (a.y, b.y);
        }

        bool edgesMeet (Point a, Point b, Point c, Point d)
        {
            // A cheap way out for edges whose boxes are apart. The comparisons are strict, so
            // boxes that merely touch go on to the exact tests.
            if (std::max (a.x, b.x) < std::min (c.x, d.x) || std::max (c.x, d.x) < std::min (a.x, b.x)
                || std::max (a.y, b.y) < std::min (c.y, d.y) || std::max (c.y, d.y) < std::min (a.y, b.y))
                return false;

            const auto d1 = cross (c, d, a), d2 = cross (c, d, b), d3 = cross (a, b, c), d4 = cross (a, b, d);

            // A true crossing has each edge's ends on opposite sides of the other. For (0,0)-(2,2)
            // against (0,2)-(2,0) the four values are -4, 4, 4 and -4.
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                return true;

            // What is left is touching: an end point lying on the other edge, which also covers
            // edges that overlap along one line.
            return (d1 == 0 && onSegment (a, c, d)) || (d2 == 0 && onSegment (b, c, d))
                   || (d3 == 0 && onSegment (c, a, b)) || (d4 == 0 && onSegment (d, a, b));
        }
    }

    Shape shapeFromPath (const juce::Path& path)
    {
        Shape shape;

        for (juce::Path::Iterator it (path); it.next();)
        {
            using E = juce::Path::Iterator::PathElementType;

            if (it.elementType == E::startNewSubPath)
            {
                // A contour is complete only when the next one begins, so its closing line is
                // dropped here; the last one is handled after the loop.
                if (! shape.empty())
                    dropClosingLine (shape.back());

                shape.push_back ({ toPoint (it.x1, it.y1), {} });
                continue;
            }

            // A close needs no segment, because each contour counts as closed anyway.
            if (shape.empty() || it.elementType == E::closePath)
                continue;

            auto& c = shape.back();

            if (it.elementType == E::lineTo)
            {
                if (toPoint (it.x1, it.y1) != c.currentEnd())
                    c.lineTo (toPoint (it.x1, it.y1));
            }
            else if (it.elementType == E::quadraticTo)
                c.quadraticTo (toPoint (it.x1, it.y1), toPoint (it.x2, it.y2));
            else if (it.elementType == E::cubicTo)
                c.cubicTo (toPoint (it.x1, it.y1), toPoint (it.x2, it.y2), toPoint (it.x3, it.y3));
        }

        if (! shape.empty())
            dropClosingLine (shape.back());

        // Removes sub-paths that drew nothing, such as a lone move, so later code finds at least
        // one segment in each contour.
        shape.erase (std::remove_if (shape.begin(), shape.end(), [] (const Contour& c) { return c.segments.empty(); }),
                     shape.end());
        return shape;
    }

    juce::Path pathFromShape (const Shape& shape)
    {
        juce::Path p;

        for (const auto& c : shape)
        {
            p.startNewSubPath ((float) c.start.x, (float) c.start.y);

            for (const auto& s : c.segments)
            {
                switch (s.kind)
                {
                    case Segment::Kind::line:
                        p.lineTo ((float) s.end.x, (float) s.end.y);
                        break;
                    case Segment::Kind::quadratic:
                        p.quadraticTo ((float) s.control1.x, (float) s.control1.y, (float) s.end.x, (float) s.end.y);
                        break;
                    case Segment::Kind::cubic:
                        p.cubicTo ((float) s.control1.x, (float) s.control1.y, (float) s.control2.x,
                                   (float) s.control2.y, (float) s.end.x, (float) s.end.y);
                        break;
                }
            }

            // Draws the closing line that the contour leaves out.
            p.closeSubPath();
        }

        return p;
    }

    // Mirroring in one axis makes sx * sy negative, and the contours are reversed to keep their
    // winding. Scales of -1 and -1 are a half turn with a positive product, so nothing is
    // reversed. A reversed contour also begins at a different point, the old last end.
    Shape scaledAndMoved (const Shape& shape, double sx, double sy, double dx, double dy)
    {
        const auto map = [=] (Point p) { return Point { sx * p.x + dx, sy * p.y + dy }; };
        auto result = shape;

        for (auto& c : result)
        {
            c.start = map (c.start);

            for (auto& s : c.segments)
            {
                s.control1 = map (s.control1);
                s.control2 = map (s.control2);
                s.end = map (s.end);
            }
        }

        // A mirror reverses every contour's turning sense.
        if (sx * sy < 0)
            for (auto& c : result)
                c = reversed (c);

        return result;
    }

    juce::Rectangle<double> boundsOf (const Shape& shape)
    {
        bool any = false;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

        const auto add = [&] (Point p)
        {
            // The first point sets all four sides. Starting from the zeros instead would stretch
            // the bounds of a figure far from the origin back to (0, 0).
            if (! any)
            {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
                return;
            }
            x0 = std::min (x0, p.x);
            x1 = std::max (x1, p.x);
            y0 = std::min (y0, p.y);
            y1 = std::max (y1, p.y);
        };

        for (const auto& c : shape)
        {
            add (c.start);

            for (const auto& s : c.segments)
            {
                // Control points that a kind does not use still sit in the segment with no
                // meaning, so they must be kept out of the bounds.
                if (s.kind != Segment::Kind::line)
                    add (s.control1);
                if (s.kind == Segment::Kind::cubic)
                    add (s.control2);
                add (s.end);
            }
        }

        return any ? juce::Rectangle<double>::leftTopRightBottom (x0, y0, x1, y1) : juce::Rectangle<double>();
    }

    // Joins the contours before measuring, so an empty shape adds nothing; uniting separate
    // rectangles would have to treat its empty one specially.
    juce::Rectangle<double> boundsOf (const std::vector<Shape>& shapes)
    {
        Shape all;

        for (const auto& s : shapes)
            all.insert (all.end(), s.begin(), s.end());

        return boundsOf (all);
    }

    std::vector<Point> flattened (const Contour& contour, double tolerance)
    {
        std::vector<Point> points { contour.start };
        auto from = contour.start;

        for (const auto& s : contour.segments)
        {
            if (s.kind == Segment::Kind::line)
            {
                points.push_back (s.end);
                from = s.end;
                continue;
            }

            const auto hull = s.kind == Segment::Kind::quadratic
                                  ? from.getDistanceFrom (s.control1) + s.control1.getDistanceFrom (s.end)
                                  : from.getDistanceFrom (s.control1) + s.control1.getDistanceFrom (s.control2)
                                        + s.control2.getDistanceFrom (s.end);
            // The length of the control polygon sets the number of steps: 0.5 at a tolerance of
            // 0.002 gives sqrt (250), rounded up to 16. The deviation is at most three quarters of
            // length / steps², so the tolerance holds until the cap of 256 steps, reached at a
            // length of about 131. The tolerance must be above zero.
            const auto steps = juce::jlimit (2, 256, (int) std::ceil (std::sqrt (hull / tolerance)));

            // Starts at 1 because the point at t = 0 is already in the list. The last step has t
            // exactly 1 and so ends on s.end itself.
            for (int i = 1; i <= steps; ++i)
            {
                const auto t = (double) i / steps, u = 1.0 - t;

                if (s.kind == Segment::Kind::quadratic)
                    points.push_back ({ u * u * from.x + 2 * u * t * s.control1.x + t * t * s.end.x,
                                        u * u * from.y + 2 * u * t * s.control1.y + t * t * s.end.y });
                else
                    points.push_back ({ u * u * u * from.x + 3 * u * u * t * s.control1.x + 3 * u * t * t * s.control2.x
                                            + t * t * t * s.end.x,
                                        u * u * u * from.y + 3 * u * u * t * s.control1.y + 3 * u * t * t * s.control2.y
                                            + t * t * t * s.end.y });
            }

            from = s.end;
        }

        // Repeated points would make edges of zero length. The edges on either side of one would
        // no longer be neighbours by index, and hasOverlaps would report them as touching.
        points.erase (std::unique (points.begin(), points.end()), points.end());

        // The polygon wraps from last to first by itself, so a curve that ended at the start must
        // not leave that point in twice.
        if (points.size() > 1 && points.back() == points.front())
            points.pop_back();

        return points;
    }

    // The shoelace sum over all edges, including the one from last to first. The square (0,0),
    // (1,0), (1,1), (0,1) gives 2, twice its area, and the reverse order gives -2.
    double signedArea2 (const std::vector<Point>& polygon)
    {
        double sum = 0;

        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
            sum += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;

        return sum;
    }

    void orientByNesting (Shape& shape)
    {
        std::vector<std::vector<Point>> polygons;

        for (const auto& c : shape)
            polygons.push_back (flattened (c));

        // Reversing a contour does not change what lies inside what, so depths taken once
        // beforehand stay valid through the loop.
        const auto depths = nestingDepths (polygons);

        for (size_t i = 0; i < shape.size(); ++i)
        {
            const auto clockwise = signedArea2 (polygons[i]) > 0;

            // Even depths must run clockwise and odd ones the other way: a hole at depth 1 that
            // runs clockwise compares true with false and is reversed.
            if (clockwise != (depths[i] % 2 == 0))
                shape[i] = reversed (shape[i]);
        }
    }

    // Applies the same test as orientByNesting but changes nothing. A shape without contours
    // passes.
    bool windingAlternates (const Shape& shape)
    {
        std::vector<std::vector<Point>> polygons;

        for (const auto& c : shape)
            polygons.push_back (flattened (c));

        const auto depths = nestingDepths (polygons);

        for (size_t i = 0; i < shape.size(); ++i)
            if ((signedArea2 (polygons[i]) > 0) != (depths[i] % 2 == 0))
                return false;

        return true;
    }

    bool hasOverlaps (const Shape& shape, juce::String& where)
    {
        struct Edge
        {
            Point a, b;
            size_t contour, index, count;
        };
        std::vector<Edge> edges;

        for (size_t c = 0; c < shape.size(); ++c)
        {
            const auto polygon = flattened (shape[c]);

            // The modulo adds the edge from the last point to the first, which is the contour's
            // implied closing line.
            for (size_t i = 0; i < polygon.size(); ++i)
                edges.push_back ({ polygon[i], polygon[(i + 1) % polygon.size()], c, i, polygon.size() });
        }

        for (size_t i = 0; i < edges.size(); ++i)
        {
            for (size_t j = i + 1; j < edges.size(); ++j)
            {
                const auto& e = edges[i];
                const auto& f = edges[j];

                if (e.contour == f.contour)
                {
                    // Edges are stored in index order, so this cannot go below zero. Neighbours
                    // share a point by construction and are skipped, and so are the first and last
                    // edge: in a square, edges 0 and 3 have a gap of 3 = count - 1, while 0 and 2
                    // are tested.
                    const auto gap = f.index - e.index;

                    if (gap == 1 || gap == e.count - 1)
                        continue;
                }

                if (edgesMeet (e.a, e.b, f.a, f.b))
                {
                    where = "contours " + juce::String ((int) e.contour) + " and " + juce::String ((int) f.contour)
                            + " meet near (" + fixed3 (e.a.x) + ", " + fixed3 (e.a.y) + ")";
                    // Stops at the first meeting found; where is left as it was when there is
                    // none.
                    return true;
                }
            }
        }

        return false;
    }

    juce::String fixed3 (double value)
    {
        // Rounding to whole thousandths first means that everything after is integer work, free of
        // locale and of binary fractions. A value of -0.0004 becomes 0 here and so loses its sign.
        const auto thousandths = std::llround (value * 1000.0);

        if (thousandths == 0)
            return "0.000";

        const auto magnitude = thousandths < 0 ? -thousandths : thousandths;
        const auto fraction = juce::String (magnitude % 1000).paddedLeft ('0', 3);
        // The sign is added by hand because the whole part may be 0: -0.05 is -50 thousandths,
        // with whole part 0 and padded fraction 050, giving "-0.050".
        return (thousandths < 0 ? "-" : "") + juce::String (magnitude / 1000) + "." + fraction;
    }

    juce::String svgPathData (const Shape& shape)
    {
        juce::StringArray parts;
        const auto xy = [] (Point p) { return fixed3 (p.x) + " " + fixed3 (p.y); };

        for (const auto& c : shape)
        {
            parts.add ("M" + xy (c.start));

            for (const auto& s : c.segments)
            {
                switch (s.kind)
                {
                    case Segment::Kind::line:
                        parts.add ("L" + xy (s.end));
                        break;
                    case Segment::Kind::quadratic:
                        parts.add ("Q" + xy (s.control1) + " " + xy (s.end));
                        break;
                    case Segment::Kind::cubic:
                        parts.add ("C" + xy (s.control1) + " " + xy (s.control2) + " " + xy (s.end));
                        break;
                }
            }

            // Closes every contour with the line that is not stored, so a triangle prints one M,
            // two L and a Z.
            parts.add ("Z");
        }

        return parts.joinIntoString (" ");
    }

}   // namespace gen_assets
