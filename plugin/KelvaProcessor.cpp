/*
 * Runs the audio path of the plug-in and connects it with parameters, host transport and saved
 * state. The constructor caches pointers to the raw parameter values; prepareToPlay() sizes the
 * scratch buffers and starts the engines. Each block takes a settings snapshot, passes it to the
 * two channel engines when it has changed, lines their strikes up with the host's beat and works
 * through the audio in chunks. Peaks, shimmer offsets and the strike count leave the audio thread
 * through relaxed atomics. State is repaired on the way out and also migrated on the way in.
 */
#include "plugin/KelvaProcessor.h"

#include "dsp/SafeConversions.h"
#include "dsp/SvfStage.h"
#include "editor/KelvaEditor.h"
#include "plugin/ParameterIds.h"
#include "state/StateMigration.h"
#include "state/StateRepair.h"
#include "state/StrictXmlReader.h"

#include <cmath>
#include <limits>

namespace
{
    // Held as a double so that double samples can be compared with it before they are narrowed.
    constexpr double largestFloat = (double) std::numeric_limits<float>::max();
    constexpr double fallbackSampleRate = 48000.0;

    // Far above any real host block; keeps a faulty size from exhausting memory.
    // Longer blocks are processed in chunks of this size.
    constexpr int maximumScratchSize = 65536;

    constexpr int syncTrigger = 1, hitTrigger = 2;

    // Switches are stored as floats, and callers use 0.5 as the dividing line. A NaN compares
    // false and so reads as off.
    bool isAbove (const std::atomic<float>* raw, float threshold) noexcept
    {
        return raw->load (std::memory_order_relaxed) > threshold;
    }

    double rawValue (const std::atomic<float>* raw) noexcept { return (double) raw->load (std::memory_order_relaxed); }

    // A peak is raised by the audio thread alone; the editor takes it with an exchange.
    void raisePeak (std::atomic<float>& peak, float value) noexcept
    {
        // The order of the arguments to max matters: with a NaN as the second one the comparison
        // is false and the old peak stays.
        peak.store (std::max (peak.load (std::memory_order_relaxed), value), std::memory_order_relaxed);
    }

    // A missing bus and a disabled one both count as 0 channels.
    int channelCount (const juce::AudioProcessor::Bus* bus) noexcept
    {
        return bus != nullptr ? bus->getNumberOfChannels() : 0;
    }

    void clearChannels (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::clear (buffer.getWritePointer (ch), buffer.getNumSamples());
    }

    struct Transport
    {
        // These defaults hold when the host offers no playhead: clock-driven strikes run, but
        // without alignment to a beat.
        bool isPlaying = true, ppqValid = false;
        double ppq = 0.0;
    };

    // The host's transport; a valid tempo is kept in hostBpm for the tempo sync.
    Transport readTransport (juce::AudioPlayHead* head, std::atomic<double>& hostBpm)
    {
        Transport transport;

        if (head == nullptr)
            return transport;

        if (const auto position = head->getPosition())
        {
            // A missing, non-finite or non-positive tempo leaves the last good one in place, so
            // the strike rate derived from it stays usable.
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
                hostBpm.store (*bpm, std::memory_order_relaxed);

            transport.isPlaying = position->getIsPlaying();

            if (const auto p = position->getPpqPosition(); p.hasValue() && std::isfinite (*p))
            {
                transport.ppq = *p;
                transport.ppqValid = true;
            }
        }

        return transport;
    }

