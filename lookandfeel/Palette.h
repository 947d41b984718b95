#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Every colour of the look-and-feels and the editor's painters, by role.

    juce::Colour has no constexpr constructor in JUCE 7, so these objects are
    initialised dynamically: never read them from the constructor of another
    namespace-scope object.
*/
namespace vensa::palette
{
    inline const juce::Colour amber { 0xffe9a13b };
    inline const juce::Colour background { 0xff0f1011 };
    inline const juce::Colour knobFace { 0xff25292c };
    inline const juce::Colour knobRim { 0xff0e1011 };
    inline const juce::Colour hairline { 0xff070808 };
    inline const juce::Colour ink { 0xffe8eaec };
    inline const juce::Colour inkDim { 0xff979d9f };
    inline const juce::Colour ledGreen { 0xff4cbb6c };
    inline const juce::Colour outline { 0xff2a2d30 };
    inline const juce::Colour barTop { 0xff202225 };
    inline const juce::Colour barMid { 0xff191b1d };
    inline const juce::Colour surface { 0xff141517 };
    inline const juce::Colour barActiveTop { 0xff0c0d0e };
    inline const juce::Colour barActiveBottom { 0xff101112 };
    inline const juce::Colour track { 0xff2e3236 };
    inline const juce::Colour well { 0xff0a0b0c };

    inline const juce::Colour amberDark { 0xffb98a38 };
    inline const juce::Colour amberLight { 0xffffc96a };
    inline const juce::Colour amberMuted { 0xff3a3320 };
    inline const juce::Colour inkFaint { 0xff6b7176 };
    inline const juce::Colour panel { 0xff1b1e20 };
    inline const juce::Colour white { 0xffffffff };
    inline const juce::Colour steelBlue { 0xff6b8fa3 };

    // Accents and text of the panel.
    inline const juce::Colour accent { 0xff7cc4f0 };         // lit controls, value arcs, focus
    inline const juce::Colour outputAccent { 0xff42b9ff };   // the gain knob, the input trim and the meters
    inline const juce::Colour litText { 0xffcfe9ff };
    inline const juce::Colour labelUnlit { 0xff555b60 };
    inline const juce::Colour titleUnlit { 0xff6b7478 };
    inline const juce::Colour versionText { 0xff697276 };
    inline const juce::Colour divider { 0xff0a0c0d };
    inline const juce::Colour bezelOutline { 0xff505656 };
    inline const juce::Colour slotRim { 0xff101212 };
    inline const juce::Colour slotFace { 0xff191b1b };

    // Response display: the shimmer bands, low to high.
    inline const std::array<juce::Colour, 6> responseBands { juce::Colour (0xffff9a72), juce::Colour (0xffffc978),
                                                             juce::Colour (0xffdbe87c), juce::Colour (0xff79e6b4),
                                                             juce::Colour (0xff6cc6ff), juce::Colour (0xffa892ff) };

    // Response display: the shimmer strips of the plot, low to high; the curve's
    // glow, the trails' wide and narrow strokes, the plot's light wedge, the
    // plot background's sheen, and the frame's gradient top and bottom.
    inline const std::array<juce::Colour, 7> shimmerStrips { juce::Colour (0xffff626c), juce::Colour (0xffffa058),
                                                             juce::Colour (0xffffdf68), juce::Colour (0xff75e990),
                                                             juce::Colour (0xff4cbdff), juce::Colour (0xff7483ff),
                                                             juce::Colour (0xffc38cff) };
    inline const juce::Colour curveGlow { 0xff62baff };
    inline const juce::Colour trailWide { 0xff489cdb };
    inline const juce::Colour trailNarrow { 0xff79c8f3 };
    inline const juce::Colour plotWedge { 0xffc3deee };
    inline const juce::Colour plotSheen { 0xff193341 };
    inline const juce::Colour screenFrameTop { 0xff14191d };
    inline const juce::Colour screenFrameBottom { 0xff050707 };

