/*
 * Paints the panel's filter response display: frame, texts, the response curve with its glow and
 * fading trails, and the shimmering refraction bands around it. paintResponseDisplay paints the
 * plot itself or, when startPlotInBackground has already started plotWorker, leaves it to a later
 * showPlot. paintPlot first traces the curve and band widths column by column, then lets
 * glowWorker prepare the glow image and stroke outlines while it paints fill and trails. Paths,
 * edges, strokes and scratch buffers are shared members, so a worker must be finished before its
 * results are read or its inputs rewritten. beginPlot and endPlot must bracket the painting.
 */
#include "editor/sections/ResponseDisplay.h"
#include "editor/panel/KelvaPanel.h"

#include "editor/panel/CachedLayer.h"
#include "editor/sections/ControlPainters.h"
#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/Palette.h"
#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"
#include "state/ParameterText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace
{
    // One column per design unit with both ends included: x runs from 20 to 475, which is 455
    // steps and 456 points.
    constexpr int numColumns = 456;
    // Follows the palette's length. shimmerEdges needs one row more than this, since n bands have
    // n + 1 edges.
    constexpr int numShimmerBands = (int) std::tuple_size_v<decltype (vensa::palette::shimmerStrips)>;

    constexpr float plotLeft = 20.0f, plotTop = 72.0f, plotRight = 475.0f, plotBottom = 127.0f;

    const auto& shimmerBandColours = vensa::palette::shimmerStrips;

    // The response magnitude floor: 0 lands at -100 dB, below the plot.
    double levelInDecibels (double magnitude) noexcept
    {
        // The comparison is also false for NaN, so an invalid magnitude reads as -100 dB instead
        // of spreading into the path's coordinates.
        return 20.0 * std::log10 (magnitude > 0.00001 ? magnitude : 0.00001);
    }

    float finiteOr (float value, float fallback) noexcept { return std::isfinite (value) ? value : fallback; }

    // The order matters: filterText and modeWord use the value as an index into their word tables.
    enum class ModeKind
    {
        low,
        band,
        high,
        morph
    };

    // Exact comparisons are intended here: 0, 0.5 and 1 are all representable in a float, and
    // anything else, even 0.499, counts as a morph between modes.
    ModeKind modeKind (float mode) noexcept
    {
        if (mode == 0.0f)
            return ModeKind::low;
        if (mode == 0.5f)
            return ModeKind::band;
        if (mode == 1.0f)
            return ModeKind::high;
        return ModeKind::morph;
    }

    const juce::Rectangle<float> plotArea { plotLeft, plotTop, plotRight - plotLeft, plotBottom - plotTop };
    const juce::Rectangle<float> responseFrame { 10.0f, 48.0f, 475.0f, 110.0f };
    const juce::Rectangle<int> plotClip { 20, 72, 455, 55 };

    // The curve's strokes, widest first: four glow strokes (width, alpha), then
    // the line and its core. Plain stroke types: mitered joints, butt ends.
    constexpr std::pair<float, float> curveGlowStrokes[] { { 8.0f, 0.035f },
                                                           { 5.0f, 0.09f },
                                                           { 2.8f, 0.19f },
                                                           { 1.3f, 0.65f } };
    constexpr float curveLineWidth = 0.8f, curveCoreWidth = 0.3f;

    // The glow image: the plot area at half resolution.
    const auto glowTransform = juce::AffineTransform::translation (-plotLeft, -plotTop).scaled (0.5f);
    // Takes scale and offset from glowTransform, so both ways of filling the glow land on the same
    // pixels. With scale 0.5 the offsets are -10 and -36, which puts x 20 in column 0 and y 72 in
    // row 0.
    const StripFiller::Mapping glowMapping { glowTransform.mat00, { glowTransform.mat02, glowTransform.mat12 }, {} };

    /** image made (or cleared, when it has the size and format already) to cover device. */
    void prepareDeviceImage (juce::Image& image, juce::Rectangle<int> device,
                             juce::Image::PixelFormat format = juce::Image::ARGB)
    {
        // An image needs at least one pixel per side to be valid, so an empty device rectangle
        // still gives a 1 x 1 image.
        const auto w = juce::jmax (1, device.getWidth()), h = juce::jmax (1, device.getHeight());

        // Reusing the image saves an allocation per repaint. It must be cleared, because callers
        // blend onto it and would otherwise see the previous frame.
        if (image.isValid() && image.getWidth() == w && image.getHeight() == h && image.getFormat() == format)
            image.clear (image.getBounds());
        else
            image = juce::Image (format, w, h, true, juce::SoftwareImageType());
    }

    /** A closed polygon along lower from column 0 to 455 and back along upper. */
    void setBandPolygon (juce::Path& p, const float* lower, const float* upper)
    {
        p.clear();
        // Room for 2 * 456 points at three floats each (a marker and two coordinates), plus a
        // little for the start and close.
        p.preallocateSpace (3 * 2 * numColumns + 4);
        p.startNewSubPath (plotLeft, lower[0]);

        for (int i = 1; i < numColumns; ++i)
            p.lineTo (plotLeft + (float) i, lower[i]);

        // Runs backwards, from column 455 to 0, so that the outline goes around the band once
        // instead of crossing itself.
        for (int i = numColumns; --i >= 0;)
            p.lineTo (plotLeft + (float) i, upper[i]);

        p.closeSubPath();
    }
}

