/*
 * Paints the whole plugin panel in fixed canvas units of 495 by 457, as numbered steps that run
 * only where the clip region needs them. The constructor loads or renders the static artwork once;
 * paint() then reads the live parameter values from the processor and hands them to the section
 * painters. Costly parts such as the background, meter housings, knob shadows and refraction image
 * are cached and rebuilt when their scale or inputs change. The shimmer offset and the refraction
 * band are taken once per paint and shared by the steps that depend on them, so paint() must
 * compute them before drawing.
 */
#include "editor/panel/KelvaPanel.h"

#include "editor/panel/PanelLayout.h"
#include "editor/render/BevelRing.h"
#include "editor/render/LogoLayer.h"
#include "editor/render/ProceduralTextures.h"
#include "editor/render/ReliefRenderers.h"
#include "editor/sections/ControlPainters.h"
#include "editor/sections/LevelMeters.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/knob/SculptedTimeKnob.h"
#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"

#include <cmath>

namespace
{
    const juce::Rectangle<float> canvasArea { 0.0f, 0.0f, 495.0f, 457.0f };

    /** The mean colour of an image, opaque; fallback for an image without pixels. */
    juce::Colour meanOpaqueColour (const juce::Image& image, juce::Colour fallback)
    {
        if (! image.isValid())
            return fallback;

        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        // Summed in double, since a float total would lose small contributions over a large image.
        // Alpha takes no part, so a transparent pixel weighs as much as an opaque one.
        double sum[3] {};

        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
            {
                const auto c = data.getPixelColour (x, y);
                sum[0] += c.getFloatRed();
                sum[1] += c.getFloatGreen();
                sum[2] += c.getFloatBlue();
            }

        const auto n = (double) data.width * (double) data.height;
        return juce::Colour::fromFloatRGBA ((float) (sum[0] / n), (float) (sum[1] / n), (float) (sum[2] / n), 1.0f);
    }

    // A drawable that failed to load gives an empty path, so the callers need no null check.
    juce::Path outlineOf (const std::unique_ptr<juce::Drawable>& drawable)
    {
        return drawable != nullptr ? drawable->getOutlineAsPath() : juce::Path();
    }

    // Walks the element tree depth first and sorts each path into one of three rows by the
    // vertical centre of its bounds. A glyph from y 18 to 28 has its centre at 23, which is not
    // below 17 but below 34, so it joins title 1. Transforms on the SVG elements are not applied.
    void collectTitleGlyphs (const juce::XmlElement& element, std::array<juce::Path, 3>& titles)
    {
        if (element.hasTagName ("path"))
        {
            const auto glyph = juce::Drawable::parseSVGPath (element.getStringAttribute ("d"));
            const auto bounds = glyph.getBounds();
            const auto cy = bounds.getY() + bounds.getHeight() / 2.0f;
            titles[cy < 17.0f ? 0 : (cy < 34.0f ? 1 : 2)].addPath (glyph);
        }

        for (auto* child : element.getChildIterator())
            collectTitleGlyphs (*child, titles);
    }
}

//==============================================================================
KelvaPanel::KelvaPanel (KelvaProcessor& p) : KelvaPanel (p, panel_resources::embeddedLookup()) {}

