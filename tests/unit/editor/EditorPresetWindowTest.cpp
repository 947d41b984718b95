/*
 * Opens the save window, the message boxes and the preset menu on a real display, and checks what
 * they show, write and leave behind. Each test asks haveDisplay() first, which also sets the X
 * error handler once, then acts through keys and clicks and calls pump() so that JUCE can deliver
 * the asynchronous part of each action. Open windows are found through JUCE's modal components,
 * which is what topModal() and numModal() read. Editors are destroyed and the queue is pumped
 * again before a test ends, so its windows are not left over for the next.
 */
#include "EditorPanelTestSupport.h"
#include "EditorWindowTestSupport.h"
#include "unit/state/StatePresetTestSupport.h"
#include "support/AssertionLog.h"

#include "editor/presets/PresetMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

// The preset windows and message boxes are top-level windows, which JUCE 7
// cannot create without a display: these tests skip unless run under
// xvfb-run -a (or on a desktop).

namespace juce
{
    // Declared by hand because JUCE has it in its Linux message code and not in a public header.
    // Called with true, it returns false at once when no message is waiting, instead of blocking.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    using kelva_test::param;
    using kelva_test::presetXml;

    /** Without a window manager some of JUCE's window properties fail harmlessly,
        and Xlib's default handler would end the process: ignore X errors, as a
        host does. JUCE's own display connection is opened first. */
    void ignoreXErrors()
    {
        juce::Desktop::getInstance().getDisplays();

        using ErrorHandler = int (*) (void*, void*);
        using SetHandler = ErrorHandler (*) (ErrorHandler);

        // Looked up at run time, so the test need not link Xlib; void* takes the place of its
        // Display and event pointers. If the library or the symbol is not found, the handler stays
        // as it was. Xlib keeps one handler per process and the last one set wins, hence the order
        // in this function.
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
            if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                setHandler ([] (void*, void*) { return 0; });
    }

    bool haveDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");

        // A DISPLAY that is set but empty counts as no display.
        if (display == nullptr || *display == 0)
            return false;

        // The comma expression runs ignoreXErrors() and yields true. Being a function static, it
        // is evaluated on the first call that gets this far and not again.
        static const bool handlerInstalled = (ignoreXErrors(), true);
        return handlerInstalled;
    }

    void pump (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        // The counter has 32 bits and wraps around. Unsigned subtraction wraps with it, and the
        // result read as signed is the time left: with end at 5 and the counter at 4294967290 it
        // is 11, so the loop goes on. The sleep is taken only when the queue is empty, to avoid
        // spinning.
        while ((juce::int32) (end - juce::Time::getMillisecondCounter()) > 0)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // JUCE keeps a pop-up menu open only while its process is the active
    // application, which on Linux it becomes once one of its windows has taken
    // the focus; a test running in a process of its own has had none yet.
    bool becomeActiveApplication()
    {
        juce::Component window;
        window.setWantsKeyboardFocus (true);
        window.setBounds (0, 0, 40, 40);
        window.addToDesktop (0);
        window.setVisible (true);
        window.toFront (true);
        // The focus arrives as a window system event, so it is not known until the queue has been
        // pumped.
        pump (20);
        return juce::Process::isForegroundProcess();
    }

    int numModal() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

    // Null has two meanings: nothing is modal, or the front modal component is of another type.
    template <typename WindowType>
    WindowType* topModal()
    {
        return dynamic_cast<WindowType*> (juce::Component::getCurrentlyModalComponent());
    }

    juce::String messageOf (juce::AlertWindow& box) { return box.getDescription(); }

    struct WindowRig
    {
        WindowRig()
        {
            auto w = std::make_unique<KelvaPresetWindows> (*harness.editor,
                                                           KelvaPresetWindows::Folders { user.folder, factory.folder });
            windows = w.get();
            harness.editor->setPresetWindows (std::move (w));
        }

        // The editor goes first, while the processor and the folders still exist. The pump then
        // lets windows that are closing finish before the members are destroyed.
        ~WindowRig()
        {
            harness.editor.reset();
            pump (50);
        }

        // Returns null if the save window did not become the front modal component, so callers
        // assert on the result before using it.
        vensa::PresetSaveWindow* openSaveWindow()
        {
            harness.editor->showSaveWindow();
            return topModal<vensa::PresetSaveWindow>();
        }

        void type (vensa::PresetSaveWindow& window, const juce::String& text)
        {
            // The field tells of its change asynchronously.
            window.getTextEditor ("name")->setText (text, true);
            // Without this wait the Save button would still be in the state that belongs to the
            // previous text.
            pump (30);
        }

        void pressOn (juce::Component& target, int keyCode)
        {
            // Calls the component directly, so the key arrives whatever has the focus, and it is
            // not passed on to parents if the target ignores it.
            target.keyPressed (juce::KeyPress (keyCode));
            pump (60);
        }

        kelva_test::TemporaryFolder user, factory;
        kelva_test::EditorHarness harness;
        // Owned by the editor. It must not be used once the editor is reset or has been given
        // other preset windows.
        KelvaPresetWindows* windows = nullptr;
    };
}

