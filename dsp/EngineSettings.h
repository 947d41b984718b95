#pragma once

#include <cstdint>

//==============================================================================
/** The engine-relevant parameter values of one audio block, handed to both
    channel engines when it differs from the previous block's.

    Values are copied unclamped; the engines clamp on use.
*/
struct EngineSettings
{
    double cutoff = 1000.0;   // Hz
    double res = 0.3;
    double drive = 0.0;
    double mode = 0.0;
    double mix = 1.0;
    double outGain = 0.0;        // dB
    std::int32_t slopeDb = 12;   // 12 or 24
    double fan = 0.0;
    double spread = 6.0;   // octaves
    double tilt = -1.0;
    double shimmer = 0.0;
    double rate = 0.6;          // Hz, shimmer oscillator
    double beamLevel = -60.0;   // dB; -60 or below: no strikes
    double strikeRateHz = 2.0;
    bool beamSourceAudio = false;
    bool hitMode = false;
    double beamSens = -24.0;   // dB

    /** Field by field with ==: -0 equals 0, and a NaN field never compares equal. */
    bool operator== (const EngineSettings&) const noexcept;
    bool operator!= (const EngineSettings& other) const noexcept { return ! operator== (other); }
};

/** Length of one beamDivision step in quarter notes, from "1/1" (index 0, four
    quarter notes) to "1/32" (index 8). The index is clamped to 0..8.
*/
double quarterNotesForDivision (int index) noexcept;
