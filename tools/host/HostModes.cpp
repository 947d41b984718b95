/*
 * Runs the two jobs of the program and turns their outcome into an exit status. Both load a
 * plug-in, fix its bus layout, apply the parameters and only then let an OfflineRenderer prepare
 * and render, because preparing uses the layout and settings in force at that moment. The result
 * is measured with SignalStats and written as a WAV file. The smoke test repeats this for its
 * built-in cases and judges the sound; render mode does it once for the user's file and adds the
 * plug-in's tail.
 */
#include "HostModes.h"

#include "plugin/ParameterIds.h"

#include <cmath>
#include <iostream>
#include <utility>

#include "OfflineRenderer.h"
#include "PluginLoader.h"
#include "SignalStats.h"
#include "SmokeSignal.h"
#include "WavFiles.h"

namespace kelva_host
{

    namespace
    {
        constexpr int exitOk = 0;
        constexpr int exitFailure = 1;

        constexpr double smokeSampleRate = 48000.0;
        constexpr double smokeSeconds = 4.0;
        // Upper bound for the silence appended in render mode, so that a plug-in reporting a huge
        // but finite tail cannot inflate the output.
        constexpr double longestTailSeconds = 30.0;

        // Returns the failure status, so that a caller can report and leave in one statement.
        int fail (const juce::String& message)
        {
            std::cerr << "kelva-host: " << message << std::endl;
            return exitFailure;
        }

        void say (const juce::String& text) { std::cout << text << std::flush; }

        // The main bus pair in the given layout, every other input (the sidechain) off.
        juce::Result setMainLayout (juce::AudioPluginInstance& instance, const juce::AudioChannelSet& set)
        {
            // This is a copy: the edits below reach the plug-in only through setBusesLayout, which
            // takes or refuses the layout as a whole.
            auto layout = instance.getBusesLayout();

            if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
                return juce::Result::fail ("the plug-in has no main input and output");

            layout.getChannelSet (true, 0) = set;
            layout.getChannelSet (false, 0) = set;

            for (int i = 1; i < layout.inputBuses.size(); ++i)
                layout.getChannelSet (true, i) = juce::AudioChannelSet::disabled();

            if (! instance.setBusesLayout (layout))
                return juce::Result::fail ("the plug-in does not accept " + set.getDescription() + " in and out");

            return juce::Result::ok();
        }

        // Stops at the first assignment that fails; those before it stay set. Since they are
        // applied in order, a later one for the same parameter overrides an earlier one.
        juce::Result applyAll (juce::AudioPluginInstance& instance, const std::vector<ParameterAssignment>& assignments)
        {
            for (const auto& assignment : assignments)
            {
                juce::String applied;

                if (auto result = applyAssignment (instance, assignment, applied); result.failed())
                    return result;

                // The lookup cannot return null here, because applyAssignment has just found a
                // parameter with the same key. The printed value is the plug-in's own text, not
                // what was typed.
                say ("  " + findParameter (instance, assignment.key)->getName (1024) + " = " + applied + "\n");
            }

            return juce::Result::ok();
        }

        struct SmokeCase
        {
            const char* name;
            const char* fileName;
            std::vector<ParameterAssignment> settings;
        };

        // The settings are texts that take the same route as --set, so each must be one the
        // plug-in can read for that parameter. A renamed choice or a changed range makes the case
        // fail in applyAll.
        std::vector<SmokeCase> smokeCases()
        {
            return {
                { "default settings", "kelva-smoke-default.wav", {} },
                { "every stage on",
                  "kelva-smoke-allstages.wav",
                  { { ParameterIds::slope, "24 dB" },
                    { ParameterIds::drive, "0.5" },
                    { ParameterIds::res, "0.7" },
                    { ParameterIds::mode, "0.5" },
                    { ParameterIds::fan, "100 %" },
                    { ParameterIds::shimmer, "50 %" },
                    { ParameterIds::beamTrig, "Free" },
                    { ParameterIds::beamLevel, "0 dB" },
                    { ParameterIds::mix, "1" } } },
            };
        }
    }

