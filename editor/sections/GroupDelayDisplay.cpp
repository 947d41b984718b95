/*
 * Paints the group-delay screen of KelvaPanel and maps delays and frequencies to its canvas
 * coordinates. paintGroupDelayDisplay works from back to front: background, lamp, the curve built
 * from analysis.groupDelayMs, readout, then bezel and ruler. Curve, marks and labels all rest on
 * zeroLineY and halfHeight, and the ruler repeats the curve's logarithmic spacing, so a changed
 * geometry value must suit them all. Backdrop, readout, bezel and ruler go through layers with a
 * key, while lamp and curve are painted directly on each call.
 */
#include "editor/sections/GroupDelayDisplay.h"
#include "editor/sections/ControlPainters.h"
#include "editor/panel/KelvaPanel.h"

#include "lookandfeel/Palette.h"
#include "lookandfeel/PlateDrawing.h"

#include <cmath>

namespace gdd = group_delay_display;

namespace
{
    constexpr float screenCorner = 5.0f;
    constexpr float rulerTop = 419.7f;

    float finiteOrZero (float v) noexcept { return std::isfinite (v) ? v : 0.0f; }

    // The axis holds three decades of 28 units each: log10 (200 / 20) = 1 puts 200 Hz at 38 + 28 =
    // 66, and 20 kHz lands on curveRight. The analysis spaces its points by equal frequency
    // ratios, so the curve's even steps in x fall on this same scale. The frequency must be above
    // 0.
    float rulerX (double frequencyHz) noexcept
    {
        return gdd::curveLeft + (float) std::log10 (frequencyHz / 20.0) * (gdd::curveRight - gdd::curveLeft) / 3.0f;
    }

    // Cuts a groove: a soft wide shadow, a darker core slightly to its left, then light along the
    // right side and the foot. The light strokes come last because they overlap the shadow.
    void drawRulerTick (juce::Graphics& g, float x, bool major)
    {
        const auto yb = rulerTop + (major ? 4.1f : 2.45f);

        g.setColour (juce::Colours::black.withAlpha (0.38f));
        g.drawLine (x, rulerTop, x, yb, 1.65f);

        g.setColour (juce::Colours::black.withAlpha (0.92f));
        g.drawLine (x - 0.15f, rulerTop, x - 0.15f, yb, 0.85f);

        g.setColour (vensa::palette::rulerLight.withAlpha (0.38f));
        g.drawLine (x + 0.55f, 420.1f, x + 0.55f, yb + 0.25f, 0.5f);

        g.setColour (vensa::palette::rulerLight.withAlpha (0.25f));
        g.drawLine (x - 0.35f, yb + 0.25f, x + 0.55f, yb + 0.25f, 0.4f);
    }
}

//==============================================================================
float gdd::delayToY (float delayMs) noexcept
{
    const auto d = finiteOrZero (delayMs);
    // The logarithm spreads small delays and squeezes large ones: 10 ms gives ln 41 / ln 501 =
    // 0.6, so y is about 399.5 - 7.5 = 392, while 125 ms reaches the full 12.5 units. Longer
    // delays stay at that edge.
    const auto m = std::log (4.0f * std::abs (d) + 1.0f) / std::log (501.0f);
    return zeroLineY - halfHeight * std::copysign (juce::jmin (m, 1.0f), d);
}

float gdd::peakDelay (const std::array<float, 96>& delaysMs) noexcept
{
    auto peak = 0.0f;

    // The strict comparison keeps the first of equal magnitudes, so 3 followed by -3 yields 3. A
    // NaN or infinity compares as 0 and is never taken, which keeps the result finite.
    for (const auto d : delaysMs)
        if (std::abs (finiteOrZero (d)) > std::abs (peak))
            peak = d;

    return peak;
}

juce::String gdd::readoutText (float peakMs)
{
    // Tested before rounding: 125 still reads "+125.0 ms", while 125.01 already reads ">125 ms".
    if (std::abs (peakMs) > 125.0f)
        return peakMs > 0.0f ? ">125 ms" : "<-125 ms";

    return juce::String (peakMs >= 0.0f ? "+" : "") + juce::String ((double) peakMs, 1) + " ms";
}