//==============================================================================
float kelva_ui::responseDecibelsToY (double decibels) noexcept
{
    // Limits the level before the mapping, so the result is finite for any input.
    const auto d = decibels > 80.0 ? 80.0 : (decibels >= -120.0 ? decibels : -120.0);   // NaN: -120

    // Linear part: 0 dB lies at y 91, -24 dB at 118.6, and the plot's bottom edge at 127 is
    // reached near -31 dB.
    if (d <= 12.0)
        return (float) (91.0 - 1.15 * d);

    // Above 12 dB the curve is squeezed towards y 73. The two parts meet at 12 dB, where both give
    // 77.2, and even 80 dB gives about 73.0, so peaks stay below the plot's top at 72.
    return (float) (77.2 - 4.2 * (1.0 - std::exp (-(d - 12.0) / 12.0)));
}

namespace response_display
{
    // The inverse of the column frequencies in traceResponseCurve: three decades over 455 units,
    // so 20 Hz gives 20, 1 kHz about 277.7 and 20 kHz 475. Zero gives minus infinity and a
    // negative frequency NaN, so callers with a variable frequency must check the result.
    float frequencyToX (double frequencyHz) noexcept
    {
        return (float) (20.0 + 455.0 * std::log10 (frequencyHz / 20.0) / 3.0);
    }

    juce::String filterText (float mode, float slope)
    {
        static constexpr const char* names[] { "LOW-PASS", "BAND-PASS", "HIGH-PASS", "MORPH" };
        // The slope switches above 0.5, the same threshold the filter response uses, so exactly
        // 0.5 reads as 12 dB.
        return juce::String (names[(int) modeKind (mode)]) + " / " + (slope > 0.5f ? "24" : "12") + " dB";
    }

    juce::String modeWord (float mode)
    {
        static constexpr const char* words[] { "LOW", "BAND", "HIGH", "MORPH" };
        return words[(int) modeKind (mode)];
    }

    juce::String resonanceText (float res) { return "RES " + juce::String (res, 2); }

    juce::String driveText (float drive) { return "DRIVE " + juce::String (drive * 100.0f, 0) + "%"; }

    juce::String bendText (float fan)
    {
        const auto amount = std::isfinite (fan) ? juce::jlimit (0.0f, 1.0f, fan) : 0.0f;
        // Padding to six characters keeps the text's length constant while the value moves: 0.05
        // gives "005.00" and 1 gives "100.00".
        return "BEND " + juce::String (amount * 100.0f, 2).paddedLeft ('0', 6) + "%";
    }

    // Blurs in two passes, along rows into scratch and then along columns into destination, which
    // costs 9 + 9 taps per pixel instead of 81. Scratch is the caller's so that its storage can be
    // reused between frames.
    void blurGlow (const juce::Image& source, juce::Image& destination, std::vector<float>& scratch)
    {
        constexpr int taps = 9, centre = taps / 2;

        // The passes assume four bytes per pixel and equal sizes, and writing over the source is
        // ruled out too. Otherwise destination is left as it was.
        if (source.getFormat() != juce::Image::ARGB || destination.getFormat() != juce::Image::ARGB
            || source.getBounds() != destination.getBounds() || source.getPixelData() == destination.getPixelData())
            return;

        // The kernel's weights are exp (-(dx^2 + dy^2) / (2 r^2)) over their sum:
        // the product of one normalised row of weights with itself.
        float weights[taps];
        float sum = 0.0f;
        for (int i = 0; i < taps; ++i)
        {
            // A Gaussian with radius 1.8: before normalising, the centre weighs 1 and the
            // outermost taps exp (-16 / 6.48), about 0.085.
            weights[i] =
                (float) std::exp (-1.0 / (double) (1.8f * 1.8f * 2.0f) * (double) ((i - centre) * (i - centre)));
            sum += weights[i];
        }

        // The weights now add up to 1, so an evenly coloured area keeps its brightness.
        for (auto& w : weights)
            w /= sum;

        const auto width = source.getWidth(), height = source.getHeight();
        // Must be zeroed on each call, because the first pass adds into it. Floats keep the
        // fractions between the passes, so rounding happens once, at the end.
        scratch.assign ((size_t) (width * height * 4), 0.0f);
        auto& rows = scratch;

        {
            const juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    auto* out = rows.data() + (size_t) ((y * width + x) * 4);

                    // Taps outside the image are skipped and not made up for, so the glow fades
                    // towards the borders. At x = 0 the loop starts at the centre tap, i = 4.
                    for (int i = juce::jmax (0, centre - x); i < taps && x + i - centre < width; ++i)
                    {
                        const auto* p = src.getPixelPointer (x + i - centre, y);
                        // All four bytes get the same treatment, so their order does not matter.
                        // The pixels are premultiplied, so transparent neighbours do not tint the
                        // average.
                        for (int c = 0; c < 4; ++c)
                            out[c] += weights[i] * (float) p[c];
                    }
                }
        }

        const juce::Image::BitmapData dst (destination, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                float total[4] {};

                for (int j = juce::jmax (0, centre - y); j < taps && y + j - centre < height; ++j)
                {
                    const auto* in = rows.data() + (size_t) (((y + j - centre) * width + x) * 4);
                    for (int c = 0; c < 4; ++c)
                        total[c] += weights[j] * in[c];
                }

                auto* p = dst.getPixelPointer (x, y);
                // Weights that add up to a hair over 1 cannot push a full byte past 255 and make
                // it wrap to 0.
                for (int c = 0; c < 4; ++c)
                    p[c] = (juce::uint8) juce::jmin (255L, std::lround (total[c]));
            }
    }

    // Shrinks a text that would overflow its 63 unit box, taking width as proportional to height:
    // a text 70 wide at height 10 gets height 9, while one of 63 or less keeps 10.
    float readoutFontHeight (float widthAtHeight10) noexcept
    {
        return widthAtHeight10 > 63.0f ? 630.0f / widthAtHeight10 : 10.0f;
    }
}

//==============================================================================
double KelvaPanel::plotSampleRate() const
{
    const auto displayRate = processor.displaySampleRate.load (std::memory_order_relaxed);
    return displayRate > 8000.0f ? (double) displayRate : 8000.0;   // NaN-safe
}

