/*
 * Supplies the control tests with a fixture that owns a real processor, a plain parent component
 * and the controls placed on it. A test normally sets a start value, adds a control by parameter
 * id, attaches a gesture counter and then sends mouse or key events. Results are read from the
 * parameter, the counter, the undo manager or the list of owner calls. Controls and counters are
 * heap objects held in vectors, so references to them survive further additions; a control's
 * reference ends with controls.clear().
 */
#pragma once

#include <gtest/gtest.h>

#include "editor/controls/KelvaAction.h"
#include "editor/controls/KelvaControl.h"
#include "editor/panel/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"
#include "state/ParameterText.h"
#include "unit/editor/EditorWindowTestSupport.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The choice menu is checked without showing it (showing one needs a display),
// and the value-entry box through the control that owns it.
struct KelvaControlTestAccess
{
    static juce::PopupMenu menuOf (KelvaControl& c) { return c.makeChoiceMenu(); }
    // Calling the returned function with a number plays the part of a pick from the menu.
    static std::function<void (int)> menuCallbackOf (KelvaControl& c) { return c.makeChoiceMenuCallback(); }
    static bool entryOpen (const KelvaControl& c) { return c.entryOpen; }
    // The box is a member of the control, so the reference is valid no longer than the control
    // itself.
    static juce::TextEditor& entryOf (KelvaControl& c) { return c.valueEntry; }
};

// What the control tests share: the editor's layout of the controls and the fixture.
namespace controltest
{
    using Kind = KelvaControl::Kind;
    using Access = KelvaControlTestAccess;
    using kelva_test::mouseEvent;

    // Bounds are in the parent's coordinates, while the mouse positions the tests send are
    // relative to the control.
    struct Placement
    {
        const char* id;
        juce::Rectangle<int> bounds;
        Kind kind;
    };

    // The rectangles the editor lays the controls out at.
    inline const Placement placements[] = {
        { "cutoff", { 35, 199, 94, 94 }, Kind::knob },
        { "res", { 155, 189, 47, 47 }, Kind::knob },
        { "mode", { 43, 308, 78, 18 }, Kind::horizontalSlider },
        { "slope", { 202, 304, 68, 22 }, Kind::toggle },
        { "fan", { 278, 190, 112, 112 }, Kind::knob },
        { "tilt", { 412, 193, 48, 18 }, Kind::horizontalSlider },
        { "rate", { 444, 291, 36, 36 }, Kind::knob },
        { "beamTrig", { 140, 368, 40, 65 }, Kind::selector },
        { "beamRate", { 232, 385, 36, 36 }, Kind::knob },
        { "beamDivision", { 232, 385, 36, 36 }, Kind::knob },
        { "beamSens", { 274, 364, 28, 58 }, Kind::verticalFader },
        { "beamSourceAudio", { 139, 346, 85, 18 }, Kind::toggle },
        { "bypass", { 446, 9, 39, 27 }, Kind::toggle },
    };

    inline const Placement& placementOf (const juce::String& id)
    {
        for (const auto& p : placements)
            if (id == p.id)
                return p;

        // An id without a placement stops the test instead of continuing with arbitrary bounds.
        // Such a parameter can still be used through addControlAt.
        throw std::invalid_argument (id.toStdString());
    }

    struct GestureCounter final : juce::AudioProcessorParameter::Listener
    {
        // Value changes are ignored, so setting a start value does not disturb the counts.
        void parameterValueChanged (int, float) override {}
        // The conditional picks one of the two counters itself, not a copy, so the increment lands
        // in the member.
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

        int begins = 0, ends = 0;
    };

    enum class Button
    {
        left,
        right
    };

    inline juce::ModifierKeys buttonMods (Button button, bool shift = false)
    {
        int flags =
            button == Button::left ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys::rightButtonModifier;
        if (shift)
            flags |= juce::ModifierKeys::shiftModifier;

        return juce::ModifierKeys (flags);
    }

