/*
 * Draws a strip of cut stones by tracing a simplified light path through each one. A stone is a
 * set of planes: the crown on top, the girdle as its outline, and directions for the pavilion
 * below. Its centre, half-axes and depth must be set before build() makes the planes, because they
 * are scaled into the facets. For each sample inside the girdle, shade() adds light reflected by
 * the crown to light that enters, bounces twice and leaves again. The samples are tone mapped and
 * averaged over black.
 */
#include "PictureRenderers.h"
#include "PictureStudio.h"

namespace kelva_pictures
{
    namespace
    {
        /** A facet plane of the crown in the stone's unit frame (X, Y in -1..1 over
        its half-axes): z = (offset - slope (X cos a + Y sin a)), gx/gy its
        gradient per pixel. */
        struct Facet
        {
            // The defaults describe a level plane facing the viewer, and the table uses them with
            // only its offset changed.
            double cosA = 1, sinA = 0, slope = 0, offset = 0;
            double gx = 0, gy = 0;   // dz per pixel
            Vec3 normal { 0, 0, 1 };

            double height (double X, double Y) const noexcept { return offset - slope * (X * cosA + Y * sinA); }
        };

        /** A side of the girdle outline: X cos a + Y sin a <= reach. */
        struct Side
        {
            // perPixel is how fast the left-hand side grows per pixel straight towards the side;
            // dividing by it turns a distance in the unit frame into pixels.
            double cosA = 1, sinA = 0, reach = 1, perPixel = 1;
        };

        // facets and pavilionAngles are read at index 0 without a check, so build() must run
        // before any lookup.
        struct Stone
        {
            GemSettings settings;
            double cx = 0, cy = 0, ax = 1, ay = 1, depthPx = 1;
            std::vector<Facet> facets;
            std::vector<Side> girdle;
            std::vector<double> pavilionAngles;
            // Radians between a pavilion facet's normal and the downward axis.
            double pavilionTilt = 0.72;

            // Makes the plane at distance offset from the origin whose normal leans by polar from
            // the vertical towards azimuth. Polar must stay below a right angle, where tan and 1 /
            // cos blow up. With polar 0.46 and offset 1 the slope is about 0.495 and the height at
            // the centre about 1.116.
            void addFacet (double polar, double azimuth, double offset)
            {
                Facet f;
                f.cosA = std::cos (azimuth);
                f.sinA = std::sin (azimuth);
                f.slope = std::tan (polar);
                f.offset = offset / std::cos (polar);
                // z is in units of the crown height; the normal is in pixels.
                f.gx = -f.slope * f.cosA / ax;
                // Dividing by the half-axes turns slopes of the unit frame into slopes per pixel,
                // so a stretched stone gets correct edge distances and normals.
                f.gy = -f.slope * f.sinA / ay;
                // The normal of a height field is (-dz/dx, -dz/dy, 1); depthPx first brings z to
                // pixels too.
                f.normal = Vec3 { -f.gx * depthPx, -f.gy * depthPx, 1.0 }.normalised();
                facets.push_back (f);
            }

            void addSide (double azimuth, double reach)
            {
                Side s { std::cos (azimuth), std::sin (azimuth), reach, 1.0 };
                // With ax = 100 and azimuth 0 this is 0.01, so a gap of 0.05 to the side means 5
                // pixels.
                s.perPixel = std::hypot (s.cosA / ax, s.sinA / ay);
                girdle.push_back (s);
            }