// Decides between painting into plotLayer and painting onto g. The answer depends on g's current
// clip, so callers reduce it to the plot first. Reference fills, an unusable scale or an empty
// clip all choose g.
bool KelvaPanel::plotHasPixelsOfItsOwn (juce::Graphics& g) const
{
    return ! referenceFills && CachedLayer::isUsableScale (g.getInternalContext().getPhysicalPixelScaleFactor())
           && ! g.isClipEmpty();
}

// Fills in the plot state that paintPlot and its helpers read, so it must run before them, with g
// already clipped to the plot. Afterwards plotGraphics holds a value exactly when the plot is
// painted into its own pixels, provided endPlot closed the previous round.
void KelvaPanel::beginPlot (juce::Graphics& g)
{
    // The plot is painted into device pixels of its own (its clip's, whole
    // pixels), on a cached copy of what lies under its moving parts, so that
    // the strips can be filled straight into them.
    plot.pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    plot.clipEmpty = g.isClipEmpty();
    plot.direct = plotHasPixelsOfItsOwn (g);
    plot.device = CachedLayer::deviceRectangle (plotArea, {}, plot.pixelScale);

    if (! plot.direct)
    {
        // plotGraphics stays empty on this way, which tells endPlot that there is no image to put
        // on screen.
        drawPlotBackground (g);
        return;
    }

    prepareDeviceImage (plotLayer, plot.device);
    plotGraphics.emplace (plotLayer);
    // Lets the painting code keep using design units while its output lands in device pixels, with
    // the layer's origin at the plot's corner.
    plotGraphics->addTransform (CachedLayer::renderTransform ({}, plot.pixelScale, plot.device));
    plotBaseLayer.draw (*plotGraphics, plotArea, 1,
                        [this] (juce::Graphics& base)
                        {
                            // Everything under the plot goes into this layer, since the finished
                            // image replaces what g shows there.
                            paintBackground (base);
                            drawResponseFrame (base, responseFrame);
                            base.reduceClipRegion (plotClip);
                            drawPlotBackground (base);
                        });
}

// Optional head start for the plot: when it returns without starting plotWorker,
// paintResponseDisplay paints the plot itself. Otherwise showPlot has to follow, which waits for
// the worker and draws the image.
void KelvaPanel::startPlotInBackground (juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (plotClip);

    // Painted onto g itself, the plot must wait for its turn among the steps.
    if (! plotHasPixelsOfItsOwn (g))
        return;

    beginPlot (g);
    plotWorker.start();
}

void KelvaPanel::endPlot (juce::Graphics& g)
{
    // Must come first: the worker may still be painting through plotGraphics into plotLayer.
    plotWorker.finish();

    if (plotGraphics.has_value())
    {
        // Closes the graphics context on plotLayer before the image is used as a source.
        plotGraphics.reset();
        CachedLayer::drawDeviceImage (g, plotLayer, plot.device, plot.pixelScale);
    }
}

// Paints the plot's moving parts from back to front: fill, trails, blurred glow, crisp strips,
// then the curve and its overlay. It relies on the state from beginPlot and runs either on
// plotWorker or directly from paintResponseDisplay.
void KelvaPanel::paintPlot (juce::Graphics& pg)
{
    const auto live = ! isBypassed();
    const auto bend = bendAmount();
    const auto mix = (double) plainValue (ParameterIds::mix);

    PlotColumns curveY, wobble;
    traceResponseCurve (live, mix, bend > 0.0f, curveY, wobble);

    // The glow image and the curve's stroke outlines need nothing of pg: they
    // are made on glowWorker while the fill and the trails go on here.
    // A repaint that misses the plot (the strip of it next to the refraction
    // area, say) keeps the trails in step and stops after them.
    sideJob = { ! plot.clipEmpty && bend > 0.0f && mix > 0.0, juce::jmin (2.0f * bend, 1.0f) * (float) mix,
                pg.getInternalContext().getPhysicalPixelScaleFactor() };

    if (! plot.clipEmpty)
    {
        // The edges must be complete before glowWorker starts, because the glow is rendered from
        // them.
        if (sideJob.shimmer)
            findShimmerEdges (curveY, wobble);

        // From here until finish, curvePath, shimmerEdges and sideJob are being read on the worker
        // and must not change.
        glowWorker.start();
    }

    // A closed copy of the curve, led down to the plot's bottom corners. curvePath itself must
    // stay an open line, as it is stroked and kept for the trails.
    auto& fill = curveFillPath;
    fill.clear();
    fill.addPath (curvePath);
    fill.lineTo (plotRight, plotBottom);
    fill.lineTo (plotLeft, plotBottom);
    fill.closeSubPath();
    pg.setGradientFill (juce::ColourGradient (accentColour.withAlpha (0.09f), 247.0f, 90.0f,
                                              accentColour.withAlpha (0.0f), 247.0f, 127.0f, false));
    pg.fillPath (fill);

    drawCurveTrails (pg, curvePath, curveY, live);

    if (plot.clipEmpty)
        return;

    // Needed even without shimmer, because the overlay fills the stroke outlines made there. It
    // also has to precede paintShimmerStrips, which uses the same stripFiller and bandPath as the
    // glow.
    glowWorker.finish();

    if (sideJob.shimmer)
    {
        pg.setOpacity (0.8f);
        // Twice the 228 x 28 image, so it undoes the half scale exactly. This is one unit wider
        // and higher than the plot.
        pg.drawImage (shimmerGlowBlurred, { 20.0f, 72.0f, 456.0f, 56.0f }, juce::RectanglePlacement::stretchToFit);
        pg.setOpacity (1.0f);
        paintShimmerStrips (pg, sideJob.intensity);
    }

    paintPlotOverlay (pg);
}

