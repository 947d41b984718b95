#pragma once

#include <cstdint>

//==============================================================================
/** The slow oscillator that moves the refraction band by up to +-1.5 octaves.
    It is stepped once per control step of 32 samples, never per sample.
*/
struct ShimmerLfo
{
    static constexpr int controlStepSamples = 32;

    double sampleRate = 48000.0;
    double depth = 0.0;   // 0..1
    double depthTarget = 0.0;
    double depthStep = 0.0;   // per sample of the depth ramp
    double rateHz = 0.6;      // 0..20
    double phase = 0.0;       // cycles, 0 <= phase < 1
    std::int32_t depthRampRemaining = 0;

    /** Takes the sample rate and starts at the fractional part of phaseOffset. */
    void prepare (double sampleRate, double phaseOffset) noexcept;

    /** Clamps to 0..1; a new target starts a 20 ms depth ramp from the current depth. */
    void setDepthTarget (double shimmer) noexcept;

    /** Clamps to 0..20 Hz; takes effect at once. */
    void setRate (double hz) noexcept;

    /** Jumps to the depth target. */
    void snapDepth() noexcept;

    /** Advances the depth ramp and the phase by one control step. */
    void controlStep() noexcept;

    /** True while the depth ramps, or while the oscillator runs at a depth above 0. */
    bool isMoving() const noexcept { return depthRampRemaining > 0 || (depth > 0.0 && rateHz > 0.0); }

    /** The band offset in octaves: depth x 1.5 x sin (2 pi phase). */
    double offsetOctaves() const noexcept;
};
