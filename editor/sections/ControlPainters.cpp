/*
 * Paints the panel's knobs, sliders, faders and lever switches in layers, back to front. The
 * KelvaPanel methods look up a parameter's normalised value, bring it into 0..1 and turn it into
 * an angle or a position along a track. They then hand the geometry to the kelva_ui functions,
 * which know nothing of parameters and work only from their arguments. Since later layers cover
 * earlier ones, the order of calls within a painter is part of its result: recess first, then
 * value line, then thumb or cap. Images are drawn at full opacity inside a saved state, so that
 * setting does not leak into the next painter.
 */
#include "editor/sections/ControlPainters.h"
#include "editor/panel/KelvaPanel.h"
#include "editor/panel/PanelLayout.h"

#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/knob/KnobFrameBank.h"
#include "lookandfeel/knob/SculptedTimeKnob.h"
#include "plugin/ParameterIds.h"

#include <cmath>
#include <new>
#include <utility>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // The small knobs sweep 270 degrees from lower left through the top.
    constexpr float knobStartAngle = 1.25f * pi;
    // drawKnob computes its halo from the start angle plus 1.5 pi times the value, so a change to
    // this span must be made there too. At 0.5 both give 2 pi, the top.
    constexpr float knobEndAngle = 2.75f * pi;

    // The CUTOFF knob has an angle system of its own, centred in its box.
    constexpr float cutoffSweep = 4.710998f;
    // Minus half of cutoffSweep, which puts a value of 0.5 at angle 0, straight up. Change the two
    // together or the dial loses its symmetry.
    constexpr float cutoffStartAngle = -2.355499f;
    constexpr float cutoffCentreX = panel_layout::cutoff.centreX(), cutoffCentreY = panel_layout::cutoff.centreY();
    constexpr float cutoffArcRadius = 45.4706764f;
    // A square centred on (82, 246) in plain numbers, as is the caption's box in x. Moving
    // panel_layout::cutoff moves the arc but neither of these.
    const juce::Rectangle<float> cutoffFrameArea { 25.3599243f, 189.3599243f, 113.2801514f, 113.2801514f };

    juce::PathStrokeType glowStroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    // Clamps before it scales, so callers may pass a raw value: 0 gives -2.355499, 1 gives
    // 2.355499, and a non-finite value lands on the start angle.
    float cutoffAngle (float normalisedValue) noexcept
    {
        return cutoffSweep * kelva_ui::paintableProportion (normalisedValue) + cutoffStartAngle;
    }

    void drawThumb (juce::Graphics& g, const juce::Image& capsule, juce::Rectangle<float> shadow,
                    juce::Rectangle<float> thumb)
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (shadow, 4.0f);

        const juce::Graphics::ScopedSaveState saved (g);
        // Images are drawn with the context's current opacity, which the 0.45 alpha of the shadow
        // colour has just lowered. Without this the capsule would be translucent.
        g.setOpacity (1.0f);
        vensa::drawImageFiltered (g, capsule, thumb);
    }

    juce::Path lineBetween (float x0, float y0, float x1, float y1)
    {
        juce::Path line;
        line.startNewSubPath (x0, y0);
        line.lineTo (x1, y1);
        return line;
    }

    void strokeValueLine (juce::Graphics& g, const juce::Path& line, juce::Colour colour)
    {
        kelva_ui::strokeNeonPath (g, line, colour);
        kelva_ui::strokeSoftGlow (g, line, colour);
    }

    // Turns the caption into an outline path so that the glow strokes and the fill follow exactly
    // the same shape.
    void drawSwitchLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, bool selected,
                          juce::Justification justification, const juce::Font& font, juce::Colour lit, juce::Colour dim)
    {
        juce::GlyphArrangement glyphs;
        // One line at a minimum horizontal scale of 1: a caption too wide for its area is
        // shortened rather than squeezed.
        glyphs.addFittedText (font.withHeight (10.0f), text, area.getX(), area.getY(), area.getWidth(),
                              area.getHeight(), justification, 1, 1.0f);

        juce::Path path;
        glyphs.createPath (path);

        if (selected)
        {
            const auto glow = kelva_ui::switchCaptionGlowColour (lit);

            // Widest and faintest first. Where the three overlap they add up to about 22% opacity:
            // 1 - 0.97 * 0.93 * 0.86.
            constexpr std::pair<float, float> strokes[] = { { 1.6f, 0.03f }, { 0.85f, 0.07f }, { 0.4f, 0.14f } };

            for (const auto& [width, alpha] : strokes)
            {
                g.setColour (glow.withAlpha (alpha));
                g.strokePath (path, glowStroke (width));
            }
        }

        // The fill comes last to cover the half of each stroke that falls inside the letters; of
        // the 1.6 stroke, 0.8 units stay visible outside.
        g.setColour (selected ? lit : dim);
        g.fillPath (path);
    }
}

