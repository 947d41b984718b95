#include "dsp/ChannelEngine.h"

#include "dsp/SafeConversions.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
    double clamp01 (double v) noexcept { return std::clamp (v, 0.0, 1.0); }
}

//==============================================================================
std::array<LinearRamp*, 10> ChannelEngine::ramps() noexcept
{
    return { &cutoffLogRamp, &resRamp, &driveRamp,  &modeRamp, &mixRamp,
             &outGainRamp,   &fanRamp, &spreadRamp, &tiltRamp, &slopeRamp };
}

void ChannelEngine::prepare (double newSampleRate, const EngineSettings& settings, double lfoPhaseOffset) noexcept
{
    sampleRate = newSampleRate;
    refraction.sampleRate = newSampleRate;
    refraction.clearStates();

    lfo.prepare (newSampleRate, lfoPhaseOffset);
    strike.prepare (newSampleRate);

    // Lengths first: setParameters sizes the depth ramp and the impulse from the rate.
    for (auto* ramp : ramps())
        ramp->length = rampLength (newSampleRate, 0.02, RampRounding::round);

    setParameters (settings);

    lfo.snapDepth();
    strike.snapRamps();

    for (auto* ramp : ramps())
        ramp->snap();

    updateFilterCoefficients (cutoffLogRamp.current, resRamp.current, driveRamp.current);

    refraction.centreHz = cutoffHz;
    refraction.spread = spreadRamp.current;
    refraction.tilt = tiltRamp.current;
    refraction.amount = clamp01 (fanRamp.current);
    refraction.updateCoefficients (0.0, 0);
    bandDirty = false;

    reset();
}

void ChannelEngine::setParameters (const EngineSettings& s) noexcept
{
    slopeRamp.setTarget (s.slopeDb >= 24 ? 1.0 : 0.0);
    cutoffLogRamp.setTarget (std::log (std::clamp (s.cutoff, 20.0, 20000.0)));
    resRamp.setTarget (clamp01 (s.res));
    driveRamp.setTarget (clamp01 (s.drive));
    modeRamp.setTarget (clamp01 (s.mode));
    mixRamp.setTarget (clamp01 (s.mix));
    outGainRamp.setTarget (std::pow (10.0, s.outGain / 20.0));
    fanRamp.setTarget (clamp01 (s.fan));
    spreadRamp.setTarget (s.spread);
    tiltRamp.setTarget (s.tilt);
    cutoffHz = std::clamp (s.cutoff, 20.0, 20000.0);

    lfo.setDepthTarget (s.shimmer);
    lfo.setRate (s.rate);

    strike.setParameters (s);

    if (cutoffHz != latchedCutoffHz || fanRamp.target != latchedFanTarget || s.spread != latchedSpread
        || s.tilt != latchedTilt)
    {
        latchedCutoffHz = cutoffHz;
        latchedFanTarget = fanRamp.target;
        latchedSpread = s.spread;
        latchedTilt = s.tilt;
        bandDirty = true;
    }
}

void ChannelEngine::reset() noexcept
{
    for (auto& stage : stages)
        stage.ic1eq = stage.ic2eq = 0.0;

    refraction.clearStates();
    strike.reset();
    controlCounter = 0;
}

void ChannelEngine::updateFilterCoefficients (double cutoffLog, double res, double drive) noexcept
{
    auto& first = stages[0];
    computeFilterCoefficients (sampleRate, cutoffLog, res, drive, first);

    auto& second = stages[1];
    second.g = first.g;
    second.k = first.k;
    second.a1 = first.a1;
    second.a2 = first.a2;
    second.a3 = first.a3;
    second.clipLevel = first.clipLevel;
}

//==============================================================================
/*  The per-sample work runs in short blocks, in three passes. The first runs
    everything up to the refraction chain sample by sample and records what the
    rest needs; a re-tuning of the band is computed there but applied in the
    second pass, which runs the chain section by section across the block with
    each section's state held in registers. The third pass blends and mixes.

    Each section's state depends only on its own history, its input and its
    re-tunings, so this gives exactly the sample-by-sample result. A block is no
    longer than one control step, so it holds at most one re-tuning.
*/
struct ChannelEngine::Block
{
    static constexpr int length = 32;
    static_assert (length <= ShimmerLfo::controlStepSamples);

