/*
 * Checks the pre-rendered knob images stage by stage: frame angles, ray hits, the sample grid,
 * finished frames and shadow images. A grid traces two samples per pixel in each direction, and a
 * frame pixel is the average of its 2 x 2 block. Expected colours and counts are fixed numbers,
 * with small tolerances where edges or rounding may shift. The costly grid, bank and shadow images
 * are built on first use and then shared read-only, so the tests can run in any order.
 */
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/knob/KnobFrameBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace veltrin::knob;

namespace
{
    // Channels are plain ints, so the differences taken in the first-and-last-frame test can go
    // negative instead of wrapping.
    struct Rgba8
    {
        int r, g, b, a;
        bool operator== (const Rgba8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
        bool operator!= (const Rgba8& o) const { return ! operator== (o); }
    };

    std::ostream& operator<< (std::ostream& os, const Rgba8& c)
    {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }

    // Only alpha 0 and 255 pixels read back exactly from premultiplied storage.
    Rgba8 pixel (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return { c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha() };
    }

    // The graphite bank and its grid, built once for this file on every core.
    struct GraphiteBank
    {
        // Both grid and bank are initialised from params, so params must stay first. The
        // silhouette test also unpacks this struct by position.
        const KnobParams params = skin::GraphiteKnobLookAndFeel::knobParams();
        const SurfaceGrid grid { 192, params, 0 };
        const FrameBank bank { params, 192, 0 };
    };

    const GraphiteBank& graphite()
    {
        static const GraphiteBank bank;
        return bank;
    }

