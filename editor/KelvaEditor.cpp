/*
 * Builds the plug-in's editor and keeps its painted panel in step with the processor. The
 * constructor lays controls over the panel and starts a timer; each tick copies the preset name,
 * meter peaks and strike count into the panel, then compares a hash of the visible state to choose
 * between a full repaint and the live regions. The readout is taken either by a user action,
 * through controlChanged, or by a parameter that moves by itself, through trackChangedParameter.
 * Both write panel.readoutParamId, from which the readout text is made.
 */
#include "editor/KelvaEditor.h"

#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"
#include "state/ParameterText.h"
#include "state/PresetState.h"

#include "editor/panel/PanelLayout.h"
#include "editor/presets/PresetMenu.h"
#include "editor/sections/InputTrimControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    using Kind = KelvaControl::Kind;

    struct TooltipPair
    {
        const char* parameterId;
        const char* text;
    };

    const TooltipPair tooltips[] = {
        { ParameterIds::drive, "Saturate resonance" },
        { ParameterIds::mode, "Filter morph" },
        { ParameterIds::fan, "Spreads frequency arrival times" },
        { ParameterIds::tilt, "Moves refraction band\nabove/below cutoff" },
        { ParameterIds::spread, "Sets refracted freq\nwidth in octaves" },
        { ParameterIds::shimmer, "Moves refraction over time" },
        { ParameterIds::rate, "SHIMMER speed" },
        { ParameterIds::beamTrig, "Free, synced or input-triggered strikes" },
        { ParameterIds::beamLevel, "Strikes the filter" },
        { ParameterIds::beamRate, "Strike rate" },
        { ParameterIds::beamDivision, "Strike note value" },
        { ParameterIds::beamSens, "Strike threshold" },
        { ParameterIds::beamSource, "Selects the strike detection source" },
        { ParameterIds::beamSourceAudio, "Excites Beam with the main input\nOff retains the original strike" },
    };

    juce::String tooltipFor (const juce::String& parameterId)
    {
        for (const auto& pair : tooltips)
            if (parameterId == pair.parameterId)
                return juce::String::fromUTF8 (pair.text);

        return {};
    }

    bool isWatchedKind (Kind kind) noexcept
    {
        return kind == Kind::knob || kind == Kind::horizontalSlider || kind == Kind::verticalFader;
    }

    constexpr std::uint64_t hashStart = 0x14650FB0739D0383ull;
    constexpr std::uint64_t hashPrime = 0x100000001B3ull;

    // XOR, then a multiplication that wraps at 64 bits. The result depends on the order of the
    // values, so two parameters that swap values normally change the hash too.
    void mix (std::uint64_t& h, std::uint64_t v) noexcept { h = (h ^ v) * hashPrime; }

    // A normalised value in millionths, rounded half to even; a host may send NaN.
    std::uint64_t hashedValue (float normalised) noexcept
    {
        auto scaled = normalised * 1000000.0f;

        if (! std::isfinite (scaled))
            scaled = 0.0f;

        // The upper limit is the largest float below 2^31, so the cast to int32 stays in range.
        // 0.5 hashes as 500000; a move smaller than about a millionth may leave the hash as it
        // was.
        scaled = std::nearbyint (std::clamp (scaled, -2147483648.0f, 2147483520.0f));
        return (std::uint64_t) (std::int64_t) (std::int32_t) scaled;
    }

    std::uint64_t hashedSampleRate (float rate) noexcept
    {
        if (! std::isfinite (rate))
            return 0;

        return (std::uint64_t) (std::int64_t) std::clamp ((double) rate, -9.0e18, 9.0e18);
    }

    // NaN compares unequal even to itself; here it counts as a change on either side.
    bool differs (float a, float b) noexcept { return std::isnan (a) || std::isnan (b) || a != b; }
}

