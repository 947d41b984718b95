/*
 * Drives the editor's timer by hand and checks what a tick does to the meters, the repaint
 * regions, the timer rate, the readout and the undo history. The meter tests call stepMeter
 * directly on a MeterState. The others build an editor, change parameters, panel fields or
 * processor counters, and let a tick carry the change to the panel. Time comes from a manual
 * clock, so holds and decays give the same numbers on each run. Many tests call settle first,
 * because the first tick of a fresh editor repaints the whole panel and would hide the effect
 * under test.
 */
#include <gtest/gtest.h>

#include "state/ParameterText.h"
#include "unit/editor/EditorWindowTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

using kelva_test::EditorHarness;
using Access = KelvaEditorTestAccess;
using Rects = std::vector<juce::Rectangle<int>>;

namespace
{
    // The expected lists are compared as ordered vectors, so the tests fix the order of the
    // regions as well: input meter, output meter, group delay, response display, refraction
    // visual.
    const juce::Rectangle<int> inputMeter { 343, 356, 19, 66 }, outputMeter { 454, 356, 19, 66 };
    const juce::Rectangle<int> groupDelay { 16, 367, 115, 53 }, responseDisplay { 8, 46, 479, 114 };
    const juce::Rectangle<int> refractionVisual { 228, 156, 267, 188 };

    // In seconds, as stepMeter takes it; the harness and its clock count in milliseconds.
    constexpr float tick60 = 1.0f / 60.0f;

