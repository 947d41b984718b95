#pragma once

#include <juce_graphics/juce_graphics.h>

/** The shaded capsule that the thumbs, lever caps and the Bend handle are cut
    from: a dark grey stadium with a flat top, rounded shoulders and a grip
    groove, lit from the upper left of the image. Both are new ARGB software
    images; painters shrink them a lot, so draw them with vensa::drawImageFiltered.
*/

namespace kelva_ui
{
    /** 606 x 342: the capsule lying on its side (switch lever caps). */
    juce::Image makeWideCapsuleTexture();

    /** 342 x 606: the capsule standing upright (slider, fader and selector thumbs,
    the Bend handle). Not the wide one rotated: the light stays at the upper left. */
    juce::Image makeTallCapsuleTexture();
}