//==============================================================================
KelvaEditor::KelvaEditor (KelvaProcessor& p, std::shared_ptr<const EditorClock> clockToUse)
    : juce::AudioProcessorEditor (p),
      clock (clockToUse != nullptr ? std::move (clockToUse) : std::make_shared<const EditorClock>()),
      lastTickMs (clock->millisecondCounterHiRes()), processor (p), panel (p)
{
    setLookAndFeel (&menuStyle);
    tooltipWindow.setLookAndFeel (&tooltipStyle);
    setOpaque (true);
    addAndMakeVisible (panel);

    // Bounds are in the panel's unscaled canvas coordinates. The order matters: children added
    // later lie on top, and the watch list follows it, which decides ties in
    // trackChangedParameter.
    addControl (ParameterIds::cutoff, panel_layout::cutoff.toRectangle(), Kind::knob);
    addControl (ParameterIds::res, panel_layout::res.toRectangle(), Kind::knob);
    addControl (ParameterIds::drive, panel_layout::drive.toRectangle(), Kind::knob);
    addControl (ParameterIds::mix, panel_layout::mix.toRectangle(), Kind::knob);
    addControl (ParameterIds::mode, panel_layout::mode.toRectangle(), Kind::horizontalSlider);
    addControl (ParameterIds::slope, panel_layout::slope.toRectangle(), Kind::toggle);
    addControl (ParameterIds::fan, panel_layout::fan.toRectangle(), Kind::knob);
    addControl (ParameterIds::tilt, panel_layout::tilt.toRectangle(), Kind::horizontalSlider);
    addControl (ParameterIds::spread, panel_layout::spread.toRectangle(), Kind::knob);
    addControl (ParameterIds::shimmer, panel_layout::shimmer.toRectangle(), Kind::knob);
    addControl (ParameterIds::rate, panel_layout::rate.toRectangle(), Kind::knob);
    addControl (ParameterIds::beamTrig, panel_layout::beamTrig.toRectangle(), Kind::selector);
    addControl (ParameterIds::beamLevel, panel_layout::beamLevel.toRectangle(), Kind::knob);
    addControl (ParameterIds::beamRate, panel_layout::beamRate.toRectangle(), Kind::knob);
    addControl (ParameterIds::beamDivision, panel_layout::beamDivision.toRectangle(), Kind::knob);
    addControl (ParameterIds::beamSens, panel_layout::beamSens.toRectangle(), Kind::verticalFader);
    addControl (ParameterIds::beamSource, panel_layout::beamSource.toRectangle(), Kind::toggle);
    addControl (ParameterIds::beamSourceAudio, panel_layout::beamSourceAudio.toRectangle(), Kind::toggle);
    addControl (ParameterIds::outGain, panel_layout::outGain.toRectangle(), Kind::knob);

    trimControl = std::make_unique<quorvel::InputTrimControl> (processor.presetState, panel.getPanelFont (6.5f));
    panel.addAndMakeVisible (*trimControl);
    trimControl->setBounds (quorvel::InputTrimControl::canvasBounds());

    addControl (ParameterIds::bypass, panel_layout::bypass.toRectangle(), Kind::toggle);

    addAction (
        "Undo", panel_layout::undo.toRectangle(), [this] { undoLastChange(); }, false);
    addAction (
        "Save preset", panel_layout::savePreset.toRectangle(), [this] { showSaveWindow(); }, false);
    addAction (
        "Choose preset", panel_layout::choosePreset.toRectangle(), [this] { showPresetMenu(); }, true);

    // Relies on the preset action being the last one added; the pointer does not own it.
    presetButton = actions.getLast();

    copyPresetName();
    panel.readoutText.clear();

    setResizable (true, false);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);

    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (495.0 / 457.0);

    // Takes the current count as the baseline, so strikes from before the editor opened cause no
    // flash.
    lastStrikeCount = processor.strikeCount.load (std::memory_order_relaxed);
    updateBeamControlVisibility();
    setPresetWindows (std::make_unique<KelvaPresetWindows> (*this));
    setSize (minimumWidth, minimumHeight);
    // Last, so that a tick finds a fully built editor.
    startTimerHz (timerHz);
}

KelvaEditor::~KelvaEditor()
{
    stopTimer();

    // Comes before the controls go, because an open window may still refer to the editor and its
    // preset button.
    if (presetWindows != nullptr)
        presetWindows->closeAll();

    tooltipWindow.setLookAndFeel (nullptr);

    presetButton = nullptr;
    controls.clear (true);
    actions.clear (true);

    setLookAndFeel (nullptr);
}

