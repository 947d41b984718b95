#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/panel/CachedLayer.h"
#include "editor/sections/CurveTrail.h"
#include "editor/render/EmbossedImage.h"
#include "editor/render/BandSprites.h"
#include "editor/MeterState.h"
#include "editor/panel/PaintWorker.h"
#include "editor/panel/PanelResources.h"
#include "editor/render/RefractionVisual.h"
#include "editor/sections/ResponseAnalysis.h"
#include "editor/render/StripFill.h"
#include "lookandfeel/BarComboLookAndFeel.h"
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/Palette.h"

#include <array>
#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KelvaProcessor;
class LogoLayer;

//==============================================================================
/** The component that paints the whole editor on a 495 x 457 design canvas.

    The editor gives it the bounds (0, 0, 495, 457) and a uniform scale, and
    lays its invisible input components over it as children; the panel paints
    every control from the parameter values. All geometry is in design units;
    only the caches look at the device resolution.

    The data members are the panel's state shared with the editor (which writes
    the live state: meters, preset name, readout, strike flash, clock) and with
    the painters of the sections, which are members of this class or free
    functions in their own files. Message thread only.
*/
class KelvaPanel : public juce::Component
{
public:
    /** Builds every static resource from the module's embedded artwork. */
    explicit KelvaPanel (KelvaProcessor&);

    /** The same with the resources read through lookup (tests pass broken ones). */
    KelvaPanel (KelvaProcessor&, const PanelResourceLookup& lookup);

    ~KelvaPanel() override;

    void paint (juce::Graphics&) override;

    //==============================================================================
    // Fonts and text.

    /** The panel font (the mono regular typeface) at height h. */
    juce::Font getPanelFont (float h) const;

    /** The panel font with legacy metrics; on this JUCE the same as getPanelFont. */
    juce::Font getPanelFontLegacyMetrics (float h) const;

    /** Single-line text; at height exactly 10 in the legacy-metrics font with extra
        kerning 0.035, otherwise in the panel font without. */
    void drawLabelText (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area, float h,
                        juce::Colour colour, juce::Justification) const;

    /** Single-line text in the legacy-metrics font, extra kerning 0.035 at height exactly 10. */
    void drawTextLegacyMetrics (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area, float h,
                                juce::Colour colour, juce::Justification) const;

    /** A control caption, 10 high, centred on cx below y; dimmed when not lit. */
    void drawCaption (juce::Graphics&, const juce::String& text, float cx, float y, float w, bool lit) const;

    /** Section title i (0 FILTER, 1 REFRACT, 2 BEAM) engraved with its top-left at
        (x, y), 10.7 high. An empty title or an index out of range draws nothing. */
    void drawSectionTitle (juce::Graphics&, int titleIndex, float x, float y, bool lit) const;

    /** Fills p in colour as if engraved: a faint highlight below, a dark inner
        shadow along the upper and left edges (shadow offset dy). */
    static void drawEngravedPath (juce::Graphics&, const juce::Path& p, juce::Colour colour, float dy);

    //==============================================================================
    // Reading the parameters: the editor's terms, read afresh on every call.

    /** The raw value of a parameter in its own range; an id not from ParameterIds asserts and reads 0. */
    float plainValue (juce::StringRef parameterId) const;

    /** The normalised value of a parameter; an id not from ParameterIds asserts and reads 0. */
    float normalisedValue (juce::StringRef parameterId) const;

    /** The plain bypass value is above 0.5. */
    bool isBypassed() const;

    /** 0 when bypassed, else the plain fan value. */
    float bendAmount() const;

    /** The published shimmer offset of channel 0 in octaves while shimmer is above 0, else 0. */
    float shimmerOffset() const;

    /** The band of the refraction bank for the current parameters and shimmer position. */
    RefractionBand computeRefractionBand() const;

    /** The response of the two filter stages as the parameters set them. */
    std::complex<double> evaluateFilterResponse (double frequency, double sampleRate) const;

