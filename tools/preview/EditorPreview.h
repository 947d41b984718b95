#pragma once

#include <juce_core/juce_core.h>

namespace kelva_preview
{
    /** Writes the whole editor, as the host would open it, at panel scales 1 and 2
        with its controls at several settings: DIR/kelva-editor-<setting>@<scale>x.png.
        Needs no screen. Returns false when a file cannot be written.
    */
    bool writeEditorPreviews (const juce::File& dir);
}
