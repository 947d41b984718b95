/*
 * Paints recessed plates, a translucent overlay and bar segments straight into a JUCE graphics
 * context. The two plate functions build one rounded path and clip to it, so plain rectangles can
 * carry gradients without spilling past the corners. The segment function fills two shapes
 * instead, the second slightly smaller, so that the first stays visible as a rim. The overlay
 * brings no base colour and has to be drawn after the surface it covers. Nothing is kept between
 * calls.
 */
#include "lookandfeel/PlateDrawing.h"

#include "lookandfeel/Palette.h"

#include <algorithm>

namespace vensa
{

    namespace
    {
        juce::Path roundedPlate (juce::Rectangle<float> r, float cornerRadius)
        {
            juce::Path p;
            p.addRoundedRectangle (r, cornerRadius);
            return p;
        }

        // JUCE takes the corner flags as top-left, top-right, bottom-left, bottom-right, so each
        // bool rounds both corners of its side.
        juce::Path segmentShape (juce::Rectangle<float> r, float cornerRadius, bool roundLeft, bool roundRight)
        {
            juce::Path p;
            p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), cornerRadius, cornerRadius,
                                   roundLeft, roundRight, roundLeft, roundRight);
            return p;
        }

        void drawHorizontalLine (juce::Graphics& g, float x1, float x2, float y, float thickness)
        {
            // A segment narrower than its corner insets gives a reversed span: width 4 with both
            // ends rounded at radius 3 runs from 3.6 to 0.4, and nothing is drawn.
            if (x2 > x1)
                g.drawLine (juce::Line<float> (x1, y, x2, y), thickness);
        }
    }

    void drawPanelBackground (juce::Graphics& g, juce::Rectangle<float> r, float cornerRadius)
    {
        const auto plate = roundedPlate (r, cornerRadius);
        g.setColour (palette::well);
        g.fillPath (plate);

        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plate);
        // Both points share one x, so the shadow fades straight down. It reaches zero alpha
        // exactly at the lower edge of the 12 px strip, which therefore shows no step.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.3f), r.getX(), r.getY(),
                                                 juce::Colours::black.withAlpha (0.0f), r.getX(), r.getY() + 12.0f,
                                                 false));
        g.fillRect (juce::Rectangle<float> (r.getX(), r.getY(), r.getWidth(), 12.0f));
    }

    void drawSlatPlate (juce::Graphics& g, juce::Rectangle<float> r, float cornerRadius)
    {
        const auto plate = roundedPlate (r, cornerRadius);

        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plate);

        const auto white = juce::Colours::white;
        const auto black = juce::Colours::black;

        g.setGradientFill (juce::ColourGradient (white.withAlpha (0.05f), r.getX(), r.getY(), white.withAlpha (0.0f),
                                                 r.getX(), r.getY() + 0.45f * r.getHeight(), false));
        g.fillRect (juce::Rectangle<float> (r.getX(), r.getY(), r.getWidth(), std::max (0.45f * r.getHeight(), 0.0f)));

        // The slanted edge runs from 42% of the width at the top to 22% at the bottom; on a 100 px
        // wide plate that is x = 42 to x = 22.
        juce::Path wedge;
        wedge.startNewSubPath (r.getX(), r.getY());
        wedge.lineTo (r.getX() + 0.42f * r.getWidth(), r.getY());
        wedge.lineTo (r.getX() + 0.22f * r.getWidth(), r.getBottom());
        wedge.lineTo (r.getX(), r.getBottom());
        wedge.closeSubPath();
        g.setGradientFill (juce::ColourGradient (white.withAlpha (0.045f), r.getX(), r.getY(), white.withAlpha (0.0f),
                                                 r.getX() + 0.42f * r.getWidth(), r.getBottom(), false));
        g.fillPath (wedge);

        g.setColour (black.withAlpha (0.05f));
        // Each row from its index: a running sum drifts and can add or drop the last row.
        for (int k = 0;; ++k)
        {
            const auto y = r.getY() + 2.0f + 3.0f * (float) k;

            // The negated test also ends the loop when a coordinate is NaN, where y >= bottom
            // would never become true. A plate 10 px high gets rows at 2, 5 and 8.
            if (! (y < r.getBottom()))
                break;

            g.fillRect (juce::Rectangle<float> (r.getX(), y, r.getWidth(), 1.0f));
        }

        const auto centre = r.getCentre();
        // The radius is the distance from the centre to the top-left corner, and the first 72% of
        // it stays clear. On a 200 x 100 plate the radius is about 112 px and darkening starts
        // near 80 px, so the left and right ends darken while the middle of the top edge does not.
        juce::ColourGradient vignette (black.withAlpha (0.0f), centre.x, centre.y, black.withAlpha (0.2f), r.getX(),
                                       r.getY(), true);
        vignette.addColour (0.72, black.withAlpha (0.0f));
        g.setGradientFill (vignette);
        g.fillPath (plate);
    }

    void drawBarSegment (juce::Graphics& g, juce::Rectangle<float> r, float cornerRadius, bool roundLeft,
                         bool roundRight, bool active)
    {
        g.setColour (palette::well);
        g.fillPath (segmentShape (r, cornerRadius, roundLeft, roundRight));

        const auto t = r.getY() + 0.6f;
        // Each 0.6 px trim is clamped by itself, so a very low segment ends at height zero, not
        // below. A height of 20 gives 18.8.
        const auto h = std::max (std::max (r.getHeight() - 0.6f, 0.0f) - 0.6f, 0.0f);
        const auto b = t + h;

        auto left = r.getX();
        auto width = r.getWidth();

        // Only rounded sides are inset; a flat side keeps the full extent so that neighbours
        // touch. Taking at most the remaining width keeps it from going negative: width 1 with
        // both ends rounded loses 0.6, then 0.4.
        if (roundLeft)
        {
            const auto d = std::min (width, 0.6f);
            left += d;
            width -= d;
        }

        if (roundRight)
            width -= std::min (width, 0.6f);

        const juce::Rectangle<float> body (left, t, width, h);

        juce::ColourGradient fill (active ? palette::barActiveTop : palette::barTop, 0.0f, t,
                                   active ? palette::barActiveBottom : palette::surface, 0.0f, b, false);
        if (! active)
            fill.addColour (0.5, palette::barMid);

        g.setGradientFill (fill);
        // The radius shrinks by the same 0.6 px as the body, which keeps the inner and outer
        // curves concentric.
        g.fillPath (segmentShape (body, std::max (cornerRadius - 0.6f, 0.0f), roundLeft, roundRight));

        // The edge lines stop a full corner radius short of a rounded end, as a straight line
        // would leave the curve there.
        const auto leftEnd = body.getX() + (roundLeft ? cornerRadius : 0.0f);
        const auto rightEnd = body.getRight() - (roundRight ? cornerRadius : 0.0f);

        g.setColour (juce::Colours::white.withAlpha (0.05f));
        drawHorizontalLine (g, leftEnd, rightEnd, t + 0.5f, 0.6f);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        drawHorizontalLine (g, leftEnd, rightEnd, b - 0.5f, 0.6f);

        // A flat right side draws its strip inside its own last pixel and a flat left side inside
        // its first, so two touching segments form a two-pixel seam without painting over each
        // other.
        if (! roundRight)
        {
            g.setColour (palette::hairline);
            g.fillRect (juce::Rectangle<float> (r.getRight() - 1.0f, t, 1.0f, h));
        }

        if (! roundLeft)
        {
            g.setColour (juce::Colours::white.withAlpha (0.04f));
            g.fillRect (juce::Rectangle<float> (r.getX(), t, 1.0f, h));
        }
    }

}   // namespace vensa