// The work for glowWorker. It writes shimmerGlow, shimmerGlowBlurred and curveStrokes and reads
// what paintPlot prepared. The outlines are stored in the order glow strokes, line, core, and
// paintPlotOverlay takes them out in that same order.
void KelvaPanel::runSideJob()
{
    if (sideJob.shimmer)
        renderShimmerGlow (sideJob.intensity);

    // What Graphics::strokePath would make of them at this scale.
    auto stroke = curveStrokes.begin();

    for (const auto& glow : curveGlowStrokes)
        juce::PathStrokeType (glow.first).createStrokedPath (*stroke++, curvePath, {}, sideJob.pixelScale);

    juce::PathStrokeType (curveLineWidth).createStrokedPath (*stroke++, curvePath, {}, sideJob.pixelScale);
    juce::PathStrokeType (curveCoreWidth).createStrokedPath (*stroke, curvePath, {}, sideJob.pixelScale);
}

// Fills curvePath, curveY and wobble in one pass over the columns. The coefficients and group
// delays come from analysis, which has to be up to date for the current parameters and sample
// rate.
void KelvaPanel::traceResponseCurve (bool live, double mix, bool bendOn, PlotColumns& curveY, PlotColumns& wobble)
{
    const auto sr = plotSampleRate();
    // Decibels to a linear factor: 6 dB gives about 1.995.
    const auto gain = std::pow (10.0, (double) plainValue (ParameterIds::outGain) / 20.0);
    auto& curve = curvePath;
    curve.clear();
    curve.preallocateSpace (3 * numColumns);

    for (int i = 0; i < numColumns; ++i)
    {
        // Spreads three decades evenly over the columns: column 0 is 20 Hz and column 455 is 20
        // kHz.
        const auto f = 20.0f * std::pow (1000.0f, (float) i / 455.0f);
        const auto x = plotLeft + (float) i;

        // While bypassed the effect passes the input: no need to evaluate anything.
        auto y = 91.0f;

        if (live)
        {
            // Dry and wet are added as complex numbers and the magnitude is taken afterwards, so
            // cancellation between the two phases shows up as notches. Adding magnitudes would
            // hide them.
            const auto t =
                gain
                * ((1.0 - mix) + mix * evaluateFilterResponse ((double) f, sr) * analysis.allpassResponse ((double) f));
            y = kelva_ui::responseDecibelsToY (levelInDecibels (std::abs (t)));
        }

        curveY[(size_t) i] = y;

        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);

        // The wobble of the refraction bands per column.
        wobble[(size_t) i] = 0.0f;

        if (bendOn)
        {
            // The position among the 96 analysis points, which share the columns' logarithmic
            // spacing. The limit catches rounding at the last column, where p is 95 and n + 1
            // would lie past the end.
            const auto p = juce::jlimit (0.0f, 95.0f, 95.0f * std::log10 (f / 20.0f) / 3.0f);
            const auto n = (int) p;
            const auto frac = p - (float) n;
            const auto d = std::abs ((1.0f - frac) * analysis.groupDelayMs[(size_t) n]
                                     + frac * analysis.groupDelayMs[(size_t) juce::jmin (n + 1, 95)]);
            // Compresses the delay logarithmically: 0 ms gives 0, 1 ms about 2.1 units and 125 ms
            // 8 units. A delay that is not finite gives no wobble, so it cannot spoil the edges.
            wobble[(size_t) i] = finiteOr (8.0f * std::log (1.0f + 4.0f * d) / std::log (501.0f), 0.0f);
        }
    }
}

// Turns the wobble into band edges in y, one row of shimmerEdges per edge. Neighbouring bands
// share an edge, so there is no gap between them, and where the wobble is 0 all edges fall on the
// curve.
void KelvaPanel::findShimmerEdges (const PlotColumns& curveY, const PlotColumns& wobble)
{
    const auto phase = finiteOr (2.4f * shimmerOffset(), 0.0f);
    const auto tilt = finiteOr (plainValue (ParameterIds::tilt), 0.0f);

    for (int i = 0; i < numColumns; ++i)
    {
        const auto w = wobble[(size_t) i];
        const auto fi = (float) i;
        const auto theta = phase + 0.032f * fi + 0.7f * tilt;
        // The factor stays between 1.43 and 2.37, so with a wobble of 0 or more the half height is
        // never negative and the edges keep their order from top to bottom.
        const auto half = w * (0.32f * std::sin (theta) + 1.9f + 0.15f * std::sin (0.075f * fi - 0.6f * phase));
        const auto centre =
            curveY[(size_t) i] + w * (0.13f * std::sin (phase + 0.061f * fi) + 0.35f * std::sin (0.73f * theta));

        float q[numShimmerBands];
        float sum = 0.0f;
        for (int k = 0; k < numShimmerBands; ++k)
        {
            // Relative band heights between 0.82 and 1.18. Dividing by their sum below makes the
            // bands fill the whole height from centre - half to centre + half, whatever the phase.
            q[k] = 1.0f + 0.18f * std::sin (theta + 0.83f * (float) k);
            sum += q[k];
        }

        auto e = centre - half;
        shimmerEdges[0][(size_t) i] = e;
        for (int k = 0; k < numShimmerBands; ++k)
        {
            e += 2.0f * half * q[k] / sum;
            shimmerEdges[(size_t) k + 1][(size_t) i] = e;
        }
    }
}