    //==============================================================================
    // Region tests: a step with region (x0, y0)-(x1, y1) runs only when the clip
    // meets that region's smallest enclosing integer rectangle grown by 2.

    static juce::Rectangle<int> regionTestRectangle (float x0, float y0, float x1, float y1) noexcept;
    static bool regionVisible (juce::Graphics&, float x0, float y0, float x1, float y1);

    //==============================================================================
    // Live regions for the editor's partial repaints.

    /** The rectangles (design units) that change without a parameter change. */
    std::vector<juce::Rectangle<int>> getRepaintRegions() const;

    /** Not bypassed and both fan and shimmer above 0. */
    bool isAnimating() const;

    //==============================================================================
    // Painters of the sections; each in its own file.

    // Top bar (TopBar.cpp).
    void paintTopBar (juce::Graphics&);

    // Response display (ResponseDisplay.cpp).
    void paintResponseDisplay (juce::Graphics&);
    void paintResponseHeader (juce::Graphics&) const;
    void paintPlotMarks (juce::Graphics&) const;
    void paintResponseReadouts (juce::Graphics&) const;
    void drawResponseFrame (juce::Graphics&, juce::Rectangle<float> frame) const;
    void drawPlotBackground (juce::Graphics&) const;
    void drawCurveTrails (juce::Graphics&, const juce::Path& curve, const std::array<float, 456>& curveY, bool live);
    juce::ColourGradient makeBandGradient (float startX, float endX, float y, float alpha) const;

    // Controls (ControlPainters.cpp).
    void drawKnob (juce::Graphics&, const juce::String& parameterId, juce::Rectangle<int> bounds,
                   const juce::String& caption, float captionY, bool gainStyle, bool captionLit);
    void drawCutoffKnob (juce::Graphics&) const;
    void drawHorizontalSlider (juce::Graphics&, const juce::String& parameterId, float x, float centreY,
                               float width) const;
    void drawVerticalFader (juce::Graphics&, const juce::String& parameterId, float centreX, float y, float height,
                            bool enabled) const;

    // Beam section (BeamSection.cpp) and its group-delay display (GroupDelayDisplay.cpp).
    void paintBeamSection (juce::Graphics&);
    void paintGroupDelayDisplay (juce::Graphics&);
    void drawGroupDelayBackground (juce::Graphics&) const;
    void drawFrequencyRuler (juce::Graphics&) const;
    void drawScreenText (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area, float fontHeight,
                         juce::Justification, float alpha) const;

    // Bend section (BendSection.cpp); the offset is the paint's one shimmer reading.
    void paintBendSection (juce::Graphics&, float shimmerOffset) const;
    void paintBendLabel (juce::Graphics&, float amount) const;
    void paintBendReadout (juce::Graphics&) const;
    void paintBendReadout (juce::Graphics&, const juce::String& text, bool active) const;

    //==============================================================================
    /** The glyph paths of the headings drawing split into the three titles by
        each glyph's vertical centre (below 17, below 34, the rest). The
        drawing's transforms and styles are not applied. */
    static std::array<juce::Path, 3> splitSectionTitles (const juce::XmlElement& headings);

    /** The first child whose title is exactly title, or null. */
    juce::Component* findChildByTitle (const juce::String& title) const;

    //==============================================================================
    /** Test hook: while set, paint notes here which steps ran and which caches it
        rendered. */
    struct PaintTrace
    {
        std::vector<int> steps;   // in the order they ran
        int refractionRenders = 0;
        int knobShadowRenders = 0;
    };

    PaintTrace* paintTrace = nullptr;

    //==============================================================================
    // Members, in this order (destroyed in reverse).

    const juce::Colour textColour { vensa::palette::litText };
    const juce::Colour accentColour { vensa::palette::accent };
    const juce::Colour mutedColour;
    const juce::Colour valueColour { vensa::palette::ink };

    skin::GraphiteKnobLookAndFeel knobLook;       // small knobs; its monoRegular is the panel font
    skin::GraphiteKnobLookAndFeel gainKnobLook;   // the output gain knob