    // Takes the value in the parameter's own units and sends it with notification, the way a host
    // change arrives. The editor therefore sees a change from outside, not an edit made with one
    // of its controls.
    void setPlain (EditorHarness& h, const juce::String& id, float plain)
    {
        auto& p = h.parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    /** Runs one tick and returns what it asked to repaint. */
    struct TickResult
    {
        int wholePanel = 0;
        Rects regions;
    };

    // The trace lives on this stack frame, so the editor's pointer to it must be cleared before
    // returning; a later tick would otherwise write to a dead object. The default step is one 60
    // Hz frame.
    TickResult tracedTick (EditorHarness& h, double dtMs = 1000.0 / 60.0)
    {
        KelvaEditor::RepaintTrace trace;
        h.editor->repaintTrace = &trace;
        h.tick (dtMs);
        h.editor->repaintTrace = nullptr;
        return { trace.wholePanel, trace.regions };
    }
}

//==============================================================================
TEST (EditorTimerMeter, SinglePeakHoldsThenFallsWhileTheBarFallsAtOnce)
{
    MeterState m;
    kelva_ui::stepMeter (m, 0.5f, tick60);
    EXPECT_FLOAT_EQ (m.level, 0.5f);
    EXPECT_FLOAT_EQ (m.peak, 0.5f);
    EXPECT_FLOAT_EQ (m.peakHold, 1.0f);

    // One second of silence in 60 steps. The bar falls 24 dB per second from the start, so 0.5
    // becomes 0.5 * 10^-1.2, about 0.032, while the peak spends the same second using up its hold
    // of 1.0.
    for (int i = 0; i < 60; ++i)
        kelva_ui::stepMeter (m, 0.0f, tick60);

    EXPECT_NEAR (m.level, 0.5f * std::pow (10.0f, -1.2f), 1e-4f);
    EXPECT_NEAR (m.peak, 0.5f, 1e-4f);

    // The second second starts with the hold used up, so the peak now falls at 12 dB per second:
    // 0.5 * 10^-0.6 is about 0.126. The wider tolerance leaves room for a hold that runs out a
    // rounding error early or late.
    for (int i = 0; i < 60; ++i)
        kelva_ui::stepMeter (m, 0.0f, tick60);

    EXPECT_NEAR (m.peak, 0.5f * std::pow (10.0f, -0.6f), 1e-3f);
    EXPECT_EQ (m.clipHold, 0.0f);
}

TEST (EditorTimerMeter, OnlyThePartOfATickAfterTheHoldLetsThePeakFall)
{
    // The fields are level, peak, peak hold and clip hold. Of the 0.2 s tick, 0.05 s uses up the
    // hold and the other 0.15 s lets the peak fall by 1.8 dB, from 0.5 to about 0.406. Applying
    // the whole tick to the fall would give 2.4 dB.
    MeterState m { 0.0f, 0.5f, 0.05f, 0.0f };
    kelva_ui::stepMeter (m, 0.0f, 0.2f);
    EXPECT_EQ (m.peakHold, 0.0f);
    EXPECT_NEAR (m.peak, 0.5f * std::pow (10.0f, -12.0f * 0.15f / 20.0f), 1e-6f);
}

TEST (EditorTimerMeter, BadInputCountsAsSilence)
{
    struct Case
    {
        const char* name;
        float x, t;
    };
    // The zero peak is the reference case: the three bad values must leave exactly the state that
    // plain silence leaves. A NaN that got into the level would stay there, since multiplying it
    // by a decay factor gives NaN again.
    const Case cases[] = {
        { "NaN peak", std::numeric_limits<float>::quiet_NaN(), tick60 },
        { "infinite peak", std::numeric_limits<float>::infinity(), tick60 },
        { "negative peak", -1.0f, tick60 },
        { "zero peak", 0.0f, tick60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MeterState m { 0.25f, 0.25f, 0.5f, 0.0f };
        kelva_ui::stepMeter (m, c.x, c.t);

        // One 60 Hz tick is 0.4 dB of fall, so the bar goes from 0.25 to about 0.239. The peak
        // stands still because its hold still has time left.
        EXPECT_NEAR (m.level, 0.25f * std::pow (10.0f, -24.0f * tick60 / 20.0f), 1e-6f);
        EXPECT_FLOAT_EQ (m.peak, 0.25f);
        EXPECT_NEAR (m.peakHold, 0.5f - tick60, 1e-6f);
        EXPECT_EQ (m.clipHold, 0.0f);
    }

    // A bad tick time moves nothing.
    for (const auto t : { std::numeric_limits<float>::quiet_NaN(), -1.0f })
    {
        // All four fields start above zero here, so a tick that moved the bar or ran down either
        // hold would show.
        MeterState m { 0.25f, 0.25f, 0.5f, 1.0f };
        kelva_ui::stepMeter (m, 0.0f, t);
        EXPECT_FLOAT_EQ (m.level, 0.25f);
        EXPECT_FLOAT_EQ (m.peakHold, 0.5f);
        EXPECT_FLOAT_EQ (m.clipHold, 1.0f);
    }
}

TEST (EditorTimerMeter, ClipLightsForOneAndAHalfSecondsAfterTheLastFullScalePeak)
{
    // Full scale itself counts as clipping: a peak of exactly 1.0 starts the clip hold.
    MeterState m;
    kelva_ui::stepMeter (m, 1.0f, tick60);
    EXPECT_FLOAT_EQ (m.clipHold, 1.5f);

    int ticks = 0;
    // 1.5 s at 60 ticks per second is 90 ticks. One tick of slack covers the rounding of repeated
    // subtraction, and the limit of 1000 ends the loop if the hold never runs down.
    while (m.clipHold > 0.0f && ticks < 1000)
    {
        kelva_ui::stepMeter (m, 0.0f, tick60);
        ++ticks;
    }

    EXPECT_NEAR (ticks, 90, 1);
}

TEST (EditorTimerMeter, TinyValuesFloorToZeroAndDropTheHold)
{
    // A peak of 0.0005 is about -66 dB. It must not start a hold, since a peak that was floored to
    // zero has nothing to keep on show.
    MeterState m;
    kelva_ui::stepMeter (m, 0.0005f, tick60);
    EXPECT_EQ (m.level, 0.0f);
    EXPECT_EQ (m.peak, 0.0f);
    EXPECT_EQ (m.peakHold, 0.0f);
}

//==============================================================================
TEST (EditorTimer, IdleTicksRepaintOnlyTheMeters)
{
    EditorHarness h;

    // A whole-panel repaint already covers the meters, so no separate regions are asked for in the
    // same tick.
    const auto first = tracedTick (h);
    EXPECT_EQ (first.wholePanel, 1);   // the hash starts at 0
    EXPECT_TRUE (first.regions.empty());

    for (int i = 0; i < 3; ++i)
    {
        const auto idle = tracedTick (h);
        EXPECT_EQ (idle.wholePanel, 0);
        EXPECT_EQ (idle.regions, (Rects { inputMeter, outputMeter }));
    }

    EXPECT_EQ (h.editor->getTimerHz(), 60);
}

TEST (EditorTimer, RefractionAnimationHalvesTheRateAndRepaintsItsRegions)
{
    EditorHarness h;
    // The animation runs with both of these above zero. settle then lets the editor pick its new
    // rate before anything is measured.
    setPlain (h, "fan", 0.5f);
    setPlain (h, "shimmer", 0.5f);
    h.settle();

    EXPECT_EQ (h.editor->getTimerHz(), 30);
    // The interval is in whole milliseconds, so integer division gives 33 ms here and 16 ms at the
    // full rate.
    EXPECT_EQ (Access::timerInterval (*h.editor), 1000 / 30);
    EXPECT_EQ (tracedTick (h).regions,
               (Rects { inputMeter, outputMeter, groupDelay, responseDisplay, refractionVisual }));

    // Bypass stops the animation although fan and shimmer keep their values, so the rate and the
    // regions go back to the idle ones.
    setPlain (h, "bypass", 1.0f);
    h.settle();

    EXPECT_EQ (h.editor->getTimerHz(), 60);
    EXPECT_EQ (Access::timerInterval (*h.editor), 1000 / 60);
    EXPECT_EQ (tracedTick (h).regions, (Rects { inputMeter, outputMeter }));
}

TEST (EditorTimer, AnyVisibleChangeRepaintsTheWholePanelOnce)
{
    struct Case
    {
        const char* name;
        std::function<void (EditorHarness&)> change;
    };

    // One entry for each kind of state the tick must notice: parameters, panel fields, processor
    // values and the visibility of a child. NaN is the awkward one, because it differs from
    // itself: a direct comparison with the last value would report a change on each tick and
    // repaint the panel without end.
    const Case cases[] = {
        { "parameter", [] (EditorHarness& h) { setPlain (h, "slope", 1.0f); } },
        { "preset name", [] (EditorHarness& h) { h.processor.presetState.setPresetName ("Other", nullptr); } },
        { "menu open", [] (EditorHarness& h) { h.panel().presetMenuOpen = true; } },
        { "readout", [] (EditorHarness& h) { h.panel().readoutParamId = "res"; } },
        { "sample rate", [] (EditorHarness& h) { h.processor.displaySampleRate = 96000.0f; } },
        { "child hidden", [] (EditorHarness& h) { h.panel().findChildByTitle ("Undo")->setVisible (false); } },
        { "NaN from a host",
          [] (EditorHarness& h) { h.parameter ("cutoff").setValue (std::numeric_limits<float>::quiet_NaN()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorHarness h;
        h.settle();

        c.change (h);
        // The first tick sees the change and the second must not, which shows that the tick has
        // stored the new state.
        EXPECT_EQ (tracedTick (h).wholePanel, 1);
        EXPECT_EQ (tracedTick (h).wholePanel, 0);
    }
}

TEST (EditorTimer, IdleClipPaintsNoDisplay)
{
    EditorHarness h;
    h.settle();
    // The clip is built from what an idle tick really asked for, so this test follows the editor's
    // regions instead of repeating them.
    const auto regions = tracedTick (h).regions;

    juce::RectangleList<int> clip;
    for (const auto& r : regions)
        clip.add (r);

    for (const float s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (s);
        juce::Image image (juce::Image::ARGB, (int) std::ceil (495 * s), (int) std::ceil (457 * s), true);
        juce::Graphics g (image);
        // The transform has to come before the clip: the regions are in panel units, and the clip
        // is read in the coordinate space that is current when it is set.
        g.addTransform (juce::AffineTransform::scale (s));
        g.reduceClipRegion (clip);

        KelvaPanel::PaintTrace trace;
        h.panel().paintTrace = &trace;
        h.panel().paint (g);
        h.panel().paintTrace = nullptr;

        const auto ran = [&trace] (int step)
        { return std::find (trace.steps.begin(), trace.steps.end(), step) != trace.steps.end(); };

        // These steps must still run, or the meters would go stale although their regions were
        // marked for repainting.
        for (const int step : { 24, 25, 27, 28 })
            EXPECT_TRUE (ran (step)) << step;

        // Top bar, displays, the sections above the meters and the footer.
        for (const int step : { 3, 5, 6, 9, 10, 15, 20, 21, 29 })
            EXPECT_FALSE (ran (step)) << step;

        // Between the two meters: only an exact region test skips the output gain knob.
        if (s == 1.0f)
        {
            // The meters span x 343 to 362 and 454 to 473. The bounding box of the clip also
            // covers the gap from 362 to 454, so a test against that box would paint the knob.
            EXPECT_FALSE (ran (26));
        }
    }
}

//==============================================================================
TEST (EditorTimer, StrikeFlashDecaysFromItsTickAndKeepsTheGroupDelayLive)
{
    EditorHarness h;
    h.settle();

    // A strike is announced by a change of the counter, which the next tick compares with the
    // value it saw before.
    h.processor.strikeCount.fetch_add (1);
    const auto strikeTick = tracedTick (h);
    EXPECT_NEAR (h.panel().strikeFlash, std::exp (-tick60 / 0.12f), 1e-6f);   // about 0.8703
    EXPECT_NE (std::find (strikeTick.regions.begin(), strikeTick.regions.end(), groupDelay), strikeTick.regions.end());

    // The strike tick is already the first tick of the decay. The flash falls from 1 with a time
    // constant of 0.12 s and reaches 0.002 after 0.12 * ln 500 s, which is about 45 ticks.
    int ticks = 1;
    while (h.panel().strikeFlash > 0.002f && ticks < 1000)
    {
        const auto r = tracedTick (h);
        // Two meters plus the group delay while the flash is above 0.002. The tick that takes it
        // to that limit or below already drops the third region.
        EXPECT_EQ (r.regions.size(), h.panel().strikeFlash > 0.002f ? 3u : 2u);
        ++ticks;
    }

    EXPECT_NEAR ((float) ticks * tick60, 0.12f * std::log (500.0f), 2.0f * tick60);   // about 0.746 s
    EXPECT_EQ (tracedTick (h).regions, (Rects { inputMeter, outputMeter }));
}

TEST (EditorTimer, CounterWrapStillFlashes)
{
    KelvaProcessor processor;
    // Set before the editor exists, so that the editor starts from the highest count. Adding one
    // then gives 0, a smaller number: the tick has to test for a different count, not for a larger
    // one.
    processor.strikeCount = 0xffffffffu;
    auto clock = std::make_shared<ManualEditorClock>();
    KelvaEditor editor (processor, clock);

    processor.strikeCount.fetch_add (1);   // wraps to 0
    clock->advance (16.0);
    editor.timerCallback();
    // One 16 ms tick leaves exp (-0.016 / 0.12), about 0.875.
    EXPECT_GT (editor.getPanel().strikeFlash, 0.8f);
}

TEST (EditorTimer, TicksTakeThePeaksAndClampTheirTime)
{
    EditorHarness h;
    // Gets the first tick out of the way, so that the clock differences below belong to the ticks
    // being tested.
    h.tick();

    h.processor.inputPeak[0] = 0.5f;
    h.processor.outputPeak[1] = std::numeric_limits<float>::quiet_NaN();
    const auto clockBefore = h.panel().animationClock;
    h.tick (5000.0);   // a stalled message thread

    // Five seconds are cut to 0.2 s, so a stall does not make the animation jump. At the other
    // end, a tick with no time passed still counts as 0.001 s.
    EXPECT_NEAR (h.panel().animationClock - clockBefore, 0.2, 1e-6);
    EXPECT_FLOAT_EQ (h.panel().inputMeters[0].peak, 0.5f);
    // Taking a peak also resets it to zero, so the same peak is not shown again on the next tick.
    // The NaN is cleared in the same way and reaches the meter as silence.
    EXPECT_EQ (h.processor.inputPeak[0].load(), 0.0f);
    EXPECT_EQ (h.processor.outputPeak[1].load(), 0.0f);
    EXPECT_EQ (h.panel().outputMeters[1].level, 0.0f);

    const auto before = h.panel().animationClock;
    h.tick (0.0);
    EXPECT_NEAR (h.panel().animationClock - before, 0.001, 1e-6);
}

TEST (EditorTimer, TickCopiesThePresetNameAndRefreshesTheReadoutText)
{
    EditorHarness h;
    // The name and the readout parameter are changed without telling the panel, so the text can
    // come only from the tick.
    h.processor.presetState.setPresetName ("Glass", nullptr);
    h.panel().readoutParamId = "mix";
    setPlain (h, "mix", 0.25f);
    h.tick();

    EXPECT_EQ (h.panel().presetName, "Glass");
    EXPECT_EQ (h.panel().readoutText, parameterDisplayText (h.parameter ("mix"), true));

    // An identifier that names no parameter leaves the text alone.
    h.panel().readoutParamId = "nothing";
    h.panel().readoutText = "kept";
    h.tick();
    EXPECT_EQ (h.panel().readoutText, "kept");
}

//==============================================================================
TEST (EditorTimerTracking, OutsideChangesTakeTheReadoutWithAHold)
{
    struct Step
    {
        double atMs;                                          // after the previous step
        std::vector<std::pair<const char*, float>> changes;   // plain values
        bool buttonHeld;
        const char* expected;
    };

    // The steps share one editor and build on each other. Three parameters changed within one tick
    // count as a bulk change and leave the readout alone, while two do not. In the step that
    // expects drive, mix is set first, so it is the order of the watched list that decides and not
    // the order of arrival.
    const Step steps[] = {
        { 16.0, { { "cutoff", 1500.0f } }, false, "cutoff" },
        { 100.0, { { "res", 0.6f } }, false, "cutoff" },                                    // inside the hold
        { 50.0, { { "cutoff", 2000.0f }, { "res", 0.7f } }, false, "cutoff" },              // keeps following it
        { 400.0, { { "res", 0.8f } }, false, "res" },                                       // the hold ran out
        { 400.0, { { "drive", 0.5f }, { "mix", 0.3f }, { "fan", 0.3f } }, false, "res" },   // bulk change
        { 400.0, { { "cutoff", 3000.0f } }, true, "res" },                                  // the user is dragging
        { 400.0, { { "mix", 0.4f }, { "drive", 0.6f } }, false, "drive" },                  // list order decides
        { 400.0, { { "slope", 1.0f } }, false, "drive" },                                   // not watched
    };

    EditorHarness h;
    h.settle();

    int index = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (index++);

        for (const auto& [id, value] : step.changes)
            setPlain (h, id, value);

        if (step.buttonHeld)
        {
            // The held button lasts for this scope, so it covers this one tick and is released
            // before the next step.
            kelva_test::ScopedButtonHeld held;
            h.tick (step.atMs);
        }
        else
        {
            h.tick (step.atMs);
        }

        EXPECT_EQ (h.panel().readoutParamId, juce::String (step.expected));
    }

    // The text must belong to the last identifier taken, with the value drive received in the same
    // step.
    EXPECT_EQ (h.panel().readoutText, parameterDisplayText (h.parameter ("drive"), true));
}

TEST (EditorTimerTracking, PointingAtAnotherControlEndsTheHoldAtOnce)
{
    EditorHarness h;
    h.settle();

    setPlain (h, "cutoff", 1500.0f);
    h.tick();
    ASSERT_EQ (h.panel().readoutParamId, "cutoff");

    // The user points at mix: the hold on cutoff no longer applies.
    auto& mix = h.control ("mix");
    // The hold belongs to the parameter that took the readout. Once the readout shows another one,
    // a change from outside may take it at once, here only 20 ms after the pointer moved.
    mix.mouseEnter (kelva_test::mouseEvent (mix, { 5, 5 }, { 5, 5 }, {}));
    EXPECT_EQ (h.panel().readoutParamId, "mix");

    setPlain (h, "res", 0.6f);
    h.tick (20.0);
    EXPECT_EQ (h.panel().readoutParamId, "res");
    EXPECT_EQ (Access::lastChangedId (*h.editor), "res");
}

TEST (EditorTimerTracking, HoldSurvivesTheWrapOfTheMillisecondCounter)
{
    EditorHarness h;
    // The counter has 32 bits. The elapsed time must be an unsigned difference: from 4294967212 to
    // 66 is 150 ms modulo 2^32, whereas comparing the two numbers directly would make the later
    // time look earlier.
    h.clock->set (4294967296.0 - 100.0);   // 100 ms before the counter wraps
    h.settle();

    setPlain (h, "cutoff", 1500.0f);
    h.tick (16.0);
    ASSERT_EQ (h.panel().readoutParamId, "cutoff");

    setPlain (h, "res", 0.6f);
    h.tick (150.0);   // past the wrap, still inside the hold
    EXPECT_EQ (h.panel().readoutParamId, "cutoff");

    // Now 350 ms after cutoff changed. The change to res that was ignored at 150 ms did not extend
    // the hold.
    setPlain (h, "res", 0.7f);
    h.tick (200.0);
    EXPECT_EQ (h.panel().readoutParamId, "res");
}

//==============================================================================
TEST (EditorTimerControls, UserEditsOfValueControlsSetTheReadoutAndRepaint)
{
    EditorHarness h;
    h.settle();

    // Declared after the harness and so destroyed before it, which is why the pointer is reset by
    // hand further down.
    KelvaEditor::RepaintTrace trace;
    h.editor->repaintTrace = &trace;

    auto& res = h.control ("res");
    res.mouseDown (kelva_test::mouseEvent (res, { 20, 20 }, { 20, 20 }, kelva_test::leftButton));
    res.mouseDrag (kelva_test::mouseEvent (res, { 20, 0 }, { 20, 20 }, kelva_test::leftButton));
    res.mouseUp (kelva_test::mouseEvent (res, { 20, 0 }, { 20, 20 }, kelva_test::leftButton));

    // No tick has run since the drag, so the control's own edit path has set the readout and asked
    // for the repaint.
    EXPECT_EQ (h.panel().readoutParamId, "res");
    EXPECT_EQ (h.panel().readoutText, parameterDisplayText (h.parameter ("res"), true));
    EXPECT_GT (trace.wholePanel, 0);

    // A toggle does not take the readout.
    auto& slope = h.control ("slope");
    slope.mouseDown (kelva_test::mouseEvent (slope, { 5, 5 }, { 5, 5 }, kelva_test::leftButton));
    slope.mouseUp (kelva_test::mouseEvent (slope, { 5, 5 }, { 5, 5 }, kelva_test::leftButton));
    EXPECT_EQ (h.panel().readoutParamId, "res");
    EXPECT_EQ (h.raw ("slope"), 1.0f);

    h.editor->repaintTrace = nullptr;

    // The user's own change does not come back through the tracking as an outside one.
    h.tick();
    EXPECT_EQ (h.panel().readoutParamId, "res");
}

TEST (EditorTimerControls, TriggerChangesFromAnySourceSwitchTheBeamKnobsAtOnce)
{
    EditorHarness h;
    // The knobs change places while the parameter notifies its listeners, so the layout does not
    // wait for the timer.
    setPlain (h, "beamTrig", 1.0f);   // no tick in between
    EXPECT_FALSE (h.control ("beamRate").isVisible());
    EXPECT_TRUE (h.control ("beamDivision").isVisible());
}

//==============================================================================
TEST (EditorTimerUndo, UndoTakesBackAClickMadeJustBefore)
{
    EditorHarness h;
    h.settle();
    ASSERT_FALSE (h.processor.undoManager.canUndo());

    auto& slope = h.control ("slope");
    slope.mouseDown (kelva_test::mouseEvent (slope, { 5, 5 }, { 5, 5 }, kelva_test::leftButton));
    slope.mouseUp (kelva_test::mouseEvent (slope, { 5, 5 }, { 5, 5 }, kelva_test::leftButton));
    ASSERT_EQ (parameterDisplayText (h.parameter ("slope"), true), "24 dB");

    // Nothing ticks or flushes between the click and this press, so the edit has to reach the
    // history within these mouse calls.
    auto& undo = *h.panel().findChildByTitle ("Undo");
    undo.mouseDown (kelva_test::mouseEvent (undo, { 5, 5 }, { 5, 5 }, kelva_test::leftButton));
    undo.mouseUp (kelva_test::mouseEvent (undo, { 5, 5 }, { 5, 5 }, kelva_test::leftButton));

    EXPECT_EQ (parameterDisplayText (h.parameter ("slope"), true), "12 dB");
    // One undo empties the history, so the click was recorded as a single step.
    EXPECT_FALSE (h.processor.undoManager.canUndo());
}

TEST (EditorTimerUndo, OneUndoTakesBackOnlyTheLastEditAndLeavesTheReadout)
{
    EditorHarness h;
    h.settle();

    const auto resBefore = h.raw ("res");
    h.control ("cutoff").setNormalisedValue (0.8f);
    const auto cutoffAfter = h.raw ("cutoff");
    // The two edits must land in separate undo steps even though nothing is flushed between them;
    // merged, one undo would take cutoff back as well.
    h.control ("res").setNormalisedValue (0.9f);   // no flush between the two edits
    h.tick();
    // Points the readout elsewhere, so that the value change made by undo would show if the
    // tracking took it for a change from outside.
    h.panel().readoutParamId = "mix";

    h.editor->undoLastChange();
    EXPECT_EQ (h.raw ("res"), resBefore);
    EXPECT_EQ (h.raw ("cutoff"), cutoffAfter);

    h.tick();
    EXPECT_EQ (h.panel().readoutParamId, "mix");
}

TEST (EditorTimerUndo, HostAutomationDuringAGestureIsTakenBackWithIt)
{
    EditorHarness h;
    h.settle();

    const auto cutoffBefore = h.raw ("cutoff");
    const auto resBefore = h.raw ("res");
    auto& cutoff = h.control ("cutoff");
    auto& res = h.parameter ("res");

    cutoff.mouseDown (kelva_test::mouseEvent (cutoff, { 40, 40 }, { 40, 40 }, kelva_test::leftButton));
    cutoff.mouseDrag (kelva_test::mouseEvent (cutoff, { 40, 10 }, { 40, 40 }, kelva_test::leftButton));
    // Moves res to the far side of its range, so the value is sure to change whatever the default
    // is.
    res.setValueNotifyingHost (res.getValue() < 0.5f ? 0.9f : 0.1f);
    cutoff.mouseUp (kelva_test::mouseEvent (cutoff, { 40, 10 }, { 40, 40 }, kelva_test::leftButton));
    // Brings the values still waiting into the history. The automation must join the gesture's
    // step, so that a single undo restores both parameters and leaves nothing behind.
    h.processor.presetState.flushPendingValues();

    // Without a real change in both, the comparisons after the undo would pass without proving
    // anything.
    ASSERT_NE (h.raw ("cutoff"), cutoffBefore);
    ASSERT_NE (h.raw ("res"), resBefore);

    h.editor->undoLastChange();
    EXPECT_EQ (h.raw ("cutoff"), cutoffBefore);
    EXPECT_EQ (h.raw ("res"), resBefore);
    EXPECT_FALSE (h.processor.undoManager.canUndo());
}

TEST (EditorTimerUndo, UndoWithAnEmptyHistoryChangesNothing)
{
    EditorHarness h;
    h.settle();

    // Compares all parameters, since a stray undo could touch one that the test does not name. The
    // tick afterwards confirms that nothing visible moved either.
    std::vector<float> before;
    for (auto* p : h.processor.getParameters())
        before.push_back (p->getValue());

    h.editor->undoLastChange();

    std::vector<float> after;
    for (auto* p : h.processor.getParameters())
        after.push_back (p->getValue());

    EXPECT_EQ (after, before);
    EXPECT_EQ (tracedTick (h).wholePanel, 0);
}
