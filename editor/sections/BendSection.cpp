/*
 * Paints the bend control from back to front: coloured band sprites, the lens with its bevel,
 * glints, the value arc with its handle, the label and the readout. The parameters are read at the
 * start of a paint, and the parts that follow the controls alone go through cached layers, each
 * with a key made from the values its drawing depends on. Sprites and glints also follow the
 * moving band offset, so they are painted directly each time. Whatever a layer's drawing starts to
 * depend on must go into its key too, or the layer can show an old picture. The drawing functions
 * restore the context's state before they return.
 */
#include "editor/sections/BendSection.h"
#include "editor/panel/KelvaPanel.h"
#include "editor/panel/PanelLayout.h"
#include "editor/render/BandSprites.h"
#include "editor/sections/ControlPainters.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/Palette.h"
#include "plugin/ParameterIds.h"
#include "state/ParameterText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    // The Bend knob's lens, track and handle centre on its box.
    constexpr float centreX = panel_layout::fan.centreX(), centreY = panel_layout::fan.centreY();
    constexpr float halfPi = 1.57079633f;

    // Replaces infinities as well as NaN, which a plain clamp would not do.
    float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }

    // A value that isn't finite becomes 0 before the clamp, so even plus infinity reads 0 and not
    // 1.
    float unitClamp (float v) noexcept { return std::clamp (finiteOr (v, 0.0f), 0.0f, 1.0f); }

    // The rounded ends reach half the width past the path, so a stroked arc looks slightly longer
    // than its angles say.
    juce::PathStrokeType glowStroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    // A layer key from a value's bits and one flag: equal keys mean equal inputs.
    std::uint64_t layerKey (float value, bool flag) noexcept
    {
        std::uint32_t bits = 0;
        // Copies the bits, since reading a float through an integer pointer is undefined in C++. 0
        // and -0 get different keys, which costs a redraw but never shows a wrong picture.
        std::memcpy (&bits, &value, sizeof (bits));
        // Widened before the shift so that the sign bit isn't lost; the freed lowest bit holds the
        // flag. 1.0f has the bits 0x3F800000 and gives 0x7F000000, or 0x7F000001 with the flag
        // set.
        return ((std::uint64_t) bits << 1) | (flag ? 1u : 0u);
    }

    // The track and the value part both come from here, so they share one radius and centre and
    // lie exactly on each other.
    juce::Path bendArcPath (float from, float to)
    {
        juce::Path arc;
        arc.addCentredArc (centreX, centreY, 45.1f, 45.1f, 0.0f, from, to, true);
        return arc;
    }

    // The handle's outline in its local frame T.
    juce::Path handleGrip (const juce::AffineTransform& T)
    {
        // Mirrored about x = 0: the wide end lies at y = 5.4, towards the lens, and the narrow one
        // at y = -5.7. The curves round off the four corners.
        juce::Path grip;
        grip.startNewSubPath (-6.0f, 5.4f);
        grip.quadraticTo (0.0f, 4.6f, 6.0f, 5.4f);
        grip.quadraticTo (6.7f, 5.4f, 6.3f, 3.8f);
        grip.lineTo (4.3f, -4.3f);
        grip.quadraticTo (4.0f, -5.7f, 2.7f, -5.7f);
        grip.lineTo (-2.7f, -5.7f);
        grip.quadraticTo (-4.0f, -5.7f, -4.3f, -4.3f);
        grip.lineTo (-6.3f, 3.8f);
        grip.quadraticTo (-6.7f, 5.4f, -6.0f, 5.4f);
        grip.closeSubPath();
        grip.applyTransform (T);
        return grip;
    }

    // Inside the grip: the capsule texture, a diagonal sheen and the inner bevel.
    void shadeHandleGrip (juce::Graphics& g, const juce::Path& grip, const juce::Image& tallCapsule)
    {
        // The clip holds to the end of the function, so the texture and the shifted strokes below
        // can't spill over the grip's edge.
        const juce::Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (grip);

        // Path bounds include the control points, as the texture cell expects.
        const auto b = grip.getBounds();

        if (tallCapsule.isValid())
        {
            // Stretches the middle ninth of the texture, leaving out its borders: a 90 x 150 image
            // is read from (30, 50), 30 x 50 pixels. The extra 1 and 3 make up for cutting to
            // whole units: bounds from 10.7 to 23.1 are covered by 9 to 24.
            const int w = tallCapsule.getWidth(), h = tallCapsule.getHeight();
            g.drawImage (tallCapsule, (int) b.getX() - 1, (int) b.getY() - 1, (int) b.getWidth() + 3,
                         (int) b.getHeight() + 3, w / 3, h / 3, w / 3, h / 3);
        }

        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.055f), b.getX(), b.getY(),
                                                 juce::Colours::black.withAlpha (0.17f), b.getRight(), b.getBottom(),
                                                 false));
        g.fillPath (grip);

        // The shifts are not turned with the handle. The light stroke moves down and right, so it
        // shows inside the upper left edge; the dark one does the opposite, and the light seems to
        // come from one side at every angle.
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.strokePath (grip, juce::PathStrokeType (1.1f), juce::AffineTransform::translation (0.45f, 0.65f));
        g.setColour (juce::Colours::black.withAlpha (0.48f));
        g.strokePath (grip, juce::PathStrokeType (1.25f), juce::AffineTransform::translation (-0.5f, -0.6f));
    }

    // The three finger grooves across the handle.
    void drawHandleGrooves (juce::Graphics& g, const juce::AffineTransform& T)
    {
        for (int k = 0; k < 3; ++k)
        {
            // The grooves lie at y = -2.3, -0.3 and 1.7 with half widths 2.1, 2.42 and 2.74,
            // widening as the grip does.
            const auto y = 2.0f * (float) k - 2.3f;
            const auto half = 2.1f + 0.32f * (float) k;

            juce::Path groove;
            groove.startNewSubPath (-half, y);
            groove.quadraticTo (0.0f, y - 0.23f, half, y);
            groove.applyTransform (T);

            g.setColour (juce::Colours::white.withAlpha (0.095f));
            // The shift comes after T, so the light edge lies below the groove on screen, however
            // far the handle is turned.
            g.strokePath (groove, juce::PathStrokeType (0.48f), juce::AffineTransform::translation (0.0f, 0.42f));
            g.setColour (juce::Colours::black.withAlpha (0.52f));
            g.strokePath (groove, juce::PathStrokeType (0.62f));
        }
    }
}