//==============================================================================
float kelva_ui::paintableProportion (float normalisedValue) noexcept
{
    // The finite test has to come first, because jlimit's comparisons are false for NaN and would
    // let it through. So 1.3 reads 1, but infinity reads 0.
    return std::isfinite (normalisedValue) ? juce::jlimit (0.0f, 1.0f, normalisedValue) : 0.0f;
}

int kelva_ui::cutoffKnobFrameIndex (float normalisedValue) noexcept
{
    // Uses the same angle as the value arc in drawCutoffKnob, which keeps the picture and the end
    // of the arc in step.
    return veltrin::knob::frameIndexForAngle ((double) cutoffAngle (normalisedValue));
}

juce::Colour kelva_ui::switchCaptionGlowColour (juce::Colour litColour)
{
    // An orange of red 1, blue 0.1 fails the test and glows amber, while white passes (1 > 0.9)
    // and glows white. Black gives 0 > 0 and so gets amber.
    return litColour.getFloatBlue() > 0.9f * litColour.getFloatRed() ? litColour : kelva_ui::glowAmber;
}

//==============================================================================
void KelvaPanel::drawKnob (juce::Graphics& g, const juce::String& parameterId, juce::Rectangle<int> b,
                           const juce::String& caption, float captionY, bool gainStyle, bool captionLit)
{
    // The same cleaned value goes to the look-and-feel and to the halo below, so the two end at
    // the same proportion.
    const auto n = kelva_ui::paintableProportion (normalisedValue (parameterId));

    (gainStyle ? gainKnobLook : knobLook)
        .drawRotarySlider (g, b.getX(), b.getY(), b.getWidth(), b.getHeight(), n, knobStartAngle, knobEndAngle,
                           knobSlider);

    // At the minimum the arc has no length, so there is nothing to put a halo around.
    if (n > 0.0001f)
    {
        // The look-and-feel's own value arc lies on this circle.
        const auto cw = (float) juce::jmax (b.getWidth() - 6, 0);
        const auto ch = (float) juce::jmax (b.getHeight() - 6, 0);
        // A 46 by 46 box leaves 40 after the 3-unit margins, so the radius is 40 / 2 - 1.2 = 18.8
        // around the box's centre.
        const auto radius = juce::jmin (cw, ch) / 2.0f - 1.2f;

        juce::Path arc;
        arc.addCentredArc ((float) b.getX() + 3.0f + cw / 2.0f, (float) b.getY() + 3.0f + ch / 2.0f, radius, radius,
                           0.0f, knobStartAngle, knobStartAngle + 1.5f * pi * n, true);
        // Only the halo is added here, unlike strokeValueLine, because the neon core would cover
        // the arc already drawn.
        kelva_ui::strokeSoftGlow (g, arc, gainStyle ? vensa::palette::outputAccent : accentColour);
    }

    drawCaption (g, caption, (float) (b.getX() + b.getWidth() / 2), captionY, 90.0f, captionLit);
}

