/*
 * Renders the knob image banks, the shadows and the finished look into separate sheets. Each
 * helper returns one image, and the function at the end writes them in turn. The strips and the
 * shadow pair copy ready-made images pixel for pixel, while the look sheet runs the actual drawing
 * code at a chosen scale.
 */
#include "KnobPreview.h"
#include "PreviewOutput.h"

#include "lookandfeel/Palette.h"
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/knob/SculptedTimeKnob.h"

#include <vector>

namespace kelva_preview
{

    namespace
    {
        constexpr int frameStep = 20;
        constexpr int gap = 8;

        // Every frameStep-th frame side by side on the panel colour, labelled with its index.
        juce::Image frameStrip (const std::vector<juce::Image>& frames)
        {
            const int n = frames.front().getWidth();
            // Counts frame 0 and each full step after it: 101 frames give 6 pictures, 0 to 100,
            // and 64 frames give 4, the last being 60. The index never passes the end, but the
            // bank must hold at least one frame.
            const int count = ((int) frames.size() - 1) / frameStep + 1;
            // The first frame's size sets the spacing for all of them. The extra 16 pixels of
            // height hold the labels.
            juce::Image strip (juce::Image::ARGB, gap + count * (n + gap), n + 2 * gap + 16, true);
            juce::Graphics g (strip);
            g.fillAll (vensa::palette::panel);
            g.setColour (vensa::palette::inkDim);
            g.setFont (12.0f);

            for (int i = 0; i < count; ++i)
            {
                const int x = gap + i * (n + gap);
                // Replaces only the alpha of the text colour, so the label below is drawn opaque
                // as well.
                g.setOpacity (1.0f);
                g.drawImageAt (frames[(size_t) (i * frameStep)], x, gap);
                g.drawText (juce::String (i * frameStep), x, gap + n, n, 16, juce::Justification::centred);
            }

            return strip;
        }

        // The shadows are black: show them on a light ground, with the knob's base circle.
        juce::Image shadowPair()
        {
            const auto& zero = skin::GraphiteKnobLookAndFeel::shadowImage (false);
            const auto& two = skin::GraphiteKnobLookAndFeel::shadowImage (true);
            const int n = zero.getWidth();
            // Two images with a gap before, between and after them: with n at 90 they start at x 8
            // and 106, and the sheet is 204 wide.
            juce::Image pair (juce::Image::ARGB, 3 * gap + 2 * n, 2 * gap + n, true);
            juce::Graphics g (pair);
            g.fillAll (juce::Colour (0xffb8bcc0));

            // The pairs hold pointers, so the loop handles the shared images without copying them.
            for (const auto& [image, x] : { std::pair { &zero, gap }, std::pair { &two, 2 * gap + n } })
            {
                g.setOpacity (1.0f);   // images take the alpha of the current colour
                g.drawImageAt (*image, x, gap);
                // Takes half the image width as 2.25 base radii: an image 90 wide gives a circle
                // of radius 20.
                const float baseRadius = (float) n / 2.0f / 2.25f;
                g.setColour (juce::Colours::red.withAlpha (0.6f));
                g.drawEllipse ((float) x + (float) n / 2.0f - baseRadius, (float) gap + (float) n / 2.0f - baseRadius,
                               2.0f * baseRadius, 2.0f * baseRadius, 1.0f);
            }

            return pair;
        }

        // Rows: the ordinary accent, the output-gain accent, amber; columns: values 0 .. 1,
        // at the editor's knob box and at a larger one.
        juce::Image lookSheet (float scale)
        {
            const juce::Colour accents[] = { vensa::palette::accent, vensa::palette::outputAccent,
                                             vensa::palette::amber };
            const float values[] = { 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f };
            const int boxes[] = { 47, 96 };
            // JUCE measures these angles clockwise from the top. The range runs from 225 to 495
            // degrees, a sweep of 270, so the value 0.5 lands on 360 and points straight up.
            constexpr float start = juce::MathConstants<float>::pi * 1.25f;
            constexpr float end = juce::MathConstants<float>::pi * 2.75f;

            // Has to be larger than the biggest box, or neighbours would overlap: 96 leaves 4
            // units on each side, 47 leaves 28 on the left.
            const int cell = 104;
            const int width = gap + (int) std::size (values) * cell;
            const int height = gap + (int) std::size (accents) * (int) std::size (boxes) * cell;

            juce::Image sheet (juce::Image::ARGB, juce::roundToInt ((float) width * scale),
                               juce::roundToInt ((float) height * scale), true);
            juce::Graphics g (sheet);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (vensa::palette::background);

            // The drawing method requires a slider argument. The knob position is passed
            // separately, from the values table.
            juce::Slider unused;
            int row = 0;

            for (const auto accent : accents)
            {
                skin::GraphiteKnobLookAndFeel look (accent);

                for (const int box : boxes)
                {
                    for (size_t column = 0; column < std::size (values); ++column)
                    {
                        const int x = gap + (int) column * cell + (cell - box) / 2;
                        const int y = gap + row * cell + (cell - box) / 2;
                        look.drawRotarySlider (g, x, y, box, box, values[column], start, end, unused);
                    }

                    // The row runs on across accents, so each accent takes two rows: the first has
                    // 0 and 1, the second 2 and 3.
                    ++row;
                }
            }

            return sheet;
        }
    }

    bool writeKnobPreviews (const juce::File& dir)
    {
        const skin::GraphiteKnobLookAndFeel look (vensa::palette::amber);
        const auto sculpted = skin::graphite::SculptedTimeKnob::shared();

        // The chain stops at the first failed write, and the later sheets are then not painted at
        // all.
        return writePng (frameStrip (look.getFrameBank()->frames), dir.getChildFile ("knob-graphite-frames.png"))
               && writePng (frameStrip (sculpted->frames), dir.getChildFile ("knob-sculpted-frames.png"))
               && writePng (shadowPair(), dir.getChildFile ("knob-shadows.png"))
               && writePng (lookSheet (1.0f), dir.getChildFile ("knob-graphite-look@1x.png"))
               && writePng (lookSheet (2.0f), dir.getChildFile ("knob-graphite-look@2x.png"));
    }

}   // namespace kelva_preview
