#pragma once

#include "lookandfeel/LookAndFeel.h"
#include "lookandfeel/knob/KnobFrameBank.h"

#include <memory>

namespace skin
{
    /** Draws the small rotary knobs: a frame of the process-wide graphite
        frame bank picked by the knob's angle, with a glowing value arc in the
        accent colour on top. Also hands out the knobs' drop-shadow images.

        The first instance of a process renders the bank and both shadow
        images; later instances share them. Use on the message thread.
    */
    class GraphiteKnobLookAndFeel : public vensa::LookAndFeel
    {
    public:
        explicit GraphiteKnobLookAndFeel (juce::Colour accent);
        ~GraphiteKnobLookAndFeel() override;

        /** The slider argument is not read. */
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

        /** The 384 x 384 drop shadow of knob profile 2 when profileTwo is set,
            else of profile 0. The first call renders both.
        */
        static const juce::Image& shadowImage (bool profileTwo);

        /** The render parameters of the graphite knob. */
        static veltrin::knob::KnobParams knobParams() noexcept;

        /** Frame size of the graphite bank. */
        static constexpr int frameSize = 192;

        /** The square the knob image fills for a slider box. */
        static juce::Rectangle<float> knobImageArea (int x, int y, int width, int height) noexcept;

        /** How often each process-wide image has been built in this process. */
        struct BuildCounts
        {
            int frameBank = 0, shadowProfile0 = 0, shadowProfile2 = 0;
        };

        static BuildCounts buildCounts() noexcept;

        juce::Colour getAccent() const noexcept { return accent; }
        const std::shared_ptr<veltrin::knob::FrameBank>& getFrameBank() const noexcept { return frameBank; }

    private:
        static std::shared_ptr<veltrin::knob::FrameBank> makeFrameBank();
        static std::shared_ptr<veltrin::knob::FrameBank> sharedFrameBank();

        const juce::Colour accent;
        std::shared_ptr<veltrin::knob::FrameBank> frameBank;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphiteKnobLookAndFeel)
    };
}
