#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <utility>
#include <vector>

namespace kelva_test
{

    /** A change a musician or the host's automation makes to the refraction while audio
    plays: one parameter stepped or swept between two normalised values, the others
    held. The same table drives the engine through the processor and the built bundle.
*/
    struct RefractionTransition
    {
        std::string name;
        std::vector<std::pair<const char*, float>> held;   ///< normalised values set before the start
        const char* id;
        float from, to;           ///< normalised
        double sweepSeconds;      ///< 0: one step
        double sineOvershootDb;   ///< the most the sine input may overshoot
    };

    std::vector<RefractionTransition> refractionTransitions();

    /** Every normalised value to set before the start: the held ones and the moved one's first. */
    std::vector<std::pair<const char*, float>> startingValues (const RefractionTransition&);

    /** The host's rate and block size; the change is made between blocks. */
    constexpr double transitionSampleRate = 48000.0;
    constexpr int transitionBlockSize = 256;

    /** Timeline: the plug-in starts settled at `from`, runs changeStart seconds, then the
    change runs; the whole render is totalSeconds. */
    constexpr double changeStart = 1.5;
    constexpr double totalSeconds = 4.0;
    constexpr double steadyWindow = 0.5;

    enum class TransitionInput
    {
        sine220,
        noise
    };
    const char* nameOf (TransitionInput);

    /** Stereo: a 220 Hz sine at 0.5 peak, or white noise at -12 dBFS peak. */
    juce::AudioBuffer<float> transitionInput (TransitionInput, double sampleRate);

    /** The parameter's normalised value for a block that starts at this sample. */
    float automatedValue (const RefractionTransition&, int blockStart, double sampleRate);

    /** Peaks of the output in dBFS: steady before the change (its last steadyWindow),
    during and after it (from the change to the end), and steady after (the last
    steadyWindow).
*/
    struct TransitionPeaks
    {
        double before, during, after;

        /** How far the change overshoots the louder of the two steady states, in dB. */
        double overshoot() const noexcept;
    };

    TransitionPeaks transitionPeaks (const juce::AudioBuffer<float>& output, double sampleRate);

    /** A change may not rise more than this above the louder steady state. */
    constexpr double allowedOvershootDb = 6.0;

    /** The most a transition may overshoot with this input. */
    double allowedOvershoot (const RefractionTransition&, TransitionInput);

}   // namespace kelva_test