//==============================================================================
void KelvaEditor::addControl (const juce::String& parameterId, juce::Rectangle<int> bounds, Kind kind)
{
    auto* parameter = processor.presetState.getParameter (parameterId);
    jassert (parameter != nullptr);

    if (parameter == nullptr)
        return;

    // The lambda holds this and the parameter, so a control must not outlive the editor. The flush
    // writes pending values into the state before a new edit begins.
    auto* control = controls.add (std::make_unique<KelvaControl> (
        *parameter, &processor.undoManager, kind,
        [this, parameter, kind] (bool byUser) { controlChanged (*parameter, kind, byUser); },
        KelvaControl::makeStateFlush (processor.presetState)));

    panel.addAndMakeVisible (control);
    control->setBounds (bounds);
    control->setTooltip (tooltipFor (parameterId));

    // The last value starts as the current one, so the first tick does not mistake it for a
    // change.
    if (isWatchedKind (kind))
        if (auto* raw = processor.presetState.getRawParameterValue (parameterId))
            watchList.push_back ({ raw, raw->load (std::memory_order_relaxed), parameter->paramID });
}

void KelvaEditor::addAction (const juce::String& text, juce::Rectangle<int> bounds, std::function<void()> callback,
                             bool fireOnPress)
{
    auto* action = actions.add (std::make_unique<KelvaAction> (std::move (callback), fireOnPress));
    action->setTitle (text);
    action->setTooltip ({});
    action->setWantsKeyboardFocus (true);

    panel.addAndMakeVisible (action);
    action->setBounds (bounds);
}

//==============================================================================
void KelvaEditor::paint (juce::Graphics& g)
{
    // Left out: what the panel surely covers (its stretched background fades over
    // its last pixel), so that the editor's paint costs nothing on the panel's repaints.
    const auto s = panel.getTransform().mat00;   // a uniform scale
    g.excludeClipRegion ({ (int) std::floor ((float) KelvaPanel::designWidth * s) - 1,
                           (int) std::floor ((float) KelvaPanel::designHeight * s) - 1 });
    g.fillAll (panel.surroundColour);
}

void KelvaEditor::resized()
{
    // The smaller ratio wins so that the whole canvas fits. 700 x 548 gives min (1.199, 1.414) =
    // 1.199 and leaves a strip on the right.
    const auto s = std::min ((float) getHeight() / 457.0f, (float) getWidth() / 495.0f);

    panel.setBounds (0, 0, KelvaPanel::designWidth, KelvaPanel::designHeight);

    // A zero-sized editor has no scale to show the panel at.
    if (std::isfinite (s) && s > 0.0f)
        panel.setTransform (juce::AffineTransform::scale (s));
}

//==============================================================================
void KelvaEditor::setPresetWindows (std::unique_ptr<PresetWindows> windows)
{
    if (presetWindows != nullptr)
        presetWindows->closeAll();

    presetWindows = std::move (windows);
}

void KelvaEditor::showPresetMenu()
{
    if (presetWindows != nullptr)
        presetWindows->showPresetMenu();
}

void KelvaEditor::showSaveWindow()
{
    if (presetWindows != nullptr)
        presetWindows->showSaveWindow();
}

//==============================================================================
void KelvaEditor::copyPresetName()
{
    juce::String name;

    {
        const juce::ScopedLock lock (processor.presetState.nameLock);
        name = processor.presetState.presetName;
    }

    panel.presetName = name;
}

void KelvaEditor::updateReadoutText()
{
    if (panel.readoutParamId.isEmpty())
        return;

    if (auto* parameter = processor.presetState.getParameter (panel.readoutParamId))
        panel.readoutText = parameterDisplayText (*parameter, true);
}

void KelvaEditor::repaintWholePanel()
{
    if (repaintTrace != nullptr)
        ++repaintTrace->wholePanel;

    panel.repaint();
}

