/*
 * Paints the beam section of the panel and two lamp controls that take nothing from the panel but
 * their arguments. Painting starts by testing the context's clip against a table of part regions,
 * so a small repaint redraws just the parts it meets. The trigger mode is then read once and
 * handed to the selector, the INT/EXT switch, the RATE or DIVISION knob and the SENS fader, which
 * therefore agree within one paint. Parts that shift the origin or set a clip do so inside a saved
 * state, so the next part starts from the panel's own coordinates.
 */
#include "editor/sections/BeamSection.h"
#include "editor/panel/KelvaPanel.h"
#include "editor/panel/PanelLayout.h"
#include "editor/sections/ControlPainters.h"

#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/Palette.h"
#include "plugin/ParameterIds.h"

#include <cmath>

namespace
{
    // Two opposite corners rather than a corner and a size: x1 and y1 are the right and bottom
    // edges, the order in which visibleParts hands them on.
    struct Region
    {
        float x0, y0, x1, y1;
    };

    // The parts in painting order.
    constexpr Region partRegions[beam_section::numParts] = {
        { 14.0f, 343.0f, 154.0f, 367.0f },    // title
        { 138.0f, 343.0f, 230.0f, 368.0f },   // SOURCE
        { 14.0f, 365.0f, 136.0f, 437.0f },    // group-delay display
        { 138.0f, 366.0f, 190.0f, 434.0f },   // FREE / SYNC / HIT
        { 164.0f, 359.0f, 290.0f, 377.0f },   // INT / EXT
        { 184.0f, 380.0f, 232.0f, 435.0f },   // LEVEL
        { 224.0f, 380.0f, 276.0f, 435.0f },   // RATE or DIVISION
        { 278.0f, 364.0f, 298.0f, 436.0f },   // SENS
    };

    // The values index both partRegions and the array from visibleParts, so an enumerator and its
    // table row must move together, and numParts must match.
    enum Part
    {
        title,
        source,
        display,
        selector,
        sourceSwitch,
        level,
        rateOrDivision,
        sens
    };

    // The numbers are the ones triggerMode returns. paintSelector also multiplies by them to place
    // the thumb, so they must stay 0, 1 and 2 from top to bottom.
    enum Mode
    {
        freeMode,
        syncMode,
        hitMode
    };

    // Curved joints and rounded ends keep a wide stroke from growing spikes at the sharp corners
    // of letters.
    juce::PathStrokeType glowStroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    // Angles are radians clockwise from twelve o'clock, as JUCE counts them; a negative start lies
    // to the left of the top.
    juce::Path arc (juce::Point<float> c, float r, float from, float to)
    {
        juce::Path p;
        p.addCentredArc (c.x, c.y, r, r, 0.0f, from, to, true);
        return p;
    }

    // Works in coordinates local to the selector's box. mode must be 0 to 2, as triggerMode gives
    // it, since it places the thumb and picks the lit label.
    void paintSelector (const KelvaPanel& panel, juce::Graphics& g, int mode)
    {
        constexpr auto box = panel_layout::beamTrig;
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::translation ((float) box.x, (float) box.y));

        kelva_ui::drawSlotWell (g, { 2.8f, 1.3f, 15.0f, 61.5f });

        // The thumb moves 18.4 units per mode: its top is at 3.5 for FREE, 21.9 for SYNC and 40.3
        // for HIT.
        const auto ty = 18.4f * (float) mode + 3.5f;

        g.setColour (juce::Colours::black.withAlpha (0.055f));

        // Three translucent shapes, grown by 0.84, 0.56 and 0.28 units, overlap into a soft
        // shadow: one layer at the outer edge, about 0.16 black where all three meet.
        for (int n = 3; n >= 1; --n)
        {
            const auto e = 0.28f * (float) n;
            g.fillRoundedRectangle (4.8f - e, ty + 0.75f - e, 2.0f * e + 11.4f, 2.0f * e + 20.2f, 5.7f);
        }

        g.setColour (vensa::palette::selectorThumbBed);
        g.fillRoundedRectangle (4.3f, ty - 0.3f, 12.0f, 20.8f, 6.0f);