KelvaPanel::KelvaPanel (KelvaProcessor& p, const PanelResourceLookup& lookup)
    : mutedColour (vensa::palette::inkDim), knobLook (accentColour), gainKnobLook (vensa::palette::outputAccent),
      processor (p), refraction (panel_resources::loadImage (lookup, panel_resources::lens)),
      bandSprites (BandSprites::render()), presetCombo (juce::String()), bandColours (vensa::palette::responseBands)
{
    // Must come before the surround colour, the embossed wordmark and the logo layer, which all
    // take the background image as input.
    backgroundImage = panel_resources::loadImage (lookup, panel_resources::background);
    surroundColour = meanOpaqueColour (backgroundImage, vensa::palette::background);

    // The first editor of the process builds the big knob's frames here, not in its first paint.
    skin::graphite::SculptedTimeKnob::shared();

    bevelRingImage = kelva_ui::makeBevelRingImage();
    tallCapsuleImage = kelva_ui::makeTallCapsuleTexture();
    wideCapsuleImage = kelva_ui::makeWideCapsuleTexture();

    leverDrawable = panel_resources::loadDrawable (lookup, panel_resources::lever);

    wordmarkPath = outlineOf (panel_resources::loadDrawable (lookup, panel_resources::footer));
    // Fits the wordmark into a 100 by 12 box with its proportions kept. The box centre is (197.5 +
    // 50, 439 + 6) = (247.5, 445), the point on which the translation below places the centre of
    // the bounds.
    wordmarkPath.scaleToFit (197.5f, 439.0f, 100.0f, 12.0f, true);
    const auto wordmarkCentre = wordmarkPath.getBounds().getCentre();
    wordmarkPath.applyTransform (
        juce::AffineTransform::translation (247.5f - wordmarkCentre.x, 445.0f - wordmarkCentre.y));

    // Needs the wordmark at its final place, because the relief is rendered here once from the
    // path and the background; moving the path later would not move the embossing.
    kelva_ui::renderEmbossedPath (footerWordmark, wordmarkPath, backgroundImage, canvasArea, 3, true);

    undoIconPath = outlineOf (panel_resources::loadDrawable (lookup, panel_resources::undoIcon));
    saveIconPath = outlineOf (panel_resources::loadDrawable (lookup, panel_resources::saveIcon));

    // Without headings the three title paths stay empty and drawSectionTitle() skips them.
    if (const auto headings = panel_resources::parseXml (lookup, panel_resources::headings))
        sectionTitles = splitSectionTitles (*headings);

    knobSlider.setRange (0.0, 1.0, 0.0);
    comboLook.roundLeftSegment = false;

    if (const auto logo = panel_resources::parseXml (lookup, panel_resources::logo))
        logoLayer = std::make_unique<LogoLayer> (*logo, panel_resources::loadImage (lookup, panel_resources::gemstones),
                                                 backgroundImage, canvasArea,
                                                 juce::Rectangle<float> (12.0f, 5.0f, 205.0f, 35.0f));

    // Comes last because a size change calls resized() at once, when the images, paths and logo
    // should already exist.
    setSize (designWidth, designHeight);
}

// Defined here, where LogoLayer is a complete type, as the unique_ptr needs to delete it.
KelvaPanel::~KelvaPanel() = default;

std::array<juce::Path, 3> KelvaPanel::splitSectionTitles (const juce::XmlElement& headings)
{
    std::array<juce::Path, 3> titles;
    collectTitleGlyphs (headings, titles);
    return titles;
}

//==============================================================================
juce::Font KelvaPanel::getPanelFont (float h) const
{
    if (knobLook.monoRegular == nullptr)
        return vensa::text::defaultFont (h);

    return vensa::text::makeFont (knobLook.monoRegular, h);
}

juce::Font KelvaPanel::getPanelFontLegacyMetrics (float h) const
{
    if (knobLook.monoRegular == nullptr)
        return vensa::text::defaultFont (h);

    return vensa::text::makeFontLegacyMetrics (knobLook.monoRegular, h);
}

void KelvaPanel::drawTextLegacyMetrics (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                        float h, juce::Colour colour, juce::Justification justification) const
{
    g.setColour (colour);
    // The extra letter spacing is a fraction of the font height, 0.35 units at height 10. The
    // comparison is exact, so it applies to callers that pass the literal 10 and not to a computed
    // height that merely comes close.
    g.setFont (getPanelFontLegacyMetrics (h).withExtraKerningFactor (h == 10.0f ? 0.035f : 0.0f));
    g.drawText (text, area, justification, false);
}

