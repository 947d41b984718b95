/*
 * Opens the hosted plug-in's editor in desktop windows, drives it with a synthetic X pointer, and
 * compares what the host's parameter reports with what the plug-in writes into its saved state. An
 * OpenEditor is declared after the HostedKelva it refers to, so the window closes before the
 * instance goes. Window changes are followed by a pump call before anything is read back. The
 * fixture skips without a display, and the tests that drag also skip without the X test extension.
 */
#include <gtest/gtest.h>

#include "host/HostedKelva.h"

#include <cmath>
#include <memory>
#include <optional>

#include "host/XTestInput.h"

// The editor of the built bundle in real windows: a display is needed (xvfb-run -a).

using kelva_test::dragUp;
using kelva_test::openingScale;
using kelva_test::pump;

namespace
{
    //==============================================================================
    /** The host-side editor of one hosted instance, shown in a window of its own. */
    struct OpenEditor
    {
        OpenEditor (kelva_test::HostedKelva& k, juce::Point<int> topLeft) : kelva (k)
        {
            // The caller owns the editor that JUCE creates here, so the unique_ptr deletes it. If
            // the plug-in offers none, the constructor returns early and leaves the pointer null,
            // which is why the tests assert on it before use.
            editor.reset (k.plugin().createEditorIfNeeded());

            if (editor == nullptr)
                return;

            kelva_test::XTestInput().ignoreXErrors();
            editor->setTopLeftPosition (topLeft);
            // Style flags of 0 ask for no title bar, so the position set above is that of the
            // editor's own content.
            editor->addToDesktop (0);
            editor->setVisible (true);
            pump (300);
        }

        ~OpenEditor()
        {
            // Deleted by hand so that the pump below runs after the window has gone but while the
            // instance still exists; left to the member's destructor, the editor would go after
            // the pump.
            editor.reset();
            pump (50);
        }

        kelva_test::HostedKelva& kelva;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    struct GestureCounter final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // The conditional yields one of the two counters itself, so the increment lands in the
        // chosen field. One complete drag adds one to both.
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

        int begins = 0, ends = 0;
    };

    /** A plain parameter value as the plug-in itself saves it. */
    std::optional<double> savedPlainValue (kelva_test::HostedKelva& k, const juce::String& id)
    {
        // Two layers are unwrapped: the host's XML gives the component's block, and that block is
        // again XML in JUCE's binary form. The result is nullopt if the block does not parse or
        // has no PARAM with this id.
        const auto component = kelva_test::componentStateOf (k.saveState());

        if (auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
            for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                if (param->getStringAttribute ("id") == id)
                    return param->getDoubleAttribute ("value");

        return std::nullopt;
    }

    // Positions are in canvas units relative to the editor; the scale passed along with them
    // relates them to the current window size.
    const juce::Point<float> cutoffCentre { 82.0f, 246.0f };
    const juce::Point<float> undoCentre { 243.0f, 22.5f };   // the Undo action: 228, 9, 30 x 27
}

//==============================================================================
class HostEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! kelva_test::haveDisplay())
            GTEST_SKIP() << "no display: run under xvfb-run -a";
    }
};

TEST_F (HostEditorWindow, OpensAtItsSizeAndHostResizesStopAtTheLimits)
{
    kelva_test::HostedKelva kelva;
    OpenEditor open (kelva, { 40, 40 });
    ASSERT_NE (open.editor, nullptr);

    // The editor asks for 594 x 548, a hair off the canvas ratio; the host's first
    // size check puts it through the constrainer, which may round the height to 549.
    EXPECT_EQ (open.editor->getWidth(), 594);
    EXPECT_NEAR (open.editor->getHeight(), 548, 1);

    struct Case
    {
        int w, h;
        int expectedW, expectedH;
    };
    // The canvas is 495 x 457, half of the 990 x 914 used as twice its size below. The upper limit
    // is 2.4 times that, 1188 x 1096.8, and the lower one 1.2 times, 594 x 548.4. The last case
    // lies between them and on the ratio, so it must stay as asked.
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

TEST_F (HostEditorWindow, DraggingAKnobMovesThePluginAndTheHostValueTogether)
{
    kelva_test::XTestInput pointer;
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

        // A second instance without an editor receives the host's value directly, which gives the
        // expected plain value without repeating the parameter's range mapping here. The block has
        // to run first, because the plug-in sees the change only then.
        kelva_test::HostedKelva reference;
        reference.setNormalised ("cutoff", hostAfter);
        reference.deliverParameterChanges();
        const auto expected = savedPlainValue (reference, "cutoff");
        ASSERT_TRUE (expected.has_value());
        EXPECT_NEAR (*pluginAfter, *expected, 1e-3 * *expected);

        // The Undo action takes the drag back, at the host too.
        pointer.click (kelva_test::onScreen (*open.editor, undoCentre, openingScale));
        pump (100);
        EXPECT_NEAR (cutoff.getValue(), hostBefore, 1.0e-4f);
        const auto pluginUndone = savedPlainValue (kelva, "cutoff");
        ASSERT_TRUE (pluginUndone.has_value());
        EXPECT_NEAR (*pluginUndone, *pluginBefore, 1e-4 * std::abs (*pluginBefore));

        // At twice the canvas size the same drag in canvas units moves it as far.
        open.editor->setSize (990, 914);
        pump (200);
        const auto hostBeforeScaled = cutoff.getValue();
        // 40 units gave 0.2, so 20 units must give 0.1 whatever the window size.
        dragUp (pointer, *open.editor, cutoffCentre, 20.0f, 2.0f);
        EXPECT_NEAR (cutoff.getValue() - hostBeforeScaled, 0.1f, 0.02f);
        // The counts rise by exactly one since the first drag, so the undo in between must not
        // have reported a gesture of its own.
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);
    }

    cutoff.removeListener (&gestures);
}

TEST_F (HostEditorWindow, ClosesAndReopensManyTimes)
{
    kelva_test::HostedKelva kelva;

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (i);
        // Built inside the loop body, so one window has closed before the next opens.
        OpenEditor open (kelva, { 40 + 5 * i, 40 });
        ASSERT_NE (open.editor, nullptr);
        EXPECT_EQ (open.editor->getWidth(), 594);
    }

    // The instance still works after the editors have gone.
    kelva.setNormalised ("mix", 0.25f);
    kelva.deliverParameterChanges();
    EXPECT_NEAR (kelva.parameter ("mix").getValue(), 0.25f, 1e-6f);
}

TEST_F (HostEditorWindow, TwoInstancesEditorsOpenAtOnceStayApart)
{
    kelva_test::XTestInput pointer;
    kelva_test::HostedKelva first, second;

    OpenEditor a (first, { 20, 20 });
    // The first window is 594 wide and ends at x = 614, so the two do not overlap and a drag on
    // this one cannot land on the other.
    OpenEditor b (second, { 700, 20 });
    ASSERT_NE (a.editor, nullptr);
    ASSERT_NE (b.editor, nullptr);

    // Checked after both editors have opened, so that part is still tested where the pointer is
    // unavailable.
    if (! pointer.isAvailable())
        GTEST_SKIP() << "the X test extension is not available";

    const auto firstBefore = first.parameter ("cutoff").getValue();
    const auto secondBefore = second.parameter ("cutoff").getValue();

    dragUp (pointer, *b.editor, cutoffCentre, 40.0f, openingScale);

    // Compared exactly, since nothing may have touched the first instance's value.
    EXPECT_EQ (first.parameter ("cutoff").getValue(), firstBefore);
    EXPECT_NEAR (second.parameter ("cutoff").getValue() - secondBefore, 0.2f, 0.02f);
}