// Draws the bands into shimmerGlow and blurs them into shimmerGlowBlurred. It needs the edges from
// findShimmerEdges, and paintPlot shows the result once glowWorker is finished.
void KelvaPanel::renderShimmerGlow (float intensity)
{
    // The soft glow at half resolution in design units, whatever the device scale.
    if (shimmerGlow.isNull())
    {
        // Half of 456 x 56 units. The size is fixed, so both images are made once and then reused.
        shimmerGlow = juce::Image (juce::Image::ARGB, 228, 28, true, juce::SoftwareImageType());
        shimmerGlowBlurred = juce::Image (juce::Image::ARGB, 228, 28, true, juce::SoftwareImageType());
    }

    shimmerGlow.clear (shimmerGlow.getBounds());

    if (referenceFills)
    {
        juce::Graphics glow (shimmerGlow);
        glow.addTransform (glowTransform);

        for (int k = 0; k < numShimmerBands; ++k)
        {
            setBandPolygon (bandPath, shimmerEdges[(size_t) k].data(), shimmerEdges[(size_t) k + 1].data());
            glow.setColour (shimmerBandColours[(size_t) k].withAlpha (0.9f * intensity));
            glow.fillPath (bandPath);
        }
    }
    else
    {
        const juce::Image::BitmapData glowPixels (shimmerGlow, juce::Image::BitmapData::readWrite);

        for (int k = 0; k < numShimmerBands; ++k)
            stripFiller.fill (glowPixels, glowMapping, plotLeft, shimmerEdges[(size_t) k].data(),
                              shimmerEdges[(size_t) k + 1].data(), numColumns,
                              shimmerBandColours[(size_t) k].withAlpha (0.9f * intensity));
    }

    response_display::blurGlow (shimmerGlow, shimmerGlowBlurred, blurScratch);
}

// Builds the strips of all bands first and fills them afterwards, which lets two threads read the
// finished batch. Translucent strips are blended in batch order.
void KelvaPanel::paintShimmerStrips (juce::Graphics& pg, float intensity)
{
    // The crisp bands, five strips each, brightest and whitest along the middle.
    stripBatch.clear();
    // Starts as an inverted range, so the first strip sets both limits.
    auto top = plotBottom, bottom = plotTop;

    for (int k = 0; k < numShimmerBands; ++k)
    {
        const auto& e0 = shimmerEdges[(size_t) k];
        const auto& e1 = shimmerEdges[(size_t) k + 1];

        for (int j = 0; j < 5; ++j)
        {
            // 1 for the middle strip, 0.6 beside it and 0.2 outside. At full intensity that gives
            // alphas of 0.73, 0.558 and 0.386.
            const auto s = 1.0f - (float) std::abs (j - 2) / 2.5f;
            const auto colour = shimmerBandColours[(size_t) k]
                                    .interpolatedWith (juce::Colours::white, 0.22f * s)
                                    .withAlpha (intensity * (0.3f + 0.43f * s));

            if (colour.isTransparent())
                continue;

            auto& strip = stripBatch.emplace_back();
            strip.colour = colour;

            for (size_t i = 0; i < (size_t) numColumns; ++i)
            {
                const auto span = e1[i] - e0[i];
                // Here lower means the smaller y, so it is the strip's upper side on screen. Strip
                // j + 1 begins where strip j ends.
                strip.lower[i] = e0[i] + ((float) j / 5.0f) * span;
                strip.upper[i] = e0[i] + ((float) (j + 1) / 5.0f) * span;
                top = juce::jmin (top, strip.lower[i], strip.upper[i]);
                bottom = juce::jmax (bottom, strip.lower[i], strip.upper[i]);
            }
        }
    }

    if (! plot.direct)
    {
        for (const auto& strip : stripBatch)
        {
            pg.setColour (strip.colour);
            setBandPolygon (bandPath, strip.lower.data(), strip.upper.data());
            pg.fillPath (bandPath);
        }

        return;
    }

    // Filled in two bands of rows at once: apart pixels, and each band gets
    // the strips in their order.
    const juce::Image::BitmapData pixels (plotLayer, juce::Image::BitmapData::readWrite);
    // Split through the middle of the strips' rows on the plot.
    top = juce::jmax (top, plotTop);
    bottom = juce::jmin (bottom, plotBottom);
    // The split balances the work between the threads and has no effect on the picture. At scale
    // 2, with strips from y 80 to 100 and the layer starting at device row 144, it is 180 - 144 =
    // 36. The limit keeps both row ranges inside the image.
    const auto middle = juce::jlimit (0, pixels.height,
                                      juce::roundToInt (0.5f * plot.pixelScale * (top + bottom)) - plot.device.getY());
    strips = { &pixels, { plot.pixelScale, {}, plot.device.getPosition() }, { middle, pixels.height } };
    stripWorker.start();
    fillStrips (stripFiller, { 0, middle });
    // strips holds a pointer to the local pixels, so the worker has to be done before this method
    // returns.
    stripWorker.finish();
}

// Reads stripBatch and strips without changing them, so two calls may run at once if their rows do
// not overlap and each has a filler of its own.
void KelvaPanel::fillStrips (StripFiller& filler, juce::Range<int> rows)
{
    for (const auto& strip : stripBatch)
        filler.fill (*strips.pixels, strips.mapping, plotLeft, strip.lower.data(), strip.upper.data(), numColumns,
                     strip.colour, rows);
}