//==============================================================================
void KelvaPanel::paintGroupDelayDisplay (juce::Graphics& g)
{
    const auto live = ! isBypassed();
    // A non-finite flash counts as none; otherwise it would spread into the alphas and colour
    // mixes below.
    const auto f = std::isfinite (strikeFlash) ? juce::jlimit (0.0f, 1.0f, strikeFlash) : 0.0f;

    // Live and bypassed need different keys because the text in this layer changes with bypass:
    // drawScreenText then drops the glow and takes another ink.
    layers[0].draw (g, gdd::screenLayerArea, live ? 1u : 2u,
                    [this] (juce::Graphics& lg) { drawGroupDelayBackground (lg); });

    if (f > 0.01f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.35f * f));
        g.fillEllipse (23.5f, 374.5f, 8.0f, 8.0f);
    }

    // The lamp goes from mutedColour at alpha 0.35 (f = 0) to opaque white (f = 1). It shares its
    // centre, (27.5, 378.5), with the halo above, so the two must move together.
    g.setColour (juce::Colours::white.interpolatedWith (mutedColour, 1.0f - f).withAlpha (0.35f + 0.65f * f));
    g.fillEllipse (26.0f, 377.0f, 3.0f, 3.0f);

    const auto& delays = analysis.groupDelayMs;
    const auto peak = gdd::peakDelay (delays);

    juce::Path curve, fill;
    // The fill begins and ends on the zero line, so the closed shape is the area between curve and
    // axis, on whichever side of the line the curve runs.
    fill.startNewSubPath (gdd::curveLeft, gdd::zeroLineY);

    for (size_t j = 0; j < delays.size(); ++j)
    {
        const auto x = gdd::curveLeft + (gdd::curveRight - gdd::curveLeft) * (float) j / 95.0f;
        const auto y = gdd::delayToY (delays[j]);

        if (j == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);

        fill.lineTo (x, y);
    }

    fill.lineTo (gdd::curveRight, gdd::zeroLineY);
    fill.closeSubPath();

    // Without bend the analysis yields only zero delays, and the other branch draws a flat muted
    // line. Here the order is fill, glow, thin line, so that the line stays crisp on top.
    if (analysis.bend > 0.0f)
    {
        g.setGradientFill (makeBandGradient (gdd::curveLeft, gdd::curveRight, gdd::zeroLineY, 0.14f + 0.12f * f));
        g.fillPath (fill);

        kelva_ui::strokeNeonPath (g, curve, accentColour.interpolatedWith (juce::Colours::white, 0.5f * f));

        g.setGradientFill (makeBandGradient (gdd::curveLeft, gdd::curveRight, gdd::zeroLineY, 0.85f));
        g.strokePath (curve, juce::PathStrokeType (1.1f));
    }
    else
    {
        g.setColour (mutedColour.withAlpha (0.35f));
        g.strokePath (curve, juce::PathStrokeType (1.1f));
    }

    const auto text = gdd::readoutText (peak);

    // The key takes in the text and the bypass state, the two things that change this picture. The
    // lambda holds text by reference, so it has to run before this function returns.
    layers[3].draw (g, gdd::readoutLayerArea, CachedLayer::textKey (text, live),
                    [this, &text] (juce::Graphics& lg)
                    {
                        const auto& a = gdd::screenArea;
                        drawScreenText (lg, text, { a.getRight() - 52.0f, a.getY() + 5.0f, 45.0f, 9.0f }, 6.5f,
                                        juce::Justification::centredRight, 1.0f);
                    });

    // Painted after the curve and the readout so that the bezel lies over them as a frame. Its
    // painter reads no panel state, hence the constant key.
    layers[1].draw (g, gdd::screenLayerArea, 1u,
                    [] (juce::Graphics& lg)
                    {
                        const auto& a = gdd::screenArea;
                        vensa::drawSlatPlate (lg, a, screenCorner);
                        kelva_ui::drawInsetShadow (lg, a, screenCorner, 1.0f);
                        kelva_ui::drawBevelOutline (lg, a, screenCorner, vensa::palette::bezelOutline);
                    });

    layers[2].draw (g, gdd::rulerLayerArea, 1u, [this] (juce::Graphics& lg) { drawFrequencyRuler (lg); });
}