    // The band sprites of the Bend lens: the hue ramp and the core.
    inline const std::array<juce::Colour, 5> bandSpriteRamp { juce::Colour (0xffffc3ab), juce::Colour (0xfff2e0b4),
                                                              juce::Colour (0xffbce9d6), juce::Colour (0xffa5d8fa),
                                                              juce::Colour (0xffc3b5ed) };
    inline const juce::Colour bandSpriteCore { 0xfff0f6fa };

    // Refraction picture: the spectrum, low to high, the beam, its glow and the lens glints.
    inline const std::array<juce::Colour, 7> spectrumStops { juce::Colour (0xffff7056), juce::Colour (0xffffb34c),
                                                             juce::Colour (0xffe6ed85), juce::Colour (0xff6bddac),
                                                             juce::Colour (0xff64c6ff), juce::Colour (0xff797aff),
                                                             juce::Colour (0xffb676f3) };
    inline const juce::Colour refractionBeam { 0xffeef6ff };
    inline const juce::Colour refractionGlow { 0xffe9f5ff };
    inline const std::array<juce::Colour, 6> glintStreak { juce::Colour (0xffbdb0f3), juce::Colour (0xff86c9ff),
                                                           juce::Colour (0xffe1f3ff), juce::Colour (0xfff4fbff),
                                                           juce::Colour (0xffa7e4ef), juce::Colour (0xffeadab8) };
    inline const juce::Colour glintFaint { 0xffc9e6ff };

    // Bend section: lens, track, handle and readout.
    inline const juce::Colour lensFloor { 0xff0a1014 };
    inline const juce::Colour lensRimShadow { 0xff090e11 };
    inline const juce::Colour lensSheenTop { 0xffd5edfa };
    inline const juce::Colour lensSheenMiddle { 0xff526a79 };
    inline const juce::Colour lensSheenBottom { 0xff536b78 };
    inline const juce::Colour lensGlint { 0xffb6dce8 };
    inline const juce::Colour bendTrackBed { 0xff0a1115 };
    inline const juce::Colour bendTrackSheen { 0xffb9d6e7 };
    inline const juce::Colour bendValueGlow { 0xff8bcff5 };
    inline const juce::Colour bendValueStroke { 0xff78c8f3 };
    inline const juce::Colour bendValueCore { 0xffd9f4ff };
    inline const juce::Colour bendHandleBody { 0xff252829 };
    inline const juce::Colour bendHandleOutline { 0xff111415 };
    inline const juce::Colour bendHandleIndex { 0xffd8edfa };
    inline const juce::Colour bendInkLit { 0xffeaf8ff };
    inline const juce::Colour bendInkUnlit { 0xff152027 };
    inline const juce::Colour bendReadoutBezel { 0xff090d10 };
    inline const juce::Colour bendScreenActive { 0xff1c2d38 };
    inline const juce::Colour bendScreenIdle { 0xff151d22 };
    inline const juce::Colour bendScreenEdge { 0xff0a0f13 };

    // Beam section: the group-delay screen, the selector and the lamp button.
    inline const juce::Colour screenInk { 0xffb8e1fa };
    inline const juce::Colour screenInkBypassed { 0xff687781 };
    inline const juce::Colour screenGlowCentre { 0xff243039 };
    inline const juce::Colour screenGlowMiddle { 0xff192128 };
    inline const juce::Colour screenGlowEdge { 0xff101416 };
    inline const juce::Colour rulerLight { 0xffc6d0d2 };
    inline const juce::Colour selectorThumbBed { 0xff171919 };
    inline const juce::Colour lampButtonSocket { 0xff101416 };
    inline const juce::Colour lampButtonFaceTop { 0xff292d30 };
    inline const juce::Colour lampButtonFaceMiddle { 0xff222629 };
    inline const juce::Colour lampButtonFaceBottom { 0xff1b1e20 };
    inline const juce::Colour lampButtonRimLight { 0xffa2afb6 };
    inline const juce::Colour lampButtonRimMiddle { 0xff8b999f };
    inline const juce::Colour lampRimHighlight { 0xffc8ccd0 };