void KelvaPanel::drawCutoffKnob (juce::Graphics& g) const
{
    // Left unclamped on purpose of use: cutoffAngle and cutoffKnobFrameIndex each clamp what they
    // are given.
    const auto n = normalisedValue (ParameterIds::cutoff);
    const auto angle = cutoffAngle (n);

    // Declared outside the try block so that it is simply null after a failed allocation, and so
    // that this reference keeps the frames alive while one is drawn.
    std::shared_ptr<skin::graphite::SculptedTimeKnob> knob;

    try
    {
        knob = skin::graphite::SculptedTimeKnob::shared();
    }
    catch (const std::bad_alloc&)
    {
        // No memory for the frames: the arc and caption still show the value.
    }

    // The index is worked out for a bank of frameCount frames, so a bank of another size is
    // skipped rather than indexed.
    if (knob != nullptr && knob->frames.size() == (size_t) veltrin::knob::frameCount)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        vensa::drawImageFiltered (g, knob->frames[(size_t) kelva_ui::cutoffKnobFrameIndex (n)], cutoffFrameArea);
    }

    juce::Path arc;
    arc.addCentredArc (cutoffCentreX, cutoffCentreY, cutoffArcRadius, cutoffArcRadius, 0.0f, cutoffStartAngle, angle,
                       true);
    // Stroked after the frame so that the image does not cover the arc.
    strokeValueLine (g, arc, accentColour);

    drawLabelText (g, "CUTOFF", { 20.0f, 292.0f, 124.0f, 10.0f }, 10.0f, mutedColour, juce::Justification::centred);
}

void KelvaPanel::drawHorizontalSlider (juce::Graphics& g, const juce::String& parameterId, float x, float y,
                                       float w) const
{
    const auto n = kelva_ui::paintableProportion (normalisedValue (parameterId));
    const auto x0 = x + 5.0f;
    // The thumb's centre stays 5 units inside either end. With x = 100 and w = 80 the travel runs
    // from 105 to 175, and 0.5 gives 140.
    const auto t = x0 + n * (w - 10.0f);

    kelva_ui::drawSlotWell (g, { x, y - 4.0f, w, 8.0f });
    strokeValueLine (g, lineBetween (x0, y, t, y), accentColour);
    // The thumb is centred on (t, y); its shadow has the same size, moved 0.4 right and 0.9 down.
    // drawVerticalFader keeps the same offset with width and height swapped.
    drawThumb (g, tallCapsuleImage, { t - 6.1f, y - 5.1f, 13.0f, 12.0f }, { t - 6.5f, y - 6.0f, 13.0f, 12.0f });

    g.setColour (textColour);
    g.drawLine (t, y - 2.0f, t, y + 2.0f, 0.65f);
}

void KelvaPanel::drawVerticalFader (juce::Graphics& g, const juce::String& parameterId, float x, float top, float h,
                                    bool enabled) const
{
    const auto n = kelva_ui::paintableProportion (normalisedValue (parameterId));
    const auto b0 = top + h - 5.0f;
    // y grows downwards, so the value is subtracted from the bottom end. With top = 50 and h = 90,
    // b0 is 135 and a value of 0.25 gives 115.
    const auto t = b0 - n * (h - 10.0f);

    kelva_ui::drawSlotWell (g, { x - 4.0f, top, 8.0f, h });

    if (enabled)
        strokeValueLine (g, lineBetween (x, b0, x, t), accentColour);

    // A disabled fader still shows its thumb at the current value; it loses the value line and
    // gets a dimmer tick.
    drawThumb (g, tallCapsuleImage, { x - 5.6f, t - 5.6f, 12.0f, 13.0f }, { x - 6.0f, t - 6.5f, 12.0f, 13.0f });

    g.setColour (enabled ? textColour : mutedColour.withAlpha (0.6f));
    g.drawLine (x - 2.0f, t, x + 2.0f, t, 0.65f);
}

//==============================================================================
void kelva_ui::drawKnobShadow (juce::Graphics& g, juce::Point<float> centre, float radius, bool profileTwo)
{
    // A radius of 20 gives a square of 90, reaching 45 units from the centre on each side.
    const auto side = 4.5f * radius;

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    vensa::drawImageFiltered (g, skin::GraphiteKnobLookAndFeel::shadowImage (profileTwo),
                              { centre.x - side / 2.0f, centre.y - side / 2.0f, side, side });
}

