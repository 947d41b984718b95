/*
 * Checks the input gain trim against a real processor: its value text, its painting, and how keys,
 * wheel and mouse change the parameter. Synthetic events go straight to the slider; the fixture
 * then reads the parameter back, counts the host gestures and takes the change back through the
 * undo manager. Cases begin with start(), which empties the history and the counts, and undo()
 * flushes pending values before it steps back. Painting is judged from snapshots, with positions
 * converted from canvas units.
 */
#include "editor/sections/InputTrimControl.h"
#include "plugin/KelvaProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace
{
    using quorvel::InputTrimControl;

    // Begins and ends are counted apart, so a gesture left open shows as unequal counts.
    struct GestureCounter final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

        int begins = 0, ends = 0;
    };

    juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                                 int modifierFlags, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        // Positions are local to the target, not canvas coordinates. The last argument marks the
        // event as dragged once it has left the press point, so a press and release in place count
        // as a click. Event and press share one time, which leaves no hold duration.
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position,
                 juce::ModifierKeys (modifierFlags),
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

    /** A processor and its trim, placed where the editor places it. */
    class EditorInputTrimTest : public ::testing::Test
    {
    protected:
        EditorInputTrimTest()
        {
            trim.setBounds (InputTrimControl::canvasBounds());
            parameter.addListener (&gestures);
        }

        // The listener is destroyed while the processor and its parameter still exist, so it has
        // to be unregistered first.
        ~EditorInputTrimTest() override { parameter.removeListener (&gestures); }

        /** Sets a start value with nothing left in the undo history and no gesture counted. */
        void start (float dB)
        {
            // The flush has to come before the clearing: a start value still pending could
            // otherwise enter the history after it was emptied, and undo() would take back the
            // wrong change.
            parameter.setValueNotifyingHost (parameter.convertTo0to1 (dB));
            flush();
            processor.undoManager.clearUndoHistory();
            gestures.begins = gestures.ends = 0;
        }

        void flush() { processor.presetState.flushPendingValues(); }

        /** The editor's Undo: flush, then take back one transaction. */
        bool undo()
        {
            flush();
            return processor.undoManager.undo();
        }

        float dB() const { return parameter.convertFrom0to1 (parameter.getValue()); }

        void drag (juce::Point<float> from, std::optional<juce::Point<float>> to, int mods = 0)
        {
            // Without a target, press and release share one point and make a click. The later
            // events carry the press position too, as real ones do.
            const int flags = juce::ModifierKeys::leftButtonModifier | mods;
            trim.mouseDown (mouseEvent (trim, from, from, flags));

            if (to)
                trim.mouseDrag (mouseEvent (trim, *to, from, flags));

            trim.mouseUp (mouseEvent (trim, to.value_or (from), from, flags));
        }

        // Declaration order matters: the parameter reference and the trim depend on the
        // processor's state, which must be built before them and destroyed after them.
        KelvaProcessor processor;
        juce::RangedAudioParameter& parameter = *processor.presetState.getParameter ("inGain");
        InputTrimControl trim { processor.presetState, juce::Font (10.0f) };
        GestureCounter gestures;
    };

    //==============================================================================
    /** Canvas y of the thumb's centre line, read from the pixels of a snapshot at scale 8. */
    std::optional<float> paintedCentreLineY (InputTrimControl& trim)
    {
        // Scans one pixel column for rows within 12 per channel of the line colour and returns the
        // middle between the first and the last match, or nothing when no row matches.
        constexpr float s = 8.0f;
        const auto image = trim.createComponentSnapshot (trim.getLocalBounds(), true, s);
        const auto line = juce::Colour (0xff42b9ff).interpolatedWith (juce::Colours::white, 0.55f);
        // (325.8 - 316) * 8 = 78.4 gives column 78; 316 and 349 are the control's canvas origin.
        const int column = (int) ((325.8f - 316.0f) * s);   // on the line, clear of the value line

        int first = -1, last = -1;
        for (int row = 0; row < image.getHeight(); ++row)
        {
            const auto p = image.getPixelAt (column, row);
            if (std::abs (p.getRed() - line.getRed()) <= 12 && std::abs (p.getGreen() - line.getGreen()) <= 12
                && std::abs (p.getBlue() - line.getBlue()) <= 12)
            {
                first = first < 0 ? row : first;
                last = row;
            }
        }

        if (first < 0)
            return {};

        // The last row extends to last + 1, hence the added one. Rows 262 to 265 give (262 + 265 +
        // 1) / 2 = 264 pixels, which is 33 units and canvas y 382.
        return 349.0f + ((float) first + (float) last + 1.0f) / 2.0f / s;
    }

    // Takes a new snapshot on each call, so it shows the current value at the price of a full
    // paint per pixel.
    juce::Colour canvasPixel (InputTrimControl& trim, float x, float y)
    {
        constexpr float s = 8.0f;
        const auto image = trim.createComponentSnapshot (trim.getLocalBounds(), true, s);
        return image.getPixelAt ((int) ((x - 316.0f) * s), (int) ((y - 349.0f) * s));
    }
}

