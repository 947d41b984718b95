/*
 * Checks the pre-rendered frames of SculptedTimeKnob at three levels: how the shared bank is
 * created, what its pixels hold, and whether the number of worker threads changes the result. Most
 * tests read the one process-wide bank returned by shared(), while the clamping and threading
 * tests build their own knobs. Image comparisons go through sameFrames, which calls sameBytes
 * frame by frame and reports the first difference. The expected alpha values are recomputed here
 * from the frame geometry, so they do not depend on the renderer's own coverage code.
 */
#include "lookandfeel/knob/SculptedTimeKnob.h"
#include "lookandfeel/knob/KnobFrameBank.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

namespace
{

    using skin::graphite::SculptedTimeKnob;

    struct Rgba
    {
        int r, g, b, a;
    };

    Rgba pixelOf (const juce::Image& image, int x, int y)
    {
        // The 8-bit channels widen to int here, so a failed EXPECT_EQ prints numbers instead of
        // characters.
        const auto c = image.getPixelAt (x, y);
        return { c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha() };
    }

    ::testing::AssertionResult sameBytes (const juce::Image& a, const juce::Image& b)
    {
        // Shapes must match before the rows are compared, because the loop below uses a's width,
        // height and pixel stride for both images.
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.getFormat() != b.getFormat())
            return ::testing::AssertionFailure() << "different image shapes";

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        // Rows are compared one at a time and only over their visible pixels. Any padding between
        // the end of a row and the next line is left out, since its content means nothing.
        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (da.pixelStride * a.getWidth()))
                != 0)
                return ::testing::AssertionFailure() << "row " << y << " differs";

        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult sameFrames (const SculptedTimeKnob& a, const SculptedTimeKnob& b)
    {
        if (a.frames.size() != b.frames.size())
            return ::testing::AssertionFailure() << "frame counts differ";

        // A failure from sameBytes already names the row; the frame index is appended to that same
        // message.
        for (size_t k = 0; k < a.frames.size(); ++k)
            if (auto same = sameBytes (a.frames[k], b.frames[k]); ! same)
                return same << " in frame " << k;

        return ::testing::AssertionSuccess();
    }

    // Sub-samples of pixel (x, y) inside the knob's unit radius, counted from the frame geometry.
    int subSamplesInside (int x, int y, int size)
    {
        int count = 0;

        for (int sr = 0; sr < 2; ++sr)
            for (int sc = 0; sc < 2; ++sc)
            {
                // Sample centres lie a quarter and three quarters of the way across the pixel, and
                // the frame spans -1.29 to 1.29. At size 256 the unit radius is therefore 128 /
                // 1.29 = 99.2 px, putting the right rim near x = 227.2. The first sample of pixel
                // 227 sits at 227.25, giving X = 1.0003, just outside.
                const auto X = (((sc + 0.5) * 0.5 + x) * 2.0 / size - 1.0) * 1.29;
                const auto Y = (1.0 - ((sr + 0.5) * 0.5 + y) * 2.0 / size) * 1.29;
                count += std::sqrt (X * X + Y * Y) <= 1.0 ? 1 : 0;
            }

        return count;
    }

    // A fresh process (the threadsafe death-test style re-runs this binary for the
    // child), so the two threads really are the first users of the shared bank.
    TEST (LookAndFeelKnobSculpted, TwoConcurrentFirstUsesBuildOnceAndShareIt)
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");

        EXPECT_EXIT (
            {
                const auto before = SculptedTimeKnob::sharedBuildCount();

                std::promise<void> go;
                const auto start = go.get_future().share();
                auto ask = [start]
                {
                    // Both tasks block on the shared future until set_value(), so they reach
                    // shared() as close together as possible. The lambda holds the future by
                    // value, which gives each task its own copy to wait on.
                    start.wait();
                    return SculptedTimeKnob::shared();
                };
                auto first = std::async (std::launch::async, ask);
                auto second = std::async (std::launch::async, ask);
                go.set_value();

                const auto a = first.get();
                const auto b = second.get();
                const auto after = SculptedTimeKnob::sharedBuildCount();

                if (before != 0 || after != 1 || a == nullptr || a != b || SculptedTimeKnob::shared() != a)
                {
                    std::fprintf (stderr, "builds %d -> %d, same %d\n", before, after, (int) (a == b));
                    std::exit (1);
                }

                std::exit (0);
            },
            ::testing::ExitedWithCode (0), "");
    }

    TEST (LookAndFeelKnobSculpted, SharedBankIsEveryFrameAt256Pixels)
    {
        // The bank is requested before the build count is read, so a count of 1 is expected
        // whether or not another test in this process used it earlier.
        const auto knob = SculptedTimeKnob::shared();
        ASSERT_NE (knob, nullptr);
        EXPECT_EQ (SculptedTimeKnob::shared(), knob);
        EXPECT_EQ (SculptedTimeKnob::sharedBuildCount(), 1);

        EXPECT_EQ (knob->getSize(), 256);
        ASSERT_EQ (knob->frames.size(), (size_t) veltrin::knob::frameCount);
        for (const auto& frame : knob->frames)
        {
            ASSERT_TRUE (frame.isValid());
            EXPECT_EQ (frame.getFormat(), juce::Image::ARGB);
            EXPECT_EQ (frame.getWidth(), 256);
            EXPECT_EQ (frame.getHeight(), 256);
        }
    }

    TEST (LookAndFeelKnobSculpted, SizeIsClampedTo64Through384)
    {
        // One request below the range and one above it: 32 is raised to 64 and 1000 is lowered to
        // 384. The frame images must have the clamped size too, not just getSize().
        for (const auto& [asked, expected] : { std::pair { 32, 64 }, std::pair { 1000, 384 } })
        {
            const SculptedTimeKnob knob (asked);
            ASSERT_EQ (knob.frames.size(), (size_t) veltrin::knob::frameCount) << asked;
            EXPECT_EQ (knob.getSize(), expected) << asked;
            EXPECT_EQ (knob.frames.back().getWidth(), expected) << asked;
            EXPECT_EQ (knob.frames.back().getHeight(), expected) << asked;

            // Software pixels: the frames are made on pool threads.
            const auto type = knob.frames.front().getPixelData()->createType();
            EXPECT_NE (dynamic_cast<juce::SoftwareImageType*> (type.get()), nullptr) << asked;
        }
    }

    TEST (LookAndFeelKnobSculpted, PixelProbesOfTheSharedBank)
    {
        const auto knob = SculptedTimeKnob::shared();

        struct Probe
        {
            int frame, x, y;
            Rgba expected;
            const char* what;
        };

        // Frame 120 points up and frame 180 points right, so 60 frames make a quarter turn, or
        // 1.5° per frame. Frames 0 and 240 are then both half a turn from upright, which is why
        // they show plain top face where frame 120 has the pointer. The probes are either fully
        // opaque or fully clear, so premultiplied storage does not alter the colours read back.
        const Probe probes[] = {
            { 120, 127, 43, { 197, 209, 208, 255 }, "pointer bar up, in full light" },
            { 120, 128, 43, { 197, 209, 208, 255 }, "pointer bar up, in full light" },
            { 180, 211, 127, { 196, 209, 208, 255 }, "pointer bar right" },
            { 180, 212, 127, { 196, 209, 208, 255 }, "pointer bar right" },
            { 180, 213, 127, { 196, 209, 208, 255 }, "pointer bar right" },
            { 0, 127, 43, { 37, 39, 39, 255 }, "top face where the pointer is in frame 120" },
            { 240, 127, 43, { 37, 39, 39, 255 }, "top face where the pointer is in frame 120" },
            { 120, 128, 128, { 42, 45, 45, 255 }, "centre" },
            { 120, 0, 0, { 0, 0, 0, 0 }, "corner" },
            { 120, 227, 127, { 0, 0, 0, 0 }, "just outside the rim" },
            { 120, 255, 127, { 0, 0, 0, 0 }, "right edge" },
        };

        for (const auto& p : probes)
        {
            const auto got = pixelOf (knob->frames[(size_t) p.frame], p.x, p.y);
            EXPECT_EQ (got.r, p.expected.r) << p.what << " frame " << p.frame << " (" << p.x << ", " << p.y << ")";
            EXPECT_EQ (got.g, p.expected.g) << p.what << " frame " << p.frame << " (" << p.x << ", " << p.y << ")";
            EXPECT_EQ (got.b, p.expected.b) << p.what << " frame " << p.frame << " (" << p.x << ", " << p.y << ")";
            EXPECT_EQ (got.a, p.expected.a) << p.what << " frame " << p.frame << " (" << p.x << ", " << p.y << ")";
        }
    }

    TEST (LookAndFeelKnobSculpted, AlphaIsTheShareOfSubSamplesInsideTheKnob)
    {
        const auto knob = SculptedTimeKnob::shared();
        const auto& frame = knob->frames[120];
        const int size = knob->getSize();

        int opaque = 0, transparent = 0, partial = 0;
        int twoOfFour = 0;

        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const auto inside = subSamplesInside (x, y, size);
                const auto alpha = frame.getPixelAt (x, y).getAlpha();
                // Indexed by the number of samples inside, 0 to 4: the share of 255 rounded to the
                // nearest integer, e.g. 2 / 4 gives 127.5, stored as 128, and 3 / 4 gives 191.25,
                // stored as 191.
                const int expected[] = { 0, 64, 128, 191, 255 };
                ASSERT_EQ (alpha, expected[inside])
                    << "(" << x << ", " << y << ") with " << inside << " sub-samples inside";

                opaque += alpha == 255 ? 1 : 0;
                transparent += alpha == 0 ? 1 : 0;
                partial += (alpha != 0 && alpha != 255) ? 1 : 0;
                twoOfFour += inside == 2 ? 1 : 0;
            }

        // Without a half-covered pixel the 128 entry would never be exercised. The three totals
        // below add up to 65536, the full 256 x 256 frame.
        EXPECT_GT (twoOfFour, 0) << "the silhouette should have pixels half inside";
        EXPECT_EQ (opaque, 30736);
        EXPECT_EQ (transparent, 34432);
        EXPECT_EQ (partial, 368);
    }

    TEST (LookAndFeelKnobSculpted, FirstAndLastFramesShowTheSamePose)
    {
        const auto knob = SculptedTimeKnob::shared();
        const juce::Image::BitmapData first (knob->frames.front(), juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData last (knob->frames.back(), juce::Image::BitmapData::readOnly);

        // -180° and +180° differ in the last bit of their sines, so allow one step.
        int worst = 0;
        for (int y = 0; y < first.height; ++y)
            for (int i = 0; i < first.width * first.pixelStride; ++i)
                worst =
                    std::max (worst, std::abs ((int) first.getLinePointer (y)[i] - (int) last.getLinePointer (y)[i]));

        EXPECT_LE (worst, 1);
    }

    TEST (LookAndFeelKnobSculpted, ParallelBuildMatchesSequentialBitForBit)
    {
        // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
        const int allThreads = (int) std::max (1u, std::thread::hardware_concurrency());
        const SculptedTimeKnob sequential (64, 1);

        for (const int workers : { 2, allThreads })
            EXPECT_TRUE (sameFrames (sequential, SculptedTimeKnob (64, workers))) << workers << " workers";

        // A host may call with denormals flushed; the pool must build under the caller's mode.
        const juce::ScopedNoDenormals flushed;
        // The reference is rebuilt while denormals are flushed, as that mode may change low bits
        // by itself. Comparing against the earlier reference would mix that effect with a
        // threading difference. The guard lasts to the end of the scope, so it covers both builds.
        const SculptedTimeKnob flushedSequential (64, 1);
        EXPECT_TRUE (sameFrames (flushedSequential, SculptedTimeKnob (64, allThreads)));
    }

    TEST (LookAndFeelKnobSculpted, SharedBankMatchesASequentialBuild)
    {
        // Repeats the comparison at the full shared size, which the 64 px builds above do not
        // reach.
        EXPECT_TRUE (sameFrames (*SculptedTimeKnob::shared(), SculptedTimeKnob (SculptedTimeKnob::sharedSize, 1)));
    }

    TEST (LookAndFeelKnobSculpted, LobedRimRadius)
    {
        struct Case
        {
            double x, y, expected;
            const char* what;
        };

        // Lobes repeat every 36°, so 18° from twelve o'clock is midway between two of them, and 5
        // * 18° * 2 = 180° is the sixth when the top one counts as first. At distance 1 a lobe
        // centre yields 1 / (0.974 * 0.97) = 1.0585, the midpoint 1 / 0.97 = 1.0309.
        const auto deg18 = juce::MathConstants<double>::pi / 10.0;
        const Case cases[] = {
            { 0.0, 0.5, 0.5 / 0.97, "inside 0.68 the lobes do not act" },
            { 0.0, 1.0, 1.0 / ((1.0 - 0.026) * 0.97), "a lobe at twelve o'clock is pulled in fully" },
            { std::sin (deg18), std::cos (deg18), 1.0 / 0.97, "half-way between lobes there is no pull" },
            { std::sin (5 * deg18 * 2), std::cos (5 * deg18 * 2), 1.0 / ((1.0 - 0.026) * 0.97),
              "the sixth lobe, at six o'clock" },
        };

        // The tolerance absorbs rounding in the sines and cosines; sin (180°), for instance, does
        // not come out as exactly zero.
        for (const auto& c : cases)
            EXPECT_NEAR (skin::graphite::lobedRimRadius (c.x, c.y), c.expected, 1e-12) << c.what;
    }

}   // namespace
