#pragma once

#include "Contours.h"

namespace gen_assets
{

    /** Builds the text of one SVG document line by line, always in the same
    order and form, so that the same drawing gives the same bytes. */
    class SvgText
    {
    public:
        /** viewBox is written as given; the root gets no width or height, so
        that readers take the view box's size. */
        explicit SvgText (const juce::String& viewBox);

        /** A filled path; className is left out when empty. */
        void addPath (const Shape& shape, const juce::String& fill, const juce::String& className = {});

        /** A path with a free attribute list already formatted (name="value" ...). */
        void addRaw (const juce::String& elementText);

        juce::String toString() const;

    private:
        juce::StringArray lines;
        juce::String indent { "  " };
    };

}   // namespace gen_assets