    // Non-finite input samples become silence; returns each channel's peak magnitude after that.
    std::array<float, 2> silenceNonFiniteAndMeasure (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
    {
        const int numSamples = buffer.getNumSamples();
        // Room for two channels: numChannels must not exceed 2, which processBlock() ensures.
        std::array<float, 2> magnitude {};

        for (int ch = 0; ch < numChannels; ++ch)
        {
            // A buffer marked as cleared is known to be silent. Asking for a write pointer would
            // also remove that mark.
            if (! buffer.hasBeenCleared())
            {
                auto* samples = buffer.getWritePointer (ch);

                for (int i = 0; i < numSamples; ++i)
                    if (! std::isfinite (samples[i]))
                        samples[i] = 0.0f;
            }

            magnitude[(size_t) ch] = buffer.getMagnitude (ch, 0, numSamples);
        }

        return magnitude;
    }
}

//==============================================================================
KelvaProcessor::KelvaProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)),
      presetState (*this, &undoManager, "PARAMS", createParameterLayout())
{
    // The audio thread reads these without a check: an id the layout lacks stops here.
    const auto raw = [this] (const char* id)
    {
        // The pointers stay valid as long as presetState lives. Caching them spares the audio
        // thread a lookup by string.
        auto* value = presetState.getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    };

    inGainValue = raw (ParameterIds::inGain);
    cutoffValue = raw (ParameterIds::cutoff);
    resValue = raw (ParameterIds::res);
    driveValue = raw (ParameterIds::drive);
    modeValue = raw (ParameterIds::mode);
    slopeValue = raw (ParameterIds::slope);
    mixValue = raw (ParameterIds::mix);
    outGainValue = raw (ParameterIds::outGain);
    bypassValue = raw (ParameterIds::bypass);
    fanValue = raw (ParameterIds::fan);
    spreadValue = raw (ParameterIds::spread);
    tiltValue = raw (ParameterIds::tilt);
    shimmerValue = raw (ParameterIds::shimmer);
    rateValue = raw (ParameterIds::rate);
    beamLevelValue = raw (ParameterIds::beamLevel);
    beamTrigValue = raw (ParameterIds::beamTrig);
    beamSensValue = raw (ParameterIds::beamSens);
    beamSourceAudioValue = raw (ParameterIds::beamSourceAudio);
    beamSourceValue = raw (ParameterIds::beamSource);
    beamRateValue = raw (ParameterIds::beamRate);
    beamDivisionValue = raw (ParameterIds::beamDivision);
}

KelvaProcessor::~KelvaProcessor() = default;

//==============================================================================
EngineSettings KelvaProcessor::makeEngineSettings() const noexcept
{
    EngineSettings s;
    s.cutoff = rawValue (cutoffValue);
    s.res = rawValue (resValue);
    s.drive = rawValue (driveValue);
    s.mode = rawValue (modeValue);
    s.mix = rawValue (mixValue);
    s.outGain = rawValue (outGainValue);
    s.slopeDb = isAbove (slopeValue, 0.5f) ? 24 : 12;
    s.fan = rawValue (fanValue);
    s.spread = rawValue (spreadValue);
    s.tilt = rawValue (tiltValue);
    s.shimmer = rawValue (shimmerValue);
    s.rate = rawValue (rateValue);
    // A level of -60 stands for a silent beam, here and in the tests against -60 further down.
    // Bypass forces it, so no strikes are added behind the dry signal.
    s.beamLevel = isAbove (bypassValue, 0.5f) ? -60.0 : rawValue (beamLevelValue);

    const auto trigger = rawValue (beamTrigValue);

    // Beats per minute divided by 60 and by the division's length in quarter notes: 120 bpm with a
    // division of one quarter gives 2 Hz, and half a quarter gives 4 Hz.
    s.strikeRateHz = isTriggerMode (trigger, syncTrigger)
                         ? hostBpm.load (std::memory_order_relaxed)
                               / (quarterNotesForDivision (divisionIndex (rawValue (beamDivisionValue))) * 60.0)
                         : rawValue (beamRateValue);

    s.beamSourceAudio = isAbove (beamSourceAudioValue, 0.5f);
    s.hitMode = isTriggerMode (trigger, hitTrigger);
    s.beamSens = rawValue (beamSensValue);
    return s;
}

//==============================================================================
void KelvaProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A host that reports no usable rate gets the same fallback as the tail and the displays.
    const double sr = (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : fallbackSampleRate;
    const bool bypassed = isAbove (bypassValue, 0.5f);

    inputGain.prepare (sr, inGainValue->load (std::memory_order_relaxed), bypassed);

    displaySampleRate.store ((float) sr, std::memory_order_relaxed);

    for (size_t k = 0; k < 2; ++k)
    {
        inputPeak[k].exchange (0.0f);
        outputPeak[k].exchange (0.0f);
        shimmerOffset[k].exchange (0.0f);
    }

    // Must be the same snapshot the engines are prepared with, because processBlock() updates them
    // only when the settings differ from this one.
    lastSettings = makeEngineSettings();
    engines[0].prepare (sr, lastSettings, 0.0);
    engines[1].prepare (sr, lastSettings, 0.05);

    for (auto& ramp : bypassRamps)
    {
        ramp.length = rampLength (sr, 0.02, RampRounding::round);
        // Current and target are set together, so playback starts fully dry or fully wet instead
        // of fading in from the other state.
        ramp.current = ramp.target = bypassed ? 1.0 : 0.0;
        ramp.step = 0.0;
        ramp.remaining = 0;
    }

    // At least 1, even if the host announces 0: an empty scratch buffer means "not prepared" to
    // processBlock(), and a chunk size of 0 would keep its loop from advancing.
    const auto scratchSize = (size_t) juce::jlimit (1, maximumScratchSize, maximumExpectedSamplesPerBlock);

    // Allocated here so that the audio thread does not have to allocate.
    for (auto* scratch : { &mainScratch, &sidechainScratch })
        for (auto& channel : *scratch)
            channel.assign (scratchSize, 0.0);

    setLatencySamples (0);
}

