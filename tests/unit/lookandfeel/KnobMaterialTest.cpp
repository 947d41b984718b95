#include "lookandfeel/knob/KnobMaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace veltrin::knob;

namespace
{
    SurfaceSample capSample (double x, double y)
    {
        SurfaceSample s;
        s.t = 3.065;
        s.hitX = x;
        s.hitY = y;
        s.hitZ = 0.935;
        s.normalZ = 1.0;
        s.onCap = true;
        return s;
    }

    SurfaceSample sideSample (double z)
    {
        SurfaceSample s;
        s.t = 4.0 - z;
        s.hitX = 0.0;
        s.hitY = -0.65;
        s.hitZ = z;
        s.normalY = -1.0;
        return s;
    }

    SurfaceSample withColour (SurfaceSample s, Rgba c)
    {
        s.colourR = c.r;
        s.colourG = c.g;
        s.colourB = c.b;
        s.colourA = c.a;
        return s;
    }

    const Vec3 straightDown { 0.0, 0.0, 1.0 };
}

TEST (LookAndFeelKnobMaterial, GrainIsAFixedHashOfThePoint)
{
    struct Case
    {
        double x, y, expected;
    };

    const Case cases[] = {
        { 0.0, 0.0, 0.041878386 },
        { 0.1, -0.2, 0.070046540 },
        { -0.5, 0.25, 0.284466316 },
        { 0.3, 0.7, -0.357419699 },   // ix 2010, iy 4690
    };

    for (const auto& c : cases)
        EXPECT_NEAR (grain (c.x, c.y), c.expected, 1e-9) << c.x << ", " << c.y;

    // Truncation towards zero: the point just inside a cell shares its grain.
    EXPECT_EQ (grain (-0.5 / 6700.0, 0.0), grain (0.0, 0.0));

    // Out-of-range input is not undefined behaviour; it stays in range.
    constexpr auto inf = std::numeric_limits<double>::infinity();
    for (const double bad : { std::nan (""), inf, -inf, 1e300 })
    {
        const double g = grain (bad, bad);
        EXPECT_GE (g, -0.5);
        EXPECT_LE (g, 0.5);
    }
    EXPECT_EQ (grain (std::nan (""), 0.0), grain (0.0, 0.0));
}

