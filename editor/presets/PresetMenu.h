#pragma once

#include "editor/KelvaEditor.h"
#include "editor/presets/PresetSaveWindow.h"

#include <memory>
#include <vector>

//==============================================================================
/** The preset windows and message boxes that are open, so that closing the
    editor can close them. Message thread only. */
class DialogTracker
{
public:
    DialogTracker() = default;
    ~DialogTracker();

    /** Forgets the windows that are gone, then tracks this one. */
    void add (juce::Component& window);

    /** Opens a modal "Preset" message box with one "OK" button over the owner. */
    void showMessage (juce::Component* owner, const juce::String& text);

    /** Takes every tracked window out of its modal state and deletes it. */
    void closeAll();

    /** The tracked windows that still exist. */
    int getNumOpen() const;

private:
    std::vector<juce::WeakReference<juce::Component>> windows;

    JUCE_DECLARE_NON_COPYABLE (DialogTracker)
};

//==============================================================================
namespace kelva_ui
{
    /** The "Choose preset" menu: "INIT" (ID 1), a separator, then one item per file
    (ID index + 2) named by the file without its extension. Nothing is ticked. */
    juce::PopupMenu buildPresetMenu (const juce::Array<juce::File>& files);
}

/** The preset menu's result callback. It does nothing once the editor is gone. */
struct PresetMenuHandler
{
    juce::Component::SafePointer<KelvaEditor> editor;
    juce::Array<juce::File> files;   // as listed when the menu opened
    std::weak_ptr<DialogTracker> dialogs;

    /** result: the chosen item ID, 0 when the menu was dismissed. */
    void menuItemChosen (int result) const;

    void operator() (int result) const { menuItemChosen (result); }
};

/** The save window's modal callback. It does nothing once the editor is gone. */
class SaveWindowHandler final : public juce::ModalComponentManager::Callback
{
public:
    SaveWindowHandler (KelvaEditor&, vensa::PresetSaveWindow&, std::weak_ptr<DialogTracker>, juce::File userFolder);

    void modalStateFinished (int result) override { saveDialogFinished (result); }

    /** result: 1 Save, 0 Cancel or closed. Runs before the window is deleted. */
    void saveDialogFinished (int result);

private:
    juce::Component::SafePointer<KelvaEditor> editor;
    juce::Component::SafePointer<vensa::PresetSaveWindow> window;
    std::weak_ptr<DialogTracker> dialogs;
    juce::File folder;   // empty: the user preset folder
};

//==============================================================================
/** The editor's preset menu and save window. The folders default to the user
    and factory preset folders; tests give their own. */
class KelvaPresetWindows final : public KelvaEditor::PresetWindows
{
public:
    struct Folders
    {
        juce::File user, factory;   // an empty file: the standard folder
    };

    explicit KelvaPresetWindows (KelvaEditor&, Folders = {});
    ~KelvaPresetWindows() override;

    void showPresetMenu() override;
    void showSaveWindow() override;
    void closeAll() override;

    /** The files the menu lists now, the user folder created first. */
    juce::Array<juce::File> listPresetFiles() const;

    /** The result callback of a menu listing these files. */
    PresetMenuHandler makeMenuHandler (const juce::Array<juce::File>& files) const;

    /** The options the menu opens with. */
    juce::PopupMenu::Options menuOptions() const;

    DialogTracker& getDialogs() noexcept { return *dialogs; }

    /** The colours of the save window. */
    static vensa::PresetDialogColours saveWindowColours();

private:
    KelvaEditor& editor;
    const Folders folders;
    std::shared_ptr<DialogTracker> dialogs = std::make_shared<DialogTracker>();
    juce::Component::SafePointer<juce::Component> openMenu;   // the menu's window while it is shown

    JUCE_DECLARE_NON_COPYABLE (KelvaPresetWindows)
};