//==============================================================================
float kelva_ui::bendHandleAngle (float normalisedValue, float sweep, float centreAngle) noexcept
{
    // Spreads 0 to 1 evenly over the sweep: with a sweep of 2 and a centre of 4.7, a value of 0.25
    // gives 4.2. The lowest angle is the one at which drawBendArc starts its track, so both must
    // be given the same sweep and centre.
    return centreAngle - sweep / 2.0f + sweep * paintableProportion (normalisedValue);
}

float kelva_ui::bendBandOffset (float lo, float hi, float cutoff) noexcept
{
    // The distance in octaves from the cutoff to the band's geometric middle: 500 to 2000 Hz has
    // its middle at 1000, which is 1 octave above a cutoff of 500. A zero cutoff or band edge
    // would give an infinity or NaN and so returns 0.
    return finiteOr (std::log2 (std::sqrt (lo * hi) / cutoff), 0.0f);
}

// A fan that isn't finite reads like 0.
juce::String kelva_ui::bendReadoutText (float fan) { return formatBendPercent (finiteOr (fan, 0.0f), true); }

//==============================================================================
void KelvaPanel::paintBendSection (juce::Graphics& g, float offset) const
{
    // One reading of fan and bypass, so that each layer's key describes what it draws.
    const auto rawFan = plainValue (ParameterIds::fan);
    const auto bypassed = isBypassed();
    // Bypass empties amount but leaves fan alone, so the crystal keeps its turn and the readout
    // its number. amount can still be NaN or infinite here; the functions that take it check for
    // that.
    const auto amount = bypassed ? 0.0f : rawFan;
    const auto fan = finiteOr (rawFan, 0.0f);
    const auto n = normalisedValue (ParameterIds::fan);

    const auto handleAngle = kelva_ui::bendHandleAngle (n, bendSweep, bendCentreAngle);
    // Maps 0, 0.5 and 1 to -2.356, 0 and 2.356, so the sprites move to either side of a middle
    // position.
    const auto sigma = 4.712f * kelva_ui::paintableProportion (n) - 2.356f;
    // The offset enters the picture through beta alone, which goes to the sprites and glints and
    // is in no layer's key.
    const auto band = refractionBandFor (offset);
    const auto beta = kelva_ui::bendBandOffset (band.lo, band.hi, plainValue (ParameterIds::cutoff));

    // Shifted first, then turned about the lens centre, inside an upright box
    // round the turned crystal. Set before the turn, the box keeps the clip a
    // small rectangle, and the glints' alpha clip is then sampled over it only.
    const auto enterLens = [fan] (juce::Graphics& lg)
    {
        lg.reduceClipRegion (288, 200, 92, 94);
        // Upright at a fan of 0.55; a fan of 1 turns it 0.099 radians clockwise and a fan of 0
        // turns it 0.121 the other way.
        lg.addTransform (juce::AffineTransform::rotation ((fan - 0.55f) * 0.22f, centreX, centreY));
        lg.addTransform (juce::AffineTransform::translation (0.0642657f, 1.0200192f));
        lg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    };

    // Painted first, so the bevel and lens cover the inner parts of the sprites.
    kelva_ui::drawBandSprites (bandSprites, g, amount, sigma, beta);

    // Everything from here on but the glints moves only with the controls.
    bendLensLayer.draw (g, { 264.0f, 176.0f, 140.0f, 140.0f }, layerKey (fan, bypassed),
                        [&] (juce::Graphics& lg)
                        {
                            {
                                const juce::Graphics::ScopedSaveState saved (lg);
                                lg.setOpacity (1.0f);

                                // Scaled from the image's own size to 136 units, so the artwork
                                // may have any resolution.
                                if (bevelRingImage.isValid())
                                    vensa::drawImageFiltered (
                                        lg, bevelRingImage,
                                        juce::AffineTransform::scale (136.0f / (float) bevelRingImage.getWidth(),
                                                                      136.0f / (float) bevelRingImage.getHeight())
                                            .translated (266.0f, 178.0f));
                            }

                            lg.setColour (vensa::palette::lensFloor);
                            lg.fillEllipse (289.0f, 201.0f, 90.0f, 90.0f);

                            // Bypass dims the rim as well; fan and bypassed are both in the
                            // layer's key, so this choice is covered.
                            kelva_ui::drawLensRim (lg, bypassed ? 0.0f : fan);

                            const juce::Graphics::ScopedSaveState saved (lg);
                            enterLens (lg);
                            lg.setOpacity (bypassed ? 0.8f : 1.0f);
                            refraction.drawLens (lg);
                        });

    // Painted over the cached lens, since tilt, spread and beta are not in its key. Entering by
    // the same clip and transform puts the glints exactly on the crystal.
    if (! bypassed && fan > 0.0f)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        enterLens (g);
        refraction.paintLensGlints (g, fan, plainValue (ParameterIds::tilt), plainValue (ParameterIds::spread), beta);
    }

    bendArcLayer.draw (g, { 266.0f, 182.0f, 62.0f, 128.0f }, layerKey (n, amount > 0.0f),
                       [&] (juce::Graphics& lg)
                       {
                           // The arc asks just whether amount is above 0, so the key needs that
                           // one flag beside n, which sets the handle's angle.
                           kelva_ui::drawBendArc (lg, bendSweep, handleAngle, amount, bendTrackWidth, bendCentreAngle);
                           kelva_ui::drawBendHandle (lg, tallCapsuleImage, handleAngle);
                       });

    // Clamped before it goes into the key, so that all values past either end share one picture.
    const auto a = unitClamp (amount);
    bendLabelLayer.draw (g, { 302.0f, 230.0f, 64.0f, 32.0f }, layerKey (a, false),
                         [&] (juce::Graphics& lg) { paintBendLabel (lg, a); });

    // Keyed by the text instead of the value, so a fan change too small to alter the readout keeps
    // the same key.
    const auto text = kelva_ui::bendReadoutText (rawFan);
    bendReadoutLayer.draw (g, { 304.0f, 300.0f, 60.0f, 30.0f }, CachedLayer::textKey (text, ! bypassed),
                           [&] (juce::Graphics& lg) { paintBendReadout (lg, text, ! bypassed); });
}

