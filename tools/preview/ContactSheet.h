#pragma once

#include "lookandfeel/BarComboLookAndFeel.h"
#include "lookandfeel/InputTrimAppearance.h"
#include "lookandfeel/KelvaMenuStyle.h"
#include "lookandfeel/LookAndFeel.h"
#include "lookandfeel/PresetDialogLookAndFeel.h"
#include "lookandfeel/TooltipStyle.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelva_preview
{

    /** Every look of the look-and-feel library on the components it styles,
    laid out on one sheet that paints without a screen. */
    class ContactSheet : public juce::Component
    {
    public:
        ContactSheet();
        ~ContactSheet() override;

        void paint (juce::Graphics&) override;

    private:
        /** A child that paints through a function: looks that JUCE only draws
        inside desktop windows (menus, tooltips) or in states that need a
        mouse (highlighted, pressed). */
        class Swatch : public juce::Component
        {
        public:
            explicit Swatch (std::function<void (juce::Graphics&, Swatch&)> painterToUse)
                : painter (std::move (painterToUse))
            {}
            void paint (juce::Graphics& g) override { painter (g, *this); }

        private:
            std::function<void (juce::Graphics&, Swatch&)> painter;
        };

        struct Caption
        {
            juce::String text;
            juce::Rectangle<int> area;
        };

        template <typename ComponentType>
        ComponentType& add (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds,
                            juce::LookAndFeel* look);
        Swatch& addSwatch (juce::Rectangle<int> bounds, std::function<void (juce::Graphics&, Swatch&)> painter);
        void caption (const juce::String& text, int x, int y, int width = 300);

        void buildBaseLook();
        void buildBarCombo();
        void buildMenus();
        void buildPlates();
        void buildDialog();
        void buildTooltips();
        void buildOutlines();

        // Declared before the components so that they outlive them.
        vensa::LookAndFeel baseLook;
        vensa::BarComboLookAndFeel barLook, flatBarLook;
        KelvaMenuStyle menuStyle;
        vensa::PresetDialogLookAndFeel dialogLook;
        kelva_ui::TooltipStyle tooltipStyle;
        quorvel::InputTrimAppearance trimAppearance;

        std::vector<std::unique_ptr<juce::Component>> parts;
        std::vector<Caption> captions;

        JUCE_DECLARE_NON_COPYABLE (ContactSheet)
    };

}   // namespace kelva_preview