void KelvaPanel::drawLabelText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float h,
                                juce::Colour colour, juce::Justification justification) const
{
    g.setColour (colour);
    // Matches drawTextLegacyMetrics() at height 10; other heights use the font without legacy
    // metrics, so the two methods can place the same text differently there.
    g.setFont (h == 10.0f ? getPanelFontLegacyMetrics (10.0f).withExtraKerningFactor (0.035f) : getPanelFont (h));
    g.drawText (text, area, justification, false);
}

// cx is the centre, not the left edge: the MODE caption with cx 82.5 and width 117 covers x 24 to
// 141.
void KelvaPanel::drawCaption (juce::Graphics& g, const juce::String& text, float cx, float y, float w, bool lit) const
{
    drawLabelText (g, text, { cx - w / 2.0f, y, w, 10.0f }, 10.0f, lit ? mutedColour : mutedColour.withAlpha (0.45f),
                   juce::Justification::centred);
}

void KelvaPanel::drawSectionTitle (juce::Graphics& g, int titleIndex, float x, float y, bool lit) const
{
    if (titleIndex < 0 || titleIndex >= (int) sectionTitles.size())
        return;

    // A copy, since the transform below changes the path and the stored title has to keep its
    // original geometry for the next paint.
    auto title = sectionTitles[(size_t) titleIndex];
    const auto b = title.getBounds();

    // Rejects empty titles before the height is used as a divisor; written in this form, the test
    // also rejects NaN bounds.
    if (! (b.getWidth() > 0.0f && b.getHeight() > 0.0f))
        return;

    // Moves the title to the origin first, because scaling works about the origin, then scales it
    // to a height of 10.7 and puts its top left corner at (x, y). A title 21.4 high is scaled by
    // 0.5.
    title.applyTransform (
        juce::AffineTransform::translation (-b.getX(), -b.getY()).scaled (10.7f / b.getHeight()).translated (x, y));

    drawEngravedPath (g, title, lit ? textColour : vensa::palette::titleUnlit, 0.35f);
}

// Makes the path look sunk in three passes: a faint white copy shifted down and right shows as a
// lower rim, the colour fills the shape, and a dark shadow falls inside its upper left edges. dy
// sets the depth of that shadow.
void KelvaPanel::drawEngravedPath (juce::Graphics& g, const juce::Path& p, juce::Colour colour, float dy)
{
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.fillPath (p, juce::AffineTransform::translation (0.1f, 0.25f));

    g.setColour (colour);
    g.fillPath (p);

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (p, juce::AffineTransform());

    const auto b = p.getBounds();
    juce::Path shadow;
    // With the even-odd rule, the rectangle and the shifted path inside it fill everything except
    // the shifted shape. Clipped to the unshifted path, this leaves just the thin strip that the
    // shift of (0.18, dy) uncovers.
    shadow.setUsingNonZeroWinding (false);
    shadow.addRectangle (b.getX() - 3.0f, b.getY() - 3.0f, juce::jmax (0.0f, b.getWidth() + 6.0f),
                         juce::jmax (0.0f, b.getHeight() + 6.0f));
    shadow.addPath (p, juce::AffineTransform::translation (0.18f, dy));

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillPath (shadow);
}

//==============================================================================
float KelvaPanel::plainValue (juce::StringRef parameterId) const
{
    // The raw value is in the parameter's own units, unlike normalisedValue(), which gives 0 to 1.
    // Relaxed order is enough because the value is read by itself and guards no other data.
    if (const auto* raw = processor.presetState.getRawParameterValue (parameterId))
        return raw->load (std::memory_order_relaxed);

    jassertfalse;   // not a parameter of the layout: take the id from ParameterIds
    return 0.0f;
}

float KelvaPanel::normalisedValue (juce::StringRef parameterId) const
{
    if (const auto* parameter = processor.presetState.getParameter (parameterId))
        return parameter->getValue();

    jassertfalse;   // not a parameter of the layout: take the id from ParameterIds
    return 0.0f;
}

