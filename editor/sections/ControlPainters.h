#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Knob shadows, the lever switch and the shading primitives that the panel's
    painters and the input trim share. None of them keeps state.

    Coordinates are design units; glow strokes are curved with rounded ends,
    plain strokes use the stroke type's defaults. Every clip, transform or
    opacity change stays inside the painter's own saved state.
*/

namespace kelva_ui
{
    /** A soft drop shadow under a knob of radius centred on centre: the knob
    shadow image of profile 2 (else profile 0) stretched over 4.5 radii.
*/
    void drawKnobShadow (juce::Graphics&, juce::Point<float> centre, float radius, bool profileTwo);

    /** A two-position lever switch with its captions, in bounds.

    leftAmount 0 leaves the lever at the right end of the slot, 1 moves it left
    by 0.472222 of the slot width. The caption boxes assume that bounds sits at
    the context's origin. The selected caption is filled in litColour over a
    faint glow, the other in dimColour.
*/
    void drawTwoWaySwitch (juce::Graphics&, juce::Rectangle<int> bounds, const juce::Drawable& lever,
                           const juce::Image& leverCap, float leftAmount, bool leftSelected,
                           const juce::String& leftCaption, const juce::String& rightCaption,
                           const juce::Font& captionFont, juce::Colour litColour, juce::Colour dimColour);

    /** The colour a lit switch caption glows in: the lit colour itself when it is
    cool (blue above 0.9 times red), else the amber glow.
*/
    juce::Colour switchCaptionGlowColour (juce::Colour litColour);

    /** A six-layer neon line, widest and faintest first. */
    void strokeNeonPath (juce::Graphics&, const juce::Path&, juce::Colour);

    /** Two faint wide strokes: the halo that goes after strokeNeonPath. */
    void strokeSoftGlow (juce::Graphics&, const juce::Path&, juce::Colour);

    /** A recessed pill-shaped slot, shadowed along its top and left edges. */
    void drawSlotWell (juce::Graphics&, juce::Rectangle<float>);

    /** The inner shadow of a recessed rounded rectangle of the given depth;
    a depth of 0 or less draws nothing.
*/
    void drawInsetShadow (juce::Graphics&, juce::Rectangle<float>, float corner, float depth);

    /** A bevelled 1-unit outline with rim highlights; a rectangle without height draws nothing. */
    void drawBevelOutline (juce::Graphics&, juce::Rectangle<float>, float corner, juce::Colour);

    /** One white rim highlight along the bottom of an outline: outline is the
    rounded rectangle the outline strokes and corner its corner size.
*/
    void drawRimHighlight (juce::Graphics&, juce::Rectangle<float> outline, float corner, float alpha, float thickness);

    /** The sculpted knob frame that shows the CUTOFF knob at a normalised value;
    a non-finite value shows the minimum.
*/
    int cutoffKnobFrameIndex (float normalisedValue) noexcept;

    /** A normalised value as the painters show it: clamped to 0..1, and 0 when it
    is not finite.
*/
    float paintableProportion (float normalisedValue) noexcept;
}
