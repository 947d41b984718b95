/*
 * Calls the panel's drawing methods one by one on a bare canvas, outside the panel's own paint.
 * One processor and one panel serve all three value passes. A pass first writes the parameters and
 * then paints, because the draw calls name a parameter, not a value, and so show what the
 * processor holds at that moment. A last sheet draws the shading helpers on fixed shapes and needs
 * neither object. The first PNG that cannot be written ends the run, and the sheets before it stay
 * in the folder.
 */
#include "ControlsPreview.h"
#include "PreviewOutput.h"

#include "editor/panel/KelvaPanel.h"
#include "editor/panel/PanelLayout.h"
#include "editor/sections/ControlPainters.h"
#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"

#include <cmath>
#include <functional>

namespace kelva_preview
{
    namespace
    {
        // Pixels per design unit. The file names below spell out "@2x" as plain text, so they have
        // to change together with this value.
        constexpr float previewScale = 2.0f;

        // Width and height are in design units: 300 by 120 gives an image of 600 by 240 pixels.
        juce::Image paintCanvas (int width, int height, const std::function<void (juce::Graphics&)>& painter)
        {
            // Rounding up keeps the last partial row and column if the scale ever gives a
            // fraction.
            juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) width * previewScale),
                               (int) std::ceil ((float) height * previewScale), true);
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xff1d2022));
            // From here on the painter can use the panel's own coordinates; the enlargement
            // happens in the transform.
            g.addTransform (juce::AffineTransform::scale (previewScale));
            painter (g);
            return image;
        }
    }

    bool writeControlPainterPreviews (const juce::File& dir)
    {
        // The panel is built on the processor, so the processor comes first and is destroyed last.
        KelvaProcessor processor;
        KelvaPanel panel (processor);

        // Each id here is drawn in the painter below. A control added there needs its id here too,
        // or it would look the same on all three sheets.
        const char* const knobIds[] = { ParameterIds::cutoff, ParameterIds::res,     ParameterIds::drive,
                                        ParameterIds::mix,    ParameterIds::spread,  ParameterIds::shimmer,
                                        ParameterIds::rate,   ParameterIds::outGain, ParameterIds::beamLevel,
                                        ParameterIds::mode,   ParameterIds::tilt,    ParameterIds::beamSens };

        for (const auto value : { 0.0f, 0.5f, 1.0f })
        {
            // The values are normalised, so the same three numbers suit every parameter whatever
            // its range. An id that yields no parameter is skipped.
            for (const auto* id : knobIds)
                if (auto* parameter = processor.presetState.getParameter (id))
                    parameter->setValueNotifyingHost (value);

            // The switch has two positions, so it is sent to one end: 0 stays 0, while 0.5 and 1
            // both become 1. The last two sheets therefore show it on the same side.
            if (auto* slope = processor.presetState.getParameter (ParameterIds::slope))
                slope->setValueNotifyingHost (value < 0.5f ? 0.0f : 1.0f);

            const auto image = paintCanvas (
                KelvaPanel::designWidth, KelvaPanel::designHeight,
                [&] (juce::Graphics& g)
                {
                    // The shadow goes down before the knob so that it lies beneath it.
                    kelva_ui::drawKnobShadow (g, panel_layout::cutoff.centre(), 43.907036f, true);
                    panel.drawCutoffKnob (g);
                    panel.drawKnob (g, ParameterIds::res, panel_layout::res.toRectangle(), "RESONANCE", 238.0f, false,
                                    true);
                    panel.drawKnob (g, ParameterIds::drive, panel_layout::drive.toRectangle(), "DRIVE", 273.0f, false,
                                    true);
                    panel.drawKnob (g, ParameterIds::mix, panel_layout::mix.toRectangle(), "MIX", 326.0f, false, true);
                    panel.drawKnob (g, ParameterIds::spread, panel_layout::spread.toRectangle(), "SPREAD", 274.0f,
                                    false, true);
                    panel.drawKnob (g, ParameterIds::shimmer, panel_layout::shimmer.toRectangle(), "SHIMMER", 326.0f,
                                    false, true);
                    panel.drawKnob (g, ParameterIds::rate, panel_layout::rate.toRectangle(), "RATE Hz", 326.0f, false,
                                    true);
                    panel.drawKnob (g, ParameterIds::beamLevel, panel_layout::beamLevel.toRectangle(), "LEVEL", 423.0f,
                                    false, true);
                    panel.drawKnob (g, ParameterIds::outGain, panel_layout::outGain.toRectangle(), "GAIN dB", 423.0f,
                                    true, true);
                    panel.drawHorizontalSlider (g, ParameterIds::mode, (float) panel_layout::mode.x,
                                                panel_layout::mode.centreY(), (float) panel_layout::mode.width);
                    panel.drawHorizontalSlider (g, ParameterIds::tilt, 411.8f, 202.0f, 48.4f);
                    panel.drawVerticalFader (g, ParameterIds::beamSens, panel_layout::beamSens.centreX(), 368.0f, 50.0f,
                                             true);
                    // The same parameter once more at x 300 with the last flag off, so both forms
                    // of the fader appear on one sheet at the same value.
                    panel.drawVerticalFader (g, ParameterIds::beamSens, 300.0f, 368.0f, 50.0f, false);

                    // Without the lever drawable the switch is left out, and the sheet is still
                    // written and counts as a success.
                    if (panel.leverDrawable != nullptr)
                    {
                        // Restores the transform at the end of the block, so the shift below does
                        // not reach anything drawn after the switch.
                        const juce::Graphics::ScopedSaveState saved (g);
                        constexpr auto box = panel_layout::slope;
                        // Moves the origin to the corner of the switch, because the box handed
                        // over below starts at 0, 0.
                        g.addTransform (juce::AffineTransform::translation ((float) box.x, (float) box.y));
                        // Two arguments below come from this flag and have to agree: left gives
                        // 1.0 and true, right gives 0.0 and false.
                        const auto left = panel.plainValue (ParameterIds::slope) < 0.5f;
                        kelva_ui::drawTwoWaySwitch (
                            g, { 0, 0, box.width, box.height }, *panel.leverDrawable, panel.wideCapsuleImage,
                            left ? 1.0f : 0.0f, left, "12", "24",
                            panel.getPanelFontLegacyMetrics (10.0f).withExtraKerningFactor (0.035f), panel.textColour,
                            panel.mutedColour);
                    }
                });

            // One decimal place gives the names 0.0, 0.5 and 1.0, so no pass overwrites another.
            if (! writePng (image, dir.getChildFile ("kelva-controls-" + juce::String (value, 1) + "@2x.png")))
                return false;
        }

        const auto primitives =
            paintCanvas (300, 120,
                         [] (juce::Graphics& g)
                         {
                             const auto& accent = vensa::palette::accent;

                             juce::Path wave;
                             wave.startNewSubPath (20.0f, 30.0f);
                             // The control points lie 30 units above and below the ends, which
                             // gives an S that crosses y 30 at its middle, x 65.
                             wave.cubicTo (50.0f, 0.0f, 80.0f, 60.0f, 110.0f, 30.0f);
                             kelva_ui::strokeNeonPath (g, wave, accent);
                             kelva_ui::strokeSoftGlow (g, wave, accent);

                             // One wide and one tall slot, to show the well in both directions.
                             kelva_ui::drawSlotWell (g, { 130.0f, 26.0f, 70.0f, 8.0f });
                             kelva_ui::drawSlotWell (g, { 220.0f, 10.0f, 8.0f, 50.0f });

                             g.setColour (juce::Colour (0xff2a2e30));
                             // The inset shadow needs a surface to fall on, so the plate is filled
                             // first with the same rectangle and corner radius. The bevel outline
                             // to its right stands on the bare ground.
                             g.fillRoundedRectangle ({ 20.0f, 70.0f, 120.0f, 40.0f }, 5.0f);
                             kelva_ui::drawInsetShadow (g, { 20.0f, 70.0f, 120.0f, 40.0f }, 5.0f, 1.0f);
                             kelva_ui::drawBevelOutline (g, { 160.0f, 70.0f, 120.0f, 40.0f }, 5.0f, accent);
                         });

        return writePng (primitives, dir.getChildFile ("kelva-primitives@2x.png"));
    }

}   // namespace kelva_preview
