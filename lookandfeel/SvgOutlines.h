#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vensa
{

    /** The outline of a whole SVG document, scaled uniformly and centred into
    area. Text that is not XML, a root that is no drawing, or a drawing with
    no outline gives an empty path. */
    juce::Path svgToFittedOutline (const juce::String& svgText, juce::Rectangle<float> area);

    /** The same for an embedded resource, read from its data and size alone; it
    need not be terminated. */
    juce::Path svgToFittedOutline (const char* svgData, int svgSize, juce::Rectangle<float> area);

    /** The outline of the path elements of one style class of a parsed drawing,
    found depth-first wherever they sit; enclosing groups, styles and the
    style sheet are not carried over. className "st1" also takes the paths
    that have no class; those and all "st2" paths are moved down by yOffset.

    For "st1" each collected path's own outline is appended to perPathOutlines
    and whether it had no class to unclassedFlags, in document order.
    Returns an empty path when nothing matches or no drawing results.
*/
    juce::Path svgClassOutline (const juce::XmlElement& sourceRoot, const juce::String& className, float yOffset,
                                juce::Array<juce::Path>& perPathOutlines, juce::Array<bool>& unclassedFlags);

}   // namespace vensa
