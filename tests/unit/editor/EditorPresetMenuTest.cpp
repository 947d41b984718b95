/*
 * Drives the preset menu's logic without opening it: builds menus from lists of files, hands
 * result ids to a handler, and checks what changed in the processor and the panel. Each test works
 * on a MenuRig, which joins an editor and its processor to two temporary preset folders. Id 1
 * stands for INIT, ids from 2 upward pick from the file array, and 0 or an id past the end only
 * closes the menu. Changes can stay pending for a while, so tests flush them before they compare
 * values or undo state.
 */
#include "EditorPanelTestSupport.h"
#include "EditorWindowTestSupport.h"
#include "unit/state/StatePresetTestSupport.h"

#include "editor/presets/PresetMenu.h"
#include "state/PresetFileReader.h"
#include "state/PresetFiles.h"

#include <gtest/gtest.h>

#include <vector>

// The preset menu without a screen: the menu is built and its handler called
// directly. Windows and message boxes need a display (EditorPresetWindowTest).

namespace
{
    using kelva_test::param;
    using kelva_test::presetXml;

    struct MenuRig
    {
        MenuRig()
        {
            auto windows = std::make_unique<KelvaPresetWindows> (
                *harness.editor, KelvaPresetWindows::Folders { user.folder, factory.folder });
            // The raw pointer is taken before ownership moves to the editor. It is valid only
            // while the editor lives and keeps these windows.
            presetWindows = windows.get();
            harness.editor->setPresetWindows (std::move (windows));
        }

        KelvaEditor& editor() { return *harness.editor; }
        KelvaPanel& panel() { return harness.panel(); }
        KelvaProcessor& processor() { return harness.processor; }

        /** A handler as the menu makes it, but with no message boxes (they need a display). */
        PresetMenuHandler handler (const juce::Array<juce::File>& files) { return { &editor(), files, {} }; }

        // Collects the normalised 0 to 1 values in the processor's parameter order. Snapshots are
        // compared exactly, so a tiny change of a single parameter already makes two of them
        // differ.
        std::vector<float> values()
        {
            std::vector<float> v;
            for (auto* p : processor().getParameters())
                v.push_back (p->getValue());
            return v;
        }

        // Called before a snapshot, so that a change still pending from an earlier step is not
        // mistaken for an effect of the next one.
        void flush() { processor().presetState.flushPendingValues(); }

        // Declared before the harness, so the folders outlive the editor and the processor:
        // members are destroyed in reverse order.
        kelva_test::TemporaryFolder user, factory;
        kelva_test::EditorHarness harness;
        KelvaPresetWindows* presetWindows = nullptr;
    };

    // A comparable copy of the menu item fields under test, which lets a whole menu be checked
    // with one EXPECT_EQ.
    struct Item
    {
        int id;
        juce::String text;
        bool separator, ticked, enabled;

        bool operator== (const Item& o) const
        {
            return id == o.id && text == o.text && separator == o.separator && ticked == o.ticked
                   && enabled == o.enabled;
        }
    };

    // The iterator does not descend into submenus unless told to, so a submenu would appear here
    // as one item.
    std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& i = it.getItem();
            items.push_back ({ i.itemID, i.text, i.isSeparator, i.isTicked, i.isEnabled });
        }
        return items;
    }

    // GoogleTest finds this through argument-dependent lookup and uses it to print items when a
    // comparison fails.
    void PrintTo (const Item& i, std::ostream* os)
    {
        *os << "{" << i.id << " \"" << i.text << "\"" << (i.separator ? " sep" : "") << (i.ticked ? " ticked" : "")
            << "}";
    }
}

//==============================================================================
TEST (EditorPresetMenu, ListsInitThenUserAndFactoryPresetsByName)
{
    MenuRig rig;
    rig.user.write ("a.kelvapreset", presetXml (""));
    rig.factory.write ("A.kelvapreset", presetXml (""));
    rig.factory.write ("b.kelvapreset", presetXml (""));
    rig.factory.write ("notes.txt", "x");

    const auto files = rig.presetWindows->listPresetFiles();
    // Four files give two entries: the user's "a" hides the factory's "A", since names are matched
    // without regard to case, and notes.txt is left out for its extension.
    ASSERT_EQ (files.size(), 2);
    EXPECT_EQ (files[0], rig.user.file ("a.kelvapreset"));

    // File i has the id i + 2, so files[0] is 2 and files[1] is 3. No real item may use 0, because
    // JUCE returns that for a menu closed without a choice.
    const std::vector<Item> expected {
        { 1, "INIT", false, false, true },
        { 0, {}, true, false, true },
        { 2, "a", false, false, true },
        { 3, "b", false, false, true },
    };
    EXPECT_EQ (itemsOf (kelva_ui::buildPresetMenu (files)), expected);

    // No presets: "INIT" and the separator (which JUCE does not show at the end).
    EXPECT_EQ (itemsOf (kelva_ui::buildPresetMenu ({})), std::vector<Item> (expected.begin(), expected.begin() + 2));
}

