/*
 * Migrates an older tree on a deep copy. The new trigger takes its value from the old switch, so
 * that happens before the switch is removed. Children are added only where their id is absent, so
 * a second migration changes nothing.
 */
#include "state/StateMigration.h"

#include "plugin/ParameterIds.h"
#include "state/ParameterText.h"

#include <cmath>
#include <limits>

namespace
{
    bool hasChildWithId (const juce::ValueTree& tree, const char* id)
    {
        return tree.getChildWithProperty ("id", id).isValid();
    }

    void appendParameter (juce::ValueTree& tree, const char* id, double value)
    {
        tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", value } }), nullptr);
    }

    // The old switch was on above 0.5, tested in float. Text that is not a finite
    // number ("nan", "inf") counts as off.
    bool wasSyncOn (const juce::ValueTree& beamSync)
    {
        const auto& stored = beamSync.getProperty ("value");
        auto value = stored.isString() ? readLeadingNumber (stored.toString()) : (double) stored;

        if (! std::isfinite (value))
            value = 0.0;

        constexpr auto largest = (double) std::numeric_limits<float>::max();
        // Clamping first keeps the narrowing defined for a double such as 1e300; 0.50000001
        // narrows to 0.5f and so counts as off.
        return (float) juce::jlimit (-largest, largest, value) > 0.5f;
    }
}

juce::ValueTree migrateState (const juce::ValueTree& tree)
{
    auto copy = tree.createCopy();

    if (! copy.hasType ("PARAMS"))
        return copy;

    // An existing trigger wins: the old switch is then dropped without being read.
    if (! hasChildWithId (copy, ParameterIds::beamTrig))
    {
        const auto beamSync = copy.getChildWithProperty ("id", ParameterIds::beamSync);
        appendParameter (copy, ParameterIds::beamTrig, beamSync.isValid() && wasSyncOn (beamSync) ? 1.0 : 0.0);
    }

    // Backwards, since a removal shifts the later indices; duplicates go too.
    for (int i = copy.getNumChildren(); --i >= 0;)
        if (copy.getChild (i).getProperty ("id").toString() == ParameterIds::beamSync)
            copy.removeChild (i, nullptr);

    if (! hasChildWithId (copy, ParameterIds::beamSourceAudio))
        appendParameter (copy, ParameterIds::beamSourceAudio, 0.0);

    return addMissingInputGain (copy);
}

juce::ValueTree addMissingInputGain (juce::ValueTree tree)
{
    // The argument shares its node with the caller's tree, so the child appears there as well.
    if (tree.isValid() && ! hasChildWithId (tree, ParameterIds::inGain))
        appendParameter (tree, ParameterIds::inGain, 0.0);

    return tree;
}
