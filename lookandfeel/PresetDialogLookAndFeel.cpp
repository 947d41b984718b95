/*
 * Gives text editors and buttons one shared rounded box and a mix of fixed and caller-chosen
 * colours. The constructor registers editor, caret and button text colours under JUCE's colour
 * ids. The editor hooks read theirs back through the editor, so a colour set on a single editor
 * wins over the registered one. The button hook bypasses the ids and takes its colours straight
 * from the palette and the stored set.
 */
#include "lookandfeel/PresetDialogLookAndFeel.h"

#include "lookandfeel/FontHelpers.h"
#include "lookandfeel/Palette.h"

#include <algorithm>

namespace vensa
{

    namespace
    {
        constexpr float cornerRadius = 3.0f;

        // The half-pixel inset lets a 1 px outline cover whole pixels inside the component: width
        // 100 gives edges at 0.5 and 99.5, and the stroke fills 0 to 100. Sizes below 1 clamp to
        // zero.
        juce::Rectangle<float> fieldBounds (int width, int height)
        {
            return { 0.5f, 0.5f, std::max ((float) width - 1.0f, 0.0f), std::max ((float) height - 1.0f, 0.0f) };
        }
    }

    PresetDialogLookAndFeel::PresetDialogLookAndFeel (const PresetDialogColours& c) : colours (c)
    {
        setColour (juce::TextEditor::backgroundColourId, palette::dialogField);
        setColour (juce::TextEditor::textColourId, palette::dialogFieldText);
        setColour (juce::TextEditor::outlineColourId, palette::dialogFieldOutline);
        setColour (juce::TextEditor::focusedOutlineColourId, colours.editorFocusOutline);
        setColour (juce::TextEditor::highlightColourId, colours.selection);
        setColour (juce::CaretComponent::caretColourId, colours.caret);
        setColour (juce::TextButton::textColourOffId, palette::dialogText);
    }

    PresetDialogLookAndFeel::~PresetDialogLookAndFeel() = default;

    void PresetDialogLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
    {
        const auto b = fieldBounds (button.getWidth(), button.getHeight());

        // The pressed state is tested first because a pressed button is usually highlighted too.
        // The background colour passed in is ignored, so a button's own buttonColourId has no
        // effect here.
        g.setColour (shouldDrawButtonAsDown
                         ? palette::dialogField
                         : (shouldDrawButtonAsHighlighted ? palette::dialogButtonHover : palette::dialogButton));
        g.fillRoundedRectangle (b, cornerRadius);

        g.setColour (button.hasKeyboardFocus (true) ? colours.buttonFocusOutline : palette::dialogButtonOutline);
        g.drawRoundedRectangle (b, cornerRadius, 1.0f);
    }

    juce::Font PresetDialogLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return text::defaultFont (12.0f); }

    void PresetDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                            juce::TextEditor& editor)
    {
        g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
        g.fillRoundedRectangle (fieldBounds (width, height), cornerRadius);
    }

    void PresetDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                         juce::TextEditor& editor)
    {
        // Passing true also counts focus held by a child component of the editor.
        const auto focused = editor.hasKeyboardFocus (true);
        g.setColour (
            editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
        g.drawRoundedRectangle (fieldBounds (width, height), cornerRadius, 1.0f);
    }

}   // namespace vensa