TEST (EditorPresetMenu, MenuIsAsWideAsThePresetBoxAtEveryScale)
{
    MenuRig rig;

    // The sizes keep the proportions of the 495 by 457 panel: 594 is 1.2 times 495, and 1188 is
    // 2.4 times.
    for (const auto size : { juce::Point<int> (594, 548), juce::Point<int> (1188, 1097), juce::Point<int> (800, 739) })
    {
        SCOPED_TRACE (size.toString());
        rig.editor().setSize (size.x, size.y);

        const auto options = rig.presetWindows->menuOptions();
        EXPECT_EQ (options.getTargetComponent(), rig.editor().getPresetButton());
        // The same number at all three sizes: the width given to the menu must not be multiplied
        // by the editor's scale.
        EXPECT_EQ (options.getMinimumWidth(), 158);
    }
}

TEST (EditorPresetMenu, DismissingOnlyClosesTheMenu)
{
    MenuRig rig;
    // A real edit moves the state away from its defaults, so a dismissal that wrongly ran INIT
    // would show. The new transaction then starts with no actions, which the count in the loop
    // relies on.
    paneltest::setPlain (rig.processor(), "cutoff", 300.0f);
    rig.flush();
    rig.processor().undoManager.beginNewTransaction();

    const auto before = rig.values();
    const auto undoBefore = rig.processor().undoManager.canUndo();

    // 0 is the result of a dismissed menu. 99 is an id that no item has, as the file list passed
    // to the handler is empty.
    for (const int result : { 0, 99 })
    {
        SCOPED_TRACE (result);
        // Set by hand because no menu was shown here; the handler has to clear it.
        rig.panel().presetMenuOpen = true;
        rig.handler ({}).menuItemChosen (result);

        EXPECT_FALSE (rig.panel().presetMenuOpen);
        EXPECT_EQ (rig.values(), before);
        EXPECT_EQ (rig.panel().presetName, "INIT");
        EXPECT_EQ (rig.processor().undoManager.canUndo(), undoBefore);
        EXPECT_EQ (rig.processor().undoManager.getNumActionsInCurrentTransaction(), 0);
    }
}

TEST (EditorPresetMenu, InitResetsEverythingAsOneUndoStep)
{
    MenuRig rig;
    const auto defaults = rig.values();

    rig.user.write ("Pad.kelvapreset",
                    presetXml (param ("cutoff", "250") + param ("res", "0.8") + param ("fan", "0.7")));
    const juce::Array<juce::File> files { rig.user.file ("Pad.kelvapreset") };

    rig.handler (files).menuItemChosen (2);
    rig.flush();
    const auto loaded = rig.values();
    // Without this check, a load that did nothing would let the comparison after INIT pass for no
    // reason.
    ASSERT_NE (loaded, defaults);
    EXPECT_EQ (rig.panel().presetName, "Pad");

    rig.panel().presetMenuOpen = true;
    rig.handler (files).menuItemChosen (1);
    rig.flush();
    EXPECT_EQ (rig.values(), defaults);
    EXPECT_EQ (rig.panel().presetName, "INIT");
    EXPECT_FALSE (rig.panel().presetMenuOpen);

    // One undo must bring back the three parameters and the name together, which works only if
    // INIT was recorded as a single step.
    rig.editor().undoLastChange();
    rig.harness.tick();
    EXPECT_EQ (rig.values(), loaded);
    EXPECT_EQ (rig.panel().presetName, "Pad");
}

TEST (EditorPresetMenu, LoadingAPresetLeavesTheReadoutWhereItWas)
{
    MenuRig rig;
    rig.harness.settle();
    // The preset below does not contain drive, so a readout that follows one of the loaded values
    // can be told apart.
    rig.panel().readoutParamId = "drive";

    // Two changed values: the timer would hand the readout to one of them.
    rig.user.write ("Wide.kelvapreset", presetXml (param ("cutoff", "250") + param ("res", "0.8")));
    rig.handler ({ rig.user.file ("Wide.kelvapreset") }).menuItemChosen (2);

    rig.harness.tick();
    rig.harness.tick();
    EXPECT_EQ (rig.panel().readoutParamId, "drive");
    // Shows that the preset was applied; otherwise an unmoved readout would prove nothing.
    EXPECT_NEAR (rig.harness.raw ("cutoff"), 250.0f, 0.01f);
}