// Fades from a pressed relief at 0 to glowing ink at 1. It clamps amount itself, so a raw value
// may be passed.
void KelvaPanel::paintBendLabel (juce::Graphics& g, float amount) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    const auto a = unitClamp (amount);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (getPanelFontLegacyMetrics (10.0f).withExtraKerningFactor (0.035f), "BEND", 0.0f, 0.0f);

    juce::Path label;
    glyphs.createPath (label);
    // Centres the outline of the letters, not the text line, whose ascent and descent would push
    // the word off the middle.
    const auto c = label.getBounds().getCentre();
    label.applyTransform (juce::AffineTransform::translation (centreX - c.x, centreY - c.y));

    // The relief fades as the glow rises: at a = 0.25 the light edge has alpha 0.09 and the dark
    // one 0.3.
    g.setColour (juce::Colours::white.withAlpha (0.12f * (1.0f - a)));
    g.fillPath (label, juce::AffineTransform::translation (0.1f, 0.35f));
    g.setColour (juce::Colours::black.withAlpha (0.4f * (1.0f - a)));
    g.strokePath (label, juce::PathStrokeType (0.45f));

    if (a > 0.0f)
    {
        // The power holds the glow back at low values: at a = 0.5 it is about 0.42, while the ink
        // below is already half way to its lit colour.
        const auto glow = std::pow (a, 1.25f);
        constexpr float strokes[][2] = { { 5.0f, 0.035f }, { 3.0f, 0.09f }, { 1.6f, 0.2f }, { 0.7f, 0.38f } };

        for (const auto& s : strokes)
        {
            g.setColour (accentColour.withAlpha (s[1] * glow));
            g.strokePath (label, glowStroke (s[0]));
        }
    }

    g.setColour (vensa::palette::bendInkUnlit.interpolatedWith (vensa::palette::bendInkLit, a));
    g.fillPath (label);
}