    // The first call renders both images, whatever the profile asked for. Any value other than 2
    // gets the profile 0 image, so a further profile needs its own branch here.
    const juce::Image& shadow (int profile)
    {
        static const juce::Image zero = renderShadowImage (0, 0);
        static const juce::Image two = renderShadowImage (2, 0);
        return profile == 2 ? two : zero;
    }
}

// The four points fit (index - 120) * 1.5 degrees: frame 180 is 60 steps past the middle, so +90
// degrees.
TEST (LookAndFeelKnobFrameBank, FrameAnglesRunClockwiseFromMinus180)
{
    EXPECT_DOUBLE_EQ (frameAngle (0), -juce::MathConstants<double>::pi);
    EXPECT_DOUBLE_EQ (frameAngle (120), 0.0);
    EXPECT_DOUBLE_EQ (frameAngle (240), juce::MathConstants<double>::pi);
    EXPECT_DOUBLE_EQ (frameAngle (180), juce::MathConstants<double>::pi / 2.0);
}

TEST (LookAndFeelKnobFrameBank, TraceKnobOnAndNearTheAxis)
{
    const Vec3 down { 0, 0, -1 };

    for (const int profile : { 0, 1 })
    {
        KnobParams p;
        p.profile = profile;
        // A ray straight down the axis meets the flat cap first, so hitZ is the cap height and the
        // normal points straight back up.
        const auto hit = traceKnob ({ 0, 0, 4 }, down, p);

        EXPECT_TRUE (hit.onCap) << "profile " << profile;
        EXPECT_DOUBLE_EQ (hit.hitZ, profile == 1 ? 0.419 : 0.935);
        EXPECT_EQ (hit.normalX, 0.0);
        EXPECT_EQ (hit.normalY, 0.0);
        EXPECT_EQ (hit.normalZ, 1.0);
    }

    // Profile 2's top closes on the axis: a ray up the axis meets that segment
    // where the radius is 0, and its normal must stay finite.
    KnobParams flanged;
    flanged.profile = 2;
    const auto apex = traceKnob ({ 0, 0, -1 }, { 0, 0, 1 }, flanged);

    // A miss is reported as t = 1e9, so t < 1e8 tells a hit from a miss. The checks below make
    // sense only after a hit.
    ASSERT_LT (apex.t, 1e8);
    EXPECT_FALSE (apex.onCap);
    EXPECT_NEAR (apex.hitZ, 0.378, 1e-6);
    EXPECT_TRUE (std::isfinite (apex.normalX) && std::isfinite (apex.normalY) && std::isfinite (apex.normalZ));
    EXPECT_NEAR (apex.normalZ, 1.0, 1e-12);

    // The profile is nowhere wider than 1.
    for (const int profile : { 0, 1, 2 })
    {
        KnobParams p;
        p.profile = profile;
        // The ray is vertical, so it stays 0.001 outside the widest radius all the way down and
        // must return the exact miss value.
        EXPECT_EQ (traceKnob ({ 1.001, 0, 4 }, down, p).t, 1e9);
        EXPECT_EQ (traceKnob ({ 0, -1.001, 4 }, down, p).t, 1e9);
    }
}

TEST (LookAndFeelKnobFrameBank, GraphiteGridCoverage)
{
    const auto& grid = graphite().grid;
    int hits = 0, cap = 0, band = 0;

    for (const auto& s : grid.samples)
    {
        if (s.t < 1e8)
        {
            ++hits;
            cap += s.onCap ? 1 : 0;
            band += knurlBandMask (s, grid.params) > 0.0 ? 1 : 0;
            // colourA doubles as the hit flag, and the silhouette test relies on that to pick its
            // samples.
            EXPECT_EQ (s.colourA, 1.0);
        }
        else
        {
            EXPECT_EQ (s.colourA, 0.0);
            EXPECT_EQ (s.shadow, 0.0);   // no drop shadow in the frames
        }
    }

    EXPECT_EQ (grid.samples.size(), (size_t) 384 * 384);
    // This agrees with the frame coverage test: 69628 / 4 = 17407 pixels of coverage, against
    // 17256 opaque pixels plus about half of the 300 partial ones.
    EXPECT_NEAR (hits, 69628, 8);
    EXPECT_NEAR (cap, 20652, 8);
    EXPECT_NEAR (band, 9556, 8);
}

TEST (LookAndFeelKnobFrameBank, GraphiteFrameProbes)
{
    const auto& frames = graphite().bank.frames;
    ASSERT_EQ (frames.size(), (size_t) frameCount);

    for (const auto& frame : frames)
    {
        ASSERT_EQ (frame.getWidth(), 192);
        ASSERT_EQ (frame.getHeight(), 192);
        EXPECT_EQ (frame.getFormat(), juce::Image::ARGB);
    }

    struct Probe
    {
        int frame, x, y;
        Rgba8 expected;
    };

    // A quarter turn clockwise takes pixel (x, y) to (191 - y, x). The pointer at (95, 58) in
    // frame 120 thus moves to (133, 95) in frame 180, and the mark at (96, 29) to (162, 96). The
    // mark's red drops from 209 to 201 because the light does not turn with the knob.
    const Probe probes[] = {
        // The centre of the cap does not turn with the knob.
        { 0, 96, 96, { 45, 47, 47, 255 } },
        { 60, 96, 96, { 45, 47, 47, 255 } },
        { 120, 96, 96, { 45, 47, 47, 255 } },
        { 180, 96, 96, { 45, 47, 47, 255 } },
        { 240, 96, 96, { 45, 47, 47, 255 } },
        // Outside the knob.
        { 0, 0, 0, { 0, 0, 0, 0 } },
        { 120, 0, 0, { 0, 0, 0, 0 } },
        { 240, 191, 191, { 0, 0, 0, 0 } },
        // The cap's engraved pointer: up at 0 degrees, right at +90, left at -90.
        { 120, 95, 58, { 4, 5, 5, 255 } },
        { 120, 96, 58, { 4, 5, 5, 255 } },
        { 180, 133, 95, { 4, 5, 5, 255 } },
        { 60, 58, 96, { 4, 5, 5, 255 } },
        // The painted index mark on the skirt, each lit by its own sample.
        { 120, 96, 29, { 209, 214, 199, 255 } },
        { 120, 96, 30, { 209, 214, 199, 255 } },
        { 120, 96, 31, { 209, 214, 199, 255 } },
        { 180, 160, 96, { 201, 206, 192, 255 } },
        { 180, 161, 96, { 201, 206, 192, 255 } },
        { 180, 162, 96, { 201, 206, 192, 255 } },
    };

    for (const auto& probe : probes)
        EXPECT_EQ (pixel (frames[(size_t) probe.frame], probe.x, probe.y), probe.expected)
            << "frame " << probe.frame << " at (" << probe.x << ", " << probe.y << ")";

    // Where the pointer of frame 120 is, frame 0 shows plain cap.
    EXPECT_NE (pixel (frames[0], 96, 58), (Rgba8 { 4, 5, 5, 255 }));
}

TEST (LookAndFeelKnobFrameBank, GraphiteFrameCoverage)
{
    const auto& frame = graphite().bank.frames[120];
    int opaque = 0, transparent = 0, partial = 0;

    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 192; ++x)
        {
            const auto alpha = frame.getPixelAt (x, y).getAlpha();
            (alpha == 255 ? opaque : alpha == 0 ? transparent : partial)++;
        }

    // The three counts add up to 192 * 192 = 36864 pixels; the partial ones form the antialiased
    // rim.
    EXPECT_NEAR (opaque, 17256, 6);
    EXPECT_NEAR (transparent, 19308, 6);
    EXPECT_NEAR (partial, 300, 6);
}