TEST (EditorPresetMenu, PresetFilesAreReadSafelyAndRefusalsChangeNothing)
{
    MenuRig rig;
    // Loading a preset first takes the state away from its defaults, so a refused file that reset
    // the parameters would be noticed.
    rig.user.write ("Start.kelvapreset", presetXml (param ("cutoff", "1000")));
    rig.handler ({ rig.user.file ("Start.kelvapreset") }).menuItemChosen (2);
    rig.flush();
    rig.processor().undoManager.beginNewTransaction();

    // A parser that calls itself for each nested element would go 10000 levels deep on this text.
    // The expected outcome is an ordinary refusal.
    juce::String deep;
    for (int i = 0; i < 10000; ++i)
        deep << "<a>";
    for (int i = 0; i < 10000; ++i)
        deep << "</a>";

    juce::MemoryBlock huge;
    // A valid document padded with spaces, so its size is the one reason to refuse it. The byte
    // count leaves out the terminating null, so no zero byte lands between the XML and the
    // padding.
    huge.append (presetXml ("").toRawUTF8(), presetXml ("").getNumBytesAsUTF8());
    while (huge.getSize() <= maximumPresetFileBytes)
        huge.append ("          ", 10);

    // An additional parameter such as beamSync does not stop a preset from loading. A value with
    // text after the number does: "500 Hz" is refused as a whole, not read as 500.
    const struct
    {
        const char* name;
        juce::String text;
        bool applies;
        // Compared only when applies is true; the refused cases leave it at 0.
        float cutoff;
    } cases[] = {
        { "valid", presetXml (param ("cutoff", "440")), true, 440.0f },
        { "older state", presetXml (param ("cutoff", "660") + param ("beamSync", "1")), true, 660.0f },
        { "entity",
          "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/hostname\">]>"
          "<PARAMS><PARAM id=\"cutoff\" value=\"&e;\"/></PARAMS>",
          false, 0.0f },
        { "deep", "<PARAMS>" + deep + "</PARAMS>", false, 0.0f },
        { "other root", presetXml (param ("cutoff", "500"), "FOO"), false, 0.0f },
        { "unit in value", presetXml (param ("cutoff", "500 Hz")), false, 0.0f },
        { "not xml", "cutoff = 500", false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The file is named after the case because the panel shows the file name without its
        // extension, which is checked against c.name.
        const auto file = rig.user.write (juce::String (c.name) + ".kelvapreset", c.text);
        rig.flush();
        const auto before = rig.values();
        const auto name = rig.panel().presetName;
        const auto actions = rig.processor().undoManager.getNumActionsInCurrentTransaction();

        rig.handler ({ file }).menuItemChosen (2);
        rig.flush();

        if (c.applies)
        {
            EXPECT_NEAR (rig.harness.raw ("cutoff"), c.cutoff, 0.01f);
            EXPECT_EQ (rig.panel().presetName, c.name);
        }
        else
        {
            EXPECT_EQ (rig.values(), before);
            EXPECT_EQ (rig.panel().presetName, name);
            EXPECT_EQ (rig.processor().undoManager.getNumActionsInCurrentTransaction(), actions);
        }
    }

    // Too large, and deleted after the menu listed it.
    const auto big = rig.user.writeBytes ("Big.kelvapreset", huge);
    const auto gone = rig.user.write ("Gone.kelvapreset", presetXml (param ("cutoff", "300")));
    ASSERT_TRUE (gone.deleteFile());

    for (const auto& file : { big, gone })
    {
        SCOPED_TRACE (file.getFileName());
        rig.flush();
        const auto before = rig.values();
        rig.handler ({ file }).menuItemChosen (2);
        rig.flush();
        EXPECT_EQ (rig.values(), before);
    }
}

TEST (EditorPresetMenu, LateResultsDoNothing)
{
    auto rig = std::make_unique<MenuRig>();
    const auto files =
        juce::Array<juce::File> { rig->user.write ("Pad.kelvapreset", presetXml (param ("cutoff", "250"))) };
    // Made while the editor is alive and used after it is gone, so the handler has to notice the
    // loss instead of following a dangling pointer.
    const auto handler = rig->handler (files);

    rig->harness.editor.reset();

    for (const int result : { 0, 1, 2, 99 })
        handler.menuItemChosen (result);

    // The processor outlives the editor, so its cutoff can still be read: it must be the default,
    // not the 250 from the file.
    EXPECT_NEAR (
        rig->harness.raw ("cutoff"),
        rig->harness.parameter ("cutoff").convertFrom0to1 (rig->harness.parameter ("cutoff").getDefaultValue()), 0.01f);
}