    KelvaProcessor& processor;

    juce::Image backgroundImage;               // 1289 x 1220, stretched over the canvas
    juce::Colour surroundColour;               // the background's mean: what the editor shows beyond the panel
    juce::Image tallCapsuleImage;              // 342 x 606
    juce::Image wideCapsuleImage;              // 606 x 342
    juce::Image bevelRingImage;                // 544 x 544, 4 px per unit
    juce::Image knobShadowCache;               // all knob shadows at device resolution
    float knobShadowScale = 0.0f;              // its pixel scale; 0 before the first paint
    juce::RectangleList<int> knobShadowArea;   // where it holds a shadow (design units)

    EmbossedImage footerWordmark;
    RefractionVisual refraction;
    BandSprites bandSprites;

    const float bendSweep = 2.0943952f;          // 2 pi / 3
    const float bendCentreAngle = -1.5707964f;   // -pi / 2
    const float bendTrackWidth = 2.2f;

    std::unique_ptr<juce::Drawable> leverDrawable;   // null when its drawing did not load: no switch is drawn
    juce::Path wordmarkPath;                         // footer wordmark, on the canvas
    juce::Path undoIconPath, saveIconPath;           // in their 16 x 11 view boxes
    std::unique_ptr<LogoLayer> logoLayer;            // null when the logo drawing did not parse
    std::array<juce::Path, 3> sectionTitles;         // FILTER, REFRACT, BEAM

    juce::Slider knobSlider;   // never shown; the slider argument of drawRotarySlider

    juce::String presetName { "INIT" };
    juce::String readoutText;
    juce::String readoutParamId;

    vensa::BarComboLookAndFeel comboLook;
    juce::ComboBox presetCombo;   // never shown; passed to comboLook's calls

    std::array<MeterState, 2> inputMeters {};
    std::array<MeterState, 2> outputMeters {};
    bool presetMenuOpen = false;
    float strikeFlash = 0.0f;

    /** 0..3 the group-delay display's background, bezel, ruler and readout;
        4 and 5 the input and output meter housings. */
    std::array<CachedLayer, 6> layers;

    /** The panel background at device resolution. */
    CachedLayer backgroundLayer;

    /** The parts of the Bend section that stand still while the shimmer moves:
        the bevel ring, disc, rim and lens (keyed on fan and bypass), the track
        and handle (normalised fan, lit), the BEND label (clamped amount) and
        the readout (text hash x 2 + active). */
    mutable CachedLayer bendLensLayer, bendArcLayer, bendLabelLayer, bendReadoutLayer;

    juce::Image shimmerGlow, shimmerGlowBlurred;

    /** The response plot at device resolution, painted on a copy of plotBaseLayer
        (what lies under its moving parts) with the shimmer strips filled
        straight into its pixels by stripFiller; the blur's scratch rows. */
    juce::Image plotLayer;
    CachedLayer plotBaseLayer;
    StripFiller stripFiller;
    std::vector<float> blurScratch;

    /** Test hook: while set, the shimmer bands and the trails are painted with
        JUCE's own path fills and strokes, the picture the faster paint follows. */
    bool referenceFills = false;

    double animationClock = 0.0;   // seconds
    double lastCurveSnapshotTime = -1.0;
    std::array<CurveTrail, 6> curveTrails;
    std::array<float, 456> previousCurveY {};
    juce::Path previousCurve;
    juce::Path curvePath, curveFillPath, bandPath;   // reused by every paint, so that a frame allocates nothing
    std::uint64_t trailCounter = 0;

    const std::array<juce::Colour, 6> bandColours;

    ResponseAnalysis analysis;