//==============================================================================
void KelvaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();

    const auto* mainBus = getBus (true, 0);
    // Capped at two because there are two engines and two of each per-channel array.
    const int mainIn = mainBus != nullptr ? std::min (2, mainBus->getNumberOfChannels()) : 0;
    const int numChannels = std::min (mainIn, bufferChannels);

    // Reached when the host processes before prepareToPlay(). The output is silenced, since the
    // engines have no sample rate yet.
    if (mainScratch[0].empty())
    {
        if (! buffer.hasBeenCleared())
            clearChannels (buffer, std::min (channelCount (getBus (false, 0)), bufferChannels));

        return;
    }

    // Read before the settings are made, because makeEngineSettings() uses the tempo stored by
    // this call.
    const auto transport = readTransport (getPlayHead(), hostBpm);
    const bool isPlaying = transport.isPlaying, ppqValid = transport.ppqValid;
    const double ppq = transport.ppq;

    auto settings = makeEngineSettings();

    // Clock-driven strikes rest while the transport is stopped; transients still strike.
    if (! isPlaying && ! settings.hitMode)
        settings.beamLevel = -60.0;

    // The comparison includes the level forced to -60 above, so stopping or starting the transport
    // reaches the engines as a change of settings.
    if (settings != lastSettings)
    {
        lastSettings = settings;
        engines[0].setParameters (settings);
        engines[1].setParameters (settings);
    }

    // Follows setParameters() because it works from the rate held in each engine's strike. It runs
    // on every block, so the phase is taken from the host again each time and cannot drift.
    alignTempoSync (isPlaying, ppqValid, ppq, settings);

    const bool bypassed = isAbove (bypassValue, 0.5f);
    const float inGainDb = inGainValue->load (std::memory_order_relaxed);
    const bool useSidechain = isAbove (beamSourceValue, 0.5f);

    // The gain comes before the clean-up below, so a sample that overflows in the gain stage is
    // silenced as well, and the input peak is measured after the gain.
    inputGain.process (buffer, numChannels, inGainDb, bypassed);

    const auto inMagnitude = silenceNonFiniteAndMeasure (buffer, numChannels);

    // A sidechain the buffer does not carry in full is left out.
    const int sidechainCount = channelCount (getBus (true, 1));
    // The sidechain follows the main input in the buffer. With a mono main input and a stereo
    // sidechain the buffer needs 3 channels, and the sidechain starts at index 1.
    const int sidechainChannels = sidechainCount > 0 && bufferChannels >= mainIn + sidechainCount ? sidechainCount : 0;

    const int chunkSize = (int) mainScratch[0].size();

    // If the host announced 512 samples and now sends 1200, the chunks are 512, 512 and 176. The
    // scratch buffers are not enlarged.
    for (int start = 0; start < numSamples; start += chunkSize)
        processChunk (buffer, numChannels, start, std::min (numSamples - start, chunkSize), mainIn, sidechainChannels,
                      useSidechain, bypassed);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto k = (size_t) ch;
        raisePeak (inputPeak[k], inMagnitude[k]);
        // Measured after all chunks are done, when the buffer holds the finished output.
        raisePeak (outputPeak[k], buffer.getMagnitude (ch, 0, numSamples));
        shimmerOffset[k].store ((float) engines[k].lfo.offsetOctaves(), std::memory_order_relaxed);
    }

    strikeCount.store (engines[0].strike.strikeCount + engines[1].strike.strikeCount, std::memory_order_relaxed);
}