//==============================================================================
TEST (EditorPresetWindow, ANewEditorOpensItsOwnSaveWindowAndClosesItWithItself)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run -a)";

    // A plain harness instead of WindowRig, which would replace the preset windows that the editor
    // made for itself.
    kelva_test::EditorHarness harness;
    harness.editor->showSaveWindow();
    EXPECT_NE (topModal<vensa::PresetSaveWindow>(), nullptr);

    harness.editor.reset();
    pump (50);
    EXPECT_EQ (numModal(), 0);
}

TEST (EditorPresetWindow, SaveWindowLayoutAndItsSaveButton)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run -a)";

    WindowRig rig;
    auto* window = rig.openSaveWindow();
    ASSERT_NE (window, nullptr);

    EXPECT_EQ (window->getWidth(), 360);
    EXPECT_EQ (window->getHeight(), 178);

    auto* field = window->getTextEditor ("name");
    auto* cancel = vensa::findButtonByText (*window, "Cancel");
    auto* save = vensa::findButtonByText (*window, "Save");
    ASSERT_TRUE (field != nullptr && cancel != nullptr && save != nullptr);

    // The name can be typed at once, and the field's outline is the look's in both states.
    EXPECT_TRUE (field->hasKeyboardFocus (true));

    // Draws the field at scale 1 and takes the middle pixel of the top row, which lies on the
    // outline and away from the corners.
    const auto outlineOf = [field] {
        return field->createComponentSnapshot (field->getLocalBounds(), true, 1.0f)
            .getPixelAt (field->getWidth() / 2, 0);
    };
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        // Two steps of tolerance per channel leave room for rounding when the outline is blended.
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
               && std::abs (a.getBlue() - b.getBlue()) <= 2 && std::abs (a.getAlpha() - b.getAlpha()) <= 2;
    };

    EXPECT_TRUE (near (outlineOf(), juce::Colour (0xff7cc4f0))) << outlineOf().toDisplayString (true);
    // Moving the focus to another control is what switches the field to its unfocused outline. The
    // field gets it back afterwards for the typing below.
    cancel->grabKeyboardFocus();
    EXPECT_TRUE (near (outlineOf(), juce::Colour (0xff4a5053))) << outlineOf().toDisplayString (true);
    field->grabKeyboardFocus();

    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (20, 74, 320, 30));
    // Cancel ends at 188 + 72 = 260, 12 before Save starts. Save ends at 344, which leaves 16 to
    // the right edge of the 360 wide window.
    EXPECT_EQ (cancel->getBounds(), juce::Rectangle<int> (188, 138, 72, 28));
    EXPECT_EQ (save->getBounds(), juce::Rectangle<int> (272, 138, 72, 28));

    // A later look-and-feel change keeps the layout.
    window->sendLookAndFeelChange();
    EXPECT_EQ (window->getBounds().getWidth(), 360);
    EXPECT_EQ (save->getBounds(), juce::Rectangle<int> (272, 138, 72, 28));

    // A name counts if something other than white space is in it, so " x " enables Save and a lone
    // tab does not. The order switches the button on and off several times, so a state that sticks
    // would be caught.
    const struct
    {
        const char* text;
        bool enabled;
    } cases[] = {
        { "", false }, { "   ", false }, { " x ", true }, { "\t", false }, { "Pad", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        rig.type (*window, c.text);
        EXPECT_EQ (save->isEnabled(), c.enabled);
    }

    // Return with a blank name keeps the window open.
    rig.type (*window, "   ");
    // Return can reach the window by two routes, through the text field and through the window's
    // own key handling. Both must refuse a blank name.
    rig.pressOn (*field, juce::KeyPress::returnKey);
    rig.pressOn (*window, juce::KeyPress::returnKey);
    EXPECT_EQ (topModal<vensa::PresetSaveWindow>(), window);

    rig.pressOn (*window, juce::KeyPress::escapeKey);
    EXPECT_EQ (numModal(), 0);
    EXPECT_TRUE (rig.user.entryNames().isEmpty());
}