    // Level meters and the input trim.
    inline const juce::Colour meterUnlit { 0xff1b2a30 };
    inline const juce::Colour meterWarmUnlit { 0xff30261b };
    inline const juce::Colour meterWarmLit { 0xffffbd66 };
    inline const juce::Colour meterClipUnlit { 0xff321c1b };
    inline const juce::Colour meterClipLit { 0xffff8b7e };
    inline const juce::Colour meterClipGlow { 0xffff6a5f };
    inline const juce::Colour meterPeak { 0xffd9f2ff };
    inline const juce::Colour meterOverPeak { 0xffff7770 };
    inline const juce::Colour meterHousingTop { 0xff101212 };
    inline const juce::Colour meterHousingBottom { 0xff464a49 };
    inline const juce::Colour meterWell { 0xff090c0d };
    inline const juce::Colour meterTick { 0xff535b5d };
    inline const juce::Colour meterScaleZero { 0xffbec5c5 };
    inline const juce::Colour meterScaleText { 0xff8d9698 };
    inline const juce::Colour meterUnitText { 0xff778184 };
    inline const juce::Colour trimSlotFill { 0xff101214 };
    inline const juce::Colour trimValueText { 0xffc3d4dc };

    // Top bar logo.
    inline const juce::Colour logoShadowTint { 0xff8daec1 };

    // Typed-value box of the controls.
    inline const juce::Colour entryBackground { 0xff1c2022 };
    inline const juce::Colour entryText { 0xffd9e9f2 };
    inline const juce::Colour entrySelectedText { 0xffeef7ff };
    inline const juce::Colour entryOutlineInvalid { 0xffdf8888 };
    inline const juce::Colour textSelection { 0xff263b48 };

    // Menus: the combo bar's menu; item fills [0] highlighted, [1] ticked but not highlighted.
    inline const juce::Colour warmAccent { 0xffe8b35e };
    inline const juce::Colour menuBody { 0xff1c2022 };
    inline const juce::Colour menuOutline { 0xff50575b };
    inline const juce::Colour menuSeparator { 0xff3b4246 };
    inline const std::array<juce::Colour, 2> menuHighlight { juce::Colour (0xff293b46), juce::Colour (0xff242f36) };
    inline const std::array<juce::Colour, 2> menuHighlightWarm { juce::Colour (0xff39362f), juce::Colour (0xff292a27) };

    // Preset dialogs: the save window, its fields and buttons, and the warm dialog defaults.
    inline const juce::Colour dialogBody { 0xff1c2022 };
    inline const juce::Colour dialogHeader { 0xff23282b };
    inline const juce::Colour dialogFooter { 0xff191d1f };
    inline const juce::Colour dialogRule { 0xff41484c };
    inline const juce::Colour dialogOutline { 0xff535b5f };
    inline const juce::Colour dialogText { 0xffbfc5c8 };
    inline const juce::Colour dialogLabel { 0xffa6aeb2 };
    inline const juce::Colour dialogField { 0xff15191b };
    inline const juce::Colour dialogFieldText { 0xffd5d8da };
    inline const juce::Colour dialogFieldOutline { 0xff4a5053 };
    inline const juce::Colour dialogButton { 0xff222729 };
    inline const juce::Colour dialogButtonHover { 0xff2a3033 };
    inline const juce::Colour dialogButtonOutline { 0xff454c50 };
    inline const juce::Colour dialogButtonFocus { 0xff527d94 };
    inline const juce::Colour dialogWarmButtonFocus { 0xffa1814b };
    inline const juce::Colour dialogWarmEditorFocus { 0xff9a7740 };
    inline const juce::Colour dialogWarmCaret { 0xffe6b461 };
    inline const juce::Colour dialogWarmSelection { 0xff594a32 };

    // Tooltips.
    inline const juce::Colour tooltipText { 0xffc8cdcf };
    inline const juce::Colour tooltipBody { 0xff222628 };
    inline const juce::Colour tooltipOutline { 0xff41474a };
}

/** The layers of the editor's amber neon stroke, from the outer glow to the core.
    glowAmber has the same value as vensa::palette::amber but is its own constant.
*/
namespace kelva_ui
{
    inline const juce::Colour glowAmber { 0xffe9a13b };
    inline const juce::Colour glowOrange { 0xffffb44e };
    inline const juce::Colour glowBright { 0xffffc977 };
    inline const juce::Colour glowCore { 0xfffff8e9 };
}
