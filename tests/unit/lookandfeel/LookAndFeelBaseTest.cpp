/*
 * Covers the base LookAndFeel: rotary sliders, toggle pills, the combo pill and the fonts given to
 * labels. The rotary tests first fix the numbers that rotaryGeometry derives from a box, then
 * paint sliders through paintRotary and probe pixels where that geometry puts the track, the value
 * arc and the disc. The last test also runs the base label placement on a BarComboLookAndFeel, to
 * show that a derived class can change the font without replacing the placement.
 */
#include "LookAndFeelTestImage.h"

#include "lookandfeel/BarComboLookAndFeel.h"
#include "lookandfeel/LookAndFeel.h"
#include "lookandfeel/Palette.h"

#include <gtest/gtest.h>

namespace
{

    using laftest::pixelNear;
    using vensa::LookAndFeel;
    namespace palette = vensa::palette;

    constexpr float pi = juce::MathConstants<float>::pi;

    juce::Image paintRotary (LookAndFeel& lf, juce::Slider& slider, int size, float sliderPos)
    {
        // Angles run clockwise from twelve o'clock, so the sweep is 270° with a 90° gap centred on
        // six o'clock. sliderPos is the proportion of that sweep: 0.5 ends at the top, nine
        // o'clock lies at 0.167 and three o'clock at 0.833.
        return laftest::paint (
            size, size,
            [&] (juce::Graphics& g)
            { lf.drawRotarySlider (g, 0, 0, size, size, sliderPos, -0.75f * pi, 0.75f * pi, slider); });
    }

    TEST (LookAndFeelRotary, GeometryFollowsTheBox)
    {
        // The rows fit these relations: radius = width / 2 - 3, track = 0.12 * radius but at least
        // 2.2, arc radius = radius - track / 2, disc = arc radius - 0.9 * track, and text = 0.55 *
        // disc held within 9 to 13. For width 56: 25, 3, 23.5, 20.8 and 11.44.
        const struct
        {
            float width;
            float r, t, a, k, textHeight;
        } cases[] = {
            { 26.0f, 10.0f, 2.2f, 8.9f, 6.92f, 9.0f },   // minimum track width, text at its floor
            { 56.0f, 25.0f, 3.0f, 23.5f, 20.8f, 11.44f },
            { 86.0f, 40.0f, 4.8f, 37.6f, 33.28f, 13.0f },   // text at its ceiling
            { 100.0f, 47.0f, 5.64f, 44.18f, 39.104f, 13.0f },
        };

        for (const auto& c : cases)
        {
            const auto geo = LookAndFeel::rotaryGeometry (0.0f, 0.0f, c.width, c.width);
            EXPECT_NEAR (geo.radius, c.r, 1.0e-4f) << c.width;
            EXPECT_NEAR (geo.trackWidth, c.t, 1.0e-4f) << c.width;
            EXPECT_NEAR (geo.arcRadius, c.a, 1.0e-4f) << c.width;
            EXPECT_NEAR (geo.discRadius, c.k, 1.0e-4f) << c.width;
            EXPECT_NEAR (geo.textHeight, c.textHeight, 1.0e-4f) << c.width;
            EXPECT_FLOAT_EQ (geo.cx, c.width / 2.0f);
        }
    }