TEST (LookAndFeelKnobMaterial, KnurlBandMask)
{
    KnobParams tall;
    KnobParams low;
    low.profile = 1;
    KnobParams smooth;
    smooth.knurled = false;

    struct Case
    {
        const KnobParams* params;
        SurfaceSample sample;
        double expected;
    };

    const Case cases[] = {
        { &tall, capSample (0.1, 0.1), 0.0 }, { &smooth, sideSample (0.5), 0.0 },
        { &tall, sideSample (0.1975), 0.5 },   // middle of the lower ramp
        { &tall, sideSample (0.5), 1.0 },     { &tall, sideSample (0.185), 0.0 },
        { &tall, sideSample (0.908), 0.5 },   // middle of the upper ramp
        { &tall, sideSample (0.95), 0.0 },    { &low, sideSample (0.1725), 0.5 },
        { &low, sideSample (0.3), 1.0 },      { &low, sideSample (0.5), 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (knurlBandMask (c.sample, *c.params), c.expected, 1e-12)
            << "profile " << c.params->profile << " z " << c.sample.hitZ;
}

TEST (LookAndFeelKnobMaterial, PlainCapInFlatView)
{
    // v = 0.151331 from the lights, then the grain, +0.015 and the sheen.
    const KnobParams p;
    const auto c = shadeMaterial (capSample (0.0, 0.0), straightDown, p, 1.0);
    const double v = 0.151331 + 0.004 * grain (0.0, 0.0) + 0.015 + 0.025 * std::exp (-0.25);

    EXPECT_NEAR (c.g, v, 1e-6);
    EXPECT_NEAR (c.r, 0.94 * v, 1e-6);
    EXPECT_NEAR (c.b, 0.995 * v, 1e-6);
    EXPECT_EQ (c.a, 1.0);

    // The centre pixel of the graphite bank.
    EXPECT_EQ ((int) (c.r * 255 + 0.5), 45);
    EXPECT_EQ ((int) (c.g * 255 + 0.5), 47);
    EXPECT_EQ ((int) (c.b * 255 + 0.5), 47);
}

TEST (LookAndFeelKnobMaterial, TurnedMetalCapIsBrightAndClamped)
{
    KnobParams p;
    p.plainCap = 0;
    const auto c = shadeMaterial (capSample (0.1, 0.2), straightDown, p, 1.0);

    EXPECT_GT (c.b, 0.4);
    EXPECT_LE (c.b, 1.0);
    EXPECT_DOUBLE_EQ (c.r, 0.965 * c.b);
    EXPECT_DOUBLE_EQ (c.g, 0.992 * c.b);
}

TEST (LookAndFeelKnobMaterial, KnurlGroovesTurnWithTheKnobAndTheLightStays)
{
    const KnobParams p;
    const auto s = sideSample (0.5);
    const auto at = [&] (double angle)
    {
        auto turned = p;
        turned.angle = angle;
        return shadeMaterial (s, straightDown, turned, 1.0).g;
    };

    // 24 grooves per turn: a turn by one groove pitch shows the same shade.
    const double pitch = 2.0 * 3.141592653589793 / 24.0;
    EXPECT_NEAR (at (0.0), at (pitch), 1e-9);
    EXPECT_GT (std::abs (at (0.0) - at (pitch / 2.0)), 1e-4);

    // Less key light gives a darker body.
    EXPECT_LT (shadeMaterial (s, straightDown, p, 0.0).g, shadeMaterial (s, straightDown, p, 1.0).g);
}

TEST (LookAndFeelKnobMaterial, FrameSampleMarks)
{
    const KnobParams tall;
    const auto capColour = shadeMaterial (capSample (0.0, 0.0), straightDown, tall, 1.0);

    // A miss comes back unchanged, whatever its stored colour.
    SurfaceSample miss;
    miss.colourR = 0.25;
    const auto missed = shadeFrameSample (miss, 1.0, tall);
    EXPECT_EQ (missed.r, 0.25);
    EXPECT_EQ (missed.a, 0.0);

    struct Case
    {
        double x, y, z, angle;
        bool groove;
    };
    constexpr double pi = 3.141592653589793;

    const Case cases[] = {
        { 0.0, 0.5, 0.935, 0.0, true },      // straight up at 0
        { 0.5, 0.0, 0.935, pi / 2, true },   // to the right at +90 degrees
        { -0.5, 0.0, 0.935, -pi / 2, true }, { 0.0, 0.5, 0.935, pi / 2, false },
        { 0.0, 0.2, 0.935, 0.0, false },   // inside the groove's rounded end
        { 0.0, 0.0, 0.935, 1.3, false },   // the centre never changes
    };

    for (const auto& c : cases)
    {
        auto s = capSample (c.x, c.y);
        s.hitZ = c.z;
        s = withColour (s, capColour);
        const auto shaded = shadeFrameSample (s, c.angle, tall);

        if (c.groove)
        {
            EXPECT_NEAR (shaded.r, 0.016, 1e-12);
            EXPECT_NEAR (shaded.g, 0.019, 1e-12);
            EXPECT_NEAR (shaded.b, 0.02, 1e-12);
        }
        else
        {
            EXPECT_EQ (shaded.r, capColour.r) << c.x << ", " << c.y << " at " << c.angle;
            EXPECT_EQ (shaded.g, capColour.g);
        }

        EXPECT_EQ (shaded.a, 1.0);
    }

    // The skirt mark lies straight above the centre at angle 0, tinted.
    auto skirt = sideSample (0.1);
    skirt.hitY = 0.88;
    skirt.normalY = 0.6;
    skirt.normalZ = 0.8;
    skirt = withColour (skirt, shadeMaterial (skirt, straightDown, tall, 1.0));
    const auto marked = shadeFrameSample (skirt, 0.0, tall);
    const double lit = 0.82 + 0.15 * (0.6 * 0.9 + 0.8 * 0.7) / std::sqrt (1.3);
    EXPECT_NEAR (marked.r, lit * 0.87, 1e-12);
    EXPECT_NEAR (marked.g, lit * 0.89, 1e-12);
    EXPECT_NEAR (marked.b, lit * 0.83, 1e-12);

    // Profile 1 has no groove and no skirt mark but a bar on the top.
    KnobParams low;
    low.profile = 1;
    auto top = withColour (capSample (0.0, 0.5), capColour);
    top.hitZ = 0.419;
    EXPECT_EQ (shadeFrameSample (top, 0.0, low).r, capColour.r);
    top.hitY = 0.68;
    EXPECT_NEAR (shadeFrameSample (top, 0.0, low).r, 0.94 * 0.87, 1e-12);
    EXPECT_EQ (shadeFrameSample (top, 0.0, tall).r, capColour.r);   // profile 0 has no top bar
}
