/*
 * Paints each top bar state directly with drawTopBar at several scales and passes each image to
 * writePng, with the panel supplying the background and the default state.
 */
#include "TopBarPreview.h"

#include "PreviewOutput.h"
#include "editor/panel/KelvaPanel.h"
#include "editor/sections/TopBar.h"
#include "plugin/KelvaProcessor.h"

namespace kelva_preview
{
    bool writeTopBarPreviews (const juce::File& dir)
    {
        KelvaProcessor processor;
        // Declared after the processor it is built on, so it is destroyed first.
        KelvaPanel panel (processor);

        TopBarState busy;
        busy.undoPressed = true;
        busy.presetMenuOpen = true;
        busy.bypassed = true;
        busy.presetName = "A preset name far too long for the box";

        const struct
        {
            const char* name;
            TopBarState state;
        } looks[] = {
            { "topbar-default", kelva_ui::readTopBarState (panel) },
            { "topbar-busy", busy },
        };

        bool ok = true;

        for (const auto& look : looks)
        {
            for (const int scale : { 1, 2, 4 })
            {
                juce::Image image (juce::Image::ARGB, 495 * scale, 46 * scale, true);

                {
                    // Scoped so the Graphics is gone before writePng reads the image.
                    juce::Graphics g (image);
                    g.addTransform (juce::AffineTransform::scale ((float) scale));
                    // Drawn at full height; only the top 46 units land inside the image.
                    g.drawImage (panel.backgroundImage, juce::Rectangle<float> (0.0f, 0.0f, 495.0f, 457.0f));
                    kelva_ui::drawTopBar (g, panel, look.state);
                }

                // writePng stays left of && so one failure still lets the remaining files be
                // written.
                ok =
                    writePng (image, dir.getChildFile (juce::String (look.name) + "@" + juce::String (scale) + "x.png"))
                    && ok;
            }
        }

        return ok;
    }
}