            void build (SplitMix64& rng)
            {
                const auto pi = juce::MathConstants<double>::pi;
                const auto tw = settings.twist;
                // Height of the flat top. At tableSize 0.5 it is 0.77, and the first brilliant
                // tier drops below it about 0.70 of the way out; a higher table meets the crown
                // nearer the centre.
                const auto table = 0.62 + 0.3 * settings.tableSize;

                // Table first, so ties go to it.
                Facet top;
                top.offset = table;
                facets.push_back (top);

                if (settings.cut == GemSettings::Cut::brilliant)
                {
                    struct Tier
                    {
                        double polar;
                        int count;
                        double phase;
                    };
                    // All tiers lie at distance 1 from the origin, so they form a dome on which
                    // steeper tiers take over towards the rim. Phase is in steps of the tier: 0.5
                    // of 8 starts at 22.5 degrees, between the facets that the next tier puts at 0
                    // and 45.
                    const Tier tiers[] = {
                        { 0.46, 8, 0.5 }, { 0.70, 8, 0.0 }, { 0.95, 16, 0.5 }, { 1.18, 16, 0.0 }, { 1.36, 32, 0.5 }
                    };

                    for (const auto& tier : tiers)
                        for (int k = 0; k < tier.count; ++k)
                        {
                            const auto a = tw + 2.0 * pi * ((double) k + tier.phase) / tier.count;
                            // A little irregularity, as a hand-finished carving has.
                            addFacet (tier.polar + rng.uniform (-0.015, 0.015), a + rng.uniform (-0.01, 0.01), 1.0);
                        }

                    // The sides ignore the twist. Four of them thus face along the axes and hold
                    // the outline to exactly the half-axes, which keeps the aspect that
                    // checkGemstones() measures.
                    for (int k = 0; k < 32; ++k)
                        addSide (2.0 * pi * k / 32.0, 1.0);

                    // The quarter step keeps the pavilion facets out of line with the crown's.
                    for (int k = 0; k < 16; ++k)
                        pavilionAngles.push_back (tw + 2.0 * pi * (k + 0.25) / 16.0);
                }
                else
                {
                    // Steps parallel to the sides, with cut corners.
                    const double polars[] = { 0.55, 0.86, 1.12, 1.34 };
                    // Corners are cut along |X| + |Y| = 1.30, so each straight side runs from -0.3
                    // to 0.3. Divided by the root of 2 this becomes a diagonal reach of about
                    // 0.919.
                    const auto corner = 1.30;

                    for (auto polar : polars)
                        for (int k = 0; k < 8; ++k)
                        {
                            const auto a = pi * 0.25 * k;
                            // Even k gives facets parallel to the long sides, odd k those over the
                            // cut corners.
                            addFacet (polar + rng.uniform (-0.01, 0.01), a,
                                      (k % 2 == 0) ? 1.0 : corner / std::sqrt (2.0) * 1.02);
                        }

                    for (int k = 0; k < 8; ++k)
                        addSide (pi * 0.25 * k, (k % 2 == 0) ? 1.0 : corner / std::sqrt (2.0));

                    for (int k = 0; k < 8; ++k)
                        pavilionAngles.push_back (pi * 0.25 * k);

                    pavilionTilt = 0.80;
                }
            }

            /** Index of the facet on top at (X, Y); also the distance in pixels to the
            nearest facet edge. */
            int facetAt (double X, double Y, double& edgePx) const noexcept
            {
                int best = 0;
                // The crown is the space below all planes, so the lowest plane at a point is the
                // visible one. The loop keeps the two lowest: the winner for shading and the
                // runner-up for the distance to their joint. The strict comparison lets the
                // earlier facet win a tie.
                auto z1 = facets[0].height (X, Y), z2 = std::numeric_limits<double>::max();
                int second = -1;

                for (int i = 1; i < (int) facets.size(); ++i)
                {
                    const auto z = facets[(size_t) i].height (X, Y);

                    if (z < z1)
                    {
                        z2 = z1;
                        second = best;
                        z1 = z;
                        best = i;
                    }
                    else if (z < z2)
                    {
                        z2 = z;
                        second = i;
                    }
                }

                // Stands for no edge nearby, which also holds when the two planes are parallel.
                // The glint that shade() adds then vanishes.
                edgePx = 1e9;

                if (second >= 0)
                {
                    const auto& a = facets[(size_t) best];
                    const auto& b = facets[(size_t) second];
                    // The two heights approach each other at this rate per pixel, so a gap of 0.02
                    // at 0.01 per pixel puts the joint 2 pixels away.
                    const auto g = std::hypot (b.gx - a.gx, b.gy - a.gy);
                    if (g > 0)
                        edgePx = (z2 - z1) / g;
                }

                return best;
            }

            /** How far (pixels) inside the girdle the point is; negative outside. */
            double girdleInset (double X, double Y) const noexcept
            {
                // The outline is convex, so the tightest side decides; one side exceeded is enough
                // to make the result negative.
                auto inset = std::numeric_limits<double>::max();
                for (const auto& s : girdle)
                    inset = std::min (inset, (s.reach - (X * s.cosA + Y * s.sinA)) / s.perPixel);
                return inset;
            }