    TEST (LookAndFeelRotary, DrawsTrackValueArcAndDisc)
    {
        LookAndFeel lf;
        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffff0000));

        // At 100 px the track covers distances 41.36 to 47 from the centre. The probes at 5 and 94
        // sit about 44.5 away, close to the middle of the stroke and clear of its antialiased
        // edges.
        const auto image = paintRotary (lf, slider, 100, 0.5f);
        EXPECT_TRUE (pixelNear (image, 5, 50, juce::Colour (0xffff0000)));    // 9 o'clock: value arc
        EXPECT_TRUE (pixelNear (image, 94, 50, palette::track));              // 3 o'clock: track only
        EXPECT_TRUE (pixelNear (image, 50, 94, juce::Colour (0x00000000)));   // 6 o'clock: the gap
        EXPECT_TRUE (pixelNear (image, 34, 30, juce::Colour (0xff37393c)));   // gradient centre

        // At 0 the value arc is empty, at 1 it covers the whole track.
        EXPECT_TRUE (pixelNear (paintRotary (lf, slider, 100, 0.0f), 5, 50, palette::track));
        EXPECT_TRUE (pixelNear (paintRotary (lf, slider, 100, 1.0f), 94, 50, juce::Colour (0xffff0000)));
    }

    TEST (LookAndFeelRotary, TinyBoxesDrawNothingMirrored)
    {
        LookAndFeel lf;
        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffff0000));

        // 6 px: no room at all; 10 px: arcs fit, the disc does not.
        EXPECT_TRUE (laftest::inkBounds (paintRotary (lf, slider, 6, 0.5f), { 0, 0, 6, 6 }, 0).isEmpty());

        // A 10 px box gives radius 2, track 2.2 and arc radius 0.9, but the disc would be 0.9 -
        // 1.98 = -1.08. A negative radius must skip the disc rather than draw it mirrored. At 6 px
        // the radius itself is already 0.
        EXPECT_FALSE (laftest::inkBounds (paintRotary (lf, slider, 10, 0.5f), { 0, 0, 10, 10 }).isEmpty());
    }

    TEST (LookAndFeelToggle, PillFollowsStateAndHighlight)
    {
        LookAndFeel lf;
        juce::ToggleButton button ("BYP");
        button.setBounds (0, 0, 60, 20);

        const auto draw = [&] (bool highlighted, bool down) {
            return laftest::paint (60, 20,
                                   [&] (juce::Graphics& g) { lf.drawToggleButton (g, button, highlighted, down); });
        };

        const auto off = draw (false, false);
        EXPECT_TRUE (pixelNear (off, 5, 10, palette::surface));
        EXPECT_TRUE (pixelNear (off, 0, 0, juce::Colour (0x00000000)));
        EXPECT_TRUE (pixelNear (off, 30, 0, palette::outline));
        // While the button is off, highlighting changes the outline from outline to inkDim.
        EXPECT_TRUE (pixelNear (draw (true, false), 30, 0, palette::inkDim));

        button.setToggleState (true, juce::dontSendNotification);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffff0000));
        const auto on = draw (false, false);
        EXPECT_TRUE (pixelNear (on, 5, 10, juce::Colour (0xffff0000)));
        EXPECT_TRUE (pixelNear (on, 30, 0, juce::Colour (0xffff0000)));
        // Once the button is on, its own colour covers both body and outline, and neither
        // highlight nor press may alter the picture.
        EXPECT_TRUE (laftest::sameImages (on, draw (true, false)));
        EXPECT_TRUE (laftest::sameImages (on, draw (true, true)));
    }

    TEST (LookAndFeelCombo, PillBodyAndOutline)
    {
        LookAndFeel lf;
        juce::ComboBox box;
        box.setBounds (0, 0, 100, 20);

        const auto image = laftest::paint (
            100, 20, [&] (juce::Graphics& g) { lf.drawComboBox (g, 100, 20, false, 0, 0, 100, 20, box); });
        EXPECT_TRUE (pixelNear (image, 50, 10, palette::surface));
        EXPECT_TRUE (pixelNear (image, 50, 0, palette::outline));
        EXPECT_TRUE (pixelNear (image, 0, 0, juce::Colour (0x00000000)));
        EXPECT_FALSE (laftest::inkBounds (image, { 86, 7, 6, 6 }, 0).isEmpty());   // chevron
    }

    TEST (LookAndFeelFonts, ComboAndLabelFontsUseTheMonoFace)
    {
        LookAndFeel lf;
        juce::ComboBox box;
        box.setBounds (0, 0, 100, 20);
        juce::Label label;

        lf.positionComboBoxText (box, label);
        // The text area runs from 8 to 86 and ends exactly where the chevron area probed in the
        // previous test begins.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (8, 0, 78, 20));
        EXPECT_EQ (label.getFont().getTypefacePtr(), lf.monoRegular);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 9.5f);
        EXPECT_EQ (lf.getComboBoxFont (box).getTypefacePtr(), lf.monoRegular);

        juce::Label tall;
        tall.setFont (juce::Font (14.0f));
        // The label's own height is kept and only the typeface is replaced.
        const auto font = lf.getLabelFont (tall);
        EXPECT_EQ (font.getTypefacePtr(), lf.monoRegular);
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);

        // A derived class's combo font reaches the label through the base placement.
        vensa::BarComboLookAndFeel bar;
        // The qualified call bypasses any override of the placement in the derived class. The
        // height of 10.5 instead of 9.5 shows that the base code still asks for the combo font
        // through virtual dispatch.
        bar.LookAndFeel::positionComboBoxText (box, label);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 10.5f);
        EXPECT_EQ (label.getFont().getTypefacePtr(), bar.monoRegular);
    }

}   // namespace
