/*
 * Takes snapshots of the whole panel in two states, first as constructed and then with many
 * features active. Both states use the same processor and panel, and nothing resets them, so the
 * order matters. Part of the busy state goes in through parameters, the rest is written straight
 * into fields of the processor and the panel.
 */
#include "PanelPreview.h"
#include "PreviewOutput.h"

#include "editor/panel/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"

#include <initializer_list>
#include <utility>

namespace kelva_preview
{

    static void makeBusy (KelvaProcessor& processor, KelvaPanel& panel)
    {
        // Values are in each parameter's own units, not 0 to 1: the cutoff is passed as 2400, the
        // beam level as -9.
        for (const auto& [id, value] :
             std::initializer_list<std::pair<const char*, float>> { { ParameterIds::cutoff, 2400.0f },
                                                                    { ParameterIds::res, 0.72f },
                                                                    { ParameterIds::drive, 0.35f },
                                                                    { ParameterIds::mode, 0.5f },
                                                                    { ParameterIds::slope, 1.0f },
                                                                    { ParameterIds::mix, 0.85f },
                                                                    { ParameterIds::outGain, 2.5f },
                                                                    { ParameterIds::fan, 0.7f },
                                                                    { ParameterIds::spread, 3.5f },
                                                                    { ParameterIds::tilt, 0.3f },
                                                                    { ParameterIds::shimmer, 0.55f },
                                                                    { ParameterIds::rate, 1.5f },
                                                                    { ParameterIds::beamLevel, -9.0f },
                                                                    { ParameterIds::beamTrig, 1.0f },
                                                                    { ParameterIds::beamSens, -18.0f },
                                                                    { ParameterIds::beamSource, 1.0f },
                                                                    { ParameterIds::beamSourceAudio, 1.0f } })
            setPlain (processor, id, value);

        // No audio runs here to move the offsets, so they are set by hand, slightly apart so that
        // the two can be told from each other.
        processor.shimmerOffset[0] = 0.21f;
        processor.shimmerOffset[1] = 0.26f;

        panel.presetName = "Glass Harmonics";
        panel.presetMenuOpen = true;
        // The readout text is fixed and not worked out from the parameter, so it has to be edited
        // together with the 2400 set above.
        panel.readoutParamId = ParameterIds::cutoff;
        panel.readoutText = "2.40 kHz";
        panel.strikeFlash = 0.8f;
        panel.inputMeters = { MeterState { 0.42f, 0.6f, 0.7f, 0.0f }, MeterState { 0.35f, 0.5f, 0.7f, 0.0f } };
        panel.outputMeters = { MeterState { 0.8f, 1.02f, 0.9f, 1.2f }, MeterState { 0.7f, 0.9f, 0.9f, 0.0f } };
    }

    static bool writeBothScales (KelvaPanel& panel, const juce::File& dir, const juce::String& name)
    {
        for (const auto scale : { 1, 2 })
        {
            // The panel keeps its size and only the snapshot is enlarged, so the 2x image has
            // twice the pixels for the same layout.
            const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, (float) scale);

            if (! writePng (image, dir.getChildFile (name + "@" + juce::String (scale) + "x.png")))
                return false;
        }

        return true;
    }

    bool writePanelPreviews (const juce::File& dir)
    {
        KelvaProcessor processor;
        KelvaPanel panel (processor);

        // Has to come before makeBusy, which changes the same objects for good.
        if (! writeBothScales (panel, dir, "panel-default"))
            return false;

        makeBusy (processor, panel);
        return writeBothScales (panel, dir, "panel-busy");
    }

}   // namespace kelva_preview
