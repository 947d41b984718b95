/*
 * Checks the graphite look-and-feel from outside, mostly by painting knobs into small images and
 * comparing pixels. The slider angle picks one of the pre-rendered frames, which is scaled into a
 * square around the box centre, and an arc in the accent's colours shows the sweep from the start
 * angle to the current one. Instances share one frame bank and two shadow images; addresses and
 * build counts prove that, also when two threads ask first at the same time.
 */
#include "lookandfeel/knob/GraphiteKnobLookAndFeel.h"
#include "lookandfeel/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

using skin::GraphiteKnobLookAndFeel;
using veltrin::knob::frameIndexForAngle;

namespace
{
    // Angles run clockwise from twelve o'clock. The sweep goes from 225 to 495 degrees, 270 in
    // all, and its midpoint, 360, is straight up.
    constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
    constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;

    const juce::Colour ordinaryAccent { 0xff7cc4f0 };
    const juce::Colour outputAccent { 0xff42b9ff };

    juce::Image paintKnob (GraphiteKnobLookAndFeel& look, juce::Rectangle<int> box, float pos, float start = startAngle,
                           float end = endAngle, juce::Point<int> size = { 64, 64 })
    {
        juce::Image image (juce::Image::ARGB, size.x, size.y, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        juce::Slider unused;
        look.drawRotarySlider (g, box.getX(), box.getY(), box.getWidth(), box.getHeight(), pos, start, end, unused);
        return image;
    }

    // Compares pixel bytes row by row and leaves out any padding at the row ends. Both images must
    // have the same size and format, because the dimensions and pixel stride of a are used for
    // both.
    bool identical (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride))
                != 0)
                return false;

        return true;
    }

    // The point at angle a and radius r about the box centre.
    juce::Point<int> onArc (float cx, float cy, float r, float a)
    {
        // Angle 0 is straight up and y grows downwards, so a = pi / 2 gives the point to the
        // right. floor picks the pixel that contains the point.
        return { (int) std::floor (cx + r * std::sin (a)), (int) std::floor (cy - r * std::cos (a)) };
    }
}