// Reads fan and bypass afresh. paintBendSection calls the other overload instead, so that the
// layer shows the very text its key was made from.
void KelvaPanel::paintBendReadout (juce::Graphics& g) const
{
    paintBendReadout (g, kelva_ui::bendReadoutText (plainValue (ParameterIds::fan)), ! isBypassed());
}

// Draws the bezel, then the screen inside a clip, then the shadow and outline over the seam
// between the two.
void KelvaPanel::paintBendReadout (juce::Graphics& g, const juce::String& readout, bool active) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    const juce::Rectangle<float> bezel { 311.0f, 306.0f, 46.0f, 18.0f };

    g.setColour (vensa::palette::bendReadoutBezel);
    g.fillRoundedRectangle (bezel, 9.0f);

    {
        const juce::Graphics::ScopedSaveState screen (g);

        // The glass lies 0.7 units inside the bezel on each side. Its clip shapes all that follows
        // in this block, which is why plain rectangles can serve as fills.
        juce::Path glass;
        glass.addRoundedRectangle (311.7f, 306.7f, 44.6f, 16.6f, 8.3f);
        g.reduceClipRegion (glass);

        g.setGradientFill (
            juce::ColourGradient (active ? vensa::palette::bendScreenActive : vensa::palette::bendScreenIdle, 334.0f,
                                  316.0f, vensa::palette::bendScreenEdge, 309.0f, 304.0f, true));
        g.fillRect (bezel);

        juce::GlyphArrangement glyphs;
        // Limited to one line, so a long readout is squeezed and doesn't wrap.
        glyphs.addFittedText (getPanelFont (9.5f).withExtraKerningFactor (0.035f), readout, 314.0f, 307.0f, 40.0f,
                              16.0f, juce::Justification::centred, 1, 0.0f);
        juce::Path text;
        glyphs.createPath (text);

        if (active)
        {
            // The halo fades out 19 units from the middle, at x = 353, before the glass ends at
            // 356.3.
            g.setGradientFill (juce::ColourGradient (accentColour.withAlpha (0.1f), 334.0f, 315.0f,
                                                     accentColour.withAlpha (0.0f), 353.0f, 315.0f, true));
            g.fillRect (bezel);

            constexpr float strokes[][2] = { { 4.8f, 0.035f }, { 3.1f, 0.075f }, { 1.7f, 0.17f }, { 0.75f, 0.32f } };

            for (const auto& s : strokes)
            {
                g.setColour (accentColour.withAlpha (s[1]));
                g.strokePath (text, glowStroke (s[0]));
            }
        }

        g.setColour (active ? vensa::palette::bendInkLit : vensa::palette::screenInkBypassed);
        g.fillPath (text);

        // Stepped in float from 305: 24 lines. A horizontal line of thickness t
        // is the rectangle t high about it, filled without building a path.
        for (float y = 305.0f; y < 325.0f; y += 0.85f)
        {
            // Painted after the text, so the lines cross the digits too. The dark line at 305
            // covers 304.85 to 305.15 and the accent one 305.205 to 305.395, clear of the next
            // dark line at 305.7.
            g.setColour (juce::Colours::black.withAlpha (0.24f));
            g.fillRect (juce::Rectangle<float> (310.0f, y - 0.15f, 48.0f, 0.3f));

            if (active)
            {
                g.setColour (accentColour.withAlpha (0.085f));
                g.fillRect (juce::Rectangle<float> (310.0f, y + 0.3f - 0.095f, 48.0f, 0.19f));
            }
        }

        // A slanted sheen, drawn over the scan lines; its ends run past the glass above and below,
        // and the clip trims them.
        juce::Path highlight;
        highlight.startNewSubPath (313.0f, 305.0f);
        highlight.lineTo (328.0f, 305.0f);
        highlight.lineTo (319.0f, 325.0f);
        highlight.lineTo (310.0f, 325.0f);
        highlight.closeSubPath();

        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.035f), 316.0f, 305.0f,
                                                 juce::Colours::transparentWhite, 324.0f, 325.0f, false));
        g.fillPath (highlight);
    }

    // Outside the screen's block, because its clip would cut off the parts that lie on the bezel.
    kelva_ui::drawInsetShadow (g, bezel, 9.0f, 0.45f);
    kelva_ui::drawBevelOutline (g, bezel, 9.0f, vensa::palette::bezelOutline);
}

