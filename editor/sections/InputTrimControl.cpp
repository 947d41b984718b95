/*
 * Paints the input gain fader and groups its edits into gestures. The attachment carries values
 * between parameter and slider; paint reads the slider's value, makes it finite and in range, and
 * places the thumb, the value line and the text from it. Drags and plain arrow keys both pass
 * through startedDragging, which writes pending values before the new edit begins. The attachment
 * is made last and removed first, so it works only with a fully set up slider.
 */
#include "editor/sections/InputTrimControl.h"

#include "editor/render/ProceduralTextures.h"
#include "editor/sections/ControlPainters.h"
#include "lookandfeel/FilteredImageDraw.h"
#include "lookandfeel/Palette.h"
#include "plugin/ParameterIds.h"
#include "state/PresetState.h"

#include <cmath>

namespace quorvel
{

    namespace
    {
        constexpr float minDb = -24.0f;
        constexpr float maxDb = 12.0f;
        constexpr float trackBottom = 412.0f;   // canvas y of -24 dB
        constexpr float trackSpan = 45.0f;      // the slider area's height
        // Must agree with the track: 0 dB is 24 of the 36 dB up, 24 / 36 * 45 = 30, and 412 - 30 =
        // 382. If the range or the track changes, this has to follow, or the value line and the
        // tick miss the thumb's zero position.
        constexpr float zeroY = 382.0f;         // canvas y of 0 dB
        constexpr float lineX = 327.5f;

        juce::Path lineBetween (float x0, float y0, float x1, float y1)
        {
            juce::Path p;
            p.startNewSubPath (x0, y0);
            p.lineTo (x1, y1);
            return p;
        }

        /** The value the control paints: the slider's, with a non-finite one shown as 0 dB. */
        float paintableDb (double value) noexcept
        {
            const auto v = (float) value;
            return std::isfinite (v) ? juce::jlimit (minDb, maxDb, v) : 0.0f;
        }
    }

    //==============================================================================
    InputTrimControl::InputTrimControl (juce::AudioProcessorValueTreeState& parameterState, const juce::Font& font)
        : labelFont (font), thumbImage (kelva_ui::makeTallCapsuleTexture()), state (parameterState)
    {
        setLookAndFeel (&appearance);
        setSliderStyle (juce::Slider::LinearVertical);
        setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        setRange (minDb, maxDb, 0.1);
        // A drag moves the thumb from where it stands; a click on the track does not make the
        // value jump.
        setSliderSnapsToMousePosition (false);
        // The modifier makes a single Alt-click reset to 0 dB as well.
        setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys (juce::ModifierKeys::altModifier));
        // Velocity mode itself stays off; holding Shift swaps into it, and the low sensitivity of
        // 0.15 gives the fine adjustment the tooltip promises.
        setVelocityModeParameters (0.15, 1, 0.0, true, juce::ModifierKeys::shiftModifier);

        setComponentID (ParameterIds::inGain);
        setName ("Input gain");
        setTitle ("Input gain");

        setWantsKeyboardFocus (true);
        setPopupMenuEnabled (false);
        setTooltip ("Input gain before processing. Double-click resets to 0 dB; Shift-drag for fine adjustment.");

