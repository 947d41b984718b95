/*
 * Opens an editor's preset menu and save window and carries out what the user chooses in them.
 * Both open asynchronously, so their handlers reach the editor through safe pointers and the
 * DialogTracker through a weak one, as a result may arrive after either has gone. A handler
 * applies or writes a preset, puts its name on the panel and reports a failure in a tracked
 * message box. The panel's presetMenuOpen flag is set before the menu opens and cleared by its
 * handler, which keeps a second menu from opening meanwhile.
 */
#include "editor/presets/PresetMenu.h"

#include "lookandfeel/Palette.h"
#include "plugin/KelvaProcessor.h"
#include "state/PresetFiles.h"

namespace
{
    const char* const unreadablePresetMessage = "Could not load this preset. The file is invalid or unreadable.";

    juce::File userFolderOr (const juce::File& folder)
    {
        return folder == juce::File() ? getUserPresetFolder() : folder;
    }
}

//==============================================================================
DialogTracker::~DialogTracker() { closeAll(); }

void DialogTracker::add (juce::Component& window)
{
    // Entries turn null when JUCE deletes a dismissed window; dropping them here keeps the list
    // from growing with each box shown.
    windows.erase (std::remove_if (windows.begin(), windows.end(),
                                   [] (const juce::WeakReference<juce::Component>& w) { return w == nullptr; }),
                   windows.end());
    windows.emplace_back (&window);
}

void DialogTracker::showMessage (juce::Component* owner, const juce::String& text)
{
    auto box = std::make_unique<juce::AlertWindow> ("Preset", text, juce::MessageBoxIconType::WarningIcon, owner);
    box->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey));
    add (*box);

    // From here on JUCE owns the box and deletes it when it is dismissed.
    box.release()->enterModalState (true, nullptr, true);
}

void DialogTracker::closeAll()
{
    for (auto& ref : windows)
    {
        if (auto* window = dynamic_cast<juce::AlertWindow*> (ref.get()))
        {
            // Deleting a modal component cancels JUCE's own pending deletion of it.
            window->exitModalState (0);
            delete window;
        }
    }

    windows.clear();
}

int DialogTracker::getNumOpen() const
{
    return (int) std::count_if (windows.begin(), windows.end(),
                                [] (const juce::WeakReference<juce::Component>& w) { return w != nullptr; });
}

//==============================================================================
juce::PopupMenu kelva_ui::buildPresetMenu (const juce::Array<juce::File>& files)
{
    juce::PopupMenu menu;
    menu.addItem (1, "INIT", true, false);
    menu.addSeparator();

    for (int i = 0; i < files.size(); ++i)
        menu.addItem (i + 2, files.getReference (i).getFileNameWithoutExtension(), true, false);

    return menu;
}

void PresetMenuHandler::menuItemChosen (int result) const
{
    if (editor == nullptr)
        return;

    auto& panel = editor->getPanel();
    auto& processor = editor->getProcessor();

    // Cleared before the result is looked at: a dismissed menu returns just below, and with the
    // flag still set showPresetMenu would refuse to open again.
    panel.presetMenuOpen = false;
    panel.repaint();

    if (result <= 0)
        return;

    if (result == 1)
    {
        // INIT has no file behind it: it applies a tree that has the state's type but no
        // properties or children.
        processor.presetState.applyPreset (processor.undoManager, juce::ValueTree (processor.presetState.stateType),
                                           vensa::PresetState::defaultPresetName);
        panel.presetName = vensa::PresetState::defaultPresetName;
    }
    else if (result - 2 < files.size())
    {
        // With three files the item IDs are 2, 3 and 4, so ID 4 picks files[2], and an ID of 5
        // would fail the bound above.
        const auto& file = files.getReference (result - 2);

        if (applyPresetFile (processor.presetState, processor.undoManager, file))
        {
            panel.presetName = file.getFileNameWithoutExtension();
        }
        else if (auto tracker = dialogs.lock())
        {
            tracker->showMessage (editor.getComponent(), unreadablePresetMessage);
        }
    }

    // The preset's values must not take over the value readout.
    editor->resyncWatchList();
    panel.repaint();
}

//==============================================================================
SaveWindowHandler::SaveWindowHandler (KelvaEditor& e, vensa::PresetSaveWindow& w, std::weak_ptr<DialogTracker> d,
                                      juce::File userFolder)
    : editor (&e), window (&w), dialogs (std::move (d)), folder (std::move (userFolder))
{}

