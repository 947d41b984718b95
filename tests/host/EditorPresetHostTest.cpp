#include <gtest/gtest.h>

#include "host/HostedKelva.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <memory>

// The editor of the built bundle used as a musician uses it, in real windows
// (xvfb-run -a): drag a knob, Undo, save a preset, load it back, "INIT", then
// close the editor while a message box is open. The plug-in's windows belong to
// its own copy of JUCE, so pointer and keys come from the X server's test
// extension, and the presets are looked for in a temporary home folder.

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    bool haveDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0;
    }

    void pump (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while ((juce::int32) (end - juce::Time::getMillisecondCounter()) > 0)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    //==============================================================================
    /** Pointer, buttons and keys of the X test extension, loaded at run time. */
    class FakeInput
    {
    public:
        FakeInput()
        {
            x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
            xtst = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);

            if (x11 == nullptr || xtst == nullptr)
                return;

            load (x11, "XOpenDisplay", openDisplay);
            load (x11, "XCloseDisplay", closeDisplay);
            load (x11, "XSync", sync);
            load (x11, "XSetErrorHandler", setHandler);
            load (x11, "XKeysymToKeycode", keysymToKeycode);
            load (x11, "XQueryTree", queryTree);
            load (x11, "XGetWindowAttributes", getAttributes);
            load (x11, "XFree", xFree);
            load (x11, "XDefaultRootWindow", defaultRoot);
            load (xtst, "XTestFakeMotionEvent", motion);
            load (xtst, "XTestFakeButtonEvent", button);
            load (xtst, "XTestFakeKeyEvent", key);

            if (openDisplay && closeDisplay && sync && keysymToKeycode && queryTree && getAttributes && xFree
                && defaultRoot && motion && button && key)
                display = openDisplay (nullptr);
        }

        ~FakeInput()
        {
            if (display != nullptr)
                closeDisplay (display);

            if (xtst != nullptr)
                dlclose (xtst);

            if (x11 != nullptr)
                dlclose (x11);
        }

        bool isAvailable() const noexcept   { return display != nullptr; }

        /** Without a window manager some window properties fail harmlessly; Xlib's
            default handler would end the process, so ignore errors as a host does. */
        void ignoreXErrors()
        {
            if (setHandler != nullptr)
                setHandler ([] (Display*, XErrorEvent*) { return 0; });
        }

        void click (juce::Point<int> screen)
        {
            moveTo (screen);
            pump (60);
            press (true);
            pump (60);
            press (false);
            pump (250);
        }

        void moveTo (juce::Point<int> screen)
        {
            motion (display, -1, screen.x, screen.y, 0);
            sync (display, False);
        }

        void press (bool down)
        {
            button (display, 1, down ? True : False, 0);
            sync (display, False);
        }

        void tap (KeySym keysym)
        {
            const auto code = keysymToKeycode (display, keysym);
            key (display, code, True, 0);
            sync (display, False);
            pump (20);
            key (display, code, False, 0);
            sync (display, False);
            pump (20);
        }

        void type (const char* lowercaseText)
        {
            for (auto* c = lowercaseText; *c != 0; ++c)
                tap ((KeySym) *c);
        }

        /** The mapped children of the root window: every window on screen. */
        int numMappedTopLevelWindows()
        {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            int mapped = 0;

            if (queryTree (display, defaultRoot (display), &root, &parent, &children, &count) == 0)
                return -1;

            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes {};

                if (getAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                    ++mapped;
            }

            if (children != nullptr)
                xFree (children);

            return mapped;
        }

    private:
        template <typename Function>
        static void load (void* library, const char* name, Function& f)
        {
            f = reinterpret_cast<Function> (dlsym (library, name));
        }

        void* x11 = nullptr;
        void* xtst = nullptr;
        Display* display = nullptr;

        Display* (*openDisplay) (const char*) = nullptr;
        int (*closeDisplay) (Display*) = nullptr;
        int (*sync) (Display*, Bool) = nullptr;
        XErrorHandler (*setHandler) (XErrorHandler) = nullptr;
        KeyCode (*keysymToKeycode) (Display*, KeySym) = nullptr;
        Status (*queryTree) (Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
        Status (*getAttributes) (Display*, Window, XWindowAttributes*) = nullptr;
        int (*xFree) (void*) = nullptr;
        Window (*defaultRoot) (Display*) = nullptr;
        int (*motion) (Display*, int, int, int, unsigned long) = nullptr;
        int (*button) (Display*, unsigned int, Bool, unsigned long) = nullptr;
        int (*key) (Display*, unsigned int, Bool, unsigned long) = nullptr;
    };

    /** HOME pointed at a fresh folder for as long as it lives, so the plug-in's
        user preset folder is a temporary one. */
    struct TemporaryHome
    {
        TemporaryHome()
        {
            if (const auto* old = std::getenv ("HOME"))
                previous = old;

            home.createDirectory();
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryHome()
        {
            if (previous.isNotEmpty())
                ::setenv ("HOME", previous.toRawUTF8(), 1);
            else
                ::unsetenv ("HOME");

            home.deleteRecursively();
        }

        juce::File presets() const      { return home.getChildFile (".config/Quorvel/Kelva/Presets"); }

        juce::StringArray presetNames() const
        {
            juce::StringArray names;
            for (const auto& f : presets().findChildFiles (juce::File::findFiles, false, "*"))
                names.add (f.getFileName());
            names.sort (true);
            return names;
        }

        juce::String previous;
        const juce::File home { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("kelva-home", {}, false) };
    };

    constexpr float scale = 548.0f / 457.0f;    // the editor's opening size on the 495 x 457 canvas

    /** A canvas point of the editor on screen. */
    juce::Point<int> onScreen (const juce::Component& editor, juce::Point<float> canvas)
    {
        return editor.getScreenPosition() + juce::Point<int> ((int) std::lround (canvas.x * scale),
                                                              (int) std::lround (canvas.y * scale));
    }

    void dragUp (FakeInput& input, const juce::Component& editor, juce::Point<float> from, float up)
    {
        const auto start = onScreen (editor, from);
        const auto distance = (int) std::lround (up * scale);

        input.moveTo (start);
        pump (60);
        input.press (true);
        pump (60);

        for (int dy = 4; dy <= distance; dy += 4)
        {
            input.moveTo (start.translated (0, -dy));
            pump (15);
        }

        input.press (false);
        pump (200);
    }

    /** Opens the preset menu and clicks its row: 0 "INIT", then 1, 2, ... the files in
        menu order. The menu hangs below the preset box at the editor's scale: a
        2-unit border, 23-unit rows and an 8-unit separator after "INIT". */
    void choosePreset (FakeInput& input, const juce::Component& editor, int row)
    {
        input.click (onScreen (editor, { 367.0f, 22.5f }));
        pump (150);

        const float rowCentre = 2.0f + 11.5f + 23.0f * (float) row + (row > 0 ? 8.0f : 0.0f);
        input.click (onScreen (editor, { 338.0f, 36.0f + rowCentre }));
        pump (200);
    }

    float normalisedDefault (kelva_test::HostedKelva& k, const char* id)
    {
        return k.parameter (id).getDefaultValue();
    }
}

//==============================================================================
TEST (EditorPresetHost, AMusiciansSessionWithPresetsEndsCleanly)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display: run under xvfb-run -a";

    FakeInput input;
    if (! input.isAvailable())
        GTEST_SKIP() << "the X test extension is not available";

    TemporaryHome home;
    ASSERT_TRUE (home.presets().createDirectory().wasOk());
    ASSERT_TRUE (home.presets().getChildFile ("Broken.kelvapreset").replaceWithText ("<PARAMS><PARAM id="));

    kelva_test::HostedKelva kelva;
    auto& cutoff = kelva.parameter ("cutoff");
    const auto cutoffDefault = normalisedDefault (kelva, "cutoff");

    input.ignoreXErrors();
    const auto windowsBefore = input.numMappedTopLevelWindows();

    std::unique_ptr<juce::AudioProcessorEditor> editor (kelva.plugin().createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    input.ignoreXErrors();
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (0);
    editor->setVisible (true);
    pump (400);

    const juce::Point<float> cutoffCentre { 82.0f, 246.0f };

    // Drag, then Undo.
    dragUp (input, *editor, cutoffCentre, 40.0f);
    EXPECT_GT (cutoff.getValue(), cutoffDefault + 0.1f);
    input.click (onScreen (*editor, { 243.0f, 22.5f }));
    EXPECT_NEAR (cutoff.getValue(), cutoffDefault, 1.0e-4f);

    // Save "hostpad": the name field lies at the middle of the window, which is
    // centred on the editor.
    dragUp (input, *editor, cutoffCentre, 30.0f);
    const auto saved = cutoff.getValue();
    input.click (onScreen (*editor, { 273.0f, 22.5f }));
    pump (300);
    input.click (editor->getScreenBounds().getCentre().translated (0, -10));
    input.type ("hostpad");
    input.tap (XK_Return);
    pump (300);

    ASSERT_TRUE (home.presets().getChildFile ("hostpad.kelvapreset").existsAsFile())
        << home.presetNames().joinIntoString (", ").toStdString();

    // "INIT", then the saved preset back (rows: INIT, Broken, hostpad).
    choosePreset (input, *editor, 0);
    EXPECT_NEAR (cutoff.getValue(), cutoffDefault, 1.0e-4f);

    choosePreset (input, *editor, 2);
    EXPECT_NEAR (cutoff.getValue(), saved, 1.0e-4f);

    // The broken file opens a message box; the editor closes under it.
    const auto windowsWithEditor = input.numMappedTopLevelWindows();
    choosePreset (input, *editor, 1);
    pump (200);
    EXPECT_EQ (input.numMappedTopLevelWindows(), windowsWithEditor + 1);
    EXPECT_NEAR (cutoff.getValue(), saved, 1.0e-4f);

    editor.reset();
    pump (300);

    EXPECT_EQ (input.numMappedTopLevelWindows(), windowsBefore);
    EXPECT_EQ (home.presetNames(), juce::StringArray ({ "Broken.kelvapreset", "hostpad.kelvapreset" }));

    const auto xml = juce::parseXML (home.presets().getChildFile ("hostpad.kelvapreset"));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
    EXPECT_NE (xml->getChildByAttribute ("id", "cutoff"), nullptr);
}