bool KelvaPanel::isBypassed() const { return plainValue (ParameterIds::bypass) > 0.5f; }

// Bypass shows as a bend of 0 here, while the parameter keeps its value; code that reads the fan
// parameter directly has to test for bypass itself, as paintRefractionImage() does.
float KelvaPanel::bendAmount() const { return isBypassed() ? 0.0f : plainValue (ParameterIds::fan); }

// Uses the offset of index 0 alone. With the shimmer amount at 0 the stored offset is ignored, so
// a value left over from earlier movement does not shift the picture.
float KelvaPanel::shimmerOffset() const
{
    return plainValue (ParameterIds::shimmer) > 0.0f ? processor.shimmerOffset[0].load (std::memory_order_relaxed)
                                                     : 0.0f;
}

// Reads the shimmer afresh. Inside a paint, use refractionBandFor() with the offset already read,
// or the band may differ from the image drawn beside it.
RefractionBand KelvaPanel::computeRefractionBand() const { return refractionBandFor (shimmerOffset()); }

RefractionBand KelvaPanel::refractionBandFor (float offset) const
{
    return kelva_ui::computeRefractionBand (plainValue (ParameterIds::cutoff), plainValue (ParameterIds::spread),
                                            plainValue (ParameterIds::tilt),
                                            processor.displaySampleRate.load (std::memory_order_relaxed), offset);
}

std::complex<double> KelvaPanel::evaluateFilterResponse (double frequency, double sampleRate) const
{
    return kelva_ui::evaluateFilterResponse (frequency, sampleRate, plainValue (ParameterIds::cutoff),
                                             plainValue (ParameterIds::res), plainValue (ParameterIds::mode),
                                             plainValue (ParameterIds::slope));
}

//==============================================================================
juce::Rectangle<int> KelvaPanel::regionTestRectangle (float x0, float y0, float x1, float y1) noexcept
{
    // Rounds outwards and adds 2 units on each side, so antialiased edges count as part of the
    // region. For x 8.2 to 20.1 the edges become 8 and 21, giving a left of 6 and a width of 21 -
    // 8 + 4 = 17. Far inverted input ends up with a size of 0 rather than a negative one.
    const auto left = (int) std::floor (x0), top = (int) std::floor (y0);
    const auto right = (int) std::ceil (x1), bottom = (int) std::ceil (y1);

    return { left - 2, top - 2, juce::jmax (0, right - left + 4), juce::jmax (0, bottom - top + 4) };
}

bool KelvaPanel::regionVisible (juce::Graphics& g, float x0, float y0, float x1, float y1)
{
    // JUCE 7's software renderer answers clipRegionIntersects from the clip's
    // bounding box once the transform scales, which would run every step
    // between two small dirty rectangles; clipping a saved state stays exact.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (regionTestRectangle (x0, y0, x1, y1));
    return ! g.isClipEmpty();
}

juce::Component* KelvaPanel::findChildByTitle (const juce::String& title) const
{
    for (auto* child : getChildren())
        if (child->getTitle() == title)
            return child;

    return nullptr;
}

void KelvaPanel::noteStep (int step)
{
    if (paintTrace != nullptr)
        paintTrace->steps.push_back (step);
}

//==============================================================================
void KelvaPanel::paintBackground (juce::Graphics& g)
{
    // The filtered shrink of the background costs more than a blit of its
    // device-resolution copy, and the background never changes.
    const auto paintFiltered = [this] (juce::Graphics& bg)
    { vensa::drawImageFiltered (bg, backgroundImage, canvasArea); };

    // The cached layer draws nothing at an unusable scale, so the background is then painted
    // directly. The content key is a constant 1, which leaves scale and device rectangle as the
    // triggers for a new render.
    if (CachedLayer::isUsableScale (g.getInternalContext().getPhysicalPixelScaleFactor()))
        backgroundLayer.draw (g, canvasArea, 1, paintFiltered);
    else
        paintFiltered (g);
}

