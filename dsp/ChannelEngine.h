#pragma once

#include "dsp/EngineSettings.h"
#include "dsp/LinearRamp.h"
#include "dsp/PackedAllpass.h"
#include "dsp/RefractionChain.h"
#include "dsp/ShimmerLfo.h"
#include "dsp/StrikeGenerator.h"
#include "dsp/SvfStage.h"

#include <array>
#include <cstddef>
#include <cstdint>

//==============================================================================
/** The signal engine of one channel, run per sample in double precision:
    strike excitation, two state-variable filter stages with a slope crossfade,
    the refraction chain blended in by fan, then dry/wet mix and output gain.

    Settings glide over 20 ms. The refraction band is re-tuned on a 32-sample
    control step, and only while the shimmer or a band setting moves.

    Audio thread only; nothing here allocates or locks.
*/
class ChannelEngine
{
public:
    ChannelEngine() = default;

    /** Takes the sample rate, jumps every smoothed value to the settings and
        clears the signal state. lfoPhaseOffset is the shimmer's start phase in
        cycles (its fractional part is used).
    */
    void prepare (double sampleRate, const EngineSettings&, double lfoPhaseOffset) noexcept;

    /** New targets for the glides. Unchanged values leave their glides alone. */
    void setParameters (const EngineSettings&) noexcept;

    /** Processes n samples of io in place. A null sidechain counts as silence;
        useSidechain picks the sidechain's detector for Hit-mode strikes.
    */
    void process (double* io, const double* sidechain, int n, bool useSidechain) noexcept;

    /** Runs a stereo pair in one loop, with the two all-pass chains computed
        side by side by the left engine's allpassKernel. Output and every state
        are exactly those of calling process on each engine.
    */
    static void processPair (ChannelEngine& left, ChannelEngine& right, double* ioL, double* ioR,
                             const double* sidechainL, const double* sidechainR, int n, bool useSidechain) noexcept;

    /** Silences the filters, the all-pass chain, the strike generator and the
        detectors, and restarts the control-step count. Settings, glides, the
        shimmer oscillator and the strike count are kept.
    */
    void reset() noexcept;

    /** Sets both filter stages' coefficients from a cutoff (natural log of Hz),
        resonance and drive.
    */
    void updateFilterCoefficients (double cutoffLog, double res, double drive) noexcept;

    //==============================================================================
    double sampleRate = 48000.0;
    double cutoffHz = 1000.0;   // the setting, 20..20000 Hz, without glide
    std::array<SvfStage, 2> stages {};
    RefractionChain refraction;
    ShimmerLfo lfo;
    StrikeGenerator strike;
    std::int64_t controlCounter = 0;   // samples counted while the control step runs

    // Band settings at the last band change.
    double latchedCutoffHz = 0.0;
    double latchedFanTarget = -1.0;
    double latchedSpread = 0.0;
    double latchedTilt = 0.0;
    bool bandDirty = false;   // re-tune the band at the next control step

    LinearRamp cutoffLogRamp;   // ln (Hz)
    LinearRamp resRamp;
    LinearRamp driveRamp;
    LinearRamp modeRamp;
    LinearRamp mixRamp;
    LinearRamp outGainRamp;   // linear factor
    LinearRamp fanRamp;
    LinearRamp spreadRamp;
    LinearRamp tiltRamp;
    LinearRamp slopeRamp;   // 0 = 12 dB, 1 = 24 dB

    // The runner of a stereo pair's chains; every kernel gives the same bits.
    PackedAllpass::Kernel allpassKernel = PackedAllpass::widest();

private:
    struct Block;

    template <std::size_t numEngines>
    static void processEngines (const std::array<ChannelEngine*, numEngines>& engines,
                                const std::array<double*, numEngines>& io,
                                const std::array<const double*, numEngines>& sidechain, int n,
                                bool useSidechain) noexcept;

    template <std::size_t numEngines>
    static void runChains (const std::array<ChannelEngine*, numEngines>& engines,
                           const std::array<Block*, numEngines>& blocks, int length) noexcept;

    bool bandRampsMoving() const noexcept;
    void controlStep (bool shimmerMoving, bool bandMoving, Block&, int index) noexcept;
    template <bool settled>
    void startSample (Block&, int index, double x, double c, bool useSidechain) noexcept;
    bool rampsSettled() const noexcept;
    std::array<LinearRamp*, 10> ramps() noexcept;
};
