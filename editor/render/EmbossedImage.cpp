#include "editor/render/EmbossedImage.h"

#include "lookandfeel/FilteredImageDraw.h"

void EmbossedImage::draw (juce::Graphics& g) const
{
    if (! image.isValid())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // A shrink of 8 at scale 1: filtered, or the lettering's edges break up.
    vensa::drawImageFiltered (
        g, image, juce::AffineTransform::scale (1.0f / pixelsPerUnit).translated (area.getX(), area.getY()));
}
