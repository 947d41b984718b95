#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>

// Last: Xlib defines macros (Bool, Status, True, ...) that other headers would trip over.
#include <X11/Xlib.h>
#include <X11/keysym.h>

// Real-window helpers of the editor host tests (a display is needed: xvfb-run -a).
// The plug-in's windows belong to the plug-in's own copy of JUCE, so the host side
// cannot reach their peers; pointer and keys come from the X server's test
// extension instead, and reach the plug-in's windows as they would from a user.

namespace juce
{
    // JUCE's own (Linux) message dispatch, which runDispatchLoopUntil is built on.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace kelva_test
{

    inline bool haveDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0;
    }

    /** Runs the message loop for a while. The host tests are built without modal
    loops, so this is runDispatchLoopUntil's own loop on JUCE's dispatch call. */
    inline void pump (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while ((juce::int32) (end - juce::Time::getMillisecondCounter()) > 0)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    //==============================================================================
    /** Pointer, button and keys of the X test extension, loaded at run time so that
    the tests link nothing of X. */
    class XTestInput
    {
    public:
        XTestInput()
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

        ~XTestInput()
        {
            if (display != nullptr)
                closeDisplay (display);

            if (xtst != nullptr)
                dlclose (xtst);

            if (x11 != nullptr)
                dlclose (x11);
        }

        bool isAvailable() const noexcept { return display != nullptr; }

        /** Xlib's error handler is one per process, shared by the host's and the
        plug-in's copies of JUCE; each restores the one it found when it shuts
        down, so after a scan has loaded and unloaded the module the default
        (which exits on the first harmless error of a window without a window
        manager) can be back. A host installs its own, as this one does. */
        void ignoreXErrors()
        {
            if (setHandler != nullptr)
                setHandler ([] (Display*, XErrorEvent*) { return 0; });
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

        void click (juce::Point<int> screen)
        {
            moveTo (screen);
            pump (60);
            press (true);
            pump (60);
            press (false);
            pump (250);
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

        JUCE_DECLARE_NON_COPYABLE (XTestInput)
    };

    //==============================================================================
    /** A point of the 495 x 457 canvas on screen, for an editor shown at this scale. */
    inline juce::Point<int> onScreen (const juce::Component& editor, juce::Point<float> canvas, float scale)
    {
        return editor.getScreenPosition()
               + juce::Point<int> ((int) std::lround (canvas.x * scale), (int) std::lround (canvas.y * scale));
    }

    /** Drags with the left button from canvas point `from` by `up` canvas units upwards. */
    inline void dragUp (XTestInput& input, const juce::Component& editor, juce::Point<float> from, float up,
                        float scale)
    {
        const auto start = onScreen (editor, from, scale);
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

        input.moveTo (start.translated (0, -distance));
        pump (60);
        input.press (false);
        pump (200);
    }

    /** The editor's opening size (594 x 548) on the canvas. */
    constexpr float openingScale = 548.0f / 457.0f;

}   // namespace kelva_test
