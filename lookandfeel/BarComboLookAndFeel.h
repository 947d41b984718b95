#pragma once

#include "lookandfeel/LookAndFeel.h"
#include "lookandfeel/Palette.h"

#include <array>

namespace vensa
{

    /** Draws a combo box as a bar (a 38-px segment with a chevron, then a dark body
    holding the text) and the pop-up menus it opens as a dark rounded panel
    with 23-px rows.
*/
    class BarComboLookAndFeel : public LookAndFeel
    {
    public:
        BarComboLookAndFeel();
        ~BarComboLookAndFeel() override;

        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;

        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                           int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
        void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

        juce::Font getLabelFont (juce::Label&) override;

        /** Tick of a ticked menu item. */
        juce::Colour accentColour { vensa::palette::warmAccent };

        /** [0] fill of the highlighted item, [1] fill of a ticked item that is not highlighted. */
        std::array<juce::Colour, 2> itemHighlightColours { vensa::palette::menuHighlightWarm };

        /** Whether the combo box's left segment has rounded left corners. */
        bool roundLeftSegment = true;

        static constexpr float segmentWidth = 38.0f;
        static constexpr int itemHeight = 23;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarComboLookAndFeel)
    };

}   // namespace vensa
