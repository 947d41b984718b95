/*
 * Places the trim control on an off-screen panel and renders one cropped area for a table of meter
 * states. The crop writer receives a callback that loads row i into the panel and the processor.
 */
#include "MetersPreview.h"
#include "PreviewOutput.h"

#include "editor/panel/KelvaPanel.h"
#include "editor/sections/InputTrimControl.h"
#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"

#include <iterator>

namespace kelva_preview
{

    namespace
    {
        struct MeterLook
        {
            MeterState in0, in1, out0, out1;
            float trimDb;
        };
    }

    bool writeMeterPreviews (const juce::File& dir)
    {
        KelvaProcessor processor;
        KelvaPanel panel (processor);
        panel.setBounds (0, 0, KelvaPanel::designWidth, KelvaPanel::designHeight);

        // Declared after the panel, so it is destroyed first and leaves its parent while that
        // still exists.
        quorvel::InputTrimControl trim (processor.presetState, panel.getPanelFont (6.5f));
        panel.addAndMakeVisible (trim);
        // As a child of the panel it is placed in panel coordinates, the same ones the crop uses.
        trim.setBounds (quorvel::InputTrimControl::canvasBounds());

        const MeterLook looks[] = {
            { {}, {}, {}, {}, 0.0f },
            { { 0.12f, 0.3f, 0.5f, 0.0f },
              { 0.08f, 0.2f, 0.5f, 0.0f },
              { 0.3f, 0.5f, 0.5f, 0.0f },
              { 0.25f, 0.45f, 0.5f, 0.0f },
              3.5f },
            { { 1.0f, 1.0f, 1.0f, 1.5f },
              { 0.7f, 0.9f, 1.0f, 0.0f },
              { 0.45f, 0.6f, 1.0f, 0.0f },
              { 0.4f, 0.55f, 1.0f, 0.0f },
              12.0f },
            { { 0.9f, 1.0f, 1.0f, 0.6f },
              { 1.0f, 1.2f, 1.0f, 0.6f },
              { 1.0f, 1.0f, 1.0f, 1.0f },
              { 0.69f, 0.95f, 1.0f, 1.0f },
              -24.0f },
        };

        // The input trim, both meters and the gain knob between them.
        const juce::Rectangle<int> crop { 310, 344, 175, 94 };

        // The number of looks comes from the table, so a new row needs no change here.
        return writeCropSheets (dir, "meters", panel, crop, (int) std::size (looks), 2,
                                [&] (int i)
                                {
                                    const auto& look = looks[(size_t) i];
                                    // Sets all four meter states and the trim, so nothing is left
                                    // over from another row.
                                    panel.inputMeters = { look.in0, look.in1 };
                                    panel.outputMeters = { look.out0, look.out1 };
                                    setPlain (processor, ParameterIds::inGain, look.trimDb);
                                });
    }

}
