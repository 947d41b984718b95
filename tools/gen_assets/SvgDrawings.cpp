/*
 * Turns measurements from a master into complete SVG texts for an undo arrow, a save icon and a
 * lever. Each maker reads all its fields first, gives up with an empty string if any read failed,
 * checks that the values fit together, and only then builds contours and puts them into an
 * SvgText. The reason for a failure is left in the fields object, not in the returned string.
 * Contours are drawn with y pointing down, so a positive sweep runs clockwise on screen. An arc is
 * given by its centre and sweep alone, so the point reached before it sets its radius.
 */
#include "SvgDrawings.h"

#include "SvgText.h"

namespace gen_assets
{

    // Splits at spaces only and drops empty tokens, so repeated spaces do no harm, but "0,0,24,24"
    // is a single token and gives the empty rectangle, as does any count other than four.
    juce::Rectangle<double> viewBoxArea (const juce::String& viewBox)
    {
        auto tokens = juce::StringArray::fromTokens (viewBox, " ", "");
        tokens.removeEmptyStrings();

        if (tokens.size() != 4)
            return {};

        return { tokens[0].getDoubleValue(), tokens[1].getDoubleValue(), tokens[2].getDoubleValue(),
                 tokens[3].getDoubleValue() };
    }

    namespace
    {
        constexpr auto halfTurn = juce::MathConstants<double>::pi;
        constexpr auto quarterTurn = juce::MathConstants<double>::halfPi;

        // A rounded rectangle, clockwise from the top edge; corner is clamped to
        // half the shorter side.
        Contour roundedRectangle (juce::Rectangle<double> r, double corner)
        {
            // The clamp keeps opposite corners from overlapping: a 10 by 4 rectangle with corner 3
            // gets 2, so its left and right sides shrink to nothing and the ends become half
            // circles.
            corner = juce::jmin (corner, r.getWidth() / 2, r.getHeight() / 2);
            Contour c;
            c.start = { r.getX() + corner, r.getY() };
            c.lineTo ({ r.getRight() - corner, r.getY() });
            c.arcTo ({ r.getRight() - corner, r.getY() + corner }, quarterTurn);
            c.lineTo ({ r.getRight(), r.getBottom() - corner });
            c.arcTo ({ r.getRight() - corner, r.getBottom() - corner }, quarterTurn);
            c.lineTo ({ r.getX() + corner, r.getBottom() });
            c.arcTo ({ r.getX() + corner, r.getBottom() - corner }, quarterTurn);
            c.lineTo ({ r.getX(), r.getY() + corner });
            c.arcTo ({ r.getX() + corner, r.getY() + corner }, quarterTurn);
            return c;
        }

        Contour ellipse (Point centre, double rx, double ry)
        {
            // An arc has one constant radius, so the ellipse starts as a full unit circle around
            // the origin, which is then stretched by rx and ry and moved to the centre.
            Contour unit;
            unit.start = { 1, 0 };
            unit.arcTo ({ 0, 0 }, 2 * halfTurn);
            return scaledAndMoved ({ unit }, rx, ry, centre.x, centre.y).front();
        }

        juce::String stop (double offset, const juce::String& colour, double opacity)
        {
            return "<stop offset=\"" + fixed3 (offset) + "\" stop-color=\"" + colour + "\" stop-opacity=\""
                   + fixed3 (opacity) + "\"/>";
        }

        // Gradient stops from a master list of [offset, "#rrggbb", opacity].
        juce::StringArray stopsFrom (MasterFields& master, const char* key)
        {
            juce::StringArray result;

            for (const auto& s : master.list (key))
            {
                // Returning at once keeps the check for too few stops below from reporting a
                // second problem for the same list.
                if (! s.isArray() || s.size() != 3 || ! s[1].isString())
                {
                    master.fail (juce::String ("\"") + key + "\" entries are [offset, \"#rrggbb\", opacity]");
                    return {};
                }

                result.add (stop ((double) s[0], s[1].toString(), (double) s[2]));
            }

            if (result.size() < 2)
                master.fail (juce::String ("\"") + key + "\" needs at least two stops");

            return result;
        }
    }