        {
            const juce::Graphics::ScopedSaveState thumb (g);
            // JUCE draws images at the opacity of the current fill, so it is set to full here
            // instead of being left to the colour last used.
            g.setOpacity (1.0f);
            vensa::drawImageFiltered (g, panel.tallCapsuleImage, { 4.6f, ty, 11.4f, 20.2f });
        }

        const auto font = panel.getPanelFontLegacyMetrics (10.0f).withExtraKerningFactor (0.035f);
        const char* const labels[] = { "FREE", "SYNC", "HIT" };

        // The baselines step by the same 18.4 units as the thumb (17.1, 35.5, 53.9), so each label
        // stays level with its thumb position; change both together.
        for (int i = 0; i < 3; ++i)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, labels[i], 23.5f, 17.1f + 18.4f * (float) i);

            juce::Path p;
            glyphs.createPath (p);

            if (i == mode)
            {
                const struct
                {
                    float width, alpha;
                } glows[] = { { 1.6f, 0.03f }, { 0.85f, 0.07f }, { 0.4f, 0.14f } };

                // Widest and faintest first: the narrower strokes add to the wider ones, so the
                // glow grows towards the letter's edge.
                for (const auto& glow : glows)
                {
                    g.setColour (panel.accentColour.withAlpha (glow.alpha));
                    g.strokePath (p, glowStroke (glow.width));
                }

                g.setColour (panel.textColour);
            }
            else
            {
                g.setColour (vensa::palette::labelUnlit);
            }

            // Filled after the glow, which also covers the inside of the letters and would
            // otherwise tint their ink.
            g.fillPath (p);
        }
    }

    // Outside HIT, lit and dim are the same faded colour, so neither caption stands out. In HIT
    // the chosen side takes the text colour and the other the muted one.
    void paintSourceSwitch (const KelvaPanel& panel, juce::Graphics& g, int mode)
    {
        const auto external = panel.plainValue (ParameterIds::beamSource) > 0.5f;
        const auto hit = mode == hitMode;
        const auto lit = hit ? panel.textColour : panel.mutedColour.withAlpha (0.45f);
        const auto dim = hit ? panel.mutedColour : panel.mutedColour.withAlpha (0.45f);

        constexpr auto box = panel_layout::beamSource;
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::translation ((float) box.x, (float) box.y));

        // Without the lever drawing the switch is left out, but the captions below are still
        // painted.
        if (panel.leverDrawable != nullptr)
            kelva_ui::drawTwoWaySwitch (g, { 0, 0, box.width, box.height }, *panel.leverDrawable,
                                        panel.wideCapsuleImage, external ? 0.0f : 1.0f, ! external, {}, {},
                                        panel.getPanelFont (7.5f), lit, dim);

        // Still in the switch's local frame: INT is set flush right to x = 9.85 and EXT flush left
        // from 56.15, so the captions close in on the switch from both sides.
        panel.drawTextLegacyMetrics (g, "INT", { -14.15f, 2.5f, 24.0f, 9.0f }, 7.5f, external ? dim : lit,
                                     juce::Justification::centredRight);
        panel.drawTextLegacyMetrics (g, "EXT", { 56.15f, 2.5f, 24.0f, 9.0f }, 7.5f, external ? lit : dim,
                                     juce::Justification::centredLeft);
    }
}

//==============================================================================
int beam_section::triggerMode (float beamTrig) noexcept
{
    // Tested first because a NaN fails both comparisons of jlimit and would reach lround, whose
    // result for it is unspecified.
    if (std::isnan (beamTrig))
        return freeMode;

    // For example 0.49 gives 0, 0.5 gives 1, 1.5 gives 2 and 7 gives 2.
    return (int) std::lround (juce::jlimit (0.0f, 2.0f, beamTrig));
}