//==============================================================================
void kelva_ui::drawBandSprites (const BandSprites& sprites, juce::Graphics& g, float amount, float sigma, float beta)
{
    // The negated comparison turns away NaN along with 0 and less. A sigma or beta that isn't
    // finite would spoil the transforms below.
    if (! (amount > 0.0f) || ! std::isfinite (amount) || ! std::isfinite (sigma) || ! std::isfinite (beta))
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (263, 215, 163, 127);

    // The ring of sprites widens with the amount, from 57 units towards 66 at full.
    const auto R = 57.0f + 9.0f * amount;

    for (int i = 0; i < BandSprites::count; ++i)
    {
        const auto fi = (float) i;
        // Clockwise from the top: the first sprite sits just below three o'clock and each next one
        // 0.45 radians further on. At full amount, with sigma and beta 0, the first lies about
        // 65.8 right of the lens centre and 5.2 below it.
        const auto theta = 1.65f + 0.45f * fi + 0.13f * sigma + 0.03f * beta;
        const auto cx = centreX + R * std::sin (theta), cy = centreY - R * std::cos (theta);

        // Each sprite's phase starts 1.73 further on, so neighbours don't swell together. M and N
        // turn the phase into factors from 0 to 1 for size and opacity.
        const auto K = sigma * (1.1f + 0.13f * fi) + 1.73f * fi + 0.09f * beta;
        const auto M = 0.5f + 0.5f * std::sin (K);
        const auto N = 0.5f + 0.5f * std::cos (0.87f * K + fi);

        // The order matters: the 128 x 64 sprite is first centred on the origin, so scaling,
        // shearing and turning leave its middle in place for the final move to (cx, cy). Widths
        // run from 23 to 48 units and heights from 10 to 22; theta less a quarter turn points the
        // long axis outwards.
        const auto transform = juce::AffineTransform::translation (-64.0f, -32.0f)
                                   .scaled ((23.0f + 25.0f * M) / 128.0f, (10.0f + 12.0f * N) / 64.0f)
                                   .sheared (0.45f * std::sin (0.73f * K), 0.0f)
                                   .rotated (theta - halfPi + 0.32f * std::sin (0.51f * K))
                                   .translated (cx, cy);

        const juce::Graphics::ScopedSaveState sprite (g);
        // At most 0.19, so overlapping sprites stay faint; with M = 1 and half the amount it is
        // 0.095.
        g.setOpacity ((0.075f + 0.115f * M) * amount);
        vensa::drawImageFiltered (g, sprites.images[(size_t) i], transform);
    }
}