void kelva_ui::drawTwoWaySwitch (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::Drawable& lever,
                                 const juce::Image& leverCap, float leftAmount, bool leftSelected,
                                 const juce::String& leftCaption, const juce::String& rightCaption,
                                 const juce::Font& captionFont, juce::Colour litColour, juce::Colour dimColour)
{
    const auto b = bounds.toFloat();

    // The slot takes 55% of the width up to 56.16 and keeps a 3.12 to 1 shape. Bounds 120 wide
    // would ask for 66, so they get 56.16 by 18.
    const auto sw = juce::jmin (0.55f * b.getWidth(), 56.16f);
    const auto sh = sw / 3.12f;
    const auto sx = b.getX() + b.getWidth() / 2.0f - sw / 2.0f;
    const auto sy = b.getY() + b.getHeight() / 2.0f - sh / 2.0f;
    drawSlotWell (g, { sx, sy, sw, sh });

    // One unit of a 46.8 by 15 drawing of the switch. The cap's sizes below are given in it, so
    // they scale with the slot.
    const auto u = sw / 46.8f;
    // In those units a full shift is 22.1: the cap goes from 24.3..44.5 to 2.2..22.4, leaving
    // nearly the same margin at either end. Amounts in between place the lever part way,
    // independently of leftSelected.
    const auto shift = -leftAmount * 0.472222f * sw;
    const juce::Rectangle<float> cap { sx + 24.3f * u + shift, sy + 1.8f * u, 20.2f * u, 11.4f * u };

    g.setColour (juce::Colours::black.withAlpha (0.055f));

    // Three overlapping rectangles, largest first, imitate a blurred shadow; under the cap they
    // build up to about 16% black, fading outwards in steps.
    for (int n = 3; n >= 1; --n)
    {
        const auto e = 0.28f * (float) n * u;
        g.fillRoundedRectangle (cap.getX() + 0.2f * u - e, cap.getY() + 0.75f * u - e,
                                juce::jmax (cap.getWidth() + 2.0f * e, 0.0f),
                                juce::jmax (cap.getHeight() + 2.0f * e, 0.0f), 5.7f * u);
    }

    // The lever's box is as large as the slot and moves by the same shift as the cap, which keeps
    // the two aligned. The cap image must follow, as it lies on top.
    lever.drawWithin (g, { sx + shift, sy, sw, sh }, juce::RectanglePlacement::stretchToFit, 1.0f);

    {
        // Trims the cap image to a rounded shape 0.25 u inside its rectangle, with the corner
        // reduced by the same amount from 5.7 u.
        juce::Path capClip;
        capClip.addRoundedRectangle (cap.getX() + 0.25f * u, cap.getY() + 0.25f * u,
                                     juce::jmax (cap.getWidth() - 0.5f * u, 0.0f),
                                     juce::jmax (cap.getHeight() - 0.5f * u, 0.0f), 5.45f * u);

        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (capClip);
        g.setOpacity (1.0f);
        vensa::drawImageFiltered (g, leverCap, cap);
    }

    // Both boxes stop 3.2 units short of the slot and 0.8 from the outer edge. With a width of 120
    // they span 0.8..28.72 and 91.28..119.2.
    drawSwitchLabel (g, leftCaption, { 0.8f, 0.0f, sx - 4.0f, b.getHeight() }, leftSelected,
                     juce::Justification::centredRight, captionFont, litColour, dimColour);
    drawSwitchLabel (g, rightCaption, { sx + sw + 3.2f, 0.0f, b.getWidth() - (sx + sw) - 4.0f, b.getHeight() },
                     ! leftSelected, juce::Justification::centredLeft, captionFont, litColour, dimColour);
}

//==============================================================================
void kelva_ui::strokeNeonPath (juce::Graphics& g, const juce::Path& path, juce::Colour c)
{
    const auto white = juce::Colours::white;

    // Narrower layers go on top, so the line brightens towards a white core. withAlpha replaces
    // the alpha of c, so a translucent colour does not dim the layers that use it.
    const std::pair<float, juce::Colour> layers[] = {
        { 5.2f, c.withAlpha (0.045f) },
        { 3.5f, c.withAlpha (0.095f) },
        { 2.1f, c.interpolatedWith (white, 0.18f).withAlpha (0.24f) },
        { 1.05f, c.withAlpha (0.95f) },
        { 0.65f, c.interpolatedWith (white, 0.8f) },
        { 0.28f, white },
    };

    for (const auto& [width, colour] : layers)
    {
        g.setColour (colour);
        g.strokePath (path, glowStroke (width));
    }
}