void KelvaEditor::repaintPanelRegion (juce::Rectangle<int> area)
{
    if (repaintTrace != nullptr)
        repaintTrace->regions.push_back (area);

    panel.repaint (area);
}

//==============================================================================
void KelvaEditor::timerCallback()
{
    // These three run before the hash, which covers the name, the readout parameter and its text.
    // Tracking comes before the text so that a new parameter appears with its own value in the
    // same tick.
    copyPresetName();
    trackChangedParameter();
    updateReadoutText();

    const auto now = clock->millisecondCounterHiRes();
    auto t = (float) ((now - lastTickMs) * 0.001);
    // Seconds since the last tick, kept to 0.001..0.2. A three-second stall counts as 0.2 s, so
    // nothing jumps, and a clock that stands still or runs backwards still gives a small positive
    // step.
    t = std::isfinite (t) ? std::clamp (t, 0.001f, 0.2f) : 0.001f;
    lastTickMs = now;
    panel.animationClock += t;

    for (size_t k = 0; k < 2; ++k)
    {
        // The exchange reads the peak and resets it in one atomic step, so a peak written just
        // afterwards is left for the next tick and not lost.
        kelva_ui::stepMeter (panel.inputMeters[k], processor.inputPeak[k].exchange (0.0f), t);
        kelva_ui::stepMeter (panel.outputMeters[k], processor.outputPeak[k].exchange (0.0f), t);
    }

    // Only inequality counts, so a wrap of the counter still flashes.
    const auto strikes = processor.strikeCount.load (std::memory_order_relaxed);

    if (strikes != lastStrikeCount)
    {
        lastStrikeCount = strikes;
        panel.strikeFlash = 1.0f;
    }

    // Decays with a time constant of 0.12 s at either timer rate. It also runs on the tick of the
    // strike, so at 60 Hz a new flash is first painted at about 0.87.
    panel.strikeFlash *= std::exp (-t / 0.12f);

    updateBeamControlVisibility();

    const auto h = computeStateHash();

    // Meters, strike flash and clock are not hashed, as they would force a full repaint on nearly
    // every tick; while the hash stands still, the panel names the regions to repaint.
    if (h == lastHash)
    {
        for (const auto& region : panel.getRepaintRegions())
            repaintPanelRegion (region);
    }
    else
    {
        lastHash = h;
        repaintWholePanel();
    }

    // An animating panel is refreshed at half the rate. The timer is restarted only on a switch,
    // and the steps above use measured time, so their speed does not change with the rate.
    const auto rate = panel.isAnimating() ? 30 : 60;

    if (rate != timerHz)
    {
        timerHz = rate;
        startTimerHz (timerHz);
    }
}