// Tests the clip before noting the step, so the trace lists a step only when it is really painted.
// The rectangle must enclose everything the step draws: if part of the drawing lay outside, a
// repaint of just that part would cover it with background and then skip the step.
bool KelvaPanel::stepVisible (juce::Graphics& g, int step, float x0, float y0, float x1, float y1)
{
    if (! regionVisible (g, x0, y0, x1, y1))
        return false;

    noteStep (step);
    return true;
}

void KelvaPanel::paint (juce::Graphics& g)
{
    // Read once, so that the band, the refraction image and the overlay of one
    // paint agree even while the audio thread moves the shimmer.
    const auto offset = shimmerOffset();

    // Steps 1, 2, 4 and 23 are noted in each paint whatever the clip; the other steps in this
    // method depend on their region being visible.
    noteStep (1);
    paintBackground (g);

    noteStep (2);
    const auto band = refractionBandFor (offset);
    const auto displayRate = processor.displaySampleRate.load (std::memory_order_relaxed);
    // A rate of 0 fails the comparison just as NaN does, so the analysis gets at least 8000.
    analysis.update (displayRate > 8000.0f ? displayRate : 8000.0f, bendAmount(), band.lo, band.hi);   // NaN-safe

    // The response plot, when it has pixels of its own, is painted on a worker
    // while the other sections are painted here, and goes on screen last.
    if (regionVisible (g, 8, 46, 487, 160))
        startPlotInBackground (g);

    if (stepVisible (g, 3, 230, 158, 495, 342))
        paintRefractionImage (g, offset);

    // Shadows go over the background and refraction image but under the controls, so this has to
    // stay ahead of the sections that draw the knobs.
    noteStep (4);
    paintKnobShadows (g);

    if (stepVisible (g, 5, 0, 0, 495, 46))
        paintTopBar (g);

    if (stepVisible (g, 6, 8, 46, 487, 160))
        paintResponseDisplay (g);

    if (stepVisible (g, 7, 14, 165, 154, 189))
        drawSectionTitle (g, 0, 18.8f, 172.5f, false);

    if (stepVisible (g, 8, 278, 165, 418, 189))
        drawSectionTitle (g, 1, 282.6f, 172.5f, true);

    paintFilterControls (g);
    paintRefractionControls (g, offset);
    paintDividers (g);

    noteStep (23);
    paintBeamSection (g);

    paintOutputSection (g);

    if (stepVisible (g, 29, 190, 432, 305, 457))
        footerWordmark.draw (g);

    // The response plot of step 6, when it was painted on the worker.
    if (plotWorker.isRunning())
        showPlot (g);
}

void KelvaPanel::paintFilterControls (juce::Graphics& g)
{
    if (stepVisible (g, 9, 4, 166, 160, 306))
        drawCutoffKnob (g);

    if (stepVisible (g, 10, 148, 183, 209, 250))
        drawKnob (g, ParameterIds::res, panel_layout::res.toRectangle(), "RESONANCE", 238.0f, false, true);

    if (stepVisible (g, 11, 208, 222, 265, 285))
        drawKnob (g, ParameterIds::drive, panel_layout::drive.toRectangle(), "DRIVE", 273.0f, false, true);

    if (stepVisible (g, 12, 150, 273, 207, 338))
        drawKnob (g, ParameterIds::mix, panel_layout::mix.toRectangle(), "MIX", 326.0f, false, true);

    if (stepVisible (g, 13, 6, 300, 162, 338))
        paintModeSlider (g);

    if (stepVisible (g, 14, 198, 300, 274, 338))
        paintSlopeSwitch (g);
}

