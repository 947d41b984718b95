/*
 * Sets up the state the inline per-sample code runs on; prepare comes first, because setParameters
 * scales the impulse energy by the sample rate it stores.
 */
#include "dsp/StrikeGenerator.h"

#include "dsp/SafeConversions.h"

#include <algorithm>
#include <cmath>

void StrikeGenerator::prepare (double sr) noexcept
{
    sampleRate = sr;
    phase = 1.0;
    synced = false;
    remainingEnergy = smoothedEnvelope = envelope = 0.0;

    sourceMixRamp.length = rampLength (sr, 0.02, RampRounding::round);
    levelRamp.length = rampLength (sr, 0.005, RampRounding::round);

    attackCoeff = 1.0 - std::exp (-1.0 / (0.0007 * sr));
    decayCoeff = std::exp (-1.0 / (0.016 * sr));
    fastCoeff = 1.0 - std::exp (-1.0 / (0.001 * sr));
    slowCoeff = 1.0 - std::exp (-1.0 / (0.12 * sr));
    holdSamples = sampleCount (sr, 0.04);

    mainDetector = {};
    sideDetector = {};
    lastHitMode = hitMode;
    lastUseSidechain = false;
}

void StrikeGenerator::setParameters (const EngineSettings& s) noexcept
{
    rateHz = std::clamp (s.strikeRateHz, 0.0, 100.0);
    // At -60 dB and below the level is exactly 0, which leaves no impulse energy, so processSample
    // fires no strike.
    level = s.beamLevel <= -60.0 ? 0.0 : std::pow (10.0, s.beamLevel / 20.0);
    // Each sample gives out at most level, so at 96000 Hz the energy of 2 x level takes two
    // samples, as long as one at 48000 Hz.
    impulseEnergy = sampleRate / 48000.0 * level;
    levelRamp.setTarget (level);
    hitMode = s.hitMode;
    threshold = std::pow (10.0, s.beamSens / 20.0);
    sourceMixRamp.setTarget (s.beamSourceAudio ? 1.0 : 0.0);
}

void StrikeGenerator::snapRamps() noexcept
{
    sourceMixRamp.snap();
    levelRamp.snap();
}

void StrikeGenerator::reset() noexcept
{
    phase = 1.0;
    synced = false;
    mainDetector = {};
    sideDetector = {};
    lastHitMode = hitMode;
    lastUseSidechain = false;
    remainingEnergy = smoothedEnvelope = envelope = 0.0;
}