//==============================================================================
TEST (EditorInputTrim, ValueTextHasASignAboveZeroAndOneDecimal)
{
    // Zero carries no sign, and that includes negative zero, which compares equal to it but has
    // its sign bit set.
    const struct
    {
        float v;
        const char* text;
    } cases[] = {
        { 0.0f, "0.0" },  { -0.0f, "0.0" }, { 12.0f, "+12.0" }, { -24.0f, "-24.0" },
        { 3.5f, "+3.5" }, { 0.1f, "+0.1" }, { -0.1f, "-0.1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (InputTrimControl::valueText (c.v), juce::String (c.text)) << c.v;
}

TEST_F (EditorInputTrimTest, PaintsTheThumbAtTheValueAndTheValueLineOnlyAwayFromZero)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    // probeY: a point on the track between 0 dB and the thumb, or 0 where the thumb covers it.
    const struct
    {
        double value;
        // The thumb travels 1.25 units per dB around 382: 12 dB gives 382 - 15 = 367, -24 dB gives
        // 382 + 30 = 412, and 3.5 dB gives 377.625.
        float centreY;
        float probeY;
        bool valueLine;
    } cases[] = {
        { 0.0, 382.0f, 375.0f, false }, { 12.0, 367.0f, 375.0f, true }, { -24.0, 412.0f, 395.0f, true },
        { 3.5, 377.625f, 0.0f, true },  { nan, 382.0f, 375.0f, false },   // shown as 0 dB, never a NaN into the rasteriser
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // Without a notification the slider moves but its listeners are not told, so this
        // exercises painting alone. NaN follows 3.5, so a thumb that merely kept its previous
        // place would miss the expected 382.
        trim.setValue (c.value, juce::dontSendNotification);

        const auto y = paintedCentreLineY (trim);
        ASSERT_TRUE (y.has_value());
        // One pixel at scale 8 is 0.125 units, so little more than one pixel of error is allowed.
        EXPECT_NEAR (*y, c.centreY, 0.15f);

        if (c.probeY > 0.0f)
        {
            // x 327.5 lies on the value line, unlike the 325.8 used to find the thumb. At 0 dB
            // this point has to show the bare, opaque track.
            const auto probe = canvasPixel (trim, 327.5f, c.probeY);

            if (c.valueLine)
                EXPECT_GT (probe.getBlue(), 150) << probe.toDisplayString (true);
            else
                EXPECT_TRUE (std::abs (probe.getRed() - 0x10) <= 3 && std::abs (probe.getGreen() - 0x12) <= 3
                             && std::abs (probe.getBlue() - 0x14) <= 3 && probe.getAlpha() == 255)
                    << probe.toDisplayString (true);
        }

        // Some of the value's ink is in its box.
        bool ink = false;
        // Stops at the first hit, which spares a snapshot for each remaining step.
        for (float x = 319.0f; x < 336.0f && ! ink; x += 0.125f)
            ink = canvasPixel (trim, x, 427.5f).getRed() > 120;
        EXPECT_TRUE (ink);
    }
}

TEST_F (EditorInputTrimTest, IsTheParameter_sSliderWithoutTextBoxAndFollowsAutomation)
{
    EXPECT_EQ (trim.getComponentID(), "inGain");
    EXPECT_EQ (trim.getTitle(), "Input gain");
    EXPECT_EQ (trim.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_TRUE (trim.getWantsKeyboardFocus());

    // Automation moves the thumb.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (6.0f));
    EXPECT_NEAR (trim.getValue(), 6.0, 1.0e-4);
    // Following the host must not open a gesture, which would announce a user edit that did not
    // happen.
    EXPECT_EQ (gestures.begins, 0);
}

//==============================================================================
TEST_F (EditorInputTrimTest, ArrowKeysStepATenthAsOneGestureEach)
{
    using KP = juce::KeyPress;
    const struct
    {
        const char* name;
        KP key;
        // The expected result of keyPressed(). False lets the key travel on to other components,
        // so modified arrows and letters have to be left unconsumed.
        bool consumed;
        float expected;
    } cases[] = {
        { "up", KP (KP::upKey), true, 0.1f },
        { "right", KP (KP::rightKey), true, 0.1f },
        { "down", KP (KP::downKey), true, -0.1f },
        { "left", KP (KP::leftKey), true, -0.1f },
        { "shift up", KP (KP::upKey, juce::ModifierKeys::shiftModifier, 0), false, 0.0f },
        { "ctrl down", KP (KP::downKey, juce::ModifierKeys::ctrlModifier, 0), false, 0.0f },
        { "letter", KP ('a'), false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        start (0.0f);

        EXPECT_EQ (trim.keyPressed (c.key), c.consumed);
        EXPECT_NEAR (dB(), c.expected, 1.0e-4f);

        const int pairs = c.consumed ? 1 : 0;
        EXPECT_EQ (gestures.begins, pairs);
        EXPECT_EQ (gestures.ends, pairs);

        // The history was emptied by start(), so after an ignored key there is nothing to take
        // back and undo() returns false.
        EXPECT_EQ (undo(), c.consumed);
        EXPECT_NEAR (dB(), 0.0f, 1.0e-4f);
    }
}

TEST_F (EditorInputTrimTest, EachStepIsItsOwnUndoTransaction)
{
    start (0.0f);

    // No flush by the parameter state's timer in between: the steps come faster than it.
    trim.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    trim.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    trim.mouseWheelMove (mouseEvent (trim, { 11, 40 }, { 11, 40 }, 0), { 0.0f, 0.2f, false, false, false });
    const auto afterWheel = dB();
    // The exact wheel step is left open; the value only has to end well above the 0.2 dB reached
    // by the two keys, so that the first undo below is a visible change.
    EXPECT_GT (afterWheel, 1.0f);

    // The values run backwards through the history: undoing the wheel gives 0.2, undoing the keys
    // gives 0.1 and then 0. Steps merged into one transaction would skip a value.
    for (const auto expected : { 0.2f, 0.1f, 0.0f })
    {
        ASSERT_TRUE (undo());
        EXPECT_NEAR (dB(), expected, 1.0e-4f);
    }

    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_EQ (gestures.begins, 3);
    EXPECT_EQ (gestures.ends, 3);
}

TEST_F (EditorInputTrimTest, MouseInputMovesTheValueAsOneGesture)
{
    const auto alt = juce::ModifierKeys::altModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    const struct
    {
        const char* name;
        float startDb;
        juce::Point<float> from;
        std::optional<juce::Point<float>> to;
        int mods;
        // The range from -24 to 12 dB over 250 units is 0.144 dB per unit, so 25 units give 3.6
        // dB. From 6 dB, 440 units up would add about 63 dB, and the value stops at 12.
        float expected;
        float tolerance;
    } cases[] = {
        // A click does not jump to the pointer; a drag moves relative to the value at the press,
        // 250 units for the whole range.
        { "click", -6.0f, { 11, 20 }, std::nullopt, 0, -6.0f, 1.0e-4f },
        { "drag up", 0.0f, { 11, 40 }, juce::Point<float> { 11, 15 }, 0, 3.6f, 1.0e-3f },
        { "drag down", 0.0f, { 11, 40 }, juce::Point<float> { 11, 65 }, 0, -3.6f, 1.0e-3f },
        { "drag past top", 6.0f, { 11, 40 }, juce::Point<float> { 11, -400 }, 0, 12.0f, 1.0e-4f },
        { "alt click", -6.0f, { 11, 20 }, std::nullopt, alt, 0.0f, 1.0e-4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        start (c.startDb);

        drag (c.from, c.to, c.mods);
        EXPECT_NEAR (dB(), c.expected, c.tolerance);
        // The plain click counts as one complete gesture too, although it leaves the value alone.
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);

        // A case that ends where it started has no change to take back, so undo is tried just for
        // the others.
        if (std::abs (c.expected - c.startDb) > 1.0e-3f)
        {
            ASSERT_TRUE (undo());
            EXPECT_NEAR (dB(), c.startDb, 1.0e-4f);
        }
    }

    // Shift makes the same drag finer.
    start (0.0f);
    drag ({ 11, 40 }, juce::Point<float> { 11, 15 }, shift);
    EXPECT_GT (dB(), 0.0f);
    EXPECT_LT (dB(), 3.6f);
}

TEST_F (EditorInputTrimTest, DoubleClickReturnsToZeroAsOneGesture)
{
    start (-6.0f);
    // Sent without the presses that precede a real double click, so the counts cover this handler
    // alone.
    trim.mouseDoubleClick (mouseEvent (trim, { 11, 40 }, { 11, 40 }, juce::ModifierKeys::leftButtonModifier, 2));

    EXPECT_NEAR (dB(), 0.0f, 1.0e-4f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    ASSERT_TRUE (undo());
    EXPECT_NEAR (dB(), -6.0f, 1.0e-4f);
}
