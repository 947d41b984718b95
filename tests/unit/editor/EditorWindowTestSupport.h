/*
 * Lets a test step an editor by hand, reach its private members and feed it made-up mouse input.
 * EditorHarness gives the editor a ManualEditorClock, and tick() moves that clock before it runs
 * the timer callback, so the callback sees the new time. mouseEvent() builds events to hand
 * straight to a component, while ScopedButtonHeld changes JUCE's global modifier state.
 */
#pragma once

#include "support/ManualEditorClock.h"
#include "editor/KelvaEditor.h"
#include "plugin/KelvaProcessor.h"

#include <memory>

// Reaches the editor's private state for the editor tests.
struct KelvaEditorTestAccess
{
    // The auto& accessors return references, so a test can change this state as well as read it.
    static auto& watchList (KelvaEditor& e) { return e.watchList; }
    static auto& lastChangedId (KelvaEditor& e) { return e.lastChangedId; }
    static auto& holdUntilMs (KelvaEditor& e) { return e.holdUntilMs; }
    static auto& lastHash (KelvaEditor& e) { return e.lastHash; }
    static auto& controls (KelvaEditor& e) { return e.controls; }
    static auto& actions (KelvaEditor& e) { return e.actions; }
    static auto& tooltipStyle (KelvaEditor& e) { return e.tooltipStyle; }
    static juce::Component* trim (KelvaEditor& e) { return e.trimControl.get(); }
    static std::uint32_t lastStrikeCount (KelvaEditor& e) { return e.lastStrikeCount; }
    static int timerInterval (KelvaEditor& e) { return e.getTimerInterval(); }
    static bool timerRunning (KelvaEditor& e) { return e.isTimerRunning(); }
};

namespace kelva_test
{
    /** A processor and its editor on a clock that moves only when told. */
    struct EditorHarness
    {
        EditorHarness()
            : clock (std::make_shared<ManualEditorClock>()), editor (std::make_unique<KelvaEditor> (processor, clock))
        {}

        // The editor refers to the processor and has to go first. A test may already have closed
        // the editor, and resetting an empty pointer does nothing.
        ~EditorHarness() { editor.reset(); }

        KelvaPanel& panel() { return editor->getPanel(); }

        KelvaControl& control (const juce::String& id)
        {
            for (auto* c : KelvaEditorTestAccess::controls (*editor))
                if (c->getParameter().paramID == id)
                    return *c;

            throw std::invalid_argument (id.toStdString());
        }

        // The id must exist, since getParameter() returns null for an unknown one.
        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            return *processor.presetState.getParameter (id);
        }

        // Gives the plain value in the parameter's own range, not the normalised one.
        float raw (const juce::String& id) { return processor.presetState.getRawParameterValue (id)->load(); }

        /** One tick, dt milliseconds after the previous one. */
        void tick (double dtMs = 1000.0 / 60.0)
        {
            clock->advance (dtMs);
            editor->timerCallback();
        }

        /** Ticks until the hash has settled, so that the next tick is an idle one. */
        void settle()
        {
            tick();
            tick();
        }

        // Members are built in this order, and the editor's constructor needs the two before it.
        KelvaProcessor processor;
        std::shared_ptr<ManualEditorClock> clock;
        std::unique_ptr<KelvaEditor> editor;
    };

    // Both points are in the target's coordinates. The event counts as a drag as soon as they
    // differ, and press and event share one time stamp.
    inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                        juce::Point<float> downPosition, juce::ModifierKeys mods, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position,
                 mods,
                 1.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &target,
                 &target,
                 now,
                 downPosition,
                 now,
                 clicks,
                 position != downPosition };
    }

    inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

    /** Pretends a mouse button is held for as long as it lives. */
    struct ScopedButtonHeld
    {
        // Saves the whole modifier state, so the destructor also brings back keys and buttons held
        // before.
        ScopedButtonHeld() : saved (juce::ModifierKeys::currentModifiers)
        {
            juce::ModifierKeys::currentModifiers =
                juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
        }

        ~ScopedButtonHeld() { juce::ModifierKeys::currentModifiers = saved; }

        juce::ModifierKeys saved;
    };
}
