#include "BeamPreview.h"
#include "PreviewOutput.h"

#include "editor/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"

namespace kelva_preview
{

namespace
{
    struct BeamLook
    {
        float trig, source, sourceAudio, fan, spread, bypass, flash;
    };

    void setPlain (KelvaProcessor& processor, const char* id, float plain)
    {
        if (auto* parameter = processor.presetState.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }
}

bool writeBeamPreviews (const juce::File& dir)
{
    KelvaProcessor processor;
    KelvaPanel panel (processor);
    setPlain (processor, "beamLevel", -12.0f);
    setPlain (processor, "beamSens", 0.6f);

    const BeamLook looks[] = {
        { 0.0f, 0.0f, 0.0f, 0.8f, 4.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.8f, 4.0f, 0.0f, 0.4f },
        { 2.0f, 1.0f, 1.0f, 0.8f, 4.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f },
        { 2.0f, 1.0f, 1.0f, 0.8f, 4.0f, 1.0f, 0.0f }, { 2.0f, 0.0f, 0.0f, 1.0f, 8.0f, 0.0f, 0.2f },
    };

    // The section with the display and its ruler: (12, 341) to (310, 439).
    const juce::Rectangle<int> crop { 12, 341, 298, 98 };
    const int columns = 3, rows = 2;

    for (const auto scale : { 1, 2 })
    {
        juce::Image sheet (juce::Image::ARGB, crop.getWidth() * columns * scale, crop.getHeight() * rows * scale, true);
        juce::Graphics sg (sheet);

        for (size_t i = 0; i < std::size (looks); ++i)
        {
            const auto& look = looks[i];
            setPlain (processor, "beamTrig", look.trig);
            setPlain (processor, "beamSource", look.source);
            setPlain (processor, "beamSourceAudio", look.sourceAudio);
            setPlain (processor, "fan", look.fan);
            setPlain (processor, "spread", look.spread);
            setPlain (processor, "bypass", look.bypass);
            panel.strikeFlash = look.flash;

            const auto image = panel.createComponentSnapshot (crop, true, (float) scale);
            sg.drawImageAt (image, (int) (i % columns) * crop.getWidth() * scale, (int) (i / columns) * crop.getHeight() * scale);
        }

        if (! writePng (sheet, dir.getChildFile ("beam@" + juce::String (scale) + "x.png")))
            return false;
    }

    return true;
}

}
