#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vensa
{

    /** The in-house base look-and-feel: loads the embedded typefaces, installs the
    palette's colour scheme and draws toggle buttons and combo boxes as pills
    and rotary sliders as a flat disc inside a track arc.

    Install it on components with Component::setLookAndFeel, never as JUCE's
    global default: the dialog and tooltip looks rely on JUCE's default
    typeface, which a global instance would replace. Never create one as a
    global object either.
*/
    class LookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                           int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

        juce::Font getLabelFont (juce::Label&) override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

        /** Geometry of the rotary slider for a box; a or k at or below 0 means
        that the arcs or the disc do not fit and are not drawn. */
        struct RotaryGeometry
        {
            float cx = 0, cy = 0;   // centre
            float radius = 0;       // content radius r
            float trackWidth = 0;   // t
            float arcRadius = 0;    // a
            float discRadius = 0;   // k
            float textHeight = 0;
        };

        static RotaryGeometry rotaryGeometry (float x, float y, float width, float height) noexcept;

        // Released in reverse order of declaration.
        juce::Typeface::Ptr monoRegular, monoMedium, sansSemiBold;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
    };

}   // namespace vensa