void KelvaEditor::trackChangedParameter()
{
    int changed[3] {};
    int numChanged = 0;

    for (int i = 0; i < (int) watchList.size(); ++i)
    {
        auto& entry = watchList[(size_t) i];
        const auto value = entry.raw->load (std::memory_order_relaxed);

        if (differs (value, entry.last))
        {
            // Updated even if this tick is then ignored, so that a skipped change is not reported
            // later.
            entry.last = value;

            if (numChanged < 3)
                changed[numChanged] = i;

            ++numChanged;
        }
    }

    // Three or more changes in one tick are taken for a bulk change such as a preset load. With a
    // mouse button down, the readout is left to controlChanged.
    if (numChanged == 0 || numChanged > 2 || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;

    // A user action has moved the readout elsewhere since, so the earlier parameter loses its
    // hold.
    if (lastChangedId.isNotEmpty() && lastChangedId != panel.readoutParamId)
        lastChangedId.clear();

    const auto now = clock->millisecondCounter();
    const WatchEntry* taken = nullptr;

    // The parameter that has the readout keeps it for as long as it goes on changing, even after
    // the hold time.
    for (int n = 0; n < numChanged; ++n)
        if (lastChangedId.isNotEmpty() && watchList[(size_t) changed[n]].paramId == lastChangedId)
            taken = &watchList[(size_t) changed[n]];

    // Another parameter must wait until the hold has run out. Taken as signed, a hold until 100
    // seen at 4294967196 leaves 200 ms, across the wrap.
    if (taken == nullptr)
    {
        // Wrap-safe: the counter wraps about every 49.7 days.
        if (lastChangedId.isNotEmpty() && (std::int32_t) (holdUntilMs - now) > 0)
            return;

        // Set on a takeover and not renewed by later changes. With two newcomers the one added
        // first wins, so cutoff comes before res.
        holdUntilMs = now + 300u;
        taken = &watchList[(size_t) changed[0]];
    }

    lastChangedId = taken->paramId;
    panel.readoutParamId = taken->paramId;
}

void KelvaEditor::resyncWatchList()
{
    for (auto& entry : watchList)
        entry.last = entry.raw->load (std::memory_order_relaxed);
}

std::uint64_t KelvaEditor::computeStateHash() const
{
    auto h = hashStart;

    for (auto* parameter : processor.getParameters())
        mix (h, hashedValue (parameter->getValue()));

    mix (h, (std::uint64_t) panel.presetName.hashCode64());
    mix (h, panel.presetMenuOpen ? 1u : 0u);
    mix (h, (std::uint64_t) panel.readoutParamId.hashCode64());
    mix (h, (std::uint64_t) panel.readoutText.hashCode64());
    mix (h, hashedSampleRate (processor.displaySampleRate.load (std::memory_order_relaxed)));

    // Each child adds visible (1), mouse over (2) and pressed (4), so a hovered, pressed control
    // gives 7. A value box opened on the panel is a child as well and changes the hash by being
    // there.
    for (auto* child : panel.getChildren())
    {
        std::uint64_t state = 0;

        if (child->isVisible())
            state |= 1;
        if (child->isMouseOver (true))
            state |= 2;
        if (child->isMouseButtonDown (true))
            state |= 4;

        mix (h, state);
    }

    return h;
}

//==============================================================================
void KelvaEditor::controlChanged (juce::RangedAudioParameter& parameter, Kind kind, bool byUser)
{
    // A change from the host or an undo does not take the readout here; it only refreshes the text
    // if the parameter is already shown.
    if (byUser && isWatchedKind (kind))
        panel.readoutParamId = parameter.paramID;

    if (panel.readoutParamId == parameter.paramID)
        panel.readoutText = parameterDisplayText (parameter, true);

    updateBeamControlVisibility();
    repaintWholePanel();
}

void KelvaEditor::updateBeamControlVisibility()
{
    auto* trig = processor.presetState.getParameter (ParameterIds::beamTrig);
    auto* rate = processor.presetState.getParameter (ParameterIds::beamRate);
    auto* division = processor.presetState.getParameter (ParameterIds::beamDivision);

    if (trig == nullptr || rate == nullptr || division == nullptr)
        return;

    // The parameter's own value, not the raw-value pointer: JUCE tells the most
    // recently added listener first, so inside a change notification of the
    // trigger (a control's callback) the raw value still holds the old mode.
    const auto plain = trig->convertFrom0to1 (trig->getValue());
    // Limited before rounding, so that an outlying value cannot overflow. NaN becomes -1, which
    // hides both controls, as does a third mode, 2.
    const long mode = std::isfinite (plain) ? std::lround (std::clamp (plain, -1.0f, 3.0f)) : -1;

    // KelvaControl takes its title from getName (80) as well, which is what makes this match work;
    // the length must stay the same in both places.
    const auto rateName = rate->getName (80);
    const auto divisionName = division->getName (80);

    for (auto* control : controls)
    {
        if (control->getTitle() == rateName)
            control->setVisible (mode == 0);
        else if (control->getTitle() == divisionName)
            control->setVisible (mode == 1);
    }
}

void KelvaEditor::undoLastChange()
{
    {
        // Held across both calls, so that nobody else taking this lock can alter the state between
        // the flush and the undo.
        const juce::ScopedLock lock (processor.presetState.stateLock);

        // A change made just now is not in the undo history until it is flushed.
        processor.presetState.flushPendingValues();
        processor.undoManager.undo();
    }

    // Otherwise the next tick would see the undone values as outside changes and could move the
    // readout.
    resyncWatchList();
}
