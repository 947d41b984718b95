#include "lookandfeel/PresetDialogLookAndFeel.h"

#include "lookandfeel/FontHelpers.h"

#include <algorithm>

namespace vensa
{

namespace
{
    constexpr juce::uint32 fieldBackground = 0xff15191b;
    constexpr float cornerRadius = 3.0f;

    juce::Rectangle<float> fieldBounds (int width, int height)
    {
        return { 0.5f, 0.5f, std::max ((float) width - 1.0f, 0.0f), std::max ((float) height - 1.0f, 0.0f) };
    }
}

PresetDialogLookAndFeel::PresetDialogLookAndFeel (const PresetDialogColours& c)
    : colours (c)
{
    setColour (juce::TextEditor::backgroundColourId,     juce::Colour (fieldBackground));
    setColour (juce::TextEditor::textColourId,           juce::Colour (0xffd5d8da));
    setColour (juce::TextEditor::outlineColourId,        juce::Colour (0xff4a5053));
    setColour (juce::TextEditor::focusedOutlineColourId, colours.editorFocusOutline);
    setColour (juce::TextEditor::highlightColourId,      colours.selection);
    setColour (juce::CaretComponent::caretColourId,      colours.caret);
    setColour (juce::TextButton::textColourOffId,        juce::Colour (0xffbfc5c8));
}

PresetDialogLookAndFeel::~PresetDialogLookAndFeel() = default;

void PresetDialogLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto b = fieldBounds (button.getWidth(), button.getHeight());

    g.setColour (juce::Colour (shouldDrawButtonAsDown ? fieldBackground
                                                      : (shouldDrawButtonAsHighlighted ? 0xff2a3033 : 0xff222729)));
    g.fillRoundedRectangle (b, cornerRadius);

    g.setColour (button.hasKeyboardFocus (true) ? colours.buttonFocusOutline : juce::Colour (0xff454c50));
    g.drawRoundedRectangle (b, cornerRadius, 1.0f);
}

juce::Font PresetDialogLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return text::defaultFont (12.0f);
}

void PresetDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                        juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (fieldBounds (width, height), cornerRadius);
}

void PresetDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                     juce::TextEditor& editor)
{
    const auto focused = editor.hasKeyboardFocus (true);
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId
                                            : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (fieldBounds (width, height), cornerRadius, 1.0f);
}

} // namespace vensa
