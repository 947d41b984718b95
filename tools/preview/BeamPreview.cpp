/*
 * Renders the Beam section in six fixed states by changing one processor and one panel between
 * pictures. Level and sensitivity are set once and shared, while the callback applies the row for
 * the requested picture. Since the same objects serve all pictures, a state carries over unless
 * the callback sets it again.
 */
#include "BeamPreview.h"
#include "PreviewOutput.h"

#include "editor/panel/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"

namespace kelva_preview
{

    namespace
    {
        // One picture's settings. The first six go to processor parameters in plain values; flash
        // goes straight to the panel.
        struct BeamLook
        {
            float trig, source, sourceAudio, fan, spread, bypass, flash;
        };
    }

    bool writeBeamPreviews (const juce::File& dir)
    {
        KelvaProcessor processor;
        // Declared after the processor it is built on, so it is destroyed first.
        KelvaPanel panel (processor);
        setPlain (processor, ParameterIds::beamLevel, -12.0f);
        setPlain (processor, ParameterIds::beamSens, -18.0f);

        const BeamLook looks[] = {
            { 0.0f, 0.0f, 0.0f, 0.8f, 4.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.8f, 4.0f, 0.0f, 0.4f },
            { 2.0f, 1.0f, 1.0f, 0.8f, 4.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f },
            { 2.0f, 1.0f, 1.0f, 0.8f, 4.0f, 1.0f, 0.0f }, { 2.0f, 0.0f, 0.0f, 1.0f, 8.0f, 0.0f, 0.2f },
        };

        // The section with the display and its ruler: (12, 341) to (310, 439).
        const juce::Rectangle<int> crop { 12, 341, 298, 98 };

        return writeCropSheets (dir, "beam", panel, crop, (int) std::size (looks), 3,
                                [&] (int i)
                                {
                                    // Each row sets all seven values, so a picture does not depend
                                    // on the one before it. Row 4, for instance, turns bypass on
                                    // and row 5 must turn it off again.
                                    const auto& look = looks[(size_t) i];
                                    setPlain (processor, ParameterIds::beamTrig, look.trig);
                                    setPlain (processor, ParameterIds::beamSource, look.source);
                                    setPlain (processor, ParameterIds::beamSourceAudio, look.sourceAudio);
                                    setPlain (processor, ParameterIds::fan, look.fan);
                                    setPlain (processor, ParameterIds::spread, look.spread);
                                    setPlain (processor, ParameterIds::bypass, look.bypass);
                                    panel.strikeFlash = look.flash;
                                });
    }

}