TEST (EditorPresetWindow, SavingWritesNewFilesAndNeverOverwrites)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run -a)";

    WindowRig rig;

    // The same text is saved twice. It loses its outer spaces and the slash and becomes MyPreset;
    // the second time that file exists, so the new one gets "(2)".
    for (const char* expected : { "MyPreset.kelvapreset", "MyPreset(2).kelvapreset" })
    {
        SCOPED_TRACE (expected);
        auto* window = rig.openSaveWindow();
        ASSERT_NE (window, nullptr);
        rig.type (*window, "  My/Preset  ");
        rig.pressOn (*window->getTextEditor ("name"), juce::KeyPress::returnKey);

        EXPECT_EQ (numModal(), 0);
        EXPECT_TRUE (rig.user.file (expected).existsAsFile());
        // The panel shows the name of the file really written, so after the second save it reads
        // MyPreset(2), not what was typed.
        EXPECT_EQ (rig.harness.panel().presetName, rig.user.file (expected).getFileNameWithoutExtension());
    }

    // Compares the complete folder listing, so a temporary file left behind by saving would fail
    // here too.
    EXPECT_EQ (rig.user.entryNames(), juce::StringArray ({ "MyPreset(2).kelvapreset", "MyPreset.kelvapreset" }));

    // Cancel, Escape and a name that file names cannot hold save nothing and say nothing.
    const struct
    {
        const char* name;
        const char* text;
        int key;
    } quiet[] = {
        { "escape", "Other", juce::KeyPress::escapeKey },
        { "illegal only", " /?* ", juce::KeyPress::returnKey },
    };

    for (const auto& c : quiet)
    {
        SCOPED_TRACE (c.name);
        auto* window = rig.openSaveWindow();
        ASSERT_NE (window, nullptr);
        rig.type (*window, c.text);
        rig.pressOn (*window, c.key);
        // Unlike a blank name, " /?* " does close the window. A count of 0 also proves that no
        // message box came up in its place.
        EXPECT_EQ (numModal(), 0);
        EXPECT_EQ (rig.user.entryNames().size(), 2);
    }

    auto* window = rig.openSaveWindow();
    ASSERT_NE (window, nullptr);
    rig.type (*window, "Other");
    // triggerClick() posts the click as a message, so it takes effect during the pump that
    // follows.
    vensa::findButtonByText (*window, "Cancel")->triggerClick();
    pump (60);
    EXPECT_EQ (numModal(), 0);
    EXPECT_EQ (rig.user.entryNames().size(), 2);
}