    // The stroke is described by its centre line and widened by half the thickness to either side.
    // With the turn's centre at y 10, radius 4 and thickness 2, the centre lines lie at 6 and 14,
    // the outer edges at 5 and 15 and the inner edges at 7 and 13.
    juce::String makeUndoArrowSvg (MasterFields m)
    {
        // One contour: the arrow head, the upper edge of the stroke, the turn
        // around its centre, the rounded tail end, and back along the inner edge.
        const auto tip = m.point ("headTip");
        const auto headBaseX = m.number ("headBaseX");
        const auto headHalfHeight = m.number ("headHalfHeight");
        const auto thickness = m.number ("thickness");
        const auto turnCentre = m.point ("turnCentre");
        const auto turnRadius = m.number ("turnRadius");
        const auto tailEndX = m.number ("tailEndX");
        const auto viewBox = m.text ("viewBox");

        if (! m.ok())
            return {};

        const auto half = thickness / 2;
        const auto topY = turnCentre.y - turnRadius;
        const auto bottomY = turnCentre.y + turnRadius;

        // The tip is compared with a tolerance because topY comes from a floating-point
        // subtraction. Half the thickness must stay below the turn's radius or the inner arc would
        // have no radius left, and the head must be taller than the stroke or it would have no
        // barbs. The order in x keeps the straight runs from doubling back.
        if (std::abs (tip.y - topY) > 1.0e-9 || half >= turnRadius || headHalfHeight <= half
            || ! (tip.x < headBaseX && headBaseX < turnCentre.x && tailEndX < turnCentre.x))
        {
            m.fail ("the arrow's head must sit on the top of its turn, left of the turn's centre");
            return {};
        }

        Contour c;
        c.start = tip;
        c.lineTo ({ headBaseX, tip.y - headHalfHeight });
        c.lineTo ({ headBaseX, topY - half });
        c.lineTo ({ turnCentre.x, topY - half });
        // Runs from the top outer edge round the right-hand side to the bottom outer edge, with
        // radius turnRadius + half.
        c.arcTo (turnCentre, halfTurn);
        c.lineTo ({ tailEndX, bottomY + half });
        // Caps the tail with a half circle of radius half that bulges to the left and ends on the
        // inner edge.
        c.arcTo ({ tailEndX, bottomY }, halfTurn);
        c.lineTo ({ turnCentre.x, bottomY - half });
        // The sweep is negative because the inner edge is followed back from bottom to top; a
        // positive one would bulge to the left, across the opening of the turn.
        c.arcTo (turnCentre, -halfTurn);
        c.lineTo ({ headBaseX, topY + half });
        c.lineTo ({ headBaseX, tip.y + headHalfHeight });

        Shape shape { c };
        orientByNesting (shape);

        SvgText svg (viewBox);
        svg.addPath (shape, "#ffffff");
        return svg.toString();
    }

