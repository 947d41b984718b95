#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** Writes the top bar strip of a panel built without a screen to dir, at
        scales 1, 2 and 4: topbar-default@Nx.png (INIT, not bypassed) and
        topbar-busy@Nx.png (Undo held, menu open, bypassed, a name too long for
        the box). Returns false when a file cannot be written. */
    bool writeTopBarPreviews (const juce::File& dir);
}
