/*
 * Checks that knob images built with several workers match a one-worker build byte for byte, and
 * tests skin::forEachIndex on its own. allBankImages() builds the banks with a given worker count,
 * sameBytes() compares two such lists, and expectParallelMatchesSequential() joins them with the
 * one-worker build as reference. The later tests cover which indices run, on which thread and in
 * what order, how exceptions reach the caller, and which floating-point mode the tasks get.
 */
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/knob/KnobFrameBank.h"
#include "lookandfeel/knob/ParallelImageBuild.h"
#include "lookandfeel/knob/SculptedTimeKnob.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
    // Every image of every process-wide bank, built with one worker count.
    std::vector<juce::Image> allBankImages (int workers)
    {
        // The order is fixed, so the image number in a failure tells its source: 0 to 240 are
        // graphite frames, 241 and 242 shadows, and 243 to 483 sculpted frames.
        std::vector<juce::Image> images;

        const veltrin::knob::FrameBank graphite (skin::GraphiteKnobLookAndFeel::knobParams(),
                                                 skin::GraphiteKnobLookAndFeel::frameSize, workers);
        // Copies of a juce::Image share their pixels by reference count, so these stay valid after
        // the bank is destroyed.
        images.insert (images.end(), graphite.frames.begin(), graphite.frames.end());

        images.push_back (veltrin::knob::renderShadowImage (0, workers));
        images.push_back (veltrin::knob::renderShadowImage (2, workers));

        const skin::graphite::SculptedTimeKnob sculpted (skin::graphite::SculptedTimeKnob::sharedSize, workers);
        images.insert (images.end(), sculpted.frames.begin(), sculpted.frames.end());

        return images;
    }

    ::testing::AssertionResult sameBytes (const std::vector<juce::Image>& a, const std::vector<juce::Image>& b)
    {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << a.size() << " vs " << b.size() << " images";

        for (size_t i = 0; i < a.size(); ++i)
        {
            // Has to come first, because the row comparison below uses the width and height of the
            // first image for both.
            if (a[i].getBounds() != b[i].getBounds() || a[i].getFormat() != b[i].getFormat())
                return ::testing::AssertionFailure() << "image " << i << " differs in size or format";

            const juce::Image::BitmapData da (a[i], juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData db (b[i], juce::Image::BitmapData::readOnly);
            // Counts only the pixels of a row, so padding up to the line stride cannot cause a
            // false difference.
            const auto rowBytes = (size_t) (da.width * da.pixelStride);

            for (int y = 0; y < da.height; ++y)
                if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), rowBytes) != 0)
                    return ::testing::AssertionFailure() << "image " << i << " differs in row " << y;
        }

        return ::testing::AssertionSuccess();
    }

    void expectParallelMatchesSequential (std::initializer_list<int> workerCounts)
    {
        // The reference is built under the same floating-point mode as the parallel builds, so
        // that mode alone cannot make them differ.
        const auto sequential = allBankImages (1);
        // Keeps two empty lists from passing as equal. A failure here leaves only this helper, not
        // the test that called it.
        ASSERT_EQ (sequential.size(), (size_t) (241 + 2 + 241));

        for (const int workers : workerCounts)
            EXPECT_TRUE (sameBytes (sequential, allBankImages (workers))) << workers << " workers";
    }
}

TEST (LookAndFeelKnobBanks, ParallelBuildIsIdenticalToSequential)
{
    expectParallelMatchesSequential ({ 2, skin::defaultWorkerCount() });
}

// A host may flush denormals on its message thread; the pool must follow the caller.
TEST (LookAndFeelKnobBanks, ParallelBuildIsIdenticalUnderTheCallersDenormalFlushing)
{
    const juce::ScopedNoDenormals noDenormals;
    expectParallelMatchesSequential ({ skin::defaultWorkerCount() });
}

TEST (LookAndFeelKnobBanks, LobedBankBuildsEachFrameFromItsOwnGrid)
{
    auto params = skin::GraphiteKnobLookAndFeel::knobParams();
    params.lobed = true;
    params.tiltDegrees = 20;   // a tilted camera skips the probe rays: quick to trace

    const veltrin::knob::FrameBank sequential (params, 32, 1);
    const veltrin::knob::FrameBank parallel (params, 32, 0);
    EXPECT_TRUE (sameBytes (sequential.frames, parallel.frames));

    // The flutes turn with the knob, so frames that a round knob shares differ.
    params.lobed = false;
    // Only lobed has changed since the banks above, so a difference in frame 130 comes from that
    // flag.
    const veltrin::knob::FrameBank round (params, 32, 1);
    EXPECT_FALSE (sameBytes ({ sequential.frames[130] }, { round.frames[130] }));
}

