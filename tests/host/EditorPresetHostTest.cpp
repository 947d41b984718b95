#include <gtest/gtest.h>

#include "host/HostedKelva.h"

#include <cstdlib>
#include <memory>

#include "host/XTestInput.h"

// The editor of the built bundle used as a musician uses it, in real windows
// (xvfb-run -a): drag a knob, Undo, save a preset, load it back, "INIT", then
// close the editor while a message box is open. The presets are looked for in
// a temporary home folder.

using kelva_test::pump;

namespace
{
    using FakeInput = kelva_test::XTestInput;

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

        juce::File presets() const { return home.getChildFile (".config/Quorvel/Kelva/Presets"); }

        juce::StringArray presetNames() const
        {
            juce::StringArray names;
            for (const auto& f : presets().findChildFiles (juce::File::findFiles, false, "*"))
                names.add (f.getFileName());
            names.sort (true);
            return names;
        }

        juce::String previous;
        const juce::File home {
            juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelva-home", {}, false)
        };
    };

    constexpr float scale = kelva_test::openingScale;

    juce::Point<int> onScreen (const juce::Component& editor, juce::Point<float> canvas)
    {
        return kelva_test::onScreen (editor, canvas, scale);
    }

    void dragUp (FakeInput& input, const juce::Component& editor, juce::Point<float> from, float up)
    {
        kelva_test::dragUp (input, editor, from, up, scale);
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

    float normalisedDefault (kelva_test::HostedKelva& k, const char* id) { return k.parameter (id).getDefaultValue(); }
}

//==============================================================================
TEST (HostEditorPreset, AMusiciansSessionWithPresetsEndsCleanly)
{
    if (! kelva_test::haveDisplay())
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

    // Save "hostpad", typed as soon as the window is open: the name field has the focus.
    dragUp (input, *editor, cutoffCentre, 30.0f);
    const auto saved = cutoff.getValue();
    input.click (onScreen (*editor, { 273.0f, 22.5f }));
    pump (300);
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