    // All contours are laid out in a local square from 0 to size, and only the surrounding group
    // moves them into the view box. The measurements of shutter and label are therefore relative
    // to the case's own top left corner.
    juce::String makeSaveIconSvg (MasterFields m)
    {
        // A disc seen from the front: the case outline with the clipped corner, the
        // metal shutter hanging from the top edge, and the label as a plate.
        const auto translate = m.point ("translate");
        const auto size = m.number ("size");
        const auto corner = m.number ("corner");
        const auto chamfer = m.number ("chamfer");
        const auto wall = m.number ("wall");
        const auto shutter = m.box ("shutter");
        const auto label = m.box ("label");
        const auto labelCorner = m.number ("labelCorner");
        const auto viewBox = m.text ("viewBox");

        if (! m.ok())
            return {};

        // The inner corner shares its centre with the outer one, so its radius is smaller by the
        // wall: corner 3 and wall 2 leave 1. A wall at least as thick as the corner gives 0, a
        // square inner corner.
        const auto innerCorner = juce::jmax (0.0, corner - wall);
        const auto innerChamfer = chamfer - wall * (std::sqrt (2.0) - 1.0);
        const auto in = size - wall;

        // The shutter must reach up to the top wall, extend below it, and sit within the straight
        // part of the hollow's top edge; otherwise the path around it would fold back over itself.
        // The strict comparisons for the label keep a gap on all four sides, so that it stays a
        // separate plate.
        if (! (shutter.getY() <= wall && shutter.getBottom() > wall && shutter.getX() > wall + innerCorner
               && shutter.getRight() < in - innerChamfer && label.getX() > wall && label.getRight() < in
               && label.getY() > shutter.getBottom() && label.getBottom() < in))
        {
            m.fail ("the shutter must hang from the top wall and the label must float inside the case");
            return {};
        }

        Contour outer;
        outer.start = { corner, 0 };
        outer.lineTo ({ size - chamfer, 0 });
        outer.lineTo ({ size, chamfer });
        outer.lineTo ({ size, size - corner });
        outer.arcTo ({ size - corner, size - corner }, quarterTurn);
        outer.lineTo ({ corner, size });
        outer.arcTo ({ corner, size - corner }, quarterTurn);
        outer.lineTo ({ 0, corner });
        outer.arcTo ({ corner, corner }, quarterTurn);

        // The hollow of the case, which runs around the shutter.
        Contour hollow;
        hollow.start = { wall + innerCorner, wall };
        // The detour down, across and up again leaves the shutter out of the hollow, so it stays
        // solid and joined to the top wall. The shutter's own top edge is never drawn, which is
        // why it may lie anywhere at or above the wall's inner edge.
        hollow.lineTo ({ shutter.getX(), wall });
        hollow.lineTo ({ shutter.getX(), shutter.getBottom() });
        hollow.lineTo ({ shutter.getRight(), shutter.getBottom() });
        hollow.lineTo ({ shutter.getRight(), wall });
        hollow.lineTo ({ in - innerChamfer, wall });
        hollow.lineTo ({ in, wall + innerChamfer });
        hollow.lineTo ({ in, in - innerCorner });

        // With a square inner corner the line before has already reached the corner point, and an
        // arc would have zero radius.
        if (innerCorner > 0)
            hollow.arcTo ({ in - innerCorner, in - innerCorner }, quarterTurn);
        hollow.lineTo ({ wall + innerCorner, in });
        if (innerCorner > 0)
            hollow.arcTo ({ wall + innerCorner, in - innerCorner }, quarterTurn);
        hollow.lineTo ({ wall, wall + innerCorner });
        if (innerCorner > 0)
            hollow.arcTo ({ wall + innerCorner, wall + innerCorner }, quarterTurn);

        Shape shape { outer, hollow, roundedRectangle (label, labelCorner) };
        // All three contours are drawn clockwise, and under SVG's default nonzero fill rule that
        // alone would paint the whole case solid. The hollow needs the opposite direction to the
        // case around it, and the label inside it must come out filled again.
        orientByNesting (shape);

        SvgText svg (viewBox);
        svg.addRaw ("<g transform=\"translate(" + fixed3 (translate.x) + " " + fixed3 (translate.y) + ")\">");
        svg.addRaw ("  <path fill=\"#ffffff\" d=\"" + svgPathData (shape) + "\"/>");
        svg.addRaw ("</g>");
        return svg.toString();
    }

