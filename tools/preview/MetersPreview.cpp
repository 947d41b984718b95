#include "MetersPreview.h"
#include "PreviewOutput.h"

#include "editor/InputTrimControl.h"
#include "editor/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"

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

    quorvel::InputTrimControl trim (processor.presetState, panel.getPanelFont (6.5f));
    panel.addAndMakeVisible (trim);
    trim.setBounds (quorvel::InputTrimControl::canvasBounds());

    const MeterLook looks[] = {
        { {}, {}, {}, {}, 0.0f },
        { { 0.12f, 0.3f, 0.5f, 0.0f }, { 0.08f, 0.2f, 0.5f, 0.0f }, { 0.3f, 0.5f, 0.5f, 0.0f }, { 0.25f, 0.45f, 0.5f, 0.0f }, 3.5f },
        { { 1.0f, 1.0f, 1.0f, 1.5f }, { 0.7f, 0.9f, 1.0f, 0.0f }, { 0.45f, 0.6f, 1.0f, 0.0f }, { 0.4f, 0.55f, 1.0f, 0.0f }, 12.0f },
        { { 0.9f, 1.0f, 1.0f, 0.6f }, { 1.0f, 1.2f, 1.0f, 0.6f }, { 1.0f, 1.0f, 1.0f, 1.0f }, { 0.69f, 0.95f, 1.0f, 1.0f }, -24.0f },
    };

    // The input trim, both meters and the gain knob between them.
    const juce::Rectangle<int> crop { 310, 344, 175, 94 };
    const int columns = 2, rows = 2;

    for (const auto scale : { 1, 2 })
    {
        juce::Image sheet (juce::Image::ARGB, crop.getWidth() * columns * scale, crop.getHeight() * rows * scale, true);
        juce::Graphics sg (sheet);

        for (size_t i = 0; i < std::size (looks); ++i)
        {
            const auto& look = looks[i];
            panel.inputMeters = { look.in0, look.in1 };
            panel.outputMeters = { look.out0, look.out1 };

            auto* parameter = processor.presetState.getParameter ("inGain");
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (look.trimDb));

            const auto image = panel.createComponentSnapshot (crop, true, (float) scale);
            sg.drawImageAt (image, (int) (i % columns) * crop.getWidth() * scale, (int) (i / columns) * crop.getHeight() * scale);
        }

        if (! writePng (sheet, dir.getChildFile ("meters@" + juce::String (scale) + "x.png")))
            return false;
    }

    return true;
}

}
