/*
 * Checks the plugin editor's size, child order, layout, scaling, painting, hit areas, tooltips,
 * preset actions and lifetime. Tests usually build an EditorHarness, which owns a processor and an
 * editor on a hand-moved clock. They change a parameter or the editor's size, call tick() to run
 * the timer callback, and read the components back. KelvaEditorTestAccess reaches private state,
 * and RecordingPresetWindows stands in for the preset windows. The literal control rectangles are
 * in the panel's own 495 x 457 coordinates, before scaling.
 */
#include <gtest/gtest.h>

#include "unit/editor/EditorWindowTestSupport.h"

#include <cmath>
#include <vector>

using kelva_test::EditorHarness;
using Access = KelvaEditorTestAccess;

namespace
{
    // Parameter ids in the order the panel adds their controls. Bypass is absent because the trim
    // control comes before it: these 19 take child indices 0 to 18, the trim takes 19 and bypass
    // 20.
    const char* const controlOrder[] = {
        "cutoff",    "res",      "drive",        "mix",      "mode",       "slope",
        "fan",       "tilt",     "spread",       "shimmer",  "rate",       "beamTrig",
        "beamLevel", "beamRate", "beamDivision", "beamSens", "beamSource", "beamSourceAudio",
        "outGain",
    };

    // Opens nothing and records the calls. The editor owns the instance, so the results go to a
    // Log outside it that can still be read once the editor is gone.
    struct RecordingPresetWindows final : KelvaEditor::PresetWindows
    {
        struct Log
        {
            int menus = 0, saves = 0, closes = 0;
            // Stays -1 until closeAll() runs, so a close that never came cannot pass for a panel
            // without children.
            int panelChildrenAtFirstClose = -1;
        };

        RecordingPresetWindows (Log& l, KelvaPanel& p) : log (l), panel (&p) {}

        void showPresetMenu() override { ++log.menus; }
        void showSaveWindow() override { ++log.saves; }

        void closeAll() override
        {
            // The post-increment lets only the first close record the child count, while later
            // calls still raise the total.
            if (log.closes++ == 0)
                log.panelChildrenAtFirstClose = panel->getNumChildComponents();
        }

        Log& log;
        // Not owned. closeAll() reads it, so the editor has to make that call before it destroys
        // the panel.
        KelvaPanel* panel;
    };

    void setTrigger (EditorHarness& h, float plainMode)
    {
        // setValueNotifyingHost() takes the normalised 0 to 1 range, so the plain mode number is
        // converted first.
        auto& trig = h.parameter ("beamTrig");
        trig.setValueNotifyingHost (trig.convertTo0to1 (plainMode));
    }
}

//==============================================================================
TEST (EditorWindow, CreateEditorBuildsTheEditorAtItsOpeningSize)
{
    // Declared before the editor so that it is destroyed after it. In JUCE it is
    // createEditorIfNeeded() that records an active editor, so this test needs no
    // editorBeingDeleted() call.
    KelvaProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    auto* kelvaEditor = dynamic_cast<KelvaEditor*> (editor.get());
    ASSERT_NE (kelvaEditor, nullptr);

    EXPECT_EQ (editor->getWidth(), 594);
    EXPECT_EQ (editor->getHeight(), 548);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (kelvaEditor->getTimerHz(), 60);
    EXPECT_TRUE (Access::timerRunning (*kelvaEditor));
    // Integer division gives 16, as JUCE timers count whole milliseconds.
    EXPECT_EQ (Access::timerInterval (*kelvaEditor), 1000 / 60);

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 594);
    EXPECT_EQ (constrainer->getMinimumHeight(), 548);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1188);
    // The limits are whole pixels close to the ratio: 1188 / 1.08315 is 1096.8, hence 1097, and
    // 594 / 1.08315 is 548.4, hence 548.
    EXPECT_EQ (constrainer->getMaximumHeight(), 1097);
    // This is 495 / 457, the panel's unscaled width over its height.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.0831509846827134);
}

