#include <gtest/gtest.h>

#include "host/HostedKelva.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

// The editor of the built bundle in real windows: a display is needed (xvfb-run -a).
// The plug-in's window belongs to the plug-in's own copy of JUCE, so the host side
// cannot reach its peer; the pointer is moved by the X server's test extension
// instead, and the events reach the plug-in's window as they would from a user.

namespace juce
{
    // JUCE's own (Linux) message dispatch, which runDispatchLoopUntil is built on.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    bool haveDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0;
    }

    //==============================================================================
    /** The X test extension, loaded at run time so that the tests link nothing of X. */
    class FakePointer
    {
    public:
        FakePointer()
        {
            x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
            xtst = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);

            if (x11 == nullptr || xtst == nullptr)
                return;

            openDisplay  = reinterpret_cast<OpenDisplay>  (dlsym (x11, "XOpenDisplay"));
            closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
            sync         = reinterpret_cast<Sync>         (dlsym (x11, "XSync"));
            setHandler   = reinterpret_cast<SetHandler>   (dlsym (x11, "XSetErrorHandler"));
            motion       = reinterpret_cast<Motion>       (dlsym (xtst, "XTestFakeMotionEvent"));
            button       = reinterpret_cast<Button>       (dlsym (xtst, "XTestFakeButtonEvent"));

            if (openDisplay != nullptr && closeDisplay != nullptr && sync != nullptr && motion != nullptr && button != nullptr)
                display = openDisplay (nullptr);
        }

        ~FakePointer()
        {
            if (display != nullptr)
                closeDisplay (display);

            if (xtst != nullptr)
                dlclose (xtst);

            if (x11 != nullptr)
                dlclose (x11);
        }

        bool isAvailable() const noexcept   { return display != nullptr; }

        /** Xlib's error handler is one per process, shared by the host's and the
            plug-in's copies of JUCE; each restores the one it found when it shuts
            down, so after a scan has loaded and unloaded the module the default
            (which exits on the first harmless error of a window without a window
            manager) can be back. A host installs its own, as this one does. */
        void ignoreXErrors()
        {
            if (setHandler != nullptr)
                setHandler ([] (void*, void*) { return 0; });
        }

        void moveTo (juce::Point<int> screen)
        {
            motion (display, -1, screen.x, screen.y, 0);
            sync (display, 0);
        }

        void press (bool down)
        {
            button (display, 1, down ? 1 : 0, 0);
            sync (display, 0);
        }

    private:
        using OpenDisplay = void* (*) (const char*);
        using CloseDisplay = int (*) (void*);
        using Sync = int (*) (void*, int);
        using Motion = int (*) (void*, int, int, int, unsigned long);
        using Button = int (*) (void*, unsigned int, int, unsigned long);
        using ErrorHandler = int (*) (void*, void*);
        using SetHandler = ErrorHandler (*) (ErrorHandler);

        void* x11 = nullptr;
        void* xtst = nullptr;
        OpenDisplay openDisplay = nullptr;
        CloseDisplay closeDisplay = nullptr;
        Sync sync = nullptr;
        Motion motion = nullptr;
        Button button = nullptr;
        SetHandler setHandler = nullptr;
        void* display = nullptr;
    };

    // Runs the message loop for a while. The host tests are built without modal
    // loops, so this is runDispatchLoopUntil's own loop on JUCE's dispatch call.
    void pump (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while ((juce::int32) (end - juce::Time::getMillisecondCounter()) > 0)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    //==============================================================================
    /** The host-side editor of one hosted instance, shown in a window of its own. */
    struct OpenEditor
    {
        OpenEditor (kelva_test::HostedKelva& k, juce::Point<int> topLeft) : kelva (k)
        {
            editor.reset (k.plugin().createEditorIfNeeded());

            if (editor == nullptr)
                return;

            FakePointer().ignoreXErrors();
            editor->setTopLeftPosition (topLeft);
            editor->addToDesktop (0);
            editor->setVisible (true);
            pump (300);
        }

        ~OpenEditor()
        {
            editor.reset();
            pump (50);
        }

        kelva_test::HostedKelva& kelva;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    struct GestureCounter final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override   { ++(starting ? begins : ends); }

        int begins = 0, ends = 0;
    };

    /** A plain parameter value as the plug-in itself saves it. */
    std::optional<double> savedPlainValue (kelva_test::HostedKelva& k, const juce::String& id)
    {
        const auto component = kelva_test::componentStateOf (k.saveState());

        if (auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
            for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                if (param->getStringAttribute ("id") == id)
                    return param->getDoubleAttribute ("value");

        return std::nullopt;
    }

    constexpr float openingScale = 548.0f / 457.0f;

    /** Drags with the left button from canvas point `from` by `up` canvas units upwards. */
    void dragUp (FakePointer& pointer, const juce::AudioProcessorEditor& editor, juce::Point<float> from, float up,
                 float scale)
    {
        const auto origin = editor.getScreenPosition();
        const auto start = origin + juce::Point<int> ((int) std::lround (from.x * scale), (int) std::lround (from.y * scale));
        const auto distance = (int) std::lround (up * scale);

        pointer.moveTo (start);
        pump (60);
        pointer.press (true);
        pump (60);

        for (int dy = 4; dy <= distance; dy += 4)
        {
            pointer.moveTo (start.translated (0, -dy));
            pump (15);
        }

        pointer.moveTo (start.translated (0, -distance));
        pump (60);
        pointer.press (false);
        pump (150);
    }

    const juce::Point<float> cutoffCentre { 82.0f, 246.0f };
}

//==============================================================================
class EditorWindowHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "no display: run under xvfb-run -a";
    }
};