void kelva_ui::strokeSoftGlow (juce::Graphics& g, const juce::Path& path, juce::Colour c)
{
    g.setColour (c.withAlpha (0.025f));
    g.strokePath (path, glowStroke (6.4f));
    // Overlaps the wider stroke, so the middle of the halo reaches about 5% opacity and its border
    // 2.5%.
    g.strokePath (path, glowStroke (4.6f));
}

void kelva_ui::drawSlotWell (juce::Graphics& g, juce::Rectangle<float> r)
{
    // Half the shorter side as corner size makes the ends full semicircles: 4 for a slot of 80 by
    // 8.
    const auto k = juce::jmin (r.getWidth(), r.getHeight()) / 2.0f;

    g.setColour (vensa::palette::slotRim);
    g.fillRoundedRectangle (r, k);

    // Corners are clamped as well: a negative one would distort a tiny slot.
    juce::Path face;
    // Inset by 0.4 on each side, which leaves a thin ring of the rim colour showing around the
    // face.
    face.addRoundedRectangle (r.getX() + 0.4f, r.getY() + 0.4f, juce::jmax (r.getWidth() - 0.8f, 0.0f),
                              juce::jmax (r.getHeight() - 0.8f, 0.0f), juce::jmax (k - 0.4f, 0.0f));
    g.setColour (vensa::palette::slotFace);
    g.fillPath (face);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        // The shadow shapes below reach 4 units beyond the slot; the clip keeps them on the face
        // and off the rim.
        g.reduceClipRegion (face);

        constexpr float alphas[] = { 0.15f, 0.1f, 0.06f, 0.035f };

        // Offsets run 1.6, 1.2, 0.8, 0.4 while the alphas rise from 0.035 to 0.15. Along the top
        // edge all four overlap to about 31% black, thinning out downwards.
        for (int i = 3; i >= 0; --i)
        {
            const auto o = (float) (i + 1) * 0.4f;

            juce::Path shadow;
            // Even-odd filling makes the shifted face a hole in the rectangle, so only what lies
            // outside the hole is darkened. For o = 1.6 the hole moves 0.64 right and 1.6 down,
            // which uncovers a strip along the top and left.
            shadow.setUsingNonZeroWinding (false);
            shadow.addRectangle (r.getX() - 4.0f, r.getY() - 4.0f, juce::jmax (r.getWidth() + 8.0f, 0.0f),
                                 juce::jmax (r.getHeight() + 8.0f, 0.0f));
            shadow.addPath (face, juce::AffineTransform::translation (0.4f * o, o));

            g.setColour (juce::Colours::black.withAlpha (alphas[i]));
            g.fillPath (shadow);
        }
    }

    const auto bottom = r.getBottom();
    const auto inset = 0.3f * k;

    // A light lower lip: it starts a little way up one bottom corner, runs along the bottom edge
    // and ends at the same height in the other corner.
    juce::Path rim;
    rim.startNewSubPath (r.getX() + inset, bottom - inset);
    rim.quadraticTo (r.getX() + 0.4f * k, bottom, r.getX() + k, bottom);
    rim.lineTo (r.getRight() - k, bottom);
    rim.quadraticTo (r.getRight() - 0.4f * k, bottom, r.getRight() - inset, bottom - inset);

    g.setColour (juce::Colours::white.withAlpha (0.11f));
    g.strokePath (rim, juce::PathStrokeType (0.35f));
}