void KelvaProcessor::alignTempoSync (bool isPlaying, bool ppqValid, double ppq, const EngineSettings& settings) noexcept
{
    // Cleared first, so that each early return below leaves the strikes running on their own
    // clock.
    for (auto& engine : engines)
        engine.strike.synced = false;

    // The level is already -60 here under bypass, so this test covers bypass as well as a beam
    // that is turned down.
    if (! (isTriggerMode (rawValue (beamTrigValue), syncTrigger) && isPlaying && ppqValid
           && settings.beamLevel > -60.0))
        return;

    // The position counted in divisions; its fractional part becomes the strike phase. At 5.5
    // quarters with a one-quarter division the phase is 0.5; at -0.25 it is 0.75, where fmod would
    // give -0.25.
    const double x = ppq / quarterNotesForDivision (divisionIndex (rawValue (beamDivisionValue)));

    // A position that is not a finite number would otherwise end up in the phase of both strikes.
    if (! std::isfinite (x))
        return;

    // floor, not fmod: the position is negative during a host's pre-roll.
    const double frac = x - std::floor (x);

    for (auto& engine : engines)
    {
        auto& strike = engine.strike;
        // The phase covered in one sample, about 0.0000417 at 2 Hz and 48000 Hz. It is made
        // slightly smaller to leave room for rounding and kept above zero.
        const double increment = std::max (strike.rateHz / strike.sampleRate - 1e-10, 1e-10);
        // A fraction smaller than one step means that the beat fell within the last sample. The
        // phase is then put just past 1, as if it had not wrapped yet: at 2 Hz and 48000 Hz,
        // 0.00001 becomes 1.00001.
        strike.phase = increment > frac ? frac + 1.0 : frac;
        strike.synced = true;
    }
}

// Needs count to be no larger than the scratch buffers and numChannels to be at most 2. The
// engines work on the scratch copy, so the buffer keeps the dry signal until the mix at the end.
void KelvaProcessor::processChunk (juce::AudioBuffer<float>& buffer, int numChannels, int start, int count,
                                   int sidechainFirst, int sidechainChannels, bool useSidechain, bool bypassed) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto k = (size_t) ch;
        const auto* main = buffer.getReadPointer (ch, start);
        auto* scratch = mainScratch[k].data();

        for (int i = 0; i < count; ++i)
            scratch[i] = (double) main[i];

        auto* side = sidechainScratch[k].data();

        if (sidechainChannels > 0)
        {
            // A mono sidechain feeds both channels, as the index is held at the last one
            // available.
            const auto* source = buffer.getReadPointer (sidechainFirst + std::min (sidechainChannels - 1, ch), start);

            // The earlier clean-up covered the main channels only, so bad sidechain samples are
            // caught here.
            for (int i = 0; i < count; ++i)
                side[i] = std::isfinite (source[i]) ? (double) source[i] : 0.0;
        }
        else
        {
            // Without this the engines would be handed the sidechain left over from an earlier
            // chunk.
            std::fill (side, side + count, 0.0);
        }
    }

    if (numChannels == 2)
        ChannelEngine::processPair (engines[0], engines[1], mainScratch[0].data(), mainScratch[1].data(),
                                    sidechainScratch[0].data(), sidechainScratch[1].data(), count, useSidechain);
    else if (numChannels == 1)
        engines[0].process (mainScratch[0].data(), sidechainScratch[0].data(), count, useSidechain);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto k = (size_t) ch;
        auto* wet = mainScratch[k].data();

        // Output guard. The comparison is false for NaN, and it runs before any cast to float.
        bool replaced = false;

        for (int i = 0; i < count; ++i)
        {
            if (! (std::abs (wet[i]) <= largestFloat))
            {
                wet[i] = 0.0;
                replaced = true;
            }
        }

        // A NaN that has entered a filter's memory feeds back into later samples, so replacing the
        // output alone would not end it.
        if (replaced)
            engines[k].reset();

        auto& ramp = bypassRamps[k];
        // At 0 the output is wet, at 1 it is dry. Each channel has its own ramp and both get the
        // same target.
        ramp.setTarget (bypassed ? 1.0 : 0.0);

        // Input and output share this channel, so out still holds the dry sample when the mix
        // reads it.
        auto* out = buffer.getWritePointer (ch, start);

        for (int i = 0; i < count; ++i)
        {
            ramp.advance();
            const double z = ramp.current;

            if (z <= 0.0)
            {
                out[i] = (float) wet[i];
            }
            else if (z < 1.0)
            {
                // Linear crossfade: with wet 0.8, dry 0.4 and z 0.25 the result is 0.7.
                const double mixed = wet[i] + ((double) out[i] - wet[i]) * z;
                out[i] = std::abs (mixed) <= largestFloat ? (float) mixed : 0.0f;
            }
            // At z >= 1 the dry sample stays.
        }
    }
}