            Vec3 pavilionNormal (double X, double Y) const noexcept
            {
                // The facet below a point is the one whose direction is nearest to it.
                const auto angle = std::atan2 (Y, X);
                auto best = pavilionAngles[0];
                // Larger than any difference possible below, so the first angle is always
                // accepted.
                auto bestDiff = 10.0;

                for (auto a : pavilionAngles)
                {
                    // The remainder folds the difference into half a turn either way: 350 and 10
                    // degrees are 20 apart, not 340.
                    const auto diff = std::abs (std::remainder (angle - a, 2.0 * juce::MathConstants<double>::pi));
                    if (diff < bestDiff)
                    {
                        bestDiff = diff;
                        best = a;
                    }
                }

                const auto s = std::sin (pavilionTilt);
                // A unit vector pointing outwards and down, away from the viewer.
                return Vec3 { s * std::cos (best), s * std::sin (best), -std::cos (pavilionTilt) };
            }

            Vec3 shade (double px, double py, const Studio& studio, double cameraDistance) const noexcept
            {
                // Facet lookups use the unit frame, while directions to the camera stay in pixels.
                const auto X = (px - cx) / ax, Y = (py - cy) / ay;
                double edgePx = 0;
                const auto& facet = facets[(size_t) facetAt (X, Y, edgePx)];
                const auto n = facet.normal;
                // A camera at a finite distance: the view turns across a facet, so facets shade.
                const auto view = Vec3 { px - cx, py - cy, -cameraDistance }.normalised();
                const auto ior = settings.ior;
                // Reflectance seen head-on: an index of 1.5 gives 0.04, and 2.4 about 0.17.
                const auto f0 = ((ior - 1) / (ior + 1)) * ((ior - 1) / (ior + 1));

                // Light reflected by the crown.
                const auto reflected = reflect (view, n);
                // Uses n.z as the cosine, which treats the viewer as straight overhead and ignores
                // the small turn of the view.
                const auto fresnel = schlick (n.z, f0);
                Vec3 colour = studio (reflected) * fresnel;

                // Light that comes back out after two pavilion bounces.
                Vec3 inside;
                // If no ray enters, the colour keeps the surface reflection alone.
                if (refract (view, n, 1.0 / ior, inside))
                {
                    auto t = inside;
                    auto x = X, y = Y;
                    // An estimated length in the unit frame, longest where the stone is thickest:
                    // 0.6 at the centre and 0.3 at the unit circle. Two bounces add 1.1, so light
                    // entering at the centre travels 1.7.
                    auto path = 0.6 * (1.0 - 0.5 * (X * X + Y * Y));

                    // Down to the pavilion, across to its far side, and back up.
                    for (int bounce = 0; bounce < 2; ++bounce)
                    {
                        // A short hop down to the near pavilion facet, then a long one across to
                        // the far side.
                        const auto reach = bounce == 0 ? 0.35 : 0.9;
                        x += t.x * reach;
                        y += t.y * reach;
                        const auto r = std::hypot (x, y);
                        // Pulls a point that left the stone back inside the rim, keeping its
                        // direction from the centre.
                        if (r > 0.97)
                        {
                            x *= 0.97 / r;
                            y *= 0.97 / r;
                        }
                        const auto pav = pavilionNormal (x, y);
                        // Reflects only a ray heading out through the facet; one already moving
                        // away from it keeps its course.
                        if (t.dot (pav) > 0)
                            t = reflect (t, pav);
                        path += 0.55;
                    }

                    // The last hop leads up to the crown, and the clamp keeps the exit point
                    // within the stone's box for the facet lookup.
                    x = juce::jlimit (-0.95, 0.95, x + t.x * 0.4);
                    y = juce::jlimit (-0.95, 0.95, y + t.y * 0.4);
                    double unused = 0;
                    const auto exitNormal = facets[(size_t) facetAt (x, y, unused)].normal;

                    const auto absorb = settings.absorption;
                    // Light fades exponentially with the path, per channel, which gives the stone
                    // its colour. An absorption of 1 over a path of 1.7 leaves about 18 %.
                    const Vec3 transmittance { std::exp (-absorb.x * path), std::exp (-absorb.y * path),
                                               std::exp (-absorb.z * path) };
                    Vec3 light;

                    // Fire: each channel leaves at its own index.
                    const double spread[] = { -0.012, 0.0, 0.014 };
                    for (int c = 0; c < 3; ++c)
                    {
                        Vec3 out;
                        double value;
                        // The ray now meets the crown from below, so the normal is flipped and the
                        // ratio is the stone's index instead of its inverse. A ray still heading
                        // down, or one that is totally reflected, does not get out.
                        if (t.z > 0 && refract (t, exitNormal * -1.0, ior + spread[c], out))
                        {
                            const auto env = studio (out);
                            value = (c == 0 ? env.x : c == 1 ? env.y : env.z) * (1.0 - schlick (t.z, f0));
                        }
                        else
                        {
                            value = 0.03;   // trapped light: a dark facet
                        }
                        (c == 0 ? light.x : c == 1 ? light.y : light.z) = value;
                    }

                    // The weight is what the surface did not reflect, so the two shares together
                    // never exceed the incoming light.
                    colour += light * transmittance * (1.0 - fresnel);
                }

                // Polished facet junctions catch a little light.
                colour += Vec3 { 1, 1, 1 } * (0.05 * std::exp (-edgePx * edgePx / 0.8));

                // Raises each channel to a least value before tone mapping, so unlit facets still
                // show the body colour. checkGemstones() rejects a stone whose interior falls
                // below 22.
                const auto floor = settings.bodyFloor;
                return { std::max (colour.x, floor.x), std::max (colour.y, floor.y), std::max (colour.z, floor.z) };
            }
        };
    }