TEST (EditorWindow, ChildrenAreTheTooltipWindowThenThePanelWithTheControlsInCreationOrder)
{
    EditorHarness h;
    auto& editor = *h.editor;

    // No splash screen, no corner resizer: exactly these two. The tooltip window
    // stays always on top, so it sorts after the panel.
    ASSERT_EQ (editor.getNumChildComponents(), 2);
    EXPECT_EQ (editor.getChildComponent (0), &h.panel());
    EXPECT_EQ (editor.getChildComponent (1), &editor.getTooltipWindow());
    EXPECT_TRUE (h.panel().isVisible());
    EXPECT_FALSE (editor.getTooltipWindow().isVisible());
    EXPECT_NE (dynamic_cast<kelva_ui::TooltipStyle*> (&editor.getTooltipWindow().getLookAndFeel()), nullptr);
    EXPECT_EQ (&editor.getLookAndFeel(), &editor.getMenuStyle());
    EXPECT_EQ (&h.panel().getLookAndFeel(), &editor.getMenuStyle());

    // Control titles are compared with the parameters' own names, so renaming a parameter needs no
    // change here. The trim and the three actions have literal titles.
    std::vector<juce::String> expected;
    for (const auto* id : controlOrder)
        expected.push_back (h.parameter (id).getName (80));
    expected.push_back ("Input gain");
    expected.push_back (h.parameter ("bypass").getName (80));
    expected.insert (expected.end(), { "Undo", "Save preset", "Choose preset" });

    std::vector<juce::String> titles;
    // getChildren() lists from back to front, so the creation order checked here is also the paint
    // order.
    for (auto* child : h.panel().getChildren())
        titles.push_back (child->getTitle());

    EXPECT_EQ (titles, expected);
    EXPECT_EQ (h.panel().getChildComponent (19), Access::trim (editor));
    EXPECT_EQ (Access::trim (editor)->getBounds(), juce::Rectangle<int> (316, 349, 25, 84));

    ASSERT_NE (editor.getPresetButton(), nullptr);
    EXPECT_EQ (editor.getPresetButton()->getTitle(), "Choose preset");
    EXPECT_EQ (editor.getPresetButton()->getBounds(), juce::Rectangle<int> (288, 9, 158, 27));
    EXPECT_EQ (h.panel().presetName, "INIT");
    EXPECT_TRUE (h.panel().readoutText.isEmpty());
}

TEST (EditorWindow, ControlsSitOnTheirRectanglesWithTheirKinds)
{
    using Kind = KelvaControl::Kind;

    struct Case
    {
        const char* id;
        juce::Rectangle<int> bounds;
        Kind kind;
    };
    // Bounds are x, y, width and height. beamRate and beamDivision share one rectangle because the
    // trigger mode shows at most one of them.
    const Case cases[] = {
        { "cutoff", { 35, 199, 94, 94 }, Kind::knob },
        { "res", { 155, 189, 47, 47 }, Kind::knob },
        { "drive", { 215, 228, 43, 43 }, Kind::knob },
        { "mix", { 157, 279, 43, 43 }, Kind::knob },
        { "mode", { 43, 308, 78, 18 }, Kind::horizontalSlider },
        { "slope", { 202, 304, 68, 22 }, Kind::toggle },
        { "fan", { 278, 190, 112, 112 }, Kind::knob },
        { "tilt", { 412, 193, 48, 18 }, Kind::horizontalSlider },
        { "spread", { 418, 236, 36, 36 }, Kind::knob },
        { "shimmer", { 392, 291, 36, 36 }, Kind::knob },
        { "rate", { 444, 291, 36, 36 }, Kind::knob },
        { "beamTrig", { 140, 368, 40, 65 }, Kind::selector },
        { "beamLevel", { 190, 385, 36, 36 }, Kind::knob },
        { "beamRate", { 232, 385, 36, 36 }, Kind::knob },
        { "beamDivision", { 232, 385, 36, 36 }, Kind::knob },
        { "beamSens", { 274, 364, 28, 58 }, Kind::verticalFader },
        { "beamSource", { 196, 362, 66, 14 }, Kind::toggle },
        { "beamSourceAudio", { 139, 346, 85, 18 }, Kind::toggle },
        { "outGain", { 389, 378, 43, 43 }, Kind::knob },
        { "bypass", { 446, 9, 39, 27 }, Kind::toggle },
    };

    EditorHarness h;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& control = h.control (c.id);
        EXPECT_EQ (control.getBounds(), c.bounds);
        EXPECT_EQ (control.getKind(), c.kind);
        EXPECT_EQ (control.getParentComponent(), &h.panel());
    }

    // The buttons touch each other and then bypass: 228 + 30 = 258, 258 + 30 = 288, and 288 + 158
    // = 446, where bypass begins.
    const std::pair<const char*, juce::Rectangle<int>> actionBounds[] = {
        { "Undo", { 228, 9, 30, 27 } },
        { "Save preset", { 258, 9, 30, 27 } },
        { "Choose preset", { 288, 9, 158, 27 } },
    };

    for (const auto& [title, bounds] : actionBounds)
    {
        auto* action = h.panel().findChildByTitle (title);
        ASSERT_NE (action, nullptr) << title;
        EXPECT_EQ (action->getBounds(), bounds) << title;
        EXPECT_TRUE (action->getWantsKeyboardFocus()) << title;
    }
}

