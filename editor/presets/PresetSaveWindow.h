#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/PresetDialogLookAndFeel.h"

namespace vensa
{

    /** The button of a window whose text is text, or null. JUCE 7's AlertWindow
    has no lookup of its buttons; addButton gives them that text. */
    juce::TextButton* findButtonByText (const juce::Component& window, const juce::String& text);

    //==============================================================================
    /** The modal window that asks for the name of a new preset: a text field
    "name", "Cancel" (result 0, Escape) and "Save" (result 1, Return), which is
    enabled only while the trimmed name is not empty. It is 360 x 178, centred
    on its owner (on the screen once the owner is gone).
*/
    class PresetSaveWindow : public juce::AlertWindow
    {
    public:
        PresetSaveWindow (juce::Component* owner, const PresetDialogColours& colours);
        ~PresetSaveWindow() override;

        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;
        void lookAndFeelChanged() override;

        static constexpr int windowWidth = 360;
        static constexpr int windowHeight = 178;

    private:
        PresetDialogLookAndFeel lookAndFeel;
        juce::Component::SafePointer<juce::Component> owner;
        bool beingDestroyed = false;

        bool isSaveEnabled() const;
        void updateSaveButton();
        void applyFixedLayout();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSaveWindow)
    };

}   // namespace vensa