// Just the glints depend on amount; the shadow ring and sheen look the same at every value.
void kelva_ui::drawLensRim (juce::Graphics& g, float amount)
{
    const juce::Graphics::ScopedSaveState saved (g);

    g.setColour (vensa::palette::lensRimShadow);
    g.drawEllipse (288.9f, 200.9f, 90.2f, 90.2f, 0.8f);

    juce::ColourGradient sheen (vensa::palette::lensSheenTop.withAlpha (0.26f), centreX, 201.0f,
                                vensa::palette::lensSheenBottom.withAlpha (0.045f), centreX, 291.0f, false);
    sheen.addColour (0.56, vensa::palette::lensSheenMiddle.withAlpha (0.1f));
    g.setGradientFill (sheen);
    g.drawEllipse (289.0f, 201.0f, 90.0f, 90.0f, 0.4f);

    juce::Path ring;
    // Even-odd filling makes the smaller ellipse a hole, so the clip is a ring and the glints stay
    // off the lens face.
    ring.setUsingNonZeroWinding (false);
    ring.addEllipse (284.5f, 196.5f, 99.0f, 99.0f);
    ring.addEllipse (289.1f, 201.1f, 89.8f, 89.8f);
    g.reduceClipRegion (ring);

    // Runs from 0.025 at 0 through 0.0625 at 0.25 to 0.1 at 1: a faint glint remains in bypass,
    // and most of the rise comes early.
    const auto k = 0.025f + 0.075f * std::sqrt (unitClamp (amount));
    constexpr float glints[][2] = { { 2.3f, 0.85f }, { 2.98f, 1.0f }, { 3.64f, 0.48f } };

    for (const auto& glint : glints)
    {
        const juce::Point<float> p (centreX + 45.8f * std::sin (glint[0]), centreY - 45.8f * std::cos (glint[0]));

        // Fades out at 3.4 units, inside the disc's radius of 3.8, so no edge shows.
        g.setGradientFill (juce::ColourGradient (vensa::palette::lensGlint.withAlpha (glint[1] * k), p,
                                                 juce::Colours::transparentBlack, { p.x, p.y + 3.4f }, true));
        g.fillEllipse (p.x - 3.8f, p.y - 3.8f, 7.6f, 7.6f);
    }
}