    juce::Image renderCarvedGemstones (const GemstoneSettings& s, double accentAspect)
    {
        const auto count = (int) s.gems.size();
        juce::Image image (juce::Image::RGB, s.tile * count, s.tile, true, juce::SoftwareImageType());
        const auto usable = (double) (s.tile - 2 * s.margin);

        std::vector<Stone> stones;
        for (int i = 0; i < count; ++i)
        {
            Stone stone;
            stone.settings = s.gems[(size_t) i];
            // An aspect of zero or less in the settings means that the stone takes the accent
            // glyph's.
            const auto aspect = stone.settings.aspect > 0 ? stone.settings.aspect : accentAspect;
            stone.cx = s.tile * i + s.tile * 0.5;
            stone.cy = s.tile * 0.5;
            // The longer side fills the usable square. With 360 usable pixels, aspect 0.8 gives
            // half-axes of 144 and 180, and 1.25 gives 180 and 144.
            stone.ax = aspect >= 1 ? usable * 0.5 : usable * 0.5 * aspect;
            stone.ay = aspect >= 1 ? usable * 0.5 / aspect : usable * 0.5;
            stone.depthPx = stone.settings.depth * std::min (stone.ax, stone.ay);
            // Each stone has its own generator, so changing one gem leaves the irregularities of
            // the others as they were.
            SplitMix64 rng (stone.settings.seed);
            stone.build (rng);
            stones.push_back (std::move (stone));
        }

        Studio studio;
        studio.lampPower = 3.5;
        studio.wallGlow = 0.25;
        const auto cameraDistance = 2.5 * s.tile;
        const auto ss = std::max (1, s.supersampling);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        // A row writes only its own pixels and reads stones and studio without changing them, so
        // rows do not depend on one another.
        forEachRow (s.tile,
                    [&] (int y)
                    {
                        for (int x = 0; x < image.getWidth(); ++x)
                        {
                            const auto& stone = stones[(size_t) juce::jlimit (0, count - 1, x / s.tile)];
                            auto* p = reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (x, y));

                            // The ground stays exactly black: only samples inside the girdle count.
                            const auto X = (x + 0.5 - stone.cx) / stone.ax, Y = (y + 0.5 - stone.cy) / stone.ay;
                            // A quick way out for the ground. A sample lies less than 0.71 pixels
                            // from the pixel's centre, so at 1.5 pixels outside none can reach the
                            // stone.
                            if (stone.girdleInset (X, Y) < -1.5)
                            {
                                p->setARGB (255, 0, 0, 0);
                                continue;
                            }

                            Vec3 sum;
                            int covered = 0;

                            for (int sy = 0; sy < ss; ++sy)
                                for (int sx = 0; sx < ss; ++sx)
                                {
                                    const auto px = x + (sx + 0.5) / ss, py = y + (sy + 0.5) / ss;

                                    // A skipped sample adds nothing to the sum and so counts as
                                    // black.
                                    if (stone.girdleInset ((px - stone.cx) / stone.ax, (py - stone.cy) / stone.ay) < 0)
                                        continue;

                                    const auto c = stone.shade (px, py, studio, cameraDistance);
                                    sum += Vec3 { toneMap (c.x * 1.6), toneMap (c.y * 1.6), toneMap (c.z * 1.6) };
                                    ++covered;
                                }

                            // Divides by all samples, not just the covered ones, so the rim fades
                            // into the ground: at supersampling 4, a pixel with 10 of 16 samples
                            // inside gets 10/16 of the brightness.
                            const auto k = 1.0 / (ss * ss);
                            p->setARGB (255, toByte (sum.x * k), toByte (sum.y * k), toByte (sum.z * k));
                        }
                    });

        return image;
    }
}