TEST (EditorPresetWindow, FailuresShowAPresetMessageBox)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run -a)";

    {
        WindowRig rig;
        // "loud" is not a number, which makes the whole preset invalid.
        const auto bad = rig.user.write ("Bad.kelvapreset", presetXml (param ("cutoff", "loud")));
        rig.harness.processor.presetState.flushPendingValues();
        const auto cutoff = rig.harness.raw ("cutoff");
        const auto canUndo = rig.harness.processor.undoManager.canUndo();

        // This handler comes from the preset windows themselves, so a failed load reports through
        // a message box.
        rig.windows->makeMenuHandler ({ bad }).menuItemChosen (2);

        auto* box = topModal<juce::AlertWindow>();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Preset");
        EXPECT_TRUE (messageOf (*box).endsWith ("Could not load this preset. The file is invalid or unreadable."));
        EXPECT_EQ (rig.harness.raw ("cutoff"), cutoff);
        EXPECT_EQ (rig.harness.processor.undoManager.canUndo(), canUndo);
        EXPECT_EQ (rig.harness.panel().presetName, "INIT");

        rig.pressOn (*box, juce::KeyPress::returnKey);
        EXPECT_EQ (numModal(), 0);
    }

    {
        // A user folder that cannot be created: a regular file stands in its way.
        kelva_test::TemporaryFolder blocked;
        const auto plain = blocked.write ("plain", "x");

        WindowRig rig;
        // Replaces the windows that the rig installed, so rig.windows is not used in this block.
        rig.harness.editor->setPresetWindows (std::make_unique<KelvaPresetWindows> (
            *rig.harness.editor, KelvaPresetWindows::Folders { plain.getChildFile ("Presets"), rig.factory.folder }));

        auto* window = rig.openSaveWindow();
        ASSERT_NE (window, nullptr);
        rig.type (*window, "Pad");
        rig.pressOn (*window, juce::KeyPress::returnKey);

        auto* box = topModal<juce::AlertWindow>();
        ASSERT_NE (box, nullptr);
        // Makes sure that the box in front is the error message and not the save window, still
        // open.
        EXPECT_EQ (dynamic_cast<vensa::PresetSaveWindow*> (box), nullptr);
        EXPECT_TRUE (messageOf (*box).endsWith ("Could not open the preset folder.")) << messageOf (*box);
        EXPECT_EQ (rig.harness.panel().presetName, "INIT");
    }

    // The second box was never dismissed. It has to go with its editor when the rig is destroyed.
    pump (100);
    EXPECT_EQ (numModal(), 0);
}

TEST (EditorPresetWindow, ClosingTheEditorClosesEverythingStillOpen)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run -a)";

    kelva_test::TemporaryFolder user;
    // Counted before any editor exists, so the check at the end catches a window that either block
    // leaves on the desktop.
    const auto desktopBefore = juce::Desktop::getInstance().getNumComponents();
    // Outlives both rigs, so failures recorded while they are torn down are still in the list when
    // it is checked.
    kelva_test::AssertionLog log;

    {
        WindowRig rig;
        const auto bad = rig.user.write ("Bad.kelvapreset", "not a preset");

        auto* window = rig.openSaveWindow();
        ASSERT_NE (window, nullptr);
        rig.type (*window, "Never");
        // The failed load puts its message box on top of the open save window, which makes two
        // modal components.
        rig.windows->makeMenuHandler ({ bad }).menuItemChosen (2);
        ASSERT_EQ (numModal(), 2);

        rig.harness.editor.reset();
        pump (200);

        EXPECT_EQ (numModal(), 0);
        // The typed name "Never" must not reach the disk: closing the editor counts as cancelling,
        // not as saving.
        EXPECT_EQ (rig.user.entryNames(), juce::StringArray ({ "Bad.kelvapreset" }));
    }

    {
        // A menu open when the editor goes: it closes, and its late result does nothing.
        WindowRig rig;
        rig.harness.editor->showPresetMenu();
        pump (50);
        rig.harness.editor.reset();
        pump (200);
        // Returns true if it found a menu to dismiss, so false means that none was left open.
        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    }

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore);
    EXPECT_TRUE (log.failures.isEmpty()) << log.failures.joinIntoString ("\n");
}

TEST (EditorPresetWindow, ASecondPressWhileTheMenuIsOpenDoesNothing)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run -a)";

    // Has to come before the menu opens; otherwise JUCE would close the menu by itself and the
    // flag would be false for the wrong reason.
    ASSERT_TRUE (becomeActiveApplication());

    WindowRig rig;
    auto* button = rig.harness.editor->getPresetButton();
    ASSERT_NE (button, nullptr);

    const auto desktopBefore = juce::Desktop::getInstance().getNumComponents();
    const auto press = kelva_test::mouseEvent (*button, { 20.0f, 10.0f }, { 20.0f, 10.0f }, kelva_test::leftButton);

    button->mouseDown (press);
    pump (50);
    button->mouseDown (press);
    pump (50);

    EXPECT_TRUE (rig.harness.panel().presetMenuOpen);
    // Exactly one more desktop component, the menu. A second menu from the second press would make
    // it two.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore + 1);

    // The dismissal is delivered later as a message, so the flag is read only after pumping.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pump (100);
    EXPECT_FALSE (rig.harness.panel().presetMenuOpen);
}