// Paints what lies on top of the bands: curve strokes, scan lines, wedge and cutoff marker. It
// expects curveStrokes to be complete, so glowWorker must be finished.
void KelvaPanel::paintPlotOverlay (juce::Graphics& pg)
{
    using namespace response_display;

    const auto live = ! isBypassed();
    const auto cutoff = plainValue (ParameterIds::cutoff);

    const juce::Graphics::ScopedSaveState saved (pg);
    pg.reduceClipRegion (plotClip);

    // The curve's strokes, outlined on glowWorker.
    const auto dim = live ? 1.0f : 0.25f;
    auto stroke = curveStrokes.cbegin();

    for (const auto& glow : curveGlowStrokes)
    {
        pg.setColour (vensa::palette::curveGlow.withAlpha (glow.second * dim));
        pg.fillPath (*stroke++);
    }

    pg.setColour (textColour.withAlpha (live ? 0.95f : 0.3f));
    pg.fillPath (*stroke++);
    pg.setColour (juce::Colours::white.withAlpha (live ? 0.98f : 0.4f));
    pg.fillPath (*stroke);

    // Scan lines and the light wedge.
    pg.setColour (juce::Colours::black.withAlpha (0.055f));
    for (int k = 0;; ++k)
    {
        // Gives 44 lines, from y 72.5 to 126.25; the next would be at 127.5, below the plot.
        const auto y = 72.5f + 1.25f * (float) k;
        if (! (y < plotBottom))
            break;

        pg.drawLine (plotLeft, y, plotRight, y, 0.24f);
    }

    juce::Path wedge;
    wedge.startNewSubPath (176.0f, 72.0f);
    wedge.lineTo (240.0f, 72.0f);
    wedge.lineTo (204.0f, 127.0f);
    wedge.lineTo (140.0f, 127.0f);
    wedge.closeSubPath();
    pg.setGradientFill (juce::ColourGradient (vensa::palette::plotWedge.withAlpha (0.028f), 182.0f, 72.0f,
                                              juce::Colours::transparentWhite, 204.0f, 127.0f, false));
    pg.fillPath (wedge);

    // The cutoff marker at the filter's own level there.
    const auto xc = frequencyToX ((double) cutoff);

    // A cutoff of 0 or less has no place on the logarithmic axis and gets no marker.
    if (std::isfinite (xc))
    {
        pg.setColour (textColour.withAlpha (0.22f));
        pg.drawLine (xc, plotTop, xc, plotBottom, 0.4f);

        // This is the filter alone, without output gain, mix or refraction, so the dot may lie off
        // the drawn curve.
        const auto yc = kelva_ui::responseDecibelsToY (
            levelInDecibels (std::abs (evaluateFilterResponse ((double) cutoff, plotSampleRate()))));
        pg.setColour (valueColour);
        pg.fillEllipse (xc - 1.1f, yc - 1.1f, 2.2f, 2.2f);
    }
}

// Paints the frame and texts, and the plot too unless it is already under way on plotWorker. In
// that case the plot and its marks are still to come through showPlot.
void KelvaPanel::paintResponseDisplay (juce::Graphics& g)
{
    {
        // The plot's own pixels, being painted meanwhile, cover everything under
        // them: the frame is left out there (a unit inside, so that no device
        // pixel of its edge goes missing at any scale).
        const juce::Graphics::ScopedSaveState frameClip (g);

        if (plotWorker.isRunning())
            g.excludeClipRegion (plotClip.reduced (1));

        drawResponseFrame (g, responseFrame);
    }

    paintResponseHeader (g);
    paintResponseReadouts (g);

    // Being painted on plotWorker, the plot goes on screen once the sections
    // beside it are painted too (none of them reaches into it).
    if (plotWorker.isRunning())
        return;

    {
        // The clip is reduced before beginPlot, which tests it to see whether the plot is touched
        // at all.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plotClip);
        beginPlot (g);
        paintPlot (plot.direct ? *plotGraphics : g);
    }

    showPlot (g);
}

void KelvaPanel::showPlot (juce::Graphics& g)
{
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plotClip);
        endPlot (g);
    }

    // Painted after the plot's image, which would cover the corner marks, and outside the clip,
    // because the axis labels lie below the plot.
    paintPlotMarks (g);
}

void KelvaPanel::paintResponseHeader (juce::Graphics& g) const
{
    using namespace response_display;

    const auto live = ! isBypassed();
    const auto mode = plainValue (ParameterIds::mode);

    // Header and status.
    drawLabelText (g, "RESPONSE", { 20.0f, 53.0f, 65.0f, 12.0f }, 8.5f, mutedColour, juce::Justification::centredLeft);
    drawLabelText (g, filterText (mode, plainValue (ParameterIds::slope)), { 85.0f, 53.0f, 195.0f, 12.0f }, 8.5f,
                   accentColour, juce::Justification::centredLeft);

    const auto statusColour = live ? vensa::palette::ledGreen : mutedColour;
    g.setColour (statusColour);
    g.fillEllipse (449.0f, 58.0f, 1.5f, 1.5f);
    drawLabelText (g, live ? "LIVE" : "BYPASS", { 383.0f, 53.0f, 92.0f, 12.0f }, 8.5f, statusColour,
                   juce::Justification::centredRight);
}

void KelvaPanel::paintPlotMarks (juce::Graphics& g) const
{
    using namespace response_display;

    // Corner marks.
    {
        juce::Path corners;
        const float marks[4][6] { { 24, 72, 20, 72, 20, 76 },
                                  { 24, 127, 20, 127, 20, 123 },
                                  { 471, 72, 475, 72, 475, 76 },
                                  { 471, 127, 475, 127, 475, 123 } };

        for (const auto& m : marks)
        {
            corners.startNewSubPath (m[0], m[1]);
            corners.lineTo (m[2], m[3]);
            corners.lineTo (m[4], m[5]);
        }

        g.setColour (accentColour.withAlpha (0.22f));
        g.strokePath (corners, juce::PathStrokeType (0.55f));
    }

    // Axis labels and the rule.
    g.setColour (mutedColour.withAlpha (0.65f));
    g.setFont (getPanelFont (6.5f));

    const std::pair<double, const char*> axisLabels[] { { 100.0, "100" }, { 1000.0, "1k" }, { 10000.0, "10k" } };

    // Each label is centred on its grid line: 100 Hz lies at x 126, so its 36 unit box starts at
    // 108.
    for (const auto& [f, label] : axisLabels)
        g.drawText (label, juce::Rectangle<float> (frequencyToX (f) - 18.0f, 128.0f, 36.0f, 9.0f),
                    juce::Justification::centred, false);

    g.setColour (mutedColour.withAlpha (0.2f));
    g.drawLine (20.0f, 140.0f, 475.0f, 140.0f, 0.5f);
}

