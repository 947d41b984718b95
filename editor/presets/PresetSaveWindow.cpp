/*
 * Builds, lays out and paints the dialog that asks for a preset name, and ends its modal state
 * with 1 to save or 0 to cancel. It keeps AlertWindow's field, buttons and modal handling but puts
 * its own layout and painting in place of the base class's, so applyFixedLayout has to run again
 * after AlertWindow has arranged itself. The buttons are looked up by their text, which ties the
 * lookups to the captions given to addButton. Typing updates the Save button, and Return saves
 * only while that button is enabled.
 */
#include "editor/presets/PresetSaveWindow.h"

#include "lookandfeel/Palette.h"

#include <algorithm>

namespace vensa
{

    juce::TextButton* findButtonByText (const juce::Component& window, const juce::String& text)
    {
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    return button;

        return nullptr;
    }

    //==============================================================================
    PresetSaveWindow::PresetSaveWindow (juce::Component* ownerComponent, const PresetDialogColours& colours)
        : juce::AlertWindow ("Save preset", {}, juce::MessageBoxIconType::NoIcon, ownerComponent),
          lookAndFeel (colours), owner (ownerComponent)
    {
        // This calls lookAndFeelChanged straight away, before the field and buttons exist, so
        // resized must cope with parts that are not found.
        setLookAndFeel (&lookAndFeel);

        addTextEditor ("name", {}, {}, false);
        addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));

        if (auto* cancel = findButtonByText (*this, "Cancel"))
            cancel->setExplicitFocusOrder (2);

        if (auto* save = findButtonByText (*this, "Save"))
        {
            save->setExplicitFocusOrder (3);
            save->setColour (juce::TextButton::textColourOffId, colours.accentText);
            // The field starts empty, so Save starts disabled; onTextChange re-evaluates it from
            // then on.
            save->setEnabled (false);
        }

        // AlertWindow outlines an added field itself and puts its buttons first in
        // the focus order: the look-and-feel's outline and the field's focus win here.
        if (auto* field = getTextEditor ("name"))
        {
            field->removeColour (juce::TextEditor::outlineColourId);
            field->setExplicitFocusOrder (1);
            field->setFont (juce::Font (12.0f));
            field->setIndents (8, 6);
            field->setTitle ("Preset name");
            field->onTextChange = [this] { updateSaveButton(); };
            field->onReturnKey = [this]
            {
                if (isSaveEnabled())
                    exitModalState (1);
            };
            field->onEscapeKey = [this] { exitModalState (0); };
        }

        // Adding parts lays the window out again in AlertWindow's own way: size it last.
        applyFixedLayout();
    }

    PresetSaveWindow::~PresetSaveWindow()
    {
        // The flag goes up first because setLookAndFeel calls lookAndFeelChanged at once. The
        // style has to be detached here, since the lookAndFeel member is destroyed before the
        // AlertWindow base that would still point to it.
        beingDestroyed = true;
        setLookAndFeel (nullptr);
    }

    //==============================================================================
    bool PresetSaveWindow::isSaveEnabled() const
    {
        const auto* save = findButtonByText (*this, "Save");
        return save != nullptr && save->isEnabled();
    }

    void PresetSaveWindow::updateSaveButton()
    {
        // A name of spaces alone keeps Save disabled, while " a " enables it.
        if (auto* save = findButtonByText (*this, "Save"))
            save->setEnabled (getTextEditorContents ("name").trim().isNotEmpty());
    }

    void PresetSaveWindow::applyFixedLayout()
    {
        setSize (windowWidth, windowHeight);
        // setSize calls resized only when the size changes, so the explicit call puts the parts
        // back even if the window already measures 360 x 178.
        resized();
        centreAroundComponent (owner.getComponent(), windowWidth, windowHeight);
    }

    void PresetSaveWindow::lookAndFeelChanged()
    {
        // While the window goes away its owner may be gone too: lay nothing out.
        if (beingDestroyed)
            return;

        juce::AlertWindow::lookAndFeelChanged();
        applyFixedLayout();
    }

    void PresetSaveWindow::resized()
    {
        const auto w = getWidth(), h = getHeight();

        if (auto* field = getTextEditor ("name"))
            field->setBounds (20, 74, w - 40, 30);

        // At 360 x 178 Cancel spans x 188 to 260 and Save 272 to 344, both from y 138 to 166,
        // which centres them in the 52-high footer.
        if (auto* cancel = findButtonByText (*this, "Cancel"))
            cancel->setBounds (w - 172, h - 40, 72, 28);

        if (auto* save = findButtonByText (*this, "Save"))
            save->setBounds (w - 88, h - 40, 72, 28);
    }

    bool PresetSaveWindow::keyPressed (const juce::KeyPress& key)
    {
        // Only key codes are compared, so Shift+Return counts as Return too.
        if (key.getKeyCode() == juce::KeyPress::escapeKey)
        {
            exitModalState (0);
            return true;
        }

        if (key.getKeyCode() == juce::KeyPress::returnKey)
        {
            if (isSaveEnabled())
                exitModalState (1);

            // Return counts as handled even while Save is disabled, so AlertWindow's own key
            // handling does not act on it.
            return true;
        }

        return juce::AlertWindow::keyPressed (key);
    }

    void PresetSaveWindow::paint (juce::Graphics& g)
    {
        const auto w = getWidth(), h = getHeight();
        const juce::Rectangle<float> r (0.5f, 0.5f, (float) std::max (w - 1, 0), (float) std::max (h - 1, 0));

        g.setColour (vensa::palette::dialogBody);
        g.fillRoundedRectangle (r, 5.0f);

        const juce::Graphics::ScopedSaveState saved (g);

        juce::Path body;
        body.addRoundedRectangle (r, 5.0f);
        // The header and footer are plain rectangles; without this clip their square corners would
        // show outside the rounded body.
        g.reduceClipRegion (body);

        g.setColour (vensa::palette::dialogHeader);
        g.fillRect (0, 0, w, 34);
        g.setColour (vensa::palette::dialogFooter);
        g.fillRect (0, h - 52, w, 52);

        g.setColour (vensa::palette::dialogRule);
        g.drawHorizontalLine (34, 0.0f, (float) w);
        g.drawHorizontalLine (h - 52, 0.0f, (float) w);

        g.setColour (vensa::palette::dialogText);
        g.setFont (juce::Font (14.0f));
        g.drawText ("Save preset", juce::Rectangle<int> (16, 0, w - 32, 34), juce::Justification::centredLeft, true);

        g.setColour (vensa::palette::dialogLabel);
        g.setFont (juce::Font (12.0f));
        g.drawText ("Name", juce::Rectangle<int> (20, 48, w - 40, 19), juce::Justification::centredLeft, true);

        g.setColour (vensa::palette::dialogOutline);
        g.drawRoundedRectangle (r, 5.0f, 1.0f);
    }

}   // namespace vensa