TEST (LookAndFeelKnobGraphite, FrameIndexForAngle)
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr float piF = juce::MathConstants<float>::pi;
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        double angle;
        int frame;
    };

    // The results fit an angle wrapped into -pi to pi, then angle * 120 / pi + 120 rounded to the
    // nearest frame. The editor start of 225 degrees wraps to -135, 90 steps below 120, so 30. pi
    // + 0.02 wraps to 0.76 of a step above -pi, so 1. Exact pi and -pi are not wrapped and keep
    // frames 240 and 0, but float pi is slightly above double pi and wraps to 0.
    const Case cases[] = {
        { "editor start", (double) (startAngle + 0.0f * (endAngle - startAngle)), 30 },
        { "editor middle", (double) (startAngle + 0.5f * (endAngle - startAngle)), 120 },
        { "editor end", (double) (startAngle + 1.0f * (endAngle - startAngle)), 210 },   // 209.99999, not 210.5
        { "0", 0.0, 120 },
        { "2 pi", 2.0 * pi, 120 },
        { "3 pi wraps to -pi", 3.0 * pi, 0 },
        { "pi", pi, 240 },
        { "-pi", -pi, 0 },
        { "float pi, above pi", (double) piF, 0 },
        { "float -pi, below -pi", (double) -piF, 240 },
        { "3 pi / 4", 0.75 * pi, 210 },
        { "-3 pi / 4", -0.75 * pi, 30 },
        { "just past +pi", pi + 0.02, 1 },
        { "just past -pi", -pi - 0.02, 239 },
        { "one step", pi / 120.0, 121 },
        { "NaN", std::nan (""), 0 },
        { "+inf", inf, 0 },
        { "-inf", -inf, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (frameIndexForAngle (c.angle), c.frame) << c.what;
}

TEST (LookAndFeelKnobGraphite, KnobImageArea)
{
    struct Case
    {
        juce::Rectangle<int> box;
        juce::Rectangle<float> expected;
    };

    // The expected squares fit a side of 2.58 * max (1, r - 0.8), where r is half the shorter side
    // after 3 pixels come off each edge. For 47 x 47, r = 20.5 and the side is 2.58 * 19.7 =
    // 50.826. The inset size stops at 0, so the 4 x 2 box is centred on (3, 3), not (2, 1).
    const Case cases[] = {
        { { 155, 189, 47, 47 }, { 153.087f, 187.087f, 50.826f, 50.826f } },
        { { 10, 10, 6, 6 }, { 13.0f - 1.29f, 13.0f - 1.29f, 2.58f, 2.58f } },   // r = 0: radius floored at 1
        { { 0, 0, 4, 2 }, { 3.0f - 1.29f, 3.0f - 1.29f, 2.58f, 2.58f } },
        { { 0, 0, 100, 40 }, { 50.0f - 20.898f, 20.0f - 20.898f, 41.796f, 41.796f } },   // sized by the shorter side
        { { 0, 0, 47, 47 }, { 23.5f - 25.413f, 23.5f - 25.413f, 50.826f, 50.826f } },    // odd w': a .5 centre
    };

    for (const auto& c : cases)
    {
        const auto area =
            GraphiteKnobLookAndFeel::knobImageArea (c.box.getX(), c.box.getY(), c.box.getWidth(), c.box.getHeight());
        EXPECT_NEAR (area.getX(), c.expected.getX(), 1e-3) << c.box.toString();
        EXPECT_NEAR (area.getY(), c.expected.getY(), 1e-3) << c.box.toString();
        EXPECT_NEAR (area.getWidth(), c.expected.getWidth(), 1e-3) << c.box.toString();
        EXPECT_NEAR (area.getHeight(), c.expected.getHeight(), 1e-3) << c.box.toString();
    }
}

TEST (LookAndFeelKnobGraphite, InstancesShareOneBankAndOnePairOfShadows)
{
    GraphiteKnobLookAndFeel first (ordinaryAccent);
    const auto* bank = first.getFrameBank().get();
    const auto* zero = &GraphiteKnobLookAndFeel::shadowImage (false);
    const auto* two = &GraphiteKnobLookAndFeel::shadowImage (true);

    {
        // The second instance is gone before the third is made, so this also shows that destroying
        // one user leaves the bank in place while the first still lives.
        GraphiteKnobLookAndFeel second (outputAccent);
        EXPECT_EQ (second.getFrameBank().get(), bank);
        EXPECT_EQ (second.getAccent(), outputAccent);
    }

    GraphiteKnobLookAndFeel third (vensa::palette::amber);
    EXPECT_EQ (third.getFrameBank().get(), bank);
    EXPECT_EQ (&GraphiteKnobLookAndFeel::shadowImage (false), zero);
    EXPECT_EQ (&GraphiteKnobLookAndFeel::shadowImage (true), two);
    EXPECT_NE (zero, two);

    const auto counts = GraphiteKnobLookAndFeel::buildCounts();
    EXPECT_EQ (counts.frameBank, 1);
    EXPECT_EQ (counts.shadowProfile0, 1);
    EXPECT_EQ (counts.shadowProfile2, 1);

    ASSERT_EQ (bank->frames.size(), (size_t) veltrin::knob::frameCount);
    EXPECT_EQ (bank->frames[0].getWidth(), 192);
    EXPECT_EQ (zero->getWidth(), 384);
    EXPECT_EQ (two->getHeight(), 384);
}

// A fresh process (the threadsafe death-test style re-runs this binary for the
// child), so the two threads really are the first users.
TEST (LookAndFeelKnobGraphite, TwoConcurrentFirstUsesGetTheSameObjects)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // The block runs in a child process whose failed checks would not reach this one, so its
    // verdict travels as the exit code: 0 for success, 1 otherwise.
    EXPECT_EXIT (
        {
            const auto before = GraphiteKnobLookAndFeel::buildCounts();
            const void* banks[2] {};
            const void* shadows[2] {};

            // A look-and-feel is a message-thread object, so both are built on one
            // thread; the other is first to ask for the profile-2 shadow meanwhile.
            std::thread threads[2];
            threads[0] = std::thread (
                [&banks, &shadows]
                {
                    shadows[0] = &GraphiteKnobLookAndFeel::shadowImage (false);
                    const GraphiteKnobLookAndFeel ordinary (ordinaryAccent), output (outputAccent);
                    // Both instances end with this lambda, so their bank addresses are kept as
                    // void pointers that are later only compared.
                    banks[0] = ordinary.getFrameBank().get();
                    banks[1] = output.getFrameBank().get();
                });
            threads[1] = std::thread ([&shadows] { shadows[1] = &GraphiteKnobLookAndFeel::shadowImage (true); });

            for (auto& t : threads)
                t.join();

            const auto after = GraphiteKnobLookAndFeel::buildCounts();
            const bool ok = before.frameBank == 0 && before.shadowProfile0 == 0 && after.frameBank == 1
                            && after.shadowProfile0 == 1 && after.shadowProfile2 == 1 && banks[0] == banks[1]
                            && banks[0] != nullptr && shadows[0] == &GraphiteKnobLookAndFeel::shadowImage (false)
                            && shadows[1] == &GraphiteKnobLookAndFeel::shadowImage (true);
            std::exit (ok ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST (LookAndFeelKnobGraphite, NoArcAtTheStartAndAccentsDifferOnlyInTheArc)
{
    GraphiteKnobLookAndFeel ordinary (ordinaryAccent);
    GraphiteKnobLookAndFeel output (outputAccent);
    // The centre is 31.5 and the image square is 50.826 wide, so it runs from about 6.1 to 56.9;
    // the probes at 2 and 60 lie outside it.
    const juce::Rectangle<int> box (8, 8, 47, 47);

    const auto atZero = paintKnob (ordinary, box, 0.0f);
    EXPECT_TRUE (identical (atZero, paintKnob (output, box, 0.0f)));
    EXPECT_TRUE (identical (atZero, paintKnob (ordinary, box, 0.0001f)));   // the arc starts above 0.0001

    // The knob image is drawn: the cap's centre, nothing outside the image square.
    const auto centre = atZero.getPixelAt (31, 31);
    // The bank's own centre pixel is (45, 47, 47); the tolerance leaves room for scaling the 192
    // pixel frame down to about 51.
    EXPECT_NEAR (centre.getRed(), 45, 3);
    EXPECT_NEAR (centre.getGreen(), 47, 3);
    EXPECT_EQ (centre.getAlpha(), 255);
    EXPECT_EQ (atZero.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (atZero.getPixelAt (60, 60).getAlpha(), 0);

    const auto full = paintKnob (ordinary, box, 1.0f);
    const auto fullOutput = paintKnob (output, box, 1.0f);
    EXPECT_FALSE (identical (full, fullOutput));

    // The arc of a full sweep runs from the start angle to the end on radius r - 1.2;
    // the bottom gap between them stays the knob's own pixels.
    const float cx = 8 + 3 + 20.5f, cy = cx, arcRadius = 20.5f - 1.2f;
    for (const float a : { startAngle + 0.3f, startAngle + 2.0f, endAngle - 0.3f })
    {
        const auto p = onArc (cx, cy, arcRadius, a);
        EXPECT_NE (full.getPixelAt (p.x, p.y), atZero.getPixelAt (p.x, p.y)) << a;
        // The two images also show different poses, frames 210 and 30, so a changed pixel alone
        // would not prove an arc. The strong blue does, as the accent's blue is 240.
        EXPECT_GT (full.getPixelAt (p.x, p.y).getBlue(), 150) << a;
    }

    // At angle pi the point falls in pixel (31, 50). The knob has turned between the two images,
    // so equality also needs a spot whose colour does not turn with it.
    const auto gap = onArc (cx, cy, arcRadius, juce::MathConstants<float>::pi);
    EXPECT_EQ (full.getPixelAt (gap.x, gap.y), atZero.getPixelAt (gap.x, gap.y));

    // Half way, the arc stops at twelve o'clock.
    const auto half = paintKnob (ordinary, box, 0.5f);
    const auto beyond = onArc (cx, cy, arcRadius, 0.6f);
    EXPECT_EQ (half.getPixelAt (beyond.x, beyond.y), atZero.getPixelAt (beyond.x, beyond.y));
}

TEST (LookAndFeelKnobGraphite, AmberAccentUsesTheGlowColours)
{
    GraphiteKnobLookAndFeel amber (vensa::palette::amber);
    // Alpha 254 instead of 255 is the smallest possible change, and it must already give a
    // different arc.
    GraphiteKnobLookAndFeel nearlyAmber (vensa::palette::amber.withAlpha ((juce::uint8) 254));
    const juce::Rectangle<int> box (8, 8, 47, 47);

    const auto image = paintKnob (amber, box, 1.0f);
    const auto other = paintKnob (nearlyAmber, box, 1.0f);
    EXPECT_FALSE (identical (image, other));   // the test is an exact ARGB match

    // Warm where the blue accent is cool, on the same arc pixel.
    GraphiteKnobLookAndFeel blue (ordinaryAccent);
    const auto p = onArc (31.5f, 31.5f, 19.3f, startAngle + 1.0f);
    const auto warm = image.getPixelAt (p.x, p.y);
    const auto cool = paintKnob (blue, box, 1.0f).getPixelAt (p.x, p.y);
    EXPECT_GT (warm.getRed(), warm.getBlue() + 20);
    EXPECT_GT (cool.getBlue(), cool.getRed() + 20);
}

TEST (LookAndFeelKnobGraphite, NonFiniteValueDrawsFrameZeroWithoutArc)
{
    GraphiteKnobLookAndFeel look (ordinaryAccent);
    const juce::Rectangle<int> box (8, 8, 47, 47);
    constexpr float pi = juce::MathConstants<float>::pi;

    // The reference needs frame 0 and, with position 0, no arc. Float -pi itself lies just below
    // double -pi and would wrap to frame 240, so the start is pulled in a little: it lands 0.012
    // of a step above frame 0 and rounds down.
    const auto frameZero = paintKnob (look, box, 0.0f, -pi * 0.9999f, 0.0f);
    ASSERT_EQ (frameIndexForAngle ((double) (-pi * 0.9999f)), 0);

    for (const float bad : { std::nanf (""), std::numeric_limits<float>::infinity() })
        EXPECT_TRUE (identical (paintKnob (look, box, std::nanf (""), bad, endAngle), frameZero)) << bad;

    EXPECT_TRUE (identical (paintKnob (look, box, std::nanf ("")), frameZero));
}

TEST (LookAndFeelKnobGraphite, TinyAndNonSquareBoxes)
{
    GraphiteKnobLookAndFeel look (ordinaryAccent);

    // 6 x 6: a 2.58 px knob on (13, 13); the arc radius -1.2 must not break drawing.
    const auto tiny = paintKnob (look, { 10, 10, 6, 6 }, 1.0f);
    // The knob's square covers 11.71 to 14.29, so pixel 12 lies inside it and pixel 20 does not.
    EXPECT_GT (tiny.getPixelAt (12, 12).getAlpha(), 0);
    EXPECT_EQ (tiny.getPixelAt (20, 20).getAlpha(), 0);

    // The rest of a wide box stays untouched.
    const auto wide = paintKnob (look, { 0, 0, 100, 40 }, 0.0f, startAngle, endAngle, { 100, 40 });
    // The square is 41.796 wide about x = 50, from 29.1 to 70.9, so the four columns probed below
    // lie outside it.
    EXPECT_EQ (wide.getPixelAt (50, 20).getAlpha(), 255);
    for (const int x : { 0, 20, 80, 99 })
        EXPECT_EQ (wide.getPixelAt (x, 20).getAlpha(), 0) << x;
}