void SaveWindowHandler::saveDialogFinished (int result)
{
    // JUCE delivers modal results asynchronously, so the editor or the window can be gone by now,
    // and the name can be read only while the window exists.
    if (editor == nullptr || result != 1 || window == nullptr)
        return;

    // Trimming comes first, then the characters a file name may not hold are dropped: " a/b "
    // becomes "ab".
    const auto name = juce::File::createLegalFileName (window->getTextEditorContents ("name").trim());

    // A name made only of characters that file names cannot hold.
    if (name.isEmpty())
        return;

    auto& processor = editor->getProcessor();
    const auto saved = savePresetFile (processor.presetState, userFolderOr (folder), name, presetFileExtension);

    if (saved.wasOk())
    {
        juce::String current;

        {
            // The name is copied under its lock, and the lock is released before the panel is
            // touched. The panel thus shows the name the state holds, not the text that was typed.
            const juce::ScopedLock lock (processor.presetState.nameLock);
            current = processor.presetState.presetName;
        }

        editor->getPanel().presetName = current;
        editor->getPanel().repaint();
    }
    else if (auto tracker = dialogs.lock())
    {
        tracker->showMessage (editor.getComponent(), saved.getErrorMessage());
    }
}

//==============================================================================
KelvaPresetWindows::KelvaPresetWindows (KelvaEditor& e, Folders f) : editor (e), folders (std::move (f)) {}

KelvaPresetWindows::~KelvaPresetWindows() { closeAll(); }

vensa::PresetDialogColours KelvaPresetWindows::saveWindowColours()
{
    return { vensa::palette::litText, vensa::palette::dialogButtonFocus, vensa::palette::accent,
             vensa::palette::litText, vensa::palette::textSelection };
}

juce::Array<juce::File> KelvaPresetWindows::listPresetFiles() const
{
    const auto user = userFolderOr (folders.user);
    user.createDirectory();

    const auto factory = folders.factory == juce::File() ? getFactoryPresetFolder() : folders.factory;
    return findPresetFiles (user, factory, presetFileWildcard);
}

// The files must be the list the menu was built from, since the result is decoded as a position in
// it. The tracker is passed on weakly, so a pending callback does not keep it alive.
PresetMenuHandler KelvaPresetWindows::makeMenuHandler (const juce::Array<juce::File>& files) const
{
    return { &editor, files, dialogs };
}

juce::PopupMenu::Options KelvaPresetWindows::menuOptions() const
{
    // The menu window scales itself with its target, so the minimum width is
    // the button's own width, not its width on screen.
    auto options = juce::PopupMenu::Options().withDeletionCheck (editor);

    if (auto* button = editor.getPresetButton())
        return options.withTargetComponent (button).withMinimumWidth (button->getWidth());

    return options.withTargetComponent (&editor);
}

void KelvaPresetWindows::showPresetMenu()
{
    auto& panel = editor.getPanel();

    if (panel.presetMenuOpen)
        return;

    panel.presetMenuOpen = true;
    panel.repaint();

    const auto files = listPresetFiles();
    auto menu = kelva_ui::buildPresetMenu (files);
    menu.setLookAndFeel (&editor.getMenuStyle());
    // This returns at once with the menu's window already modal, which is why the lookup below can
    // find it. Checking for the name "menu" keeps another modal window from being taken for it.
    menu.showMenuAsync (menuOptions(), makeMenuHandler (files));

    // JUCE 7 leaves a menu open when its target goes away; remember this one so
    // that closing the editor can close it, and only it.
    if (auto* window = juce::Component::getCurrentlyModalComponent(); window != nullptr && window->getName() == "menu")
        openMenu = window;
}

void KelvaPresetWindows::showSaveWindow()
{
    auto window = std::make_unique<vensa::PresetSaveWindow> (&editor, saveWindowColours());
    dialogs->add (*window);

    // JUCE takes ownership of the handler, and the last argument below makes it delete the window
    // on dismissal as well. The tracker keeps only a weak reference, which turns null at that
    // point.
    auto* handler = new SaveWindowHandler (editor, *window, dialogs, folders.user);
    window.release()->enterModalState (true, handler, true);
}

void KelvaPresetWindows::closeAll()
{
    dialogs->closeAll();

    // JUCE deletes the menu's window after its result (0) has reached the handler.
    if (auto* menuWindow = openMenu.getComponent())
    {
        // The editor's menu style goes before the window does.
        menuWindow->setLookAndFeel (nullptr);
        menuWindow->exitModalState (0);
        // Ending the modal state does not delete the window at once, so it is hidden here to
        // vanish immediately.
        menuWindow->setVisible (false);
    }

    openMenu = nullptr;
}