void KelvaPanel::paintResponseReadouts (juce::Graphics& g) const
{
    using namespace response_display;

    const auto mode = plainValue (ParameterIds::mode);

    // The readout row.
    drawLabelText (g, modeWord (mode), { 20.0f, 142.0f, 40.0f, 14.0f }, 8.5f, accentColour,
                   juce::Justification::centredLeft);

    g.setColour (mutedColour.withAlpha (0.25f));
    g.drawLine (65.0f, 144.0f, 65.0f, 154.0f, 0.7f);

    const auto monoMediumAt = [this] (float h)
    {
        return knobLook.monoMedium != nullptr ? vensa::text::makeFont (knobLook.monoMedium, h)
                                              : vensa::text::defaultFont (h);
    };

    if (const auto* cutoffParameter = processor.presetState.getParameter (ParameterIds::cutoff))
    {
        g.setColour (valueColour);
        g.setFont (monoMediumAt (10.0f));
        g.drawText (parameterDisplayText (*cutoffParameter, true), juce::Rectangle<int> (75, 142, 99, 14),
                    juce::Justification::centredLeft, true);
    }

    drawLabelText (g, resonanceText (plainValue (ParameterIds::res)), { 182.0f, 142.0f, 65.0f, 14.0f }, 8.5f,
                   mutedColour, juce::Justification::centred);
    drawLabelText (g, driveText (plainValue (ParameterIds::drive)), { 249.0f, 142.0f, 85.0f, 14.0f }, 8.5f, mutedColour,
                   juce::Justification::centred);

    if (readoutText.isNotEmpty())
    {
        // Measures at height 10, as readoutFontHeight expects, and then draws at the height that
        // fits the 63 unit box.
        const auto height = readoutFontHeight (vensa::text::stringWidth (monoMediumAt (10.0f), readoutText));
        g.setColour (valueColour);
        g.setFont (monoMediumAt (height));
        g.drawText (readoutText, juce::Rectangle<float> (343.0f, 142.0f, 63.0f, 14.0f), juce::Justification::centred,
                    false);
    }

    drawLabelText (g, bendText (plainValue (ParameterIds::fan)), { 409.0f, 142.0f, 66.0f, 14.0f }, 8.5f, textColour,
                   juce::Justification::centredRight);
}

//==============================================================================
void KelvaPanel::drawPlotBackground (juce::Graphics& g) const
{
    using namespace response_display;

    g.setGradientFill (juce::ColourGradient (vensa::palette::plotSheen.withAlpha (0.3f), 247.0f, 94.0f,
                                             juce::Colours::transparentBlack, 247.0f, 129.0f, false));
    g.fillRect (juce::Rectangle<int> (20, 72, 455, 55));

    g.setColour (mutedColour.withAlpha (0.1f));
    for (const auto f : { 100.0, 1000.0, 10000.0 })
    {
        const auto x = frequencyToX (f);
        g.drawLine (x, plotTop, x, plotBottom, 0.45f);
    }

    for (const auto dB : { 0.0, -24.0 })
    {
        // Uses the curve's own mapping, so the lines at y 91 and 118.6 stay true to its levels.
        const auto y = kelva_ui::responseDecibelsToY (dB);
        g.drawLine (plotLeft, y, plotRight, y, 0.4f);
    }
}

void KelvaPanel::drawResponseFrame (juce::Graphics& g, juce::Rectangle<float> r) const
{
    g.setGradientFill (juce::ColourGradient (vensa::palette::screenFrameTop, r.getX(), r.getY(),
                                             vensa::palette::screenFrameBottom, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, 5.0f);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path outline;
        outline.addRoundedRectangle (r, 5.0f);
        // Keeps the lines and the wedge inside the rounded corners. The clip ends with this block,
        // so shadow and outline are painted without it.
        g.reduceClipRegion (outline, juce::AffineTransform());

        // Truncated to whole units, so the lines fall alternately 1 and 2 apart.
        g.setColour (juce::Colours::white.withAlpha (0.008f));
        for (int k = 0;; ++k)
        {
            const auto y = r.getY() + 1.0f + 1.5f * (float) k;
            if (! (y < r.getBottom()))
                break;

            g.drawHorizontalLine ((int) y, r.getX(), r.getRight());
        }

        juce::Path wedge;
        wedge.startNewSubPath (r.getX() + 0.35f * r.getWidth(), r.getY());
        wedge.lineTo (r.getX() + 0.52f * r.getWidth(), r.getY());
        wedge.lineTo (r.getX() + 0.3f * r.getWidth(), r.getBottom());
        wedge.lineTo (r.getX() + 0.18f * r.getWidth(), r.getBottom());
        wedge.closeSubPath();
        g.setColour (juce::Colours::white.withAlpha (0.018f));
        g.fillPath (wedge);
    }

    kelva_ui::drawInsetShadow (g, r, 5.0f, 1.0f);
    kelva_ui::drawBevelOutline (g, r, 5.0f, vensa::palette::bezelOutline);
}