    std::array<double, length> dry, filtered, refracted, fan, mix, gain;
    std::array<bool, length> refract;
    bool refractsAll = true, refractsAny = false;
    int tuningIndex = -1;   // the sample before which the tuning applies
    RefractionChain::Tuning tuning;

    void clear() noexcept
    {
        refractsAll = true;
        refractsAny = false;
        tuningIndex = -1;
    }
};

bool ChannelEngine::bandRampsMoving() const noexcept
{
    return cutoffLogRamp.isMoving() || fanRamp.isMoving() || spreadRamp.isMoving() || tiltRamp.isMoving();
}

void ChannelEngine::controlStep (bool shimmerMoving, bool bandMoving, Block& block, int index) noexcept
{
    if (shimmerMoving)
        lfo.controlStep();

    if (bandMoving)
    {
        // During a cutoff glide the band follows the glide, not the new setting.
        refraction.centreHz = cutoffLogRamp.isMoving() ? std::exp (cutoffLogRamp.current) : cutoffHz;
        refraction.spread = spreadRamp.current;
        refraction.tilt = tiltRamp.current;
        refraction.amount = clamp01 (fanRamp.current);
        bandDirty = false;
    }

    if (fanRamp.target > 0.0 || fanRamp.current > 0.0)
    {
        refraction.computeTuning (lfo.offsetOctaves(), block.tuning);
        block.tuningIndex = index;
    }
}

bool ChannelEngine::rampsSettled() const noexcept
{
    return ! (cutoffLogRamp.isMoving() || resRamp.isMoving() || driveRamp.isMoving() || modeRamp.isMoving()
              || mixRamp.isMoving() || outGainRamp.isMoving() || fanRamp.isMoving() || spreadRamp.isMoving()
              || tiltRamp.isMoving() || slopeRamp.isMoving());
}

// Everything up to the refraction chain: control step, glides, strike, filters.
// When settled, no glide runs, so none is advanced.
template <bool settled>
inline void ChannelEngine::startSample (Block& block, int index, double x, double c, bool useSidechain) noexcept
{
    const bool shimmerMoving = lfo.isMoving();
    const bool bandRamping = ! settled && bandRampsMoving();
    const bool bandMoving = bandRamping || bandDirty;

    // The count stands still while nothing moves, so a settled engine does no band work.
    if (shimmerMoving || bandMoving)
    {
        if (controlCounter % ShimmerLfo::controlStepSamples == 0)
            controlStep (shimmerMoving, bandMoving, block, index);

        ++controlCounter;
    }

    if constexpr (! settled)
    {
        // Decided before advancing, so that the glide's last sample updates too.
        const bool filterMoving = cutoffLogRamp.isMoving() || resRamp.isMoving() || driveRamp.isMoving();
        cutoffLogRamp.advance();
        resRamp.advance();
        driveRamp.advance();

        if (filterMoving)
            updateFilterCoefficients (cutoffLogRamp.current, resRamp.current, driveRamp.current);

        modeRamp.advance();
        mixRamp.advance();
        outGainRamp.advance();
        fanRamp.advance();
        spreadRamp.advance();
        tiltRamp.advance();

        // One more tuning once the band glides end, to the final settings.
        if (bandRamping && ! bandRampsMoving())
            bandDirty = true;
    }

    const double u = x + strike.processSample (x, c, useSidechain);

    const double m = clamp01 (modeRamp.current);
    stages[0].process (u);
    const double y1 = morphOutput (stages[0], m);
    stages[1].process (y1);
    const double y2 = morphOutput (stages[1], m);

    if constexpr (! settled)
        slopeRamp.advance();

    const double s = slopeRamp.current;
    const double y = s == 1.0 ? y2 : (s == 0.0 ? y1 : y1 + (y2 - y1) * s);

    const auto i = (std::size_t) index;
    block.dry[i] = x;
    block.filtered[i] = y;
    block.refracted[i] = y;
    block.fan[i] = fanRamp.current;
    block.mix[i] = mixRamp.current;
    block.gain[i] = outGainRamp.current;

    // With fan exactly 0 the chain is skipped and its states hold still.
    const bool refract = fanRamp.current != 0.0;
    block.refract[i] = refract;
    block.refractsAll = block.refractsAll && refract;
    block.refractsAny = block.refractsAny || refract;
}