// Uses the clip and origin as they stand, so call it before a part has shifted or narrowed the
// context.
std::array<bool, beam_section::numParts> beam_section::visibleParts (juce::Graphics& g)
{
    std::array<bool, numParts> visible {};

    for (size_t i = 0; i < visible.size(); ++i)
    {
        const auto& r = partRegions[i];
        visible[i] = KelvaPanel::regionVisible (g, r.x0, r.y0, r.x1, r.y1);
    }

    return visible;
}

void beam_section::paintSource (const KelvaPanel& panel, juce::Graphics& g, bool pressed)
{
    panel.drawTextLegacyMetrics (g, "SOURCE", { 163.3f, 350.5f, 61.0f, 10.0f }, 10.0f, panel.mutedColour,
                                 juce::Justification::centredLeft);

    // Saved after the caption is drawn, so that the pressed shift moves the button alone and ends
    // with this function.
    const juce::Graphics::ScopedSaveState saved (g);

    if (pressed)
        g.addTransform (juce::AffineTransform::translation (0.0f, 0.35f));

    kelva_ui::drawToggleButton (g, { 150.3f, 355.5f },
                                panel.plainValue (ParameterIds::beamSourceAudio) > 0.5f ? 1.0f : 0.0f,
                                panel.accentColour);
}

//==============================================================================
void KelvaPanel::paintBeamSection (juce::Graphics& g)
{
    const auto visible = beam_section::visibleParts (g);

    if (visible[title])
        drawSectionTitle (g, 2, 18.8f, 350.15f, false);

    if (visible[source])
    {
        // The button is found by its title, which must match this text exactly; if there is no
        // such child, it is painted unpressed.
        const auto* button = findChildByTitle ("Beam Source Audio");
        beam_section::paintSource (*this, g, button != nullptr && button->isMouseButtonDown (false));
    }

    if (visible[display])
        paintGroupDelayDisplay (g);

    const auto mode = beam_section::triggerMode (plainValue (ParameterIds::beamTrig));

    if (visible[selector])
        paintSelector (*this, g, mode);

    if (visible[sourceSwitch])
        paintSourceSwitch (*this, g, mode);

    if (visible[level])
        drawKnob (g, ParameterIds::beamLevel, panel_layout::beamLevel.toRectangle(), "LEVEL", 423.0f, false, true);

    if (visible[rateOrDivision])
    {
        // Two knobs share one region: SYNC shows the division and both other modes the rate. The
        // rate's last argument turns false in HIT, when the fader below gets true.
        if (mode == syncMode)
            drawKnob (g, ParameterIds::beamDivision, panel_layout::beamDivision.toRectangle(), "DIVISION", 423.0f,
                      false, true);
        else
            drawKnob (g, ParameterIds::beamRate, panel_layout::beamRate.toRectangle(), "RATE Hz", 423.0f, false,
                      mode != hitMode);
    }

    if (visible[sens])
    {
        drawVerticalFader (g, ParameterIds::beamSens, panel_layout::beamSens.centreX(), 368.0f, 50.0f, mode == hitMode);
        drawLabelText (g, "SENS", { 272.0f, 423.0f, 32.0f, 10.0f }, 10.0f, mutedColour, juce::Justification::centred);
    }
}

//==============================================================================
void kelva_ui::drawToggleButton (juce::Graphics& g, juce::Point<float> c, float lit, juce::Colour colour)
{
    // c is the middle of the button, and 8 is half its 16-unit width.
    const auto x0 = c.x - 8.0f, y0 = c.y - 8.0f;
    const juce::Graphics::ScopedSaveState saved (g);

    // The shadow shows 0.3 units at each side and 0.85 below the socket; its top edge is hidden
    // under it.
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillEllipse (x0 - 0.3f, y0 + 0.25f, 16.6f, 16.6f);

    g.setColour (vensa::palette::lampButtonSocket);
    g.fillEllipse (x0, y0, 16.0f, 16.0f);

    juce::ColourGradient face (vensa::palette::lampButtonFaceTop, c.x, y0, vensa::palette::lampButtonFaceBottom, c.x,
                               c.y + 8.0f, false);
    face.addColour (0.45, vensa::palette::lampButtonFaceMiddle);
    g.setGradientFill (face);
    // Inset by 0.55 units all round, which leaves a thin ring of the socket showing.
    g.fillEllipse (x0 + 0.55f, y0 + 0.55f, 14.9f, 14.9f);

    juce::ColourGradient rim (vensa::palette::lampButtonRimLight.withAlpha (0.15f), c.x, y0,
                              juce::Colours::black.withAlpha (0.5f), c.x, c.y + 8.0f, false);
    rim.addColour (0.75, vensa::palette::lampButtonRimMiddle.withAlpha (0.07f));
    g.setGradientFill (rim);
    g.drawEllipse ({ x0 + 0.2f, y0 + 0.2f, 15.6f, 15.6f }, 0.45f);

    // Drawn last so that the glow falls on the face; its radius of 2.1 x 3.6 = 7.56 units stays
    // within the button's 8.
    drawIndicatorLamp (g, c, 3.6f, lit, colour);
}