// All drawing has to stay inside the region tested for step 13, x 6 to 162 and y 300 to 338. The
// lowest part, the caption, ends at y 336.
void KelvaPanel::paintModeSlider (juce::Graphics& g) const
{
    constexpr auto box = panel_layout::mode;
    drawHorizontalSlider (g, ParameterIds::mode, (float) box.x, box.centreY(), (float) box.width);
    drawTextLegacyMetrics (g, "LP", { 10.0f, 311.0f, 27.0f, 12.0f }, 10.0f, mutedColour,
                           juce::Justification::centredRight);
    drawTextLegacyMetrics (g, "HP", { 127.0f, 311.0f, 28.0f, 12.0f }, 10.0f, mutedColour,
                           juce::Justification::centredLeft);
    drawCaption (g, "MODE", 82.5f, 326.0f, 117.0f, true);
}

void KelvaPanel::paintSlopeSwitch (juce::Graphics& g) const
{
    // Without the lever artwork the switch is left out, but the caption below is still drawn.
    if (leverDrawable != nullptr)
    {
        constexpr auto box = panel_layout::slope;
        const juce::Graphics::ScopedSaveState saved (g);
        // Puts the origin at the corner of the box, so the switch is drawn from (0, 0). The saved
        // state ends with this block, which returns the caption to canvas coordinates.
        g.addTransform (juce::AffineTransform::translation ((float) box.x, (float) box.y));

        // The lever position runs opposite to the parameter: slope 0 counts as left and passes
        // 1.0, slope 1 passes 0.0.
        const auto left = plainValue (ParameterIds::slope) < 0.5f;
        kelva_ui::drawTwoWaySwitch (
            g, { 0, 0, box.width, box.height }, *leverDrawable, wideCapsuleImage, left ? 1.0f : 0.0f, left, "12", "24",
            getPanelFontLegacyMetrics (10.0f).withExtraKerningFactor (0.035f), textColour, mutedColour);
    }

    drawCaption (g, "SLOPE", 236.5f, 326.0f, 63.0f, true);
}

void KelvaPanel::paintRefractionControls (juce::Graphics& g, float offset)
{
    if (stepVisible (g, 15, 262, 174, 428, 344))
        paintBendSection (g, offset);

    if (stepVisible (g, 16, 390, 178, 482, 226))
        paintTilt (g);

    if (stepVisible (g, 17, 410, 230, 462, 286))
        drawKnob (g, ParameterIds::spread, panel_layout::spread.toRectangle(), "SPREAD", 274.0f, false, true);

    if (stepVisible (g, 18, 384, 285, 436, 338))
        drawKnob (g, ParameterIds::shimmer, panel_layout::shimmer.toRectangle(), "SHIMMER", 326.0f, false, true);

    if (stepVisible (g, 19, 436, 285, 490, 338))
        drawKnob (g, ParameterIds::rate, panel_layout::rate.toRectangle(), "RATE Hz", 326.0f, false, true);

    // Drawn after steps 15 to 19 so that the overlay lies on top of those controls. It takes the
    // offset that the refraction image was given in step 3, which keeps the two aligned.
    if (stepVisible (g, 20, 230, 158, 495, 342))
        refraction.paintSpectrumOverlay (g, bendAmount(), plainValue (ParameterIds::tilt),
                                         plainValue (ParameterIds::spread), offset);
}

void KelvaPanel::paintDividers (juce::Graphics& g)
{
    const auto drawDivider = [&g] (juce::Line<float> groove, juce::Line<float> highlight)
    {
        g.setColour (vensa::palette::divider);
        g.drawLine (groove, 0.7f);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.drawLine (highlight, 0.4f);
    };

    if (stepVisible (g, 21, 16, 339, 478, 345))
        drawDivider ({ 18.8f, 342.0f, 476.2f, 342.0f }, { 18.8f, 342.7f, 476.2f, 342.7f });

    if (stepVisible (g, 22, 305, 349, 311, 434))
        drawDivider ({ 308.0f, 351.0f, 308.0f, 432.0f }, { 308.7f, 351.0f, 308.7f, 432.0f });
}

