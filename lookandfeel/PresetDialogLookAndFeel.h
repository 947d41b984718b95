#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/Palette.h"

namespace vensa
{

    /** The caller's colours of a preset dialog. */
    struct PresetDialogColours
    {
        juce::Colour accentText { vensa::palette::warmAccent };   // text of the confirming button
        juce::Colour buttonFocusOutline { vensa::palette::dialogWarmButtonFocus };
        juce::Colour editorFocusOutline { vensa::palette::dialogWarmEditorFocus };
        juce::Colour caret { vensa::palette::dialogWarmCaret };
        juce::Colour selection { vensa::palette::dialogWarmSelection };
    };

    /** The look of the preset dialogs: the caller's colours plus fixed dark greys
    for text fields and buttons, text in JUCE's default typeface.
*/
    class PresetDialogLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit PresetDialogLookAndFeel (const PresetDialogColours& colours = {});
        ~PresetDialogLookAndFeel() override;

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

        const PresetDialogColours colours;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDialogLookAndFeel)
    };

}   // namespace vensa
