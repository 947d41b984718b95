#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

class KelvaPanel;

namespace kelva_ui
{
    /** The beam section's round 16-unit lamp button. */
    void drawToggleButton (juce::Graphics&, juce::Point<float> centre, float litAmount, juce::Colour lampColour);

    /** A round LED lamp with socket, rim and glow; litAmount is limited to 0..1
    (a NaN reads 0), and at 0.001 or less only the socket and rim are drawn. */
    void drawIndicatorLamp (juce::Graphics&, juce::Point<float> centre, float radius, float litAmount, juce::Colour);
}

namespace beam_section
{
    constexpr int numParts = 8;

    /** The trigger mode a raw beamTrig value shows: 0 FREE, 1 SYNC, 2 HIT,
        rounded halves away from zero after limiting to 0..2; NaN reads FREE. */
    int triggerMode (float beamTrig) noexcept;

    /** Which of the section's parts (title, SOURCE, group-delay display,
        selector, INT/EXT switch, LEVEL, RATE/DIVISION, SENS) the context's
        clip meets, by the panel's region rule. */
    std::array<bool, numParts> visibleParts (juce::Graphics&);

    /** The SOURCE caption and lamp button; pressed sinks the button (not the caption). */
    void paintSource (const KelvaPanel&, juce::Graphics&, bool pressed);
}