TEST (EditorWindow, WatchListHoldsTheKnobsSlidersAndFaderInLayoutOrder)
{
    EditorHarness h;

    std::vector<juce::String> ids;
    // An entry ties a parameter id to the state's live value and to the value last seen. Before
    // any tick, last must already equal the live value.
    for (const auto& entry : Access::watchList (*h.editor))
    {
        ids.push_back (entry.paramId);
        EXPECT_EQ (entry.raw, h.processor.presetState.getRawParameterValue (entry.paramId));
        EXPECT_EQ (entry.last, entry.raw->load());
    }

    // These are 15 of the 19 ids in controlOrder. The toggles slope, beamSource and
    // beamSourceAudio and the selector beamTrig are left out, and so are bypass and the trim.
    const std::vector<juce::String> expected { "cutoff",    "res",      "drive",        "mix",      "mode",
                                               "fan",       "tilt",     "spread",       "shimmer",  "rate",
                                               "beamLevel", "beamRate", "beamDivision", "beamSens", "outGain" };
    EXPECT_EQ (ids, expected);
}

TEST (EditorWindow, PanelScalesUniformlyWithTheEditorSize)
{
    struct Case
    {
        int w, h;
        float scale;
    };
    // The scale is the smaller of w / 495 and h / 457. At 594 x 548 that is min (1.2, 1.1991), at
    // 1188 x 1097 min (2.4, 2.4004), and at 700 x 900 min (1.4141, 1.9694).
    const Case cases[] = {
        { 594, 548, 1.1991247f },   // the height decides
        { 990, 914, 2.0f },
        { 1188, 1097, 2.4f },   // the width decides
        { 700, 900, 700.0f / 495.0f },
    };

    EditorHarness h;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        h.editor->setSize (c.w, c.h);

        // The panel keeps its unscaled bounds at each size and only its transform changes, so the
        // child rectangles stay valid.
        EXPECT_EQ (h.panel().getBounds(), juce::Rectangle<int> (0, 0, 495, 457));
        const auto t = h.panel().getTransform();
        EXPECT_FLOAT_EQ (t.mat00, c.scale);
        EXPECT_FLOAT_EQ (t.mat11, c.scale);
        EXPECT_EQ (t.mat01, 0.0f);
        EXPECT_EQ (t.mat10, 0.0f);
        // No translation: the panel stays at the top left, and surplus space falls to its right or
        // below it.
        EXPECT_EQ (t.mat02, 0.0f);
        EXPECT_EQ (t.mat12, 0.0f);
        EXPECT_TRUE (h.editor->getTransform().isIdentity());
    }
}