TEST_F (EditorWindowHost, OpensAtItsSizeAndHostResizesStopAtTheLimits)
{
    kelva_test::HostedKelva kelva;
    OpenEditor open (kelva, { 40, 40 });
    ASSERT_NE (open.editor, nullptr);

    // The editor asks for 594 x 548, a hair off the canvas ratio; the host's first
    // size check puts it through the constrainer, which may round the height to 549.
    EXPECT_EQ (open.editor->getWidth(), 594);
    EXPECT_NEAR (open.editor->getHeight(), 548, 1);

    struct Case { int w, h; int expectedW, expectedH; };
    const Case cases[] = {
        { 5000, 5000, 1188, 1097 },
        { 100, 100, 594, 548 },
        { 990, 914, 990, 914 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        open.editor->setSize (c.w, c.h);
        pump (150);

        EXPECT_NEAR (open.editor->getWidth(), c.expectedW, 1);
        EXPECT_NEAR (open.editor->getHeight(), c.expectedH, 1);
    }
}

TEST_F (EditorWindowHost, DraggingAKnobMovesThePluginAndTheHostValueTogether)
{
    FakePointer pointer;
    if (! pointer.isAvailable())
        GTEST_SKIP() << "the X test extension is not available";

    kelva_test::HostedKelva kelva;
    auto& cutoff = kelva.parameter ("cutoff");
    GestureCounter gestures;
    cutoff.addListener (&gestures);

    {
        OpenEditor open (kelva, { 40, 40 });
        ASSERT_NE (open.editor, nullptr);

        const auto hostBefore = cutoff.getValue();
        const auto pluginBefore = savedPlainValue (kelva, "cutoff");
        ASSERT_TRUE (pluginBefore.has_value());

        // 40 canvas units up: +0.2 of the knob's travel.
        dragUp (pointer, *open.editor, cutoffCentre, 40.0f, openingScale);

        const auto hostAfter = cutoff.getValue();
        EXPECT_NEAR (hostAfter - hostBefore, 0.2f, 0.02f);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);

        // The plug-in's own value is the one the host's value stands for.
        const auto pluginAfter = savedPlainValue (kelva, "cutoff");
        ASSERT_TRUE (pluginAfter.has_value());
        EXPECT_GT (*pluginAfter, *pluginBefore);

        kelva_test::HostedKelva reference;
        reference.setNormalised ("cutoff", hostAfter);
        reference.deliverParameterChanges();
        const auto expected = savedPlainValue (reference, "cutoff");
        ASSERT_TRUE (expected.has_value());
        EXPECT_NEAR (*pluginAfter, *expected, 1e-3 * *expected);

        // At twice the canvas size the same drag in canvas units moves it as far.
        open.editor->setSize (990, 914);
        pump (200);
        const auto hostBeforeScaled = cutoff.getValue();
        dragUp (pointer, *open.editor, cutoffCentre, 20.0f, 2.0f);
        EXPECT_NEAR (cutoff.getValue() - hostBeforeScaled, 0.1f, 0.02f);
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);
    }

    cutoff.removeListener (&gestures);
}

TEST_F (EditorWindowHost, ClosesAndReopensManyTimes)
{
    kelva_test::HostedKelva kelva;

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (i);
        OpenEditor open (kelva, { 40 + 5 * i, 40 });
        ASSERT_NE (open.editor, nullptr);
        EXPECT_EQ (open.editor->getWidth(), 594);
    }

    // The instance still works after the editors have gone.
    kelva.setNormalised ("mix", 0.25f);
    kelva.deliverParameterChanges();
    EXPECT_NEAR (kelva.parameter ("mix").getValue(), 0.25f, 1e-6f);
}

TEST_F (EditorWindowHost, TwoInstancesEditorsOpenAtOnceStayApart)
{
    FakePointer pointer;
    kelva_test::HostedKelva first, second;

    OpenEditor a (first, { 20, 20 });
    OpenEditor b (second, { 700, 20 });
    ASSERT_NE (a.editor, nullptr);
    ASSERT_NE (b.editor, nullptr);

    if (! pointer.isAvailable())
        GTEST_SKIP() << "the X test extension is not available";

    const auto firstBefore = first.parameter ("cutoff").getValue();
    const auto secondBefore = second.parameter ("cutoff").getValue();

    dragUp (pointer, *b.editor, cutoffCentre, 40.0f, openingScale);

    EXPECT_EQ (first.parameter ("cutoff").getValue(), firstBefore);
    EXPECT_NEAR (second.parameter ("cutoff").getValue() - secondBefore, 0.2f, 0.02f);
}