//==============================================================================
TEST (LookAndFeelKnobBanks, ForEachIndexRunsEveryIndexOnce)
{
    // Covers no tasks at all, fewer tasks than workers (1 or 7 against 64) and far more tasks than
    // workers.
    for (const int workers : { 1, 2, 0, 64 })
        for (const int count : { 0, 1, 7, 500 })
        {
            // One counter per index, starting at 0, shows a skipped index as well as a repeated
            // one. They are atomic because tasks may run at the same time.
            std::vector<std::atomic<int>> runs ((size_t) count);
            skin::forEachIndex (count, workers, [&] (int i) { runs[(size_t) i].fetch_add (1); });

            for (int i = 0; i < count; ++i)
                ASSERT_EQ (runs[(size_t) i].load(), 1)
                    << "index " << i << " of " << count << ", " << workers << " workers";
        }
}

TEST (LookAndFeelKnobBanks, ForEachIndexWithOneWorkerStaysOnTheCallerInOrder)
{
    std::vector<int> order;
    std::set<std::thread::id> threads;

    // The callback takes no lock, which is allowed only because one worker must keep each call on
    // the calling thread.
    skin::forEachIndex (50, 1,
                        [&] (int i)
                        {
                            order.push_back (i);
                            threads.insert (std::this_thread::get_id());
                        });

    ASSERT_EQ (order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (order[(size_t) i], i);
    EXPECT_EQ (threads, std::set<std::thread::id> { std::this_thread::get_id() });
}

TEST (LookAndFeelKnobBanks, ForEachIndexRethrowsOnTheCallerAfterJoiningAll)
{
    for (const int workers : { 1, 4 })
    {
        std::atomic<int> running { 0 }, started { 0 };

        const auto run = [&]
        {
            skin::forEachIndex (400, workers,
                                [&] (int i)
                                {
                                    // started counts the tasks begun and running those in
                                    // progress. running drops before the throw, so a failing task
                                    // does not leave it above 0.
                                    started.fetch_add (1);
                                    running.fetch_add (1);
                                    // Keeps tasks in flight long enough that others are likely to
                                    // be running when one throws.
                                    std::this_thread::sleep_for (std::chrono::microseconds (200));
                                    running.fetch_sub (1);

                                    // With several workers both failures may happen in one run,
                                    // and the caller must still get a single exception.
                                    if (i == 5 || i == 9)
                                        throw std::runtime_error ("task " + std::to_string (i));
                                });
        };

        try
        {
            run();
            ADD_FAILURE() << "no exception with " << workers << " workers";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ (running.load(), 0) << "a task outlived the call";

            if (workers == 1)
            {
                EXPECT_STREQ (e.what(), "task 5");
                // Indices 0 to 5 make six starts, and index 9 is never reached.
                EXPECT_EQ (started.load(), 6);   // nothing after the failing index
            }
            else
            {
                // The message is not checked here, since either failing task may come first.
                EXPECT_LT (started.load(), 400);   // the run stops early
            }
        }
    }
}

TEST (LookAndFeelKnobBanks, ForEachIndexRunsTasksUnderTheCallersFloatingPointMode)
{
    // 1e-38f * 1e-3f is a denormal, or 0 when the caller flushes denormals.
    const auto products = [] (int workers)
    {
        // An element that no task wrote stays at -1 and fails both kinds of check below.
        std::vector<float> out (64, -1.0f);
        skin::forEachIndex (64, workers,
                            [&] (int i)
                            {
                                // volatile stops the compiler from working out the product in
                                // advance, so the multiplication runs on the worker in its own
                                // mode. The result is about 1e-41, below the smallest normal float
                                // of about 1.18e-38.
                                volatile float tiny = 1e-38f;
                                volatile float scale = 1e-3f;
                                out[(size_t) i] = tiny * scale;
                            });
        return out;
    };

    for (const auto value : products (8))
        EXPECT_GT (value, 0.0f);

    {
        const juce::ScopedNoDenormals noDenormals;
        for (const auto value : products (8))
            EXPECT_EQ (value, 0.0f);
    }

    // The caller's earlier mode is back once the scope ends, and no worker may still be flushing.
    for (const auto value : products (8))
        EXPECT_GT (value, 0.0f);
}