// The editor leaves no pixel unpainted, at the opening size (the scaled panel
// ends at 593.56) and off the canvas's aspect, while the pixels the panel
// covers wholly are the panel's own picture.
TEST (EditorWindow, EditorPaintsItsWholeBoundsAroundAnUnchangedPanel)
{
    EditorHarness h;

    // The second size leaves a strip on the right, the third one below. 700 x 548 keeps the scale
    // at 548 / 457, while 594 x 700 takes 594 / 495 = 1.2 and the panel ends at 548.4.
    for (const auto& [w, height] : { std::pair<int, int> { 594, 548 }, { 700, 548 }, { 594, 700 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (height));
        h.editor->setSize (w, height);

        const auto editorPicture = h.editor->createComponentSnapshot (h.editor->getLocalBounds(), true, 1.0f);

        // The reference is the panel drawn alone on a clear image, so its alpha tells which pixels
        // the panel covers.
        juce::Image panelPicture (juce::Image::ARGB, w, height, true);
        {
            juce::Graphics g (panelPicture);
            // paintEntireComponent() draws in the panel's own coordinates without its transform,
            // which the parent normally applies, so it is added by hand.
            g.addTransform (h.panel().getTransform());
            h.panel().paintEntireComponent (g, false);
        }

        int unpainted = 0, changed = 0, panelOpaque = 0;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto pixel = editorPicture.getPixelAt (x, y);
                unpainted += pixel.getAlpha() != 255 ? 1 : 0;

                const auto panelPixel = panelPicture.getPixelAt (x, y);
                // Edge pixels that the panel covers only in part blend with what the editor paints
                // behind them, so only fully opaque ones are compared.
                if (panelPixel.getAlpha() == 255)
                {
                    ++panelOpaque;
                    changed += pixel != panelPixel ? 1 : 0;
                }
            }

        EXPECT_EQ (unpainted, 0);
        EXPECT_EQ (changed, 0);
        // Keeps the comparison from passing on an empty reference. Column 594 is only partly
        // covered when the panel ends at 593.56, and one row is allowed for in the same way.
        EXPECT_GE (panelOpaque, 593 * 547);

        // Beyond the panel: its background's colour.
        if (w > 594 || height > 548)
        {
            // The bottom right pixel lies beyond the panel at both larger sizes: x = 699 is past
            // 593.56, and y = 699 is past 548.4.
            EXPECT_EQ (editorPicture.getPixelAt (w - 1, height - 1), h.panel().surroundColour);
        }
    }
}

TEST (EditorWindow, HostResizesStayInsideTheLimitsAtTheCanvasAspect)
{
    EditorHarness h;
    auto& editor = *h.editor;

    // In turn: below the minimum, above the maximum, off the aspect, an exact fit at twice the
    // canvas, and a height far too large for its width.
    const juce::Rectangle<int> asks[] = {
        { 0, 0, 100, 100 }, { 0, 0, 5000, 5000 }, { 0, 0, 800, 600 }, { 0, 0, 990, 914 }, { 0, 0, 1188, 2000 }
    };

    for (const auto& ask : asks)
    {
        SCOPED_TRACE (ask.toString());
        // This goes through the constrainer. A plain setSize() does not, which is how the painting
        // test reaches sizes off the aspect.
        editor.setBoundsConstrained (ask);

        EXPECT_GE (editor.getWidth(), 594);
        EXPECT_GE (editor.getHeight(), 548);
        EXPECT_LE (editor.getWidth(), 1188);
        EXPECT_LE (editor.getHeight(), 1097);
        // One pixel of slack, since the sizes are whole numbers and the ratio is not: a width of
        // 594 gives 548.4 against a height of 548.
        EXPECT_NEAR ((double) editor.getWidth() / 1.0831509846827134, editor.getHeight(), 1.0);
    }
}

