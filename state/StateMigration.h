#pragma once

#include <juce_data_structures/juce_data_structures.h>

//==============================================================================
/*  Brings a parameter state tree written by an older version to the current form:
    the strike trigger was the switch "beamSync", and "beamSourceAudio" and
    "inGain" did not exist.

    Edits are made without an undo manager. New children are appended after the
    existing ones; everything else, root properties included, is kept.
*/

/** A migrated deep copy of the tree; the argument is never changed. A tree whose
    type is not exactly "PARAMS", or an invalid one, comes back as a plain copy.
*/
juce::ValueTree migrateState (const juce::ValueTree& tree);

/** Appends "inGain" at 0 dB to a valid tree that has no child for it. */
juce::ValueTree addMissingInputGain (juce::ValueTree tree);
