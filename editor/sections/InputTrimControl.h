#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/panel/PanelLayout.h"
#include "lookandfeel/InputTrimAppearance.h"

#include <memory>

namespace quorvel
{

    //==============================================================================
    /** The small vertical fader for the input gain (inGain, -24 .. +12 dB).

    Unlike the panel's other controls it is a real slider bound to its parameter
    by a slider attachment, and it paints itself, in canvas coordinates: its
    owner places it at canvasBounds() on the panel, so that its drawing lines up
    with the painted panel around it.

    Drags, double-clicks (and Alt-clicks) back to 0 dB, the wheel and the arrow
    keys are host gestures, each one undo transaction. Message thread only.
*/
    class InputTrimControl : public juce::Slider
    {
    public:
        using Appearance = InputTrimAppearance;

        /** Binds the control to "inGain" of the parameter state; labelFont is the
        panel font, used for the "dB" title and the value. */
        InputTrimControl (juce::AudioProcessorValueTreeState& parameterState, const juce::Font& labelFont);

        ~InputTrimControl() override;

        /** Where the control sits on the 495 x 457 canvas; paint relies on it. */
        static juce::Rectangle<int> canvasBounds() noexcept { return panel_layout::inputTrim.toRectangle(); }

        /** The value as the control shows it: "+" above 0, one decimal ("+3.5", "0.0", "-24.0"). */
        static juce::String valueText (float dB);

        /** Where paint puts the thumb's centre for a value in dB (canvas y): 412 at
        -24 dB, 367 at +12 dB. A value outside the range is clamped, a NaN shows 0 dB. */
        static float thumbCentreY (float dB) noexcept;

        void paint (juce::Graphics&) override;

        /** The arrow keys step the value as a gesture of their own. */
        bool keyPressed (const juce::KeyPress&) override;

        /** Writes pending parameter values into the state's tree, so that a new
        gesture's undo transaction holds only its own edits. */
        void startedDragging() override;

    private:
        Appearance appearance;
        juce::Font labelFont;
        juce::Image thumbImage;
        juce::AudioProcessorValueTreeState& state;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputTrimControl)
    };

}   // namespace quorvel
