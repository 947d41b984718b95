#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/render/EmbossedImage.h"

#include <array>

/** The top bar's logo: the product wordmark and subtitle pressed into the panel
    as a relief, the accent picture in place of one letter, and its shadow.
    Everything is prepared once here, each image with its halved levels
    (vensa::prepareFilteredLevels), so painting only picks a level and draws it.
*/
class LogoLayer
{
public:
    /** Builds the layer from the parsed logo drawing and the decoded picture
        strip, over the background image lying on backgroundArea, placed into
        logoArea (canvas units). Without a usable drawing or picture the layer
        stays empty (accentImage null) and no logo is painted. */
    LogoLayer (const juce::XmlElement& logoSvg, const juce::Image& logoPicture, const juce::Image& background,
               juce::Rectangle<float> backgroundArea, juce::Rectangle<float> logoArea);

    /** Draws the relief, the picture's shadow and the picture; nothing when the
        layer is empty. Leaves the context's state as it found it. */
    void paint (juce::Graphics&) const;

    //==============================================================================
    /** The picture of the strip's third variant keyed against its black ground:
        every pixel keeps its colour with alpha clamp((m - 8) / 14, 0, 1), m its
        largest channel. box is the bounding box of the pixels whose alpha is
        above 0.5, empty when they span less than two rows and two columns. */
    struct KeyedPicture
    {
        juce::Image keyed;   // the whole third variant, null for a strip narrower than 3
        juce::Rectangle<int> box;
    };

    static KeyedPicture keyPicture (const juce::Image& strip);

    //==============================================================================
    juce::Rectangle<float> svgBounds;      // bounds of the drawing, drawing units
    juce::Rectangle<float> paddedBounds;   // svgBounds grown by 1.3
    juce::Image accentImage;               // 4 px per drawing unit over paddedBounds; null when not built
    std::array<juce::Path, 2> subtitle;    // canvas units: [0] lead word, [1] maker's name
    EmbossedImage wordmarkRelief;
    EmbossedImage iconShadow;
    float wordmarkRight = 0.0f;
    float subtitleOffsetX = 0.0f;

    juce::AffineTransform placement;   // drawing units to the canvas, fitted into the logo area

    // The highest prepared level of each image: levels 0..3 are 8, 4, 2, 1 px per unit
    // for the reliefs, 0..2 are 4, 2, 1 for the accent.
    int reliefTopLevel = 0, shadowTopLevel = 0, accentTopLevel = 0;

    static constexpr float accentPixelsPerUnit = 4.0f;
};