    int runSmokeTest (const HostOptions& options)
    {
        // Result's operator! is true on failure, so the message appears only when the directory is
        // missing and could not be created.
        if (! options.outDirectory.isDirectory() && ! options.outDirectory.createDirectory())
            return fail ("cannot create the directory " + options.outDirectory.getFullPathName());

        const auto signal = makeSmokeSignal (smokeSampleRate, smokeSeconds);
        // Set on the first pass, so that the plug-in is described once although it is loaded for
        // each case.
        bool described = false;
        bool passed = true;

        for (const auto& smokeCase : smokeCases())
        {
            // A fresh instance per case, so that every case starts from the plug-in's defaults.
            LoadedPlugin plugin;

            if (auto loaded = loadPlugin (options.plugin, smokeSampleRate, options.blockSize, plugin); loaded.failed())
                return fail (loaded.getErrorMessage());

            if (! std::exchange (described, true))
                say (describePlugin (plugin) + "\n");

            auto& instance = *plugin.instance;
            say (juce::String ("Rendering ") + smokeCase.name + " (" + juce::String (smokeSeconds, 1) + " s at "
                 + juce::String (smokeSampleRate / 1000.0, 1) + " kHz, stereo)\n");

            if (auto result = setMainLayout (instance, juce::AudioChannelSet::stereo()); result.failed())
                return fail (result.getErrorMessage());

            if (auto result = applyAll (instance, smokeCase.settings); result.failed())
                return fail (result.getErrorMessage());

            // Declared outside the inner scope so that the audio outlives the renderer, whose
            // destructor releases the plug-in's resources and detaches the play head while the
            // instance still exists.
            juce::AudioBuffer<float> output;
            {
                OfflineRenderer renderer (instance, smokeSampleRate, options.blockSize);
                renderer.prepare();
                output = renderer.render (signal);
            }

            const auto stats = SignalStats::of (output);
            const auto file = options.outDirectory.getChildFile (smokeCase.fileName);
            say ("  " + stats.describe() + "\n");

            // Written before the verdict, so a case that fails on its samples still leaves a file
            // to examine.
            if (auto written = writeWav (file, output, smokeSampleRate); written.failed())
                return fail (written.getErrorMessage());

            say ("  wrote " + file.getFullPathName() + "\n");

            // A bad sample or silence marks the test as failed but lets the remaining cases run,
            // whereas a load, layout, setting or write error ends it at once.
            if (stats.numNonFinite > 0)
            {
                std::cerr << "kelva-host: " << smokeCase.name << ": the output holds non-finite samples" << std::endl;
                passed = false;
            }
            else if (stats.allZero)
            {
                std::cerr << "kelva-host: " << smokeCase.name << ": the output is silent" << std::endl;
                passed = false;
            }
        }

        say (passed ? "Smoke test passed\n" : "Smoke test FAILED\n");
        return passed ? exitOk : exitFailure;
    }

    int runRender (const HostOptions& options)
    {
        // Checked before any loading or rendering, so a mistyped path fails early. Unlike the
        // smoke test, this mode does not create the directory.
        if (! options.output.getParentDirectory().isDirectory())
            return fail ("no directory " + options.output.getParentDirectory().getFullPathName());

        AudioClip clip;

        // The file is read before the plug-in is loaded because its sample rate is needed for
        // loading.
        if (auto read = readWav (options.input, clip); read.failed())
            return fail (read.getErrorMessage());

        LoadedPlugin plugin;

        if (auto loaded = loadPlugin (options.plugin, clip.sampleRate, options.blockSize, plugin); loaded.failed())
            return fail (loaded.getErrorMessage());

        say (describePlugin (plugin) + "\n");
        auto& instance = *plugin.instance;

        const auto layout =
            clip.samples.getNumChannels() == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

        if (auto result = setMainLayout (instance, layout); result.failed())
            return fail (result.getErrorMessage());

        say ("Settings:\n");

        if (auto result = applyAll (instance, options.assignments); result.failed())
            return fail (result.getErrorMessage());

        juce::AudioBuffer<float> output;
        {
            OfflineRenderer renderer (instance, clip.sampleRate, options.blockSize);
            renderer.prepare();

            // Let the filter ring out when the plug-in reports a finite tail.
            const auto tail = instance.getTailLengthSeconds();
            // The tail is asked for after prepare(), whose silent block has delivered the new
            // settings to the plug-in. At 44100 Hz a tail of 0.5 s gives 22050 samples, and one of
            // 45 s is cut to 30 s, or 1323000. An infinite or NaN tail gives 0, which also keeps
            // such a value out of the conversion to int.
            const auto tailSamples = std::isfinite (tail) && tail > 0.0
                                         ? (int) std::ceil (juce::jmin (tail, longestTailSeconds) * clip.sampleRate)
                                         : 0;

            say ("Rendering " + options.input.getFullPathName() + ": " + juce::String (clip.samples.getNumSamples())
                 + " samples, " + layout.getDescription().toLowerCase() + ", " + juce::String (clip.sampleRate)
                 + " Hz, blocks of " + juce::String (options.blockSize) + ", "
                 + (std::isfinite (tail)
                        ? "tail of " + juce::String (tailSamples) + " samples"
                        : juce::String ("no tail (the plug-in rings on endlessly with these settings)"))
                 + "\n");

            output = renderer.render (clip.samples, tailSamples);
        }

        const auto stats = SignalStats::of (output);
        say ("  " + stats.describe() + "\n");

        // Here the check comes before writing, so an existing output file is left alone when the
        // render is unusable. Silence is no error in this mode, since the input itself may be
        // silent.
        if (stats.numNonFinite > 0)
            return fail ("the output holds non-finite samples; nothing written");

        if (auto written = writeWav (options.output, output, clip.sampleRate); written.failed())
            return fail (written.getErrorMessage());

        say ("  wrote " + options.output.getFullPathName() + "\n");
        return exitOk;
    }

}   // namespace kelva_host