    //==============================================================================
    /** A processor, a stand-in for the panel and the controls on it. */
    class EditorControlTest : public ::testing::Test
    {
    protected:
        EditorControlTest()
        {
            parent.setBounds (0, 0, 495, 457);
            parent.setVisible (true);   // hit tests look at visible components only
        }

        // Controls go first, while everything they may still call is alive: closing an open
        // gesture reports to the counters, and the owner callback writes to ownerCalls. The
        // listeners are then detached before the counters are freed, because the parameters
        // outlive them.
        ~EditorControlTest() override
        {
            controls.clear();

            for (auto& [param, counter] : counters)
                param->removeListener (counter.get());
        }

        // The id must exist in the processor's state, since the pointer is dereferenced without a
        // check.
        juce::RangedAudioParameter& param (const juce::String& id) { return *processor.presetState.getParameter (id); }

        KelvaControl& addControl (const juce::String& id)
        {
            const auto& p = placementOf (id);
            return addControlAt (id, p.bounds, p.kind);
        }

        KelvaControl& addControlAt (const juce::String& id, juce::Rectangle<int> bounds, Kind kind)
        {
            auto& c = *controls.emplace_back (std::make_unique<KelvaControl> (
                param (id), &processor.undoManager, kind, [this] (bool byUser) { ownerCalls.push_back (byUser); },
                KelvaControl::makeStateFlush (processor.presetState)));

            parent.addAndMakeVisible (c);
            c.setBounds (bounds);
            return c;
        }

        /** Sets a start value with nothing left in the undo history. */
        void start (const juce::String& id, float plainValue)
        {
            // The flush has to come before the history is cleared; otherwise the start value would
            // still be pending and could turn up later as an undoable change.
            auto& p = param (id);
            p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
            flush();
            processor.undoManager.clearUndoHistory();
        }

        void flush() { processor.presetState.flushPendingValues(); }

        /** The editor's Undo: flush, then take back one transaction. */
        void undo()
        {
            // Held across both calls, so that code taking the same lock cannot slip in between.
            // Without the flush, the newest change might not be in the history yet and undo would
            // take back an older one.
            const juce::ScopedLock lock (processor.presetState.stateLock);
            processor.presetState.flushPendingValues();
            processor.undoManager.undo();
        }

        GestureCounter& countGestures (const juce::String& id)
        {
            // A new counter starts at zero on each call, which lets table loops count per row.
            // Earlier counters stay attached until the fixture ends.
            auto& counter = counters.emplace_back (&param (id), std::make_unique<GestureCounter>()).second;
            param (id).addListener (counter.get());
            return *counter;
        }

        // Normalised, 0 to 1; use convertFrom0to1 for the plain value.
        float value (const juce::String& id) { return param (id).getValue(); }

        juce::TextEditor* findEntry (const juce::String& id)
        {
            // Searches the parent's children because the box is placed there, not inside its
            // control. A closed box is still a child and is found too, so a result does not mean
            // that it is open.
            for (auto* child : parent.getChildren())
                if (child->getComponentID() == "value-entry-" + id)
                    return dynamic_cast<juce::TextEditor*> (child);

            return nullptr;
        }

        static void press (KelvaControl& c, juce::Point<float> at, Button button = Button::left, bool shift = false)
        {
            // Sends no release, so a left press leaves its gesture open until something else ends
            // it.
            c.mouseDown (mouseEvent (c, at, at, buttonMods (button, shift)));
        }

        static void click (KelvaControl& c, juce::Point<float> at, Button button = Button::left, int clicks = 1)
        {
            c.mouseDown (mouseEvent (c, at, at, buttonMods (button), clicks));
            c.mouseUp (mouseEvent (c, at, at, buttonMods (button), clicks));
        }

        // Members are destroyed in reverse order, so the processor outlives the parent and the
        // controls that refer to it.
        KelvaProcessor processor;
        juce::Component parent;
        std::vector<std::unique_ptr<KelvaControl>> controls;
        std::vector<std::pair<juce::RangedAudioParameter*, std::unique_ptr<GestureCounter>>> counters;
        std::vector<bool> ownerCalls;
    };
}   // namespace controltest