void kelva_ui::drawInsetShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, float d)
{
    // Every fill below is 0 wide or high then, and the gradients would have no length.
    if (! (d > 0.0f))
        return;

    juce::Path clip;
    clip.addRoundedRectangle (r.getX() + 0.6f, r.getY() + 0.6f, juce::jmax (r.getWidth() - 1.2f, 0.0f),
                              juce::jmax (r.getHeight() - 1.2f, 0.0f), juce::jmax (corner - 0.4f, 0.0f));

    const juce::Graphics::ScopedSaveState saved (g);
    // The fills below are plain rectangles; this clip gives them the rounded corners and cuts them
    // off when 8 d is more than the height.
    g.reduceClipRegion (clip);

    const auto black = juce::Colours::black;
    const auto clear = juce::Colours::transparentBlack;

    juce::ColourGradient top (black.withAlpha (0.9f), r.getX(), r.getY() + 0.8f * d, clear, r.getX(),
                              r.getY() + 8.0f * d, false);
    // The extra stops make the shadow drop faster than a straight fade: at 55% of the way the
    // alpha is 0.24, where a straight line from 0.9 would give about 0.4.
    top.addColour (0.18, black.withAlpha (0.72f));
    top.addColour (0.55, black.withAlpha (0.24f));
    g.setGradientFill (top);
    // The fill ends exactly where the gradient reaches clear, so no edge shows. The side shadows
    // do the same at 4 d.
    g.fillRect (juce::Rectangle<float> (r.getX(), r.getY(), r.getWidth(), 8.0f * d));

    g.setGradientFill (
        { black.withAlpha (0.48f), r.getX() + 0.7f * d, r.getY(), clear, r.getX() + 4.0f * d, r.getY(), false });
    g.fillRect (juce::Rectangle<float> (r.getX(), r.getY(), 4.0f * d, r.getHeight()));

    g.setGradientFill (
        { black.withAlpha (0.4f), r.getRight() - 0.7f * d, r.getY(), clear, r.getRight() - 4.0f * d, r.getY(), false });
    g.fillRect (juce::Rectangle<float> (r.getRight() - 4.0f * d, r.getY(), 4.0f * d, r.getHeight()));
}

void kelva_ui::drawBevelOutline (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c)
{
    // The gradient runs down r, so it needs a height.
    if (! (r.getHeight() > 0.0f) || ! r.isFinite())
        return;

    // Half a unit inside r, so that the outline, 1 unit wide and centred on q, stays within r.
    const juce::Rectangle<float> q { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (r.getWidth() - 1.0f, 0.0f),
                                     juce::jmax (r.getHeight() - 1.0f, 0.0f) };
    // The floor of 0.1 keeps the corner positive, which drawRimHighlight needs in order to draw.
    const auto k = juce::jmax (corner - 0.2f, 0.1f);

    juce::ColourGradient edge (juce::Colours::black.withAlpha (0.88f), r.getX(), r.getY(), c.withAlpha (0.35f),
                               r.getX(), r.getBottom(), false);
    // The fade from black is over at 35% of the height; from there down the outline has an even
    // 0.35 alpha of c.
    edge.addColour (0.35, c.withAlpha (0.35f));
    g.setGradientFill (edge);
    g.drawRoundedRectangle (q, k, 1.0f);

    // A wide faint pass under a narrow brighter one gives the highlight a soft border.
    drawRimHighlight (g, q, k, 0.045f, 1.8f);
    drawRimHighlight (g, q, k, 0.17f, 0.75f);
}

void kelva_ui::drawRimHighlight (juce::Graphics& g, juce::Rectangle<float> q, float k, float a, float t)
{
    // Without a corner the highlight band, and its gradient, has no height.
    if (! (k > 0.0f))
        return;

    const auto white = juce::Colours::white;
    const auto x = q.getX() + q.getWidth() / 2.0f;

    // The whole outline is stroked, but above 0.85 k from the bottom the gradient is fully
    // transparent, so only the bottom edge and lower corners light up. With k = 10 and the bottom
    // at 100 the light starts at 91.5 and reaches 0.55 a at 97.45.
    juce::ColourGradient rim (white.withAlpha (0.0f), x, q.getBottom() - 0.85f * k, white.withAlpha (a), x,
                              q.getBottom(), false);
    rim.addColour (0.35, white.withAlpha (0.12f * a));
    rim.addColour (0.7, white.withAlpha (0.55f * a));
    g.setGradientFill (rim);
    g.drawRoundedRectangle (q, k, t);
}
