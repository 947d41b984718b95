/*
 * Lists the panel rectangles that need redrawing: two fixed areas to begin with, then more
 * according to the current parameter values, the strike flash and the age of the curve trails.
 */
#include "editor/panel/KelvaPanel.h"
#include "plugin/ParameterIds.h"

bool KelvaPanel::isAnimating() const
{
    return plainValue (ParameterIds::bypass) < 0.5f && plainValue (ParameterIds::fan) > 0.0f
           && plainValue (ParameterIds::shimmer) > 0.0f;
}

std::vector<juce::Rectangle<int>> KelvaPanel::getRepaintRegions() const
{
    std::vector<juce::Rectangle<int>> regions { { 343, 356, 19, 66 }, { 454, 356, 19, 66 } };

    const auto animating = isAnimating();

    // Bypass shuts out the beam and the animation here, but a strike flash above 0.002 still adds
    // the region.
    if (strikeFlash > 0.002f
        || (plainValue (ParameterIds::bypass) < 0.5f && plainValue (ParameterIds::beamLevel) > -60.0f) || animating)
        regions.push_back ({ 16, 367, 115, 53 });

    bool recentTrail = false;
    for (const auto& trail : curveTrails)
        recentTrail = recentTrail || animationClock - trail.time < 0.5;

    if (animating || recentTrail)
        regions.push_back ({ 8, 46, 479, 114 });

    if (animating)
        regions.push_back ({ 228, 156, 267, 188 });

    return regions;
}