void kelva_ui::drawIndicatorLamp (juce::Graphics& g, juce::Point<float> c, float r, float lit, juce::Colour colour)
{
    // The NaN test comes first because jlimit would let one through into every alpha below.
    const auto L = std::isnan (lit) ? 0.0f : juce::jlimit (0.0f, 1.0f, lit);
    const auto d = 2.0f * r;
    const juce::Graphics::ScopedSaveState saved (g);

    const auto shadowSize = juce::jmax (d + 0.36f, 0.0f);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillEllipse (c.x - r - 0.18f, c.y - r - 0.18f, shadowSize, shadowSize);

    // Limited because a radius under 0.18 would give a negative size; at r = 3.6 the socket is
    // 6.84 units wide.
    const auto socketSize = juce::jmax (d - 0.36f, 0.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.28f), c.x, c.y - r,
                                             juce::Colours::black.withAlpha (0.08f), c.x, c.y + r, false));
    g.fillEllipse (c.x - r + 0.18f, c.y - r + 0.18f, socketSize, socketSize);

    g.setColour (vensa::palette::lampRimHighlight.withAlpha (0.12f));
    // The light arc runs round the bottom, from about 103 to 257 degrees, and the dark one below
    // spans 77 degrees either side of the top, so the lamp looks sunk under light from above.
    g.strokePath (arc (c, r, 1.8f, 4.48f), juce::PathStrokeType (0.24f));

    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.strokePath (arc (c, r - 0.2f, -1.35f, 1.35f), juce::PathStrokeType (0.36f));

    if (! (L > 0.001f))
        return;

    const auto white = juce::Colours::white;
    const auto glowRadius = 2.1f * r;

    // The gradient ends where the ellipse does, at alpha 0, so the glow has no visible edge. The
    // stop at 0.48 lies about at the lamp's own radius, where the glow is down to a quarter.
    juce::ColourGradient glow (colour.withAlpha (0.18f * L), c, colour.withAlpha (0.0f),
                               c.translated (glowRadius, 0.0f), true);
    glow.addColour (0.48, colour.withAlpha (0.045f * L));
    g.setGradientFill (glow);
    g.fillEllipse (c.x - glowRadius, c.y - glowRadius, 2.0f * glowRadius, 2.0f * glowRadius);

    // The core stays 0.38 units inside the radius so that the rim shows. A lamp of radius 0.38 or
    // less has no room for one and keeps just its glow.
    const auto k = r - 0.38f;

    if (! (k > 0.0f))
        return;

    // Nearly white in the middle, the plain colour near the edge. L scales each alpha, so a
    // half-lit lamp is more transparent, not of another hue.
    juce::ColourGradient core (colour.interpolatedWith (white, 0.84f).withAlpha (L), c, colour.withAlpha (0.76f * L),
                               c.translated (k, 0.0f), true);
    core.addColour (0.5, colour.interpolatedWith (white, 0.48f).withAlpha (L));
    core.addColour (0.86, colour.withAlpha (0.95f * L));
    g.setGradientFill (core);
    g.fillEllipse (c.x - k, c.y - k, 2.0f * k, 2.0f * k);
}