TEST (LookAndFeelKnobFrameBank, SilhouettePixelAveragesItsHits)
{
    const auto& [params, grid, bank] = graphite();
    const auto& frame = bank.frames[120];
    const auto turn = FrameTurn::of (frameAngle (120));
    int checked = 0;

    for (int y = 0; y < 192 && checked < 20; ++y)
        for (int x = 0; x < 192 && checked < 20; ++x)
        {
            // Pixel (x, y) owns the samples in rows 2y and 2y + 1 and columns 2x and 2x + 1; at
            // takes the row first.
            const SurfaceSample* quad[] = { &grid.at (2 * y, 2 * x), &grid.at (2 * y, 2 * x + 1),
                                            &grid.at (2 * y + 1, 2 * x), &grid.at (2 * y + 1, 2 * x + 1) };
            double r = 0, g = 0, b = 0;
            int hits = 0;

            for (const auto* s : quad)
                if (s->colourA != 0.0)
                {
                    const auto c = shadeFrameSample (*s, turn, params);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++hits;
                }

            // Only half-covered pixels are compared: there, dividing by all four samples instead
            // of the two hits would halve the colour.
            if (hits != 2)
                continue;

            // Misses weigh nothing without a cast shadow: half coverage, the hits' mean colour.
            const auto c = frame.getPixelAt (x, y);
            EXPECT_EQ (c.getAlpha(), 128) << x << ", " << y;
            // At alpha 128 one step of a premultiplied channel becomes about 255 / 128 = 2 steps
            // when converted back, hence the tolerance of 2.5.
            EXPECT_NEAR (c.getRed(), r / 2 * 255, 2.5);
            EXPECT_NEAR (c.getGreen(), g / 2 * 255, 2.5);
            EXPECT_NEAR (c.getBlue(), b / 2 * 255, 2.5);
            ++checked;
        }

    // Without this the test would pass even if no half-covered pixel were found.
    EXPECT_EQ (checked, 20);
}

TEST (LookAndFeelKnobFrameBank, FirstAndLastFramesShowTheSamePose)
{
    const auto& frames = graphite().bank.frames;

    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 192; ++x)
        {
            const auto a = pixel (frames[0], x, y), b = pixel (frames[240], x, y);
            // -180 and +180 degrees are the same pose, but their computed sines and cosines can
            // differ in the last bits, so a channel may round one step apart.
            ASSERT_TRUE (std::abs (a.r - b.r) <= 1 && std::abs (a.g - b.g) <= 1 && std::abs (a.b - b.b) <= 1
                         && std::abs (a.a - b.a) <= 1)
                << x << ", " << y << ": " << a << " vs " << b;
        }
}

TEST (LookAndFeelKnobFrameBank, FrameSizeIsClamped)
{
    KnobParams p;
    p.knurled = false;

    // Sizes out of range are moved to the nearest limit, not refused: 10 is raised to 32 and 500
    // lowered to 384.
    for (const auto& [size, expected] : { std::pair { 10, 32 }, std::pair { 500, 384 } })
    {
        const FrameBank bank (p, size, 0);
        ASSERT_EQ (bank.frames.size(), (size_t) frameCount);
        EXPECT_EQ (bank.frames.front().getWidth(), expected);
        EXPECT_EQ (bank.frames.back().getHeight(), expected);
    }
}

TEST (LookAndFeelKnobFrameBank, ShadowImageProbes)
{
    struct Probe
    {
        int profile, x, y, alpha;
    };

    const Probe probes[] = {
        { 0, 192, 192, 207 }, { 2, 192, 192, 207 }, { 0, 192, 300, 148 }, { 2, 192, 300, 129 },
        { 0, 0, 0, 0 },       { 2, 0, 0, 0 },       { 0, 383, 383, 0 },   { 2, 383, 0, 0 },
    };

    for (const auto& probe : probes)
    {
        const auto& image = shadow (probe.profile);
        ASSERT_EQ (image.getWidth(), 384);
        ASSERT_EQ (image.getHeight(), 384);
        const auto c = image.getPixelAt (probe.x, probe.y);
        EXPECT_EQ (c.getAlpha(), probe.alpha)
            << "profile " << probe.profile << " at (" << probe.x << ", " << probe.y << ")";
        EXPECT_EQ (c.getRed() + c.getGreen() + c.getBlue(), 0);
    }

    // The shadow leans down the image, away from the key light.
    EXPECT_GT (shadow (0).getPixelAt (192, 300).getAlpha(), shadow (0).getPixelAt (192, 84).getAlpha());
}

// The shadow images skip tracing and shading; a full grid must give the same bytes.
TEST (LookAndFeelKnobFrameBank, ShadowImageMatchesTheFullGrid)
{
    for (const int profile : { 0, 2 })
    {
        // A 384 pixel grid holds 768 x 768 samples, four for each shadow pixel.
        const SurfaceGrid grid (384, shadowImageParams (profile), 0);
        juce::Image reference (juce::Image::ARGB, 384, 384, true, juce::SoftwareImageType());

        {
            const juce::Image::BitmapData out (reference, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < 384; ++y)
                for (int x = 0; x < 384; ++x)
                {
                    const double mean = (grid.at (2 * y, 2 * x).shadow + grid.at (2 * y, 2 * x + 1).shadow
                                         + grid.at (2 * y + 1, 2 * x).shadow + grid.at (2 * y + 1, 2 * x + 1).shadow)
                                        / 4.0;
                    out.setPixelColour (x, y, juce::Colours::black.withAlpha ((float) mean));
                }
        }

        const juce::Image::BitmapData a (reference, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (shadow (profile), juce::Image::BitmapData::readOnly);

        // There is no tolerance here: a difference of one alpha step between the two paths fails,
        // and the message names the first differing row.
        for (int y = 0; y < 384; ++y)
            ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) a.lineStride), 0)
                << "profile " << profile << ", row " << y;
    }
}
