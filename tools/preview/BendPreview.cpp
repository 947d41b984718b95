/*
 * Renders the Bend section in six fixed states from a single processor and panel. Shimmer is set
 * once for all of them; the callback then writes the row for the picture it is asked for.
 */
#include "BendPreview.h"
#include "PreviewOutput.h"

#include "editor/panel/KelvaPanel.h"
#include "plugin/KelvaProcessor.h"
#include "plugin/ParameterIds.h"

#include <initializer_list>
#include <utility>

namespace kelva_preview
{

    namespace
    {
        // One picture's settings: four parameters in plain values, then an offset that is not a
        // parameter.
        struct BendLook
        {
            float fan, tilt, spread, bypass, offset;
        };
    }

    bool writeBendPreviews (const juce::File& dir)
    {
        KelvaProcessor processor;
        KelvaPanel panel (processor);
        setPlain (processor, ParameterIds::shimmer, 0.5f);

        const BendLook looks[] = {
            { 0.0f, -1.0f, 2.0f, 0.0f, 0.0f }, { 0.3f, -1.0f, 2.0f, 0.0f, 0.1f }, { 0.7f, -0.4f, 4.0f, 0.0f, -0.3f },
            { 1.0f, 0.0f, 6.0f, 0.0f, 0.6f },  { 0.6f, 0.0f, 4.0f, 1.0f, 0.0f },  { 1.0f, 1.0f, 8.0f, 0.0f, 1.2f },
        };

        // The section and the whole fan: (228, 156) to (495, 344).
        const juce::Rectangle<int> crop { 228, 156, 267, 188 };

        return writeCropSheets (dir, "bend", panel, crop, (int) std::size (looks), 3,
                                [&] (int i)
                                {
                                    const auto& look = looks[(size_t) i];
                                    setPlain (processor, ParameterIds::fan, look.fan);
                                    setPlain (processor, ParameterIds::tilt, look.tilt);
                                    setPlain (processor, ParameterIds::spread, look.spread);
                                    setPlain (processor, ParameterIds::bypass, look.bypass);
                                    // Written directly into the processor's state to pose the fan
                                    // as if the shimmer had moved it. Rows without an offset must
                                    // write 0, or the previous picture's value would remain.
                                    processor.shimmerOffset[0] = look.offset;
                                });
    }

}