namespace
{
    // Sections re-tuned together and handed to one packed run.
    constexpr int sectionsPerPass = PackedAllpass::passWidth;

    // Sections one scalar wavefront takes at once: enough to overlap their
    // recurrences, few enough for their states to stay in registers.
    constexpr int scalarGroup = 3;

    /*  Samples [begin, end) of each block through a group of consecutive sections.
        Section g of the group works on sample i - g while section 0 works on
        sample i, so the group's recurrences overlap instead of running one after
        the other. Each section still sees its samples in order, and each sample
        passes the sections in order.
    */
    template <bool everySample, std::size_t numChains>
    void runSections (const std::array<AllpassSection*, numChains>& group, const std::array<double*, numChains>& signal,
                      const std::array<const bool*, numChains>& refract, int begin, int end) noexcept
    {
        static_assert (sectionsPerPass % scalarGroup == 0);
        const int count = end - begin;

        for (int first = 0; first < sectionsPerPass; first += scalarGroup)
        {
            // Local copies, so that the states can stay in registers.
            std::array<std::array<AllpassSection, scalarGroup>, numChains> sections;

            for (std::size_t c = 0; c < numChains; ++c)
                std::copy_n (group[c] + first, scalarGroup, sections[c].begin());

            for (int t = 0; t < count + scalarGroup - 1; ++t)
            {
                for (int g = 0; g < scalarGroup; ++g)
                {
                    const int k = t - g;

                    if (k < 0 || k >= count)
                        continue;

                    const int i = begin + k;

                    for (std::size_t c = 0; c < numChains; ++c)
                        if (everySample || refract[c][i])
                            signal[c][i] = sections[c][(std::size_t) g].process (signal[c][i]);
                }
            }

            for (std::size_t c = 0; c < numChains; ++c)
                std::copy (sections[c].begin(), sections[c].end(), group[c] + first);
        }
    }

    enum class PackedGlide
    {
        none,
        throughout,
        mixed
    };

    // Whether a pass can be packed, and how its sections glide during the run.
    PackedGlide packedGlide (const std::array<AllpassSection*, 2>& sections, int count) noexcept
    {
        bool none = true, throughout = true;

        for (const auto* chain : sections)
        {
            for (int g = 0; g < sectionsPerPass; ++g)
            {
                none = none && chain[g].glideRemaining == 0;
                throughout = throughout && chain[g].glideRemaining >= count;
            }
        }

        return none ? PackedGlide::none : (throughout ? PackedGlide::throughout : PackedGlide::mixed);
    }
}

template <std::size_t numEngines>
void ChannelEngine::runChains (const std::array<ChannelEngine*, numEngines>& engines,
                               const std::array<Block*, numEngines>& blocks, int length) noexcept
{
    static_assert (RefractionChain::numSections % sectionsPerPass == 0);

    std::array<double*, numEngines> signal;
    std::array<const bool*, numEngines> refract;
    bool everySample = true;

    for (std::size_t e = 0; e < numEngines; ++e)
    {
        signal[e] = blocks[e]->refracted.data();
        refract[e] = blocks[e]->refract.data();
        everySample = everySample && blocks[e]->refractsAll;
    }

    for (std::size_t first = 0; first < (std::size_t) RefractionChain::numSections; first += sectionsPerPass)
    {
        std::array<AllpassSection*, numEngines> group;

        for (std::size_t e = 0; e < numEngines; ++e)
            group[e] = engines[e]->refraction.sections.data() + first;

        // Runs from one re-tuning to the next, applying each just before its sample.
        for (int begin = 0; begin < length;)
        {
            int end = length;

            for (std::size_t e = 0; e < numEngines; ++e)
            {
                const auto& block = *blocks[e];

                if (block.tuningIndex == begin)
                {
                    for (std::size_t g = 0; g < (std::size_t) sectionsPerPass; ++g)
                        group[e][g].retune (block.tuning[first + g], ShimmerLfo::controlStepSamples);
                }
                else if (block.tuningIndex > begin && block.tuningIndex < end)
                {
                    end = block.tuningIndex;
                }
            }

            bool done = false;

            if constexpr (numEngines == 2)
            {
                const auto kernel = engines[0]->allpassKernel;

                if (everySample && kernel != PackedAllpass::Kernel::portable)
                {
                    const auto glide = packedGlide (group, end - begin);

                    if (glide != PackedGlide::mixed)
                    {
                        PackedAllpass::runPair (kernel, glide == PackedGlide::throughout, group, signal[0], signal[1],
                                                begin, end);
                        done = true;
                    }
                }
            }

            if (! done)
            {
                if (everySample)
                    runSections<true> (group, signal, refract, begin, end);
                else
                    runSections<false> (group, signal, refract, begin, end);
            }

            begin = end;
        }
    }
}