void KelvaPanel::paintOutputSection (juce::Graphics& g)
{
    // Each meter has its own layer. With a shared one, the two housings would replace each other's
    // device rectangle and be rendered again on every draw.
    if (stepVisible (g, 24, 334, 352, 386, 422))
        paintLevelMeter (g, layers[4], { 334.0f, 352.0f, 52.0f, 70.0f }, { 344.0f, 361.0f, 16.8f, 59.0f }, inputMeters,
                         true);

    if (stepVisible (g, 25, 430, 352, 476, 422))
        paintLevelMeter (g, layers[5], { 430.0f, 352.0f, 46.0f, 70.0f }, { 455.0f, 361.0f, 16.8f, 59.0f }, outputMeters,
                         false);

    if (stepVisible (g, 26, 382, 372, 439, 434))
        drawKnob (g, ParameterIds::outGain, panel_layout::outGain.toRectangle(), "GAIN dB", 423.0f, true, true);

    // The label is centred under its meter: 307.4 + 45 = 352.4 equals 344 + 16.8 / 2. The text
    // area is much wider than the tested region, so a longer label would need a wider region too.
    if (stepVisible (g, 27, 336, 421, 369, 434))
        drawLabelText (g, "IN", { 307.4f, 423.0f, 90.0f, 10.0f }, 10.0f, mutedColour, juce::Justification::centred);

    if (stepVisible (g, 28, 447, 421, 480, 434))
        drawLabelText (g, "OUT", { 418.4f, 423.0f, 90.0f, 10.0f }, 10.0f, mutedColour, juce::Justification::centred);
}

void KelvaPanel::paintLevelMeter (juce::Graphics& g, CachedLayer& housingLayer, juce::Rectangle<float> housing,
                                  juce::Rectangle<float> meter, const std::array<MeterState, 2>& meters,
                                  bool scaleOnRight)
{
    // The housing, scale and LED pass 0 are cached under the constant key 1, so a change in the
    // meter states does not render them again. Only pass 1 below follows the meters in each paint.
    housingLayer.draw (g, housing, 1,
                       [this, meter, &meters, scaleOnRight] (juce::Graphics& lg)
                       {
                           kelva_ui::drawMeterHousingAndScale (lg, meter, scaleOnRight,
                                                               getPanelFontLegacyMetrics (10.0f));
                           kelva_ui::drawMeterLeds (lg, meter, meters, vensa::palette::outputAccent, 0);
                       });

    kelva_ui::drawMeterLeds (g, meter, meters, vensa::palette::outputAccent, 1);
}

void KelvaPanel::paintRefractionImage (juce::Graphics& g, float offset)
{
    const auto fan = plainValue (ParameterIds::fan);

    // Also returns for a NaN fan, and leaves the cached image and its key untouched for when the
    // effect comes back.
    if (isBypassed() || ! (fan > 0.0f))
        return;

    // Holds the quantised offset, so shimmer movement that stays within one quantising step reuses
    // the image. The render below takes its inputs from this key, so the stored key describes
    // exactly what was rendered.
    const std::array<float, 4> key { fan, plainValue (ParameterIds::tilt), plainValue (ParameterIds::spread),
                                     kelva_ui::quantiseShimmerOffset (offset) };

    bool changed = false;
    for (size_t i = 0; i < key.size(); ++i)
        changed = changed || ! (key[i] == refraction.cacheKey[i]);   // a NaN always differs

    if (changed)
    {
        refraction.renderRefractionImage (key[0], key[1], key[2], key[3]);
        refraction.cacheKey = key;

        if (paintTrace != nullptr)
            ++paintTrace->refractionRenders;
    }

    refraction.drawRefractionImage (g);
}

