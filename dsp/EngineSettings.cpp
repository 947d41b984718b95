/*
 * Compares two sets of settings by value and turns a note-division index into a length in quarter
 * notes; neither function keeps state.
 */
#include "dsp/EngineSettings.h"

#include <algorithm>
#include <array>

bool EngineSettings::operator== (const EngineSettings& o) const noexcept
{
    // A new field has to be added here too, or a block in which only that field changes counts as
    // equal.
    return cutoff == o.cutoff && res == o.res && drive == o.drive && mode == o.mode && mix == o.mix
           && outGain == o.outGain && slopeDb == o.slopeDb && fan == o.fan && spread == o.spread && tilt == o.tilt
           && shimmer == o.shimmer && rate == o.rate && beamLevel == o.beamLevel && strikeRateHz == o.strikeRateHz
           && beamSourceAudio == o.beamSourceAudio && hitMode == o.hitMode && beamSens == o.beamSens;
}

double quarterNotesForDivision (int index) noexcept
{
    static constexpr std::array<double, 9> quarterNotes { 4.0,       2.0,  1.0,       2.0 / 3.0, 0.5,
                                                          1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };

    // Indices outside the table take its ends: -1 gives 4.0 and 12 gives 0.125.
    return quarterNotes[(size_t) std::clamp (index, 0, 8)];
}