//==============================================================================
double KelvaProcessor::getTailLengthSeconds() const
{
    constexpr double infinite = std::numeric_limits<double>::infinity();

    // High resonance means low damping. At zero or below, the filter no longer decays, which the
    // test below reports as an endless tail.
    const double k = resonanceToDamping (rawValue (resValue));

    if (isAbove (beamLevelValue, -60.0f) || k <= 0.0)
        return infinite;

    // Before the host has set a rate getSampleRate() can be 0, which would make the divisions
    // below meaningless.
    const double sr = getSampleRate() > 0.0 ? getSampleRate() : fallbackSampleRate;

    // Argument order matters: a NaN cutoff falls back to the upper limit.
    const double fc = std::min (0.49 * sr, rawValue (cutoffValue));
    const double w = std::tan (juce::MathConstants<double>::pi * fc / sr);

    // From here on a two-pole filter is described by z² + a1·z + a2, and its slowest pole sets the
    // length of the tail.
    const double d = 1.0 + w * k + w * w;
    const double a1 = 2.0 * (w * w - 1.0) / d;
    const double a2 = (1.0 - w * k + w * w) / d;

    // The sign of q tells the two cases apart: below zero the poles are a complex pair of radius
    // sqrt(a2), otherwise they are real and the larger magnitude counts. With w = 1 and k = 1, a1
    // is 0, a2 is 1/3 and r is about 0.577. At 48000 Hz that decays in under a millisecond, so the
    // minimum of 0.3 s applies.
    const double q = a1 * a1 - 4.0 * a2;
    const double r = q < 0.0 ? std::sqrt (a2)
                             : std::max (std::abs ((-a1 - std::sqrt (q)) / 2.0), std::abs ((std::sqrt (q) - a1) / 2.0));

    // Written as a negation so that a NaN radius also ends here, along with poles on or outside
    // the unit circle.
    if (! (r < 1.0))
        return infinite;

    // Time for the pole envelope to fall by 200 dB, plus 0.2 s.
    const double tail = r > 0.0 ? std::max (0.3, 2.0 * std::log (1.0e-5) / (std::log (r) * sr) + 0.2) : 0.3;

    // The host counts the tail in 32-bit samples: anything longer is as good as infinite.
    if (tail * sr >= 4294967295.0)
        return infinite;

    return tail;
}

juce::AudioProcessorParameter* KelvaProcessor::getBypassParameter() const
{
    // Gives the host the same parameter that drives the bypass ramp, so its own bypass switch gets
    // the crossfade too.
    return presetState.getParameter (ParameterIds::bypass);
}

bool KelvaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    const auto mainIn = layouts.getMainInputChannelSet();

    // Input and output must match because the audio is processed in place, channel by channel.
    // Mono to stereo is refused.
    if (mainIn != layouts.getMainOutputChannelSet() || (mainIn != mono && mainIn != stereo))
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto sidechain = layouts.getChannelSet (true, 1);

        // The sidechain may differ from the main bus in width, and it may be switched off.
        if (! sidechain.isDisabled() && sidechain != mono && sidechain != stereo)
            return false;
    }

    return true;
}

// The caller takes ownership of the editor.
juce::AudioProcessorEditor* KelvaProcessor::createEditor() { return new KelvaEditor (*this); }

//==============================================================================
void KelvaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Declared outside the block so that the lock is held for the copy alone and not during the
    // repair and the XML conversion.
    juce::ValueTree copy;

    {
        const juce::ScopedLock lock (presetState.stateLock);
        copy = presetState.copyState();
    }

    // A host can send a NaN normalised value; such a value is saved as its default.
    copy = repairParameterValues (copy, presetState);

    if (const auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void KelvaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Also catches negative sizes, which would turn into huge ones in the cast to size_t below.
    if (sizeInBytes <= 0)
        return;

    // Host data: never the framework's parser, which trusts the text.
    const auto xml = parseXmlBlock (data, (std::size_t) sizeInBytes);

    // An older lower-case root is re-typed, or it would escape migration and the name listener.
    if (xml == nullptr || ! adoptParameterStateTag (*xml))
        return;

    // Migration comes before repair, so that the repair works on the current form of the state.
    // Both finish before the lock is taken.
    const auto restored = repairParameterValues (migrateState (juce::ValueTree::fromXml (*xml)), presetState);

    const juce::ScopedLock lock (presetState.stateLock);
    presetState.replaceState (restored);
}