template <std::size_t numEngines>
void ChannelEngine::processEngines (const std::array<ChannelEngine*, numEngines>& engines,
                                    const std::array<double*, numEngines>& io,
                                    const std::array<const double*, numEngines>& sidechain, int n,
                                    bool useSidechain) noexcept
{
    std::array<Block, numEngines> blocks;

    for (int start = 0; start < n; start += Block::length)
    {
        const int length = std::min (Block::length, n - start);

        for (auto& block : blocks)
            block.clear();

        // Glides start only in setParameters, so settled engines stay settled for the block.
        bool settled = true;

        for (const auto* engine : engines)
            settled = settled && engine->rampsSettled();

        auto startBlock = [&] (auto settledConstant)
        {
            constexpr bool allSettled = decltype (settledConstant)::value;

            for (int i = 0; i < length; ++i)
                for (std::size_t e = 0; e < numEngines; ++e)
                    engines[e]->template startSample<allSettled> (
                        blocks[e], i, io[e][start + i], sidechain[e] != nullptr ? sidechain[e][start + i] : 0.0,
                        useSidechain);
        };

        if (settled)
            startBlock (std::true_type());
        else
            startBlock (std::false_type());

        // Chains that neither run nor re-tune in this block are left alone.
        std::array<std::size_t, numEngines> active;
        std::size_t numActive = 0;

        for (std::size_t e = 0; e < numEngines; ++e)
            if (blocks[e].refractsAny || blocks[e].tuningIndex >= 0)
                active[numActive++] = e;

        if constexpr (numEngines > 1)
        {
            if (numActive == numEngines)
            {
                std::array<Block*, numEngines> all;

                for (std::size_t e = 0; e < numEngines; ++e)
                    all[e] = &blocks[e];

                runChains<numEngines> (engines, all, length);
                numActive = 0;
            }
        }

        for (std::size_t k = 0; k < numActive; ++k)
            runChains<1> ({ engines[active[k]] }, { &blocks[active[k]] }, length);

        for (std::size_t e = 0; e < numEngines; ++e)
        {
            const auto& block = blocks[e];
            double* out = io[e] + start;

            for (std::size_t i = 0; i < (std::size_t) length; ++i)
            {
                const double f = block.fan[i];
                double y = block.filtered[i];

                if (f != 0.0)
                    y = y * (1.0 - f) + block.refracted[i] * f;

                // The dry part is the input before the strike excitation.
                const double mix = block.mix[i];
                out[i] = ((1.0 - mix) * block.dry[i] + mix * y) * block.gain[i];
            }
        }
    }
}

void ChannelEngine::process (double* io, const double* sidechain, int n, bool useSidechain) noexcept
{
    processEngines<1> ({ this }, { io }, { sidechain }, n, useSidechain);
}

void ChannelEngine::processPair (ChannelEngine& left, ChannelEngine& right, double* ioL, double* ioR,
                                 const double* sidechainL, const double* sidechainR, int n, bool useSidechain) noexcept
{
    processEngines<2> ({ &left, &right }, { ioL, ioR }, { sidechainL, sidechainR }, n, useSidechain);
}