    juce::String makeLeverSvg (MasterFields m)
    {
        // The lever's body sits under the cap picture that the painter lays over
        // it; what shows is the dark collar around the cap, a lit rim along its top
        // and the soft shade it throws into the slot. A frame without fill pins the
        // drawing's bounds to the view box, so that stretching the drawing into the
        // slot maps the view box onto the slot.
        const auto viewBox = m.text ("viewBox");
        const auto viewArea = viewBoxArea (viewBox);
        const auto body = m.box ("body");
        const auto rim = m.box ("rim");
        const auto shadeCentre = m.point ("shadeCentre");
        const auto shadeRadii = m.point ("shadeRadii");
        auto bodyStops = stopsFrom (m, "bodyStops");
        auto rimStops = stopsFrom (m, "rimStops");
        auto shadeStops = stopsFrom (m, "shadeStops");

        if (! m.ok())
            return {};

        // A view box of zero width or height is empty too and is refused with the same message.
        if (viewArea.isEmpty())
        {
            m.fail ("\"viewBox\" is not four numbers");
            return {};
        }

        SvgText svg (viewBox);

        const auto addStops = [&svg] (const juce::StringArray& stops)
        {
            for (const auto& s : stops)
                svg.addRaw ("    " + s.trimStart());
        };

        // The shade's circle is squeezed vertically about its centre into the ellipse.
        const auto squeeze = shadeRadii.y / shadeRadii.x;
        svg.addRaw ("<defs>");
        // The matrix maps y to squeeze * y + centre * (1 - squeeze), which leaves the centre where
        // it is. With centre y 20 and radii 10 and 4, squeeze is 0.4 and the offset 12, so the
        // circle's lowest point moves from 30 to 24, the edge of the ellipse drawn below.
        svg.addRaw ("  <radialGradient id=\"shade\" gradientUnits=\"userSpaceOnUse\" cx=\"" + fixed3 (shadeCentre.x)
                    + "\" cy=\"" + fixed3 (shadeCentre.y) + "\" r=\"" + fixed3 (shadeRadii.x)
                    + "\" gradientTransform=\"matrix(1 0 0 " + fixed3 (squeeze) + " 0 "
                    + fixed3 (shadeCentre.y * (1 - squeeze)) + ")\">");
        addStops (shadeStops);
        svg.addRaw ("  </radialGradient>");
        // In user space with equal x values the gradient runs straight down, its first stop at the
        // body's top and its last at the bottom; the rim's gradient is tied to its own box in the
        // same way.
        svg.addRaw ("  <linearGradient id=\"body\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\""
                    + fixed3 (body.getY()) + "\" x2=\"0\" y2=\"" + fixed3 (body.getBottom()) + "\">");
        addStops (bodyStops);
        svg.addRaw ("  </linearGradient>");
        svg.addRaw ("  <linearGradient id=\"rim\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + fixed3 (rim.getY())
                    + "\" x2=\"0\" y2=\"" + fixed3 (rim.getBottom()) + "\">");
        addStops (rimStops);
        svg.addRaw ("  </linearGradient>");
        svg.addRaw ("</defs>");
        svg.addRaw ("<rect x=\"" + fixed3 (viewArea.getX()) + "\" y=\"" + fixed3 (viewArea.getY()) + "\" width=\""
                    + fixed3 (viewArea.getWidth()) + "\" height=\"" + fixed3 (viewArea.getHeight())
                    + "\" fill=\"none\"/>");
        // Later paths paint over earlier ones, so the shade has to come first, then the body, then
        // the rim.
        svg.addRaw ("<path fill=\"url(#shade)\" d=\""
                    + svgPathData ({ ellipse (shadeCentre, shadeRadii.x, shadeRadii.y) }) + "\"/>");
        // Half the height as corner gives fully rounded ends; a box narrower than it is high is
        // rounded by half its width instead, through the clamp in roundedRectangle.
        svg.addRaw ("<path fill=\"url(#body)\" d=\"" + svgPathData ({ roundedRectangle (body, body.getHeight() / 2) })
                    + "\"/>");
        svg.addRaw ("<path fill=\"url(#rim)\" d=\"" + svgPathData ({ roundedRectangle (rim, rim.getHeight() / 2) })
                    + "\"/>");
        return svg.toString();
    }

}   // namespace gen_assets