// Leaves the curve's old shape behind as a trail when it has moved, checking at most once per 25
// ms. The time of the last check is negative while there is no earlier curve to compare with.
void KelvaPanel::takeCurveTrail (const juce::Path& curve, const PlotColumns& curveY)
{
    // Copied into the paths' own storage: taking a trail allocates nothing once warm.
    const auto keepCurve = [&curve, &curveY, this]
    {
        previousCurveY = curveY;
        previousCurve.clear();
        previousCurve.addPath (curve);
    };

    if (lastCurveSnapshotTime < 0.0)
    {
        keepCurve();
        lastCurveSnapshotTime = animationClock;
    }
    else if (animationClock - lastCurveSnapshotTime >= 0.025)
    {
        auto moved = 0.0f;
        // Compares with the curve last kept, not the one last checked, so slow movement adds up:
        // 0.05 units per check gives a trail at the third.
        for (size_t i = 0; i < curveY.size(); ++i)
            moved = juce::jmax (moved, std::abs (curveY[i] - previousCurveY[i]));

        if (moved > 0.12f)
        {
            // The trails form a ring in which the newest replaces the oldest. The trail gets the
            // previous curve, so it shows where the line was, and starts to fade now.
            auto& trail = curveTrails[(size_t) (trailCounter % curveTrails.size())];
            trail.path.clear();
            trail.path.addPath (previousCurve);
            trail.time = animationClock;
            ++trailCounter;
            keepCurve();
        }

        // Also set when nothing moved, so the next comparison waits another 25 ms.
        lastCurveSnapshotTime = animationClock;
    }
}

// Takes a new trail if one is due and paints those still visible. In bypass it ages all trails out
// and forgets the kept curve, so that going live again does not leave a trail from before.
void KelvaPanel::drawCurveTrails (juce::Graphics& g, const juce::Path& curve, const std::array<float, 456>& curveY,
                                  bool live)
{
    if (! live)
    {
        for (auto& trail : curveTrails)
            trail.time = -10.0;

        lastCurveSnapshotTime = -1.0;
        return;
    }

    takeCurveTrail (curve, curveY);

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto direct = ! referenceFills && CachedLayer::isUsableScale (pixelScale);
    const auto& wide = vensa::palette::trailWide;
    const auto& narrow = vensa::palette::trailNarrow;
    const auto wideAlpha = 0.035f, narrowAlpha = 0.11f;

    for (auto& trail : curveTrails)
    {
        // Fades with a time constant of 0.115 s, so a trail falls below 0.015 and is skipped after
        // about 0.48 s.
        const auto a = juce::jmin (1.0f, (float) std::exp (-(animationClock - trail.time) / 0.115));

        if (! (a >= 0.015f))
            continue;

        // A stroke whose alpha rounds to 0 leaves every pixel as it was.
        const auto wideColour = wide.withAlpha (wideAlpha * a);
        const auto narrowColour = narrow.withAlpha (narrowAlpha * a);

        // Both have to be invisible: at a = 0.05 the wide stroke's alpha already rounds to 0 while
        // the narrow one's is still 1 of 255.
        if (wideColour.isTransparent() && narrowColour.isTransparent())
            continue;

        if (! direct)
        {
            g.setColour (wideColour);
            g.strokePath (trail.path, juce::PathStrokeType (3.3f));
            g.setColour (narrowColour);
            g.strokePath (trail.path, juce::PathStrokeType (0.7f));
            continue;
        }

        // Each stroke's coverage is kept as an alpha image: filling through it
        // gives the stroke's own pixels, without stroking the path again.
        const auto device = CachedLayer::deviceRectangle (plotArea, {}, pixelScale);

        // The images are valid for one scale, one device rectangle and one trail. The time stands
        // for the path here, because takeCurveTrail sets both together; changing a path without
        // its time would leave old strokes on screen.
        if (! (trail.strokesScale == pixelScale) || trail.strokesDevice != device
            || ! (trail.strokesTime == trail.time))
        {
            for (auto [image, width] :
                 { std::pair<juce::Image*, float> { &trail.wideStroke, 3.3f }, { &trail.narrowStroke, 0.7f } })
            {
                prepareDeviceImage (*image, device, juce::Image::SingleChannel);
                juce::Graphics coverage (*image);
                coverage.addTransform (CachedLayer::renderTransform ({}, pixelScale, device));
                coverage.setColour (juce::Colours::white);
                coverage.strokePath (trail.path, juce::PathStrokeType (width));
            }

            trail.strokesTime = trail.time;
            trail.strokesScale = pixelScale;
            trail.strokesDevice = device;
        }

        const juce::Graphics::ScopedSaveState saved (g);
        // Limits the fill to the area around the trail. The margin of 3 units covers the wide
        // stroke's half width of 1.65.
        g.reduceClipRegion (trail.path.getBounds().getSmallestIntegerContainer().expanded (3));
        // From image pixels back to design units: with scale 2 and a device origin of (40, 144),
        // pixel (0, 0) lands on (20, 72).
        const auto toDevice = juce::AffineTransform::translation ((float) device.getX(), (float) device.getY())
                                  .scaled (1.0f / pixelScale);
        g.setColour (wideColour);
        // The last argument fills the current colour through the image's alpha, so fading needs a
        // new colour but no new image.
        g.drawImageTransformed (trail.wideStroke, toDevice, true);
        g.setColour (narrowColour);
        g.drawImageTransformed (trail.narrowStroke, toDevice, true);
    }
}

// Spreads the six band colours evenly from startX to endX. The constructor sets the first and
// last, and the loop adds the four between them at 0.2, 0.4, 0.6 and 0.8.
juce::ColourGradient KelvaPanel::makeBandGradient (float startX, float endX, float y, float alpha) const
{
    juce::ColourGradient gradient (bandColours[0].withAlpha (alpha), startX, y, bandColours[5].withAlpha (alpha), endX,
                                   y, false);

    for (size_t k = 1; k <= 4; ++k)
        gradient.addColour (0.2 * (double) k, bandColours[k].withAlpha (alpha));

    return gradient;
}