TEST (EditorWindow, HitTestsFollowTheBendCircleAndTheBeamTriggerMode)
{
    EditorHarness h;
    auto& panel = h.panel();

    // The fan rectangle has its centre at (334, 246) and an inscribed radius of 56. (279, 191) is
    // 55 off on both axes, about 77.8 away, and falls through to the panel, while (334, 191) is 55
    // away and hits.
    EXPECT_EQ (panel.getComponentAt (279, 191), &panel);   // corner of the Bend rectangle
    EXPECT_EQ (panel.getComponentAt (334, 246), &h.control ("fan"));
    EXPECT_EQ (panel.getComponentAt (334, 191), &h.control ("fan"));   // on the circle's top
    // This point is about 55 from the centre of the cutoff rectangle, outside its inscribed circle
    // of radius 47, and still hits: the circle test holds for fan but not for cutoff.
    EXPECT_EQ (panel.getComponentAt (40, 210), &h.control ("cutoff"));

    struct Case
    {
        float mode;
        juce::Component* expected;
    };
    // Mode 0 comes back at the end, so a control hidden by an earlier mode has to reappear.
    const Case cases[] = {
        { 0.0f, &h.control ("beamRate") },
        { 1.0f, &h.control ("beamDivision") },
        { 2.0f, &panel },
        { 0.0f, &h.control ("beamRate") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        setTrigger (h, c.mode);
        // The timer callback has to run between the parameter change and the checks, so that the
        // editor has had its turn to follow the new mode.
        h.tick();
        // The centre of the rectangle that both beam controls share. When both are hidden, the
        // point reaches the panel.
        EXPECT_EQ (panel.getComponentAt (232 + 18, 385 + 18), c.expected);
        EXPECT_EQ (h.control ("beamRate").isVisible(), c.mode == 0.0f);
        EXPECT_EQ (h.control ("beamDivision").isVisible(), c.mode == 1.0f);
    }
}

TEST (EditorWindow, BeamControlVisibilityFollowsTheTriggerAtConstruction)
{
    KelvaProcessor processor;
    auto& trig = *processor.presetState.getParameter ("beamTrig");
    // Set before the editor exists, and no tick follows, so the constructor alone has to hide both
    // controls.
    trig.setValueNotifyingHost (trig.convertTo0to1 (2.0f));

    KelvaEditor editor (processor, std::make_shared<ManualEditorClock>());

    for (auto* c : Access::controls (editor))
    {
        const auto& id = c->getParameter().paramID;
        // Holds when the control is hidden or is neither of the two.
        EXPECT_TRUE (! c->isVisible() || (id != "beamRate" && id != "beamDivision")) << id;
    }
}

TEST (EditorWindow, TooltipsComeFromTheTableAndAreEmptyElsewhere)
{
    const std::pair<const char*, const char*> cases[] = {
        { "cutoff", "" },
        { "res", "" },
        { "drive", "Saturate resonance" },
        { "mix", "" },
        { "mode", "Filter morph" },
        { "slope", "" },
        { "fan", "Spreads frequency arrival times" },
        { "tilt", "Moves refraction band\nabove/below cutoff" },
        { "spread", "Sets refracted freq\nwidth in octaves" },
        { "shimmer", "Moves refraction over time" },
        { "rate", "SHIMMER speed" },
        { "beamTrig", "Free, synced or input-triggered strikes" },
        { "beamLevel", "Strikes the filter" },
        { "beamRate", "Strike rate" },
        { "beamDivision", "Strike note value" },
        { "beamSens", "Strike threshold" },
        { "beamSource", "Selects the strike detection source" },
        { "beamSourceAudio", "Excites Beam with the main input\nOff retains the original strike" },
        { "outGain", "" },
        { "bypass", "" },
    };

    EditorHarness h;

    for (const auto& [id, text] : cases)
        EXPECT_EQ (h.control (id).getTooltip(), juce::String (text)) << id;

    for (auto* action : Access::actions (*h.editor))
        EXPECT_TRUE (action->getTooltip().isEmpty()) << action->getTitle();
}

TEST (EditorWindow, PresetActionsReachTheInstalledWindows)
{
    // Declared before the harness because closing the editor still writes to it through
    // closeAll().
    RecordingPresetWindows::Log log;
    EditorHarness h;
    h.editor->setPresetWindows (std::make_unique<RecordingPresetWindows> (log, h.panel()));

    auto& choose = *h.panel().findChildByTitle ("Choose preset");
    auto& save = *h.panel().findChildByTitle ("Save preset");
    // Positions are relative to the button. Save preset is 30 wide, so x = 40 is past its right
    // edge.
    const juce::Point<float> inside { 5, 5 }, outside { 40, 5 };

    choose.mouseDown (kelva_test::mouseEvent (choose, inside, inside, kelva_test::leftButton));
    EXPECT_EQ (log.menus, 1);   // fires on the press

    save.mouseDown (kelva_test::mouseEvent (save, inside, inside, kelva_test::leftButton));
    EXPECT_EQ (log.saves, 0);
    // The first point is where the release happens, the second where the press was. Save acts on
    // the release, and only if that lies inside.
    save.mouseUp (kelva_test::mouseEvent (save, outside, inside, kelva_test::leftButton));
    EXPECT_EQ (log.saves, 0);   // released outside
    // No new press comes before this release: the one outside must leave the button still able to
    // fire.
    save.mouseUp (kelva_test::mouseEvent (save, inside, inside, kelva_test::leftButton));
    EXPECT_EQ (log.saves, 1);

    // Closing the editor closes the windows while the controls still exist.
    h.editor.reset();
    EXPECT_EQ (log.closes, 1);
    // 19 controls, the trim, bypass and three actions make 24, so closeAll() ran before any of
    // them was removed.
    EXPECT_EQ (log.panelChildrenAtFirstClose, 24);
}

TEST (EditorWindow, PresetActionsWithoutWindowsDoNothing)
{
    EditorHarness h;
    h.editor->setPresetWindows (nullptr);   // the editor installs its own
    auto& choose = *h.panel().findChildByTitle ("Choose preset");
    choose.mouseDown (kelva_test::mouseEvent (choose, { 5, 5 }, { 5, 5 }, kelva_test::leftButton));
    h.editor->showSaveWindow();
    // The flag must not stay set when no menu could appear.
    EXPECT_FALSE (h.panel().presetMenuOpen);
}

TEST (EditorWindow, StrikesCountedBeforeOpeningDoNotFlash)
{
    KelvaProcessor processor;
    processor.strikeCount = 7;

    auto clock = std::make_shared<ManualEditorClock>();
    KelvaEditor editor (processor, clock);
    // The constructor takes over the current count, so the tick below compares 7 with 7 and finds
    // no new strike.
    EXPECT_EQ (Access::lastStrikeCount (editor), 7u);

    clock->advance (16.0);
    editor.timerCallback();
    EXPECT_EQ (editor.getPanel().strikeFlash, 0.0f);
}

TEST (EditorWindow, EditorsOpenAndCloseRepeatedlyAndSideBySide)
{
    KelvaProcessor first, second;

    // Two editors are open at once in each of four rounds, so state left behind by a close or
    // shared between editors can show up.
    for (int i = 0; i < 4; ++i)
    {
        // createEditorIfNeeded() records the editor as active, and the caller has to delete the
        // pointer it returns.
        std::unique_ptr<juce::AudioProcessorEditor> a (first.createEditorIfNeeded());
        std::unique_ptr<juce::AudioProcessorEditor> b (second.createEditorIfNeeded());
        ASSERT_NE (a, nullptr);
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (first.getActiveEditor(), a.get());
        EXPECT_EQ (second.getActiveEditor(), b.get());

        // The reference cast throws std::bad_cast if the processor made another kind of editor.
        dynamic_cast<KelvaEditor&> (*a).timerCallback();
        dynamic_cast<KelvaEditor&> (*b).timerCallback();

        // JUCE's convention: the host deletes the editor and tells the processor.
        first.editorBeingDeleted (a.get());
        a.reset();
        second.editorBeingDeleted (b.get());
        b.reset();
        EXPECT_EQ (first.getActiveEditor(), nullptr);
    }
}