// w is the track's width, from which the rims and the value strokes take theirs. sweep and
// centreAngle must be those that handleAngle was worked out with, or the value arc won't end at
// the handle.
void kelva_ui::drawBendArc (juce::Graphics& g, float sweep, float handleAngle, float amount, float w, float centreAngle)
{
    const juce::Graphics::ScopedSaveState saved (g);

    const auto a0 = centreAngle - sweep / 2.0f;
    const auto a1 = centreAngle + sweep / 2.0f;
    const auto track = bendArcPath (a0, a1);

    g.setColour (juce::Colours::white.withAlpha (0.09f));
    // Each stroke is narrower than the one before and covers its middle, so the light and dark
    // ones remain as thin rims round the bed.
    g.strokePath (track, glowStroke (w + 0.9f), juce::AffineTransform::translation (0.0f, 0.45f));
    g.setColour (juce::Colours::black.withAlpha (0.44f));
    g.strokePath (track, glowStroke (w + 0.45f));
    g.setColour (vensa::palette::bendTrackBed);
    g.strokePath (track, glowStroke (w));
    g.setColour (juce::Colours::black.withAlpha (0.38f));
    g.strokePath (track, glowStroke (0.62f * w), juce::AffineTransform::translation (0.0f, -0.25f));

    juce::Path trackOutline;
    // The clip is the exact outline of the stroked track, rounded ends included, so nothing drawn
    // from here on can spill over the rims.
    glowStroke (w).createStrokedPath (trackOutline, track);
    g.reduceClipRegion (trackOutline);

    g.setColour (vensa::palette::bendTrackSheen.withAlpha (0.045f));
    g.strokePath (track, glowStroke (0.35f));

    // In bypass or at 0 the empty track stays, without the value arc, whose rounded end would
    // otherwise show as a dot at the start.
    if (! (amount > 0.0f) || ! std::isfinite (handleAngle))
        return;

    const auto value = bendArcPath (a0, handleAngle);
    g.setColour (vensa::palette::bendValueGlow.withAlpha (0.2f));
    g.strokePath (value, glowStroke (w));
    g.setColour (vensa::palette::bendValueStroke.withAlpha (0.7f));
    g.strokePath (value, glowStroke (0.67f * w));
    g.setColour (vensa::palette::bendValueCore.withAlpha (0.88f));
    g.strokePath (value, glowStroke (0.48f));
}

void kelva_ui::drawBendHandle (juce::Graphics& g, const juce::Image& tallCapsule, float handleAngle)
{
    // An angle that isn't finite would carry NaN into each point of the grip, so the handle is
    // left out.
    if (! std::isfinite (handleAngle))
        return;

    const juce::Graphics::ScopedSaveState saved (g);

    // Local frame: x across the handle, +y toward the lens centre.
    const auto T = juce::AffineTransform::rotation (handleAngle)
                       .translated (centreX + 50.0f * std::sin (handleAngle), centreY - 50.0f * std::cos (handleAngle));

    // At angle 0 the handle stands straight above the lens, and the grip spans radii from 44.6 to
    // 55.7, so its wide end just covers the track's middle line at 45.1.
    const auto grip = handleGrip (T);

    constexpr float shadows[][2] = { { 1.7f, 0.1f }, { 0.8f, 0.24f } };

    for (const auto& s : shadows)
    {
        // The drop is not turned with the handle, so the shadow falls downwards at every angle.
        // One number sets both the drop and the stroke's width: the farther shadow is also the
        // softer one.
        const auto moved = juce::AffineTransform::translation (0.4f, s[0]);
        g.setColour (juce::Colours::black.withAlpha (s[1]));
        g.fillPath (grip, moved);
        g.strokePath (grip, juce::PathStrokeType (s[0]), moved);
    }

    g.setColour (vensa::palette::bendHandleBody);
    g.fillPath (grip);

    // Goes over the plain body, which is what remains visible if the texture is missing, and under
    // the outline, which covers the edge of its clip.
    shadeHandleGrip (g, grip, tallCapsule);

    g.setColour (vensa::palette::bendHandleOutline);
    g.strokePath (grip, juce::PathStrokeType (0.4f));

    drawHandleGrooves (g, T);

    // A short mark near the end that faces the lens, at radii from 45.4 to 46.9; drawn last so
    // that the shading can't dull it.
    juce::Path index;
    index.startNewSubPath (0.0f, 3.1f);
    index.lineTo (0.0f, 4.6f);
    index.applyTransform (T);

    g.setColour (vensa::palette::bendHandleIndex.withAlpha (0.75f));
    g.strokePath (index, juce::PathStrokeType (0.55f));
}