void KelvaPanel::drawGroupDelayBackground (juce::Graphics& g) const
{
    const auto& a = gdd::screenArea;

    vensa::drawPanelBackground (g, a, screenCorner);

    {
        const juce::Graphics::ScopedSaveState saved (g);

        juce::Path glass;
        glass.addRoundedRectangle (a.getX() + 1.0f, a.getY() + 1.0f, juce::jmax (a.getWidth() - 2.0f, 0.0f),
                                   juce::jmax (a.getHeight() - 2.0f, 0.0f), 4.0f);
        // Confines the glow and the scan lines to the rounded glass, one unit inside the plate.
        // The saved state ends with this block, so the labels after it are not clipped by the
        // glass.
        g.reduceClipRegion (glass);

        // A radial gradient whose second point sets the radius: from the centre to the top left
        // corner is about 59.7 units, so the edge colour is reached only near the corners.
        juce::ColourGradient glow (vensa::palette::screenGlowCentre, 73.5f, 391.0f, vensa::palette::screenGlowEdge,
                                   a.getX(), a.getY(), true);
        glow.addColour (0.55, vensa::palette::screenGlowMiddle);
        g.setGradientFill (glow);
        g.fillRect (a);

        g.setColour (juce::Colours::black.withAlpha (0.1f));

        for (auto y = 370.0f; y < 417.0f; y += 1.25f)
            g.drawLine (19.0f, y, 128.0f, y, 0.2f);
    }

    drawScreenText (g, "GROUP DELAY", { a.getX() + 16.0f, a.getY() + 5.0f, 70.0f, 9.0f }, 6.5f,
                    juce::Justification::centredLeft, 0.85f);

    g.setColour (mutedColour.withAlpha (0.25f));

    for (const auto d : { -10.0f, 10.0f })
    {
        const auto y = gdd::delayToY (d);
        g.drawLine (gdd::curveLeft, y, gdd::curveLeft + 3.0f, y, 0.5f);
    }

    g.setColour (mutedColour.withAlpha (0.35f));
    g.drawLine (gdd::curveLeft, gdd::zeroLineY, gdd::curveRight, gdd::zeroLineY, 0.6f);

    const struct
    {
        const char* text;
        float y;
    } labels[] = {
        { "+125", gdd::zeroLineY - gdd::halfHeight - 3.0f },
        { "0", gdd::zeroLineY - 3.0f },
        { "-125", gdd::zeroLineY + gdd::halfHeight - 3.0f },
    };

    // The boxes are 6 high and start 3 above the height they name, so the centred text lines up
    // with it. They end at x = 36, two units left of the curve.
    for (const auto& label : labels)
        drawScreenText (g, label.text, { a.getX() + 2.0f, label.y, 16.0f, 6.0f }, 5.5f,
                        juce::Justification::centredRight, 0.65f);
}

void KelvaPanel::drawFrequencyRuler (juce::Graphics& g) const
{
    const struct
    {
        double hz;
        const char* label;
    } ticks[] = {
        { 20.0, "20Hz" },    { 50.0, nullptr }, { 100.0, nullptr },  { 200.0, "200" },     { 500.0, nullptr },
        { 1000.0, nullptr }, { 2000.0, "2k" },  { 5000.0, nullptr }, { 10000.0, nullptr }, { 20000.0, "20k" },
    };

    for (const auto& tick : ticks)
        drawRulerTick (g, rulerX (tick.hz), tick.label != nullptr);

    const auto font = getPanelFontLegacyMetrics (7.5f);
    // The baseline comes from the ascent of a font of height 10, although the labels have height
    // 7.5, so a new label size would leave the baseline where it is.
    const auto baseline = 423.0f + getPanelFontLegacyMetrics (10.0f).getAscent();
    const auto ink = mutedColour.withMultipliedBrightness (0.9f);

    for (const auto& tick : ticks)
    {
        if (tick.label == nullptr)
            continue;

        // The first layout, at the origin, only measures the width; the second starts half that
        // width left of the tick, which centres the label on it.
        juce::GlyphArrangement measured;
        measured.addLineOfText (font, tick.label, 0.0f, 0.0f);
        const auto w = measured.getBoundingBox (0, -1, true).getWidth();

        juce::GlyphArrangement placed;
        placed.addLineOfText (font, tick.label, rulerX (tick.hz) - w / 2.0f, baseline);

        juce::Path p;
        placed.createPath (p);
        drawEngravedPath (g, p, ink, 0.3f);
    }
}

void KelvaPanel::drawScreenText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                                 float fontHeight, juce::Justification justification, float alpha) const
{
    // The text is turned into an outline because it serves several times: stroked for the glow,
    // filled, and used as the clip for the scan lines.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (getPanelFont (fontHeight), text, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                          justification, 1, 0.0f);

    juce::Path p;
    glyphs.createPath (p);

    const auto bypassed = isBypassed();

    if (! bypassed)
    {
        g.setColour (accentColour.withAlpha (0.055f * alpha));
        g.strokePath (p, juce::PathStrokeType (1.8f));
        g.setColour (accentColour.withAlpha (0.16f * alpha));
        g.strokePath (p, juce::PathStrokeType (0.8f));
    }

    g.setColour ((bypassed ? vensa::palette::screenInkBypassed : vensa::palette::screenInk).withAlpha (alpha));
    g.fillPath (p);

    const juce::Graphics::ScopedSaveState saved (g);
    // With the glyphs as clip, the dark lines show only inside the letters. Their heights count
    // from 370 for every text, not from r, so they keep one common grid, and text outside 370 to
    // 417 would get none.
    g.reduceClipRegion (p, juce::AffineTransform());
    g.setColour (juce::Colours::black.withAlpha (0.22f));

    for (auto y = 370.0f; y < 417.0f; y += 0.85f)
        g.drawLine (r.getX(), y, r.getRight(), y, 0.25f);
}
