/*
 * Paints the editor's top bar in two steps: readTopBarState copies the pressed, menu-open, bypass
 * and preset-name state out of the panel, then drawTopBar paints from that copy. paintTopBar runs
 * both for one paint, so a segment and its icon agree on whether they are pressed. Fonts, colours,
 * icon paths, the logo layer and the combo look still come straight from the panel. Paint order
 * matters, because the lit chevron segment is laid over the preset box drawn before it.
 */
#include "editor/sections/TopBar.h"

#include "editor/panel/KelvaPanel.h"
#include "editor/panel/PanelLayout.h"
#include "editor/render/LogoLayer.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/PlateDrawing.h"

namespace
{
    // A title with no matching child reads as not pressed. The false argument leaves out presses
    // on the child's own children.
    bool mouseHeldOn (const KelvaPanel& panel, const juce::String& title)
    {
        const auto* child = panel.findChildByTitle (title);
        return child != nullptr && child->isMouseButtonDown (false);
    }

    void fillIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> box, juce::Colour colour)
    {
        if (icon.isEmpty())
            return;

        // applyTransform changes a path in place, so a copy is scaled and the panel's stored icon
        // stays as it was; true keeps the icon's proportions inside the box.
        auto p = icon;
        p.applyTransform (p.getTransformToScaleToFit (box, true));
        g.setColour (colour);
        g.fillPath (p);
    }

    void drawPowerIcon (juce::Graphics& g, bool bypassed)
    {
        const juce::Point<float> centre { 465.5f, 22.5f };

        juce::Path icon;
        // Angles run clockwise from the top, so 0.628 to 5.655 radians is about 36 to 324 degrees,
        // leaving a 72-degree gap for the stem. The circle's top would be at 22.5 - 3.225 =
        // 19.275, and the stem starts just above it at 18.7.
        icon.addCentredArc (centre.x, centre.y, 3.225f, 3.225f, 0.0f, 0.628f, 5.655f, true);
        icon.startNewSubPath (centre.x, 18.7f);
        icon.lineTo (centre.x, 21.9f);

        const auto stroke = [&] (float width, juce::Colour colour)
        {
            g.setColour (colour);
            g.strokePath (icon,
                          juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        };

        // The wide, faint glow goes down first so that the thin line lies on top of it.
        if (! bypassed)
            stroke (2.7f, vensa::palette::ledGreen.withAlpha (0.22f));

        stroke (0.9f, bypassed ? vensa::palette::outline : vensa::palette::ledGreen);
    }
}

//==============================================================================
TopBarState kelva_ui::readTopBarState (const KelvaPanel& panel)
{
    TopBarState state;
    state.undoPressed = mouseHeldOn (panel, "Undo");
    state.savePressed = mouseHeldOn (panel, "Save preset");
    state.choosePressed = mouseHeldOn (panel, "Choose preset");
    state.presetMenuOpen = panel.presetMenuOpen;
    state.bypassed = panel.isBypassed();
    state.presetName = panel.presetName;
    return state;
}

void kelva_ui::drawTopBar (juce::Graphics& g, KelvaPanel& panel, const TopBarState& state)
{
    if (panel.logoLayer != nullptr)
        panel.logoLayer->paint (g);

    g.setFont (panel.getPanelFontLegacyMetrics (8.25f));
    g.setColour (vensa::palette::versionText);
    g.drawText ("v" JucePlugin_VersionString, juce::Rectangle<float> (12.0f, 32.0f, 40.0f, 10.0f),
                juce::Justification::centredLeft, false);

    vensa::drawBarSegment (g, panel_layout::undo.toRectangle().toFloat(), 4.8f, true, false, state.undoPressed);
    vensa::drawBarSegment (g, panel_layout::savePreset.toRectangle().toFloat(), 4.8f, false, false, state.savePressed);

    fillIcon (g, panel.undoIconPath, { 236.0f, 17.5f, 14.0f, 10.0f },
              state.undoPressed ? panel.accentColour : panel.mutedColour);
    fillIcon (g, panel.saveIconPath, { 266.0f, 17.5f, 14.0f, 10.0f },
              state.savePressed ? panel.accentColour : panel.mutedColour);

    constexpr auto presetBar = panel_layout::choosePreset;

    {
        // drawComboBox paints from the origin, so the context is moved to the box. The saved state
        // undoes the move before the chevron below, which uses panel coordinates.
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::translation ((float) presetBar.x, (float) presetBar.y));
        panel.comboLook.drawComboBox (g, presetBar.width, presetBar.height, false, 0, 0, 0, 0, panel.presetCombo);
        g.setFont (panel.comboLook.getComboBoxFont (panel.presetCombo));
        g.setColour (panel.mutedColour);
        g.drawText (state.presetName, juce::Rectangle<float> (47.0f, 0.0f, 107.0f, 27.0f),
                    juce::Justification::centredLeft, true);
    }

    if (state.presetMenuOpen || state.choosePressed)
    {
        // The lit chevron segment at the bar's left end.
        vensa::drawBarSegment (g, { (float) presetBar.x, (float) presetBar.y, 38.0f, (float) presetBar.height }, 4.8f,
                               false, false, true);

        // The lit segment covers the chevron that drawComboBox painted, so one of the same 7.2 by
        // 3.6 size is stroked again in the accent colour.
        juce::Path chevron;
        chevron.startNewSubPath (303.4f, 20.7f);
        chevron.lineTo (307.0f, 24.3f);
        chevron.lineTo (310.6f, 20.7f);
        g.setColour (panel.accentColour);
        g.strokePath (chevron,
                      juce::PathStrokeType (1.34f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The pressed flag is fixed at false here; the bypass state shows only in the icon's colours.
    vensa::drawBarSegment (g, panel_layout::bypass.toRectangle().toFloat(), 4.8f, false, true, false);
    drawPowerIcon (g, state.bypassed);
}

//==============================================================================
void KelvaPanel::paintTopBar (juce::Graphics& g) { kelva_ui::drawTopBar (g, *this, kelva_ui::readTopBarState (*this)); }