        // Comes after the setup because the attachment gives the slider the parameter's own range
        // and current value at once; a setRange after this point would replace that range.
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, ParameterIds::inGain, *this);
    }

    InputTrimControl::~InputTrimControl()
    {
        // No parameter change may reach the slider while it is torn down.
        attachment.reset();
        // The appearance member is destroyed before the Slider base, which must not be left
        // pointing to it.
        setLookAndFeel (nullptr);
    }

    //==============================================================================
    juce::String InputTrimControl::valueText (float v)
    {
        const auto shown = v == 0.0f ? 0.0f : v;   // never "-0.0"
        return (shown > 0.0f ? "+" : "") + juce::String (shown, 1);
    }

    float InputTrimControl::thumbCentreY (float dB) noexcept
    {
        const auto v = std::isfinite (dB) ? juce::jlimit (minDb, maxDb, dB) : 0.0f;
        // For example, +3 dB is 27 of the 36 dB up: 27 / 36 * 45 = 33.75, so the thumb's centre is
        // at 412 - 33.75 = 378.25.
        return trackBottom - (v - minDb) / (maxDb - minDb) * trackSpan;
    }

    void InputTrimControl::paint (juce::Graphics& g)
    {
        // Moves the origin so that the canvas coordinates below fall inside this component. The
        // numbers fit only while the component sits at canvasBounds().
        const auto origin = canvasBounds().getPosition().toFloat();
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::translation (-origin.x, -origin.y));

        const auto v = paintableDb (getValue());
        const auto y = thumbCentreY (v);
        const auto white = juce::Colours::white;

        kelva_ui::drawSlotWell (g, { 324.5f, 363.0f, 6.0f, 53.0f });
        g.setColour (vensa::palette::trimSlotFill);
        g.fillRoundedRectangle (325.9f, 365.0f, 3.2f, 49.0f, 1.6f);

        if (std::abs (v) > 0.01f)
        {
            const auto line = lineBetween (lineX, zeroY, lineX, y);

            g.setColour (vensa::palette::outputAccent.withAlpha (0.07f));
            g.strokePath (line, juce::PathStrokeType (3.0f));
            g.setColour (vensa::palette::outputAccent.withAlpha (0.32f));
            g.strokePath (line, juce::PathStrokeType (1.6f));
            g.setColour (vensa::palette::outputAccent.interpolatedWith (white, 0.6f));
            g.strokePath (line, juce::PathStrokeType (0.55f));
        }

        g.setColour (vensa::palette::inkDim.withAlpha (0.7f));
        g.drawLine (333.0f, zeroY, 335.0f, zeroY, 0.6f);

        // The thumb's shadow, as large as the thumb but one unit lower and half a unit to the
        // right. It does not depend on the texture, so the position stays visible when thumbImage
        // is invalid.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRoundedRectangle (323.0f, y - 5.5f, 10.0f, 13.0f, 3.0f);

        if (thumbImage.isValid())
        {
            // the capsule shrinks about 34 times: draw it area-filtered
            const juce::Graphics::ScopedSaveState opaque (g);
            // Images are drawn with the opacity of the current colour, which is still the shadow's
            // 0.55.
            g.setOpacity (1.0f);
            vensa::drawImageFiltered (g, thumbImage, { 322.5f, y - 6.5f, 10.0f, 13.0f });
        }

        // The mark on the thumb lies exactly at the value's height, so it must be drawn after the
        // capsule.
        g.setColour (vensa::palette::outputAccent.interpolatedWith (white, 0.55f));
        g.drawLine (325.2f, y, 329.8f, y, 0.65f);

        g.setFont (labelFont.withHeight (6.5f));
        g.setColour (vensa::palette::inkDim);
        g.drawText ("dB", juce::Rectangle<float> (318.0f, 351.0f, 19.0f, 8.0f), juce::Justification::centred, true);

        g.setColour (vensa::palette::trimValueText);
        g.drawText (valueText (v), juce::Rectangle<float> (318.0f, 423.0f, 19.0f, 9.0f), juce::Justification::centred,
                    true);
    }

    //==============================================================================
    bool InputTrimControl::keyPressed (const juce::KeyPress& key)
    {
        const auto isArrow = key == juce::KeyPress::upKey || key == juce::KeyPress::downKey
                             || key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey;

        // The slider steps the value without a drag notification, which would be a
        // change outside any host gesture, merged into the previous undo step.
        if (isArrow && ! key.getModifiers().isAnyModifierKeyDown())
        {
            // Lives until the base class has handled the key, so gesture start, value change and
            // gesture end come in that order. The start also calls startedDragging, which flushes
            // pending values just as a mouse drag does.
            const ScopedDragNotification gesture (*this);
            return juce::Slider::keyPressed (key);
        }

        return juce::Slider::keyPressed (key);
    }

    void InputTrimControl::startedDragging()
    {
        // Either branch must finish before the first change of the gesture, or earlier pending
        // values would join its undo transaction. In the fallback the returned copy is dropped;
        // only the side effect of making it counts.
        if (auto* presetState = dynamic_cast<vensa::PresetState*> (&state))
            presetState->flushPendingValues();
        else
            state.copyState();   // the copy writes the pending values into the tree
    }

}   // namespace quorvel
