/*
 * Moves whole WAV files between disk and memory. readWav rejects a file by its header before it
 * allocates the sample buffer, so the later casts to int and the full read work on checked sizes.
 * writeWav goes through a temporary file and swaps it in at the end, so a failed write leaves an
 * existing target alone.
 */
#include "WavFiles.h"

#include <limits>

namespace kelva_host
{

    juce::Result readWav (const juce::File& file, AudioClip& result)
    {
        if (! file.existsAsFile())
            return juce::Result::fail ("no file " + file.getFullPathName());

        auto stream = file.createInputStream();

        if (stream == nullptr)
            return juce::Result::fail ("cannot open " + file.getFullPathName());

        juce::WavAudioFormat wav;
        // The reader takes over the stream; the true flag has createReaderFor delete it if the
        // header cannot be parsed.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

        if (reader == nullptr)
            return juce::Result::fail (file.getFullPathName() + " is not a WAV file this tool can read");

        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused as well.
        if (! (reader->sampleRate > 0.0) || ! std::isfinite (reader->sampleRate))
            return juce::Result::fail (file.getFullPathName() + " has no valid sample rate");

        if (reader->numChannels < 1 || reader->numChannels > 2)
            return juce::Result::fail (file.getFullPathName() + " has " + juce::String (reader->numChannels)
                                       + " channels; only mono and stereo are supported");

        if (reader->lengthInSamples <= 0)
            return juce::Result::fail (file.getFullPathName() + " holds no audio");

        // Keeps the length well inside int, which the buffer size and the read below use.
        if (reader->lengthInSamples > std::numeric_limits<int>::max() / 2)
            return juce::Result::fail (file.getFullPathName() + " is too long");

        // The reader trusts the header and pads a cut-off file with silence; refuse it instead.
        // 44 bytes is the smallest header a WAV file can have.
        constexpr juce::int64 smallestHeader = 44;
        // Bits are rounded up to whole bytes: stereo at 24 bits takes 2 * 3 = 6 bytes per frame.
        const auto bytesPerFrame = (juce::int64) reader->numChannels * (juce::int64) ((reader->bitsPerSample + 7) / 8);

        // With 6 bytes per frame, 44100 frames need 264600 bytes, so a file under 264644 bytes is
        // refused.
        if (reader->lengthInSamples * bytesPerFrame > file.getSize() - smallestHeader)
            return juce::Result::fail (file.getFullPathName()
                                       + " is cut short: its header promises more audio than it holds");

        const auto numChannels = (int) reader->numChannels;
        const auto numSamples = (int) reader->lengthInSamples;

        // From here on the result is being changed, so after a failed read its contents must not
        // be used.
        result.samples.setSize (numChannels, numSamples);

        if (! reader->read (&result.samples, 0, numSamples, 0, true, numChannels > 1))
            return juce::Result::fail ("cannot read the audio of " + file.getFullPathName());

        result.sampleRate = reader->sampleRate;
        return juce::Result::ok();
    }

    juce::Result writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
    {
        if (! file.getParentDirectory().isDirectory())
            return juce::Result::fail ("no directory " + file.getParentDirectory().getFullPathName());

        // Deletes its file when it goes out of scope, which cleans up after each early return
        // below.
        juce::TemporaryFile temporary (file);

        {
            // Stream and writer live in this inner block because the writer must be destroyed,
            // finishing the header and closing the file, before the target is replaced.
            auto stream = temporary.getFile().createOutputStream();

            if (stream == nullptr)
                return juce::Result::fail ("cannot write " + file.getFullPathName());

            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (stream.get(), sampleRate, (unsigned int) samples.getNumChannels(), 32, {}, 0));

            // Checked before the stream is released: when no writer is created, the unique_ptr
            // still owns the stream and closes it.
            if (writer == nullptr)
                return juce::Result::fail ("cannot write WAV with " + juce::String (samples.getNumChannels())
                                           + " channels at " + juce::String (sampleRate) + " Hz");

            stream.release();   // the writer owns it now

            if (! writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
                return juce::Result::fail ("cannot write " + file.getFullPathName());
        }

        if (! temporary.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("cannot replace " + file.getFullPathName());

        return juce::Result::ok();
    }

}   // namespace kelva_host
