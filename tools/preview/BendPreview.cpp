#include "BendPreview.h"
#include "PreviewOutput.h"

#include "editor/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"

#include <initializer_list>
#include <utility>

namespace kelva_preview
{

namespace
{
    struct BendLook
    {
        float fan, tilt, spread, bypass, offset;
    };

    void setPlain (KelvaProcessor& processor, const char* id, float plain)
    {
        if (auto* parameter = processor.presetState.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }
}

bool writeBendPreviews (const juce::File& dir)
{
    KelvaProcessor processor;
    KelvaPanel panel (processor);
    setPlain (processor, "shimmer", 0.5f);

    const BendLook looks[] = {
        { 0.0f, -1.0f, 2.0f, 0.0f, 0.0f }, { 0.3f, -1.0f, 2.0f, 0.0f, 0.1f }, { 0.7f, -0.4f, 4.0f, 0.0f, -0.3f },
        { 1.0f, 0.0f, 6.0f, 0.0f, 0.6f },  { 0.6f, 0.0f, 4.0f, 1.0f, 0.0f },  { 1.0f, 1.0f, 8.0f, 0.0f, 1.2f },
    };

    // The section and the whole fan: (228, 156) to (495, 344).
    const juce::Rectangle<int> crop { 228, 156, 267, 188 };
    const int columns = 3, rows = 2;

    for (const auto scale : { 1, 2 })
    {
        juce::Image sheet (juce::Image::ARGB, crop.getWidth() * columns * scale, crop.getHeight() * rows * scale, true);
        juce::Graphics sg (sheet);

        for (size_t i = 0; i < std::size (looks); ++i)
        {
            const auto& look = looks[i];
            setPlain (processor, "fan", look.fan);
            setPlain (processor, "tilt", look.tilt);
            setPlain (processor, "spread", look.spread);
            setPlain (processor, "bypass", look.bypass);
            processor.shimmerOffset[0] = look.offset;

            const auto image = panel.createComponentSnapshot (crop, true, (float) scale);
            sg.drawImageAt (image, (int) (i % columns) * crop.getWidth() * scale, (int) (i / columns) * crop.getHeight() * scale);
        }

        if (! writePng (sheet, dir.getChildFile ("bend@" + juce::String (scale) + "x.png")))
            return false;
    }

    return true;
}

}