    //==============================================================================
    static constexpr int designWidth = 495;
    static constexpr int designHeight = 457;

private:
    RefractionBand refractionBandFor (float shimmerOffset) const;
    bool stepVisible (juce::Graphics&, int step, float x0, float y0, float x1, float y1);
    void paintBackground (juce::Graphics&);
    void paintFilterControls (juce::Graphics&);
    void paintModeSlider (juce::Graphics&) const;
    void paintSlopeSwitch (juce::Graphics&) const;
    void paintRefractionControls (juce::Graphics&, float offset);
    void paintDividers (juce::Graphics&);
    void paintOutputSection (juce::Graphics&);
    void paintLevelMeter (juce::Graphics&, CachedLayer& housingLayer, juce::Rectangle<float> housing,
                          juce::Rectangle<float> meter, const std::array<MeterState, 2>&, bool scaleOnRight);
    void paintKnobShadows (juce::Graphics&);
    void paintRefractionImage (juce::Graphics&, float offset);
    void paintTilt (juce::Graphics&) const;
    void noteStep (int step);

    // The response plot (ResponseDisplay.cpp): beginPlot readies its target
    // under a clip reduced to the plot, paintPlot paints the curve, trails,
    // bands and (paintPlotOverlay) the curve's strokes, scan lines and cutoff
    // marker onto it, endPlot puts it on screen. When it has pixels of its own,
    // paint hands paintPlot to plotWorker early, so that it runs while the
    // other sections are painted here, and shows it last.
    struct PlotTarget
    {
        bool direct = false, clipEmpty = true;
        float pixelScale = 1.0f;
        juce::Rectangle<int> device;
    };

    using PlotColumns = std::array<float, 456>;

    /** Under g's clip (reduced to the plot): not the reference fills, a usable scale, something to paint. */
    bool plotHasPixelsOfItsOwn (juce::Graphics&) const;
    void beginPlot (juce::Graphics&);
    void startPlotInBackground (juce::Graphics&);
    void paintPlot (juce::Graphics&);
    void traceResponseCurve (bool live, double mix, bool bendOn, PlotColumns& curveY, PlotColumns& wobble);
    void findShimmerEdges (const PlotColumns& curveY, const PlotColumns& wobble);
    void renderShimmerGlow (float intensity);
    void runSideJob();
    void paintShimmerStrips (juce::Graphics&, float intensity);
    /** Every 25 ms at most, the curve before this one becomes a trail when it moved by more than 0.12. */
    void takeCurveTrail (const juce::Path& curve, const PlotColumns& curveY);
    void paintPlotOverlay (juce::Graphics&);
    void endPlot (juce::Graphics&);
    /** Puts the plot on screen with the marks over it. */
    void showPlot (juce::Graphics&);
    double plotSampleRate() const;

    // The plot's crisp shimmer strips, filled into its pixels in two bands of
    // rows: the lower band (strips.otherRows) on stripWorker.
    struct ShimmerStrip
    {
        std::array<float, 456> lower, upper;
        juce::Colour colour;
    };

    struct StripTarget
    {
        const juce::Image::BitmapData* pixels = nullptr;
        StripFiller::Mapping mapping;
        juce::Range<int> otherRows;
    };

    void fillStrips (StripFiller&, juce::Range<int> rows);

    PlotTarget plot;
    std::optional<juce::Graphics> plotGraphics;   // on plotLayer while the plot is direct
    std::array<PlotColumns, 8> shimmerEdges;      // [k]: the lower edge of band k; [7]: the top of the last
    std::vector<ShimmerStrip> stripBatch;
    StripTarget strips;
    StripFiller otherStripFiller;

    // What glowWorker makes while the plot's fill and trails are painted: the
    // blurred glow (when the shimmer shows) and the curve's stroke outlines.
    struct SideJob
    {
        bool shimmer = false;
        float intensity = 0.0f, pixelScale = 1.0f;
    };

    SideJob sideJob;
    std::array<juce::Path, 6> curveStrokes;

    // Last, so that they stop before anything their jobs touch goes.
    PaintWorker glowWorker { [this] { runSideJob(); } };
    PaintWorker stripWorker { [this] { fillStrips (otherStripFiller, strips.otherRows); } };
    PaintWorker plotWorker { [this] { paintPlot (*plotGraphics); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaPanel)
};
