#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KelvaPanel;

//==============================================================================
/** What the top bar shows beyond the artwork, read afresh for each paint. */
struct TopBarState
{
    bool undoPressed = false;     // a mouse button is down on the "Undo" action
    bool savePressed = false;     // ... on "Save preset"
    bool choosePressed = false;   // ... on "Choose preset"
    bool presetMenuOpen = false;
    bool bypassed = false;
    juce::String presetName;
};

namespace kelva_ui
{
    /** The state as the panel has it now. The only place that looks at the mouse
    state of the editor's action children, found by their titles. */
    TopBarState readTopBarState (const KelvaPanel&);

    /** Paints the top bar strip (0, 0)-(495, 46): the logo and version text, the
    Undo and Save preset segments, the preset box and the bypass button. */
    void drawTopBar (juce::Graphics&, KelvaPanel&, const TopBarState&);
}