void KelvaPanel::paintKnobShadows (juce::Graphics& g)
{
    const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! CachedLayer::isUsableScale (s))
        return;

    // Rounded up so that the last partly covered pixel is kept: 495 units at scale 1.5 are 742.5
    // pixels and give a cache 743 wide.
    const auto w = (int) std::ceil ((float) getWidth() * s);
    const auto h = (int) std::ceil ((float) getHeight() * s);

    if (w <= 0 || h <= 0)
        return;

    if (! (s == knobShadowScale) || knobShadowCache.getWidth() != w || knobShadowCache.getHeight() != h)
    {
        knobShadowCache = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        // Cleared together with the image, or the rectangles of each rebuild would pile up. They
        // are kept in design units, as the clip at the end of this method expects.
        knobShadowArea.clear();

        juce::Graphics cache (knobShadowCache);
        cache.addTransform (juce::AffineTransform::scale (s));

        const auto& shadow = skin::GraphiteKnobLookAndFeel::shadowImage (false);

        // Outside the shadows' squares (grown past the filtered draw's reach) the cache is clear.
        const auto addArea = [this] (juce::Rectangle<float> square)
        { knobShadowArea.add (square.expanded (2.0f).getSmallestIntegerContainer()); };

        for (const auto& box : panel_layout::shadowedKnobs)
        {
            const auto bounds = box.toRectangle().toFloat();
            // The shadow square is larger than the knob: a box of 44 units gives r = 22 - 3.8 =
            // 18.2 and a square of 4.5 * 18.2 = 81.9 units.
            const auto r = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f - 3.8f;
            const auto size = 4.5f * r;
            const auto square = juce::Rectangle<float> (size, size).withCentre (bounds.getCentre());

            const juce::Graphics::ScopedSaveState saved (cache);
            cache.setOpacity (1.0f);
            cache.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            vensa::drawImageFiltered (cache, shadow, square);
            addArea (square);
        }

        // The cutoff knob has a shadow routine of its own, but its area follows the same factor:
        // 4.5 times this radius is about 197.6 units.
        const auto cutoffRadius = 43.907036f;
        kelva_ui::drawKnobShadow (cache, panel_layout::cutoff.centre(), cutoffRadius, true);
        addArea (juce::Rectangle<float> (4.5f * cutoffRadius, 4.5f * cutoffRadius)
                     .withCentre (panel_layout::cutoff.centre()));
        knobShadowScale = s;

        if (paintTrace != nullptr)
            ++paintTrace->knobShadowRenders;
    }

    // Blending the cache's clear pixels would change nothing: only its shadows are drawn.
    const juce::Graphics::ScopedSaveState saved (g);

    // Clipping returns false when nothing of the shadows is left to paint. The scale 1 / s cancels
    // the context's scale, so cache pixels are drawn at their own size.
    if (g.reduceClipRegion (knobShadowArea))
        g.drawImageTransformed (knobShadowCache, juce::AffineTransform::scale (1.0f / s));
}

void KelvaPanel::paintTilt (juce::Graphics& g) const
{
    drawHorizontalSlider (g, ParameterIds::tilt, 411.8f, 202.0f, 48.4f);

    const auto tilt = plainValue (ParameterIds::tilt);
    // Only a positive tilt needs an explicit sign: 0.5 shows as +0.50, -0.5 as -0.50 and 0 as
    // 0.00.
    drawLabelText (g, (tilt > 0.0f ? "+" : "") + juce::String (tilt, 2), { 411.0f, 182.0f, 50.0f, 10.0f }, 8.5f,
                   valueColour, juce::Justification::centred);

    juce::Path markers;
    // The left marker has its flat edge at the top and points down, the right one points up; they
    // sit on either side of the slider's line at y 202.
    markers.addTriangle (394.0f, 199.0f, 400.0f, 199.0f, 397.0f, 205.0f);
    markers.addTriangle (472.0f, 205.0f, 478.0f, 205.0f, 475.0f, 199.0f);
    g.setColour (mutedColour);
    g.fillPath (markers);

    drawLabelText (g, "TILT", { 392.0f, 214.0f, 88.0f, 10.0f }, 10.0f, mutedColour, juce::Justification::centred);
}
