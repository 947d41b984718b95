/*
 * Builds the images of a knob by casting rays at a stack of cone segments plus a flat cap. A
 * Camera gives each ray, traceKnob finds the nearest hit, and traceRow stores the shaded hit and
 * the ground shadow in a SurfaceGrid with twice the image's resolution. renderFrame then averages
 * 2 x 2 samples per pixel and lets shadeFrameSample redraw what depends on the turn. A plain knob
 * shares one grid between its frames, while a lobed one traces a grid per frame. Shadow images
 * skip tracing and evaluate GroundShadow directly. Parallel loops share read-only inputs, and each
 * index writes its own row or frame.
 */
#include "lookandfeel/knob/KnobFrameBank.h"
#include "lookandfeel/knob/ParallelImageBuild.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace veltrin::knob
{

    namespace
    {
        constexpr double pi = juce::MathConstants<double>::pi;

        double square (double u) noexcept { return u * u; }
        double clamp01 (double u) noexcept { return std::min (std::max (u, 0.0), 1.0); }

        constexpr int profilePoints = 15;

        // The two arrays run in parallel: points i - 1 and i bound one cone segment, so 15 points
        // make 14 segments. Neighbouring heights must differ, because traceKnob divides by their
        // difference. Heights may fall again, which makes the surface fold over.
        struct ProfileTable
        {
            std::array<double, profilePoints> radius, height;
            double capHeight, capRadius;
        };

        const ProfileTable& profileTable (int profile) noexcept
        {
            static const ProfileTable tall { { 1.0, 1.0, 0.992, 0.963, 0.792, 0.734, 0.721, 0.642, 0.624, 0.618, 0.608,
                                               0.594, 0.574, 0.55, 0.545 },
                                             { 0.022, 0.037, 0.058, 0.082, 0.132, 0.155, 0.18, 0.77, 0.878, 0.916,
                                               0.944, 0.961, 0.963, 0.946, 0.935 },
                                             0.935,
                                             0.545 };

            static const ProfileTable low {
                { 1.0, 1.0, 0.994, 0.983, 0.877, 0.8, 0.786, 0.781, 0.835, 0.859, 0.861, 0.854, 0.836, 0.797, 0.785 },
                { 0.022, 0.04, 0.058, 0.073, 0.114, 0.132, 0.165, 0.286, 0.289, 0.31, 0.365, 0.4, 0.426, 0.432, 0.419 },
                0.419,
                0.785
            };

            static const ProfileTable flanged { { 1.0, 1.0, 0.992, 0.97, 0.94, 0.915, 0.89, 0.839, 0.78, 0.72, 0.679,
                                                  0.616, 0.582, 0.4, 0.0 },
                                                { 0.022, 0.04, 0.058, 0.062, 0.135, 0.235, 0.32, 0.387, 0.402, 0.425,
                                                  0.432, 0.382, 0.392, 0.384, 0.378 },
                                                0.935,
                                                0.545 };

            // A profile number other than 1 or 2 falls back to the tall table, so the reference is
            // valid for every input.
            return profile == 1 ? low : (profile == 2 ? flanged : tall);
        }

        double clampedTiltRadians (const KnobParams& p) noexcept
        {
            // Camera and GroundShadow both take the tilt from here, so they agree on the limits:
            // 70 degrees is treated as 50, and a negative tilt as 0.
            return std::min (std::max (p.tiltDegrees, 0.0), 50.0) * pi / 180.0;
        }

        //==============================================================================
        /** The orthographic camera of a grid of 2N x 2N rays. */
        struct Camera
        {
            Camera (int gridSize, const KnobParams& p) noexcept : twoN (2 * gridSize), extent (p.extent)
            {
                const double tilt = clampedTiltRadians (p);
                s = std::sin (tilt);
                c = std::cos (tilt);
                // Shifts the view up as the knob tilts: 0 when seen from straight above and
                // exactly 0.14 at 22 degrees.
                yOffset = 0.14 * s / std::sin (22.0 * pi / 180.0);
            }

            // Samples sit at cell centres, hence the 0.5. With twoN = 768 and extent 2.25, column
            // 0 lies at (0.5 / 768 * 2 - 1) * 2.25 = -2.247. planeY negates the same mapping so
            // that row 0 gets the largest y.
            double planeX (int column) const noexcept { return ((column + 0.5) / twoN * 2.0 - 1.0) * extent; }
            double planeY (int row) const noexcept { return yOffset + (1.0 - (row + 0.5) / twoN * 2.0) * extent; }

            // The plane's up vector is (0, c, s), and the ray starts 4 units back along view().
            // Without tilt this is (x, y, 4) looking along -z, so a surface at height 0.935 is met
            // at t = 3.065.
            Vec3 origin (double x, double y) const noexcept { return { x, y * c - 4.0 * s, y * s + 4.0 * c }; }
            Vec3 direction() const noexcept { return { 0.0, s, -c }; }
            Vec3 view() const noexcept { return { 0.0, -s, c }; }

            int twoN;
            double extent, s = 0, c = 1, yOffset = 0;
        };

        //==============================================================================
        /** The drop shadow on the ground, a function of the ray's plane point only. */
        class GroundShadow
        {
        public:
            GroundShadow (const Camera& cameraToUse, const KnobParams& p)
                : camera (cameraToUse), cast (p.castShadow), flat (clampedTiltRadians (p) < 1e-6)
            {
                // The disc list serves the flat view alone; at() uses a closed formula for tilted
                // views.
                if (! (cast && flat))
                    return;

                const auto& table = profileTable (p.profile);

                for (int i = 1; i < profilePoints; ++i)
                {
                    // Cuts each segment into five discs, ends included, so the shadow has no gaps
                    // between table points. Joints occur twice, which is harmless because at()
                    // takes a minimum.
                    for (int j = 0; j <= 4; ++j)
                    {
                        const double u = j / 4.0;
                        const double r = (1.0 - u) * table.radius[(size_t) i - 1] + u * table.radius[(size_t) i];
                        const double h = (1.0 - u) * table.height[(size_t) i - 1] + u * table.height[(size_t) i];
                        // The flat key light points along (0, 0.9, 0.7), so a disc at height h
                        // casts its shadow h * 0.9 / 0.7 towards -y, with a blur that grows with
                        // h. For h = 0.935 the shift is 1.202 and the softness 0.160.
                        discs.push_back ({ 0.0, -h * 0.9 / 0.7, r, 0.145 * h + 0.024 });
                    }
                }
            }

            double at (double x, double y) const noexcept
            {
                if (! cast)
                    return 0.0;

                // Dividing y by the cosine of the tilt undoes the foreshortening, so k is about
                // the distance from the axis on the ground. The floor of 0.7 takes over beyond
                // roughly 45.6 degrees.
                const double k = std::sqrt (x * x + square (y / std::max (camera.c, 0.7)));

                if (! flat)
                {
                    // Tilted views add a contact shadow around the base and a fainter ellipse
                    // centred at (0.11, -0.17). Their peaks of 0.5 and 0.29 would sum to 0.79, so
                    // the result is capped at 0.77.
                    const double l = std::sqrt (square ((x - 0.11) / 1.03) + square ((y + 0.17) / 0.85));
                    return std::max (
                        std::min (0.5 * std::exp (-std::pow (k / 1.005, 12.0)) + 0.29 * std::exp (-std::pow (l, 6.0)),
                                  0.77),
                        0.0);
                }

                // The smallest signed edge distance, measured in units of each disc's own
                // softness, decides the cast shadow. It is negative inside a disc.
                double nearest = 1e9;
                for (const auto& disc : discs)
                    nearest = std::min (nearest, (std::sqrt (square (x - disc.cx) + square (y - disc.cy)) - disc.radius)
                                                     / disc.softness);

                const double ring = 0.55 * std::exp (-square (std::max (k - 1.0, 0.0) / 0.038));
                // erfc runs from 2 deep inside to 1 on the edge and 0 far outside, giving 0.58,
                // 0.29 and 0. Multiplying the light let through by both shadows, instead of adding
                // them, keeps the result below 1: at most 1 - 0.42 * 0.45 = 0.811.
                return 1.0 - (1.0 - 0.29 * std::erfc (nearest)) * (1.0 - ring);
            }

        private:
            struct Disc
            {
                double cx, cy, radius, softness;
            };

            // Held by reference, so the camera must outlive the shadow. traceGrid and
            // renderShadowImage declare the camera first for this reason.
            const Camera& camera;
            const bool cast, flat;
            std::vector<Disc> discs;
        };

        //==============================================================================
        double keyLightVisibilityAt (const SurfaceSample& hit, const KnobParams& p) noexcept
        {
            // Self-shadowing is traced for the sides of an untilted knob; the cap and tilted views
            // count as fully lit.
            if (! (p.tiltDegrees <= 1e-6) || hit.onCap)
                return 1.0;

            // Lifts the start off the surface along the normal. traceKnob accepts any t > 0, so a
            // ray starting on the surface itself could hit it again at once.
            const Vec3 start { hit.hitX + 0.002 * hit.normalX, hit.hitY + 0.002 * hit.normalY,
                               hit.hitZ + 0.002 * hit.normalZ };
            double visibility = 0.0;

            // Casts 25 rays in a small fan around the flat key light's direction, each worth 0.04,
            // which gives soft edges: with 10 rays blocked the result is 0.6. The directions need
            // no normalising, as only hit or miss matters. The centre must stay in step with
            // keyLight.
            for (int ii = -2; ii <= 2; ++ii)
                for (int jj = -2; jj <= 2; ++jj)
                    if (traceKnob (start, { 0.045 * jj, 0.9 + 0.045 * ii, 0.7 }, p).t > 1e8)
                        visibility += 0.04;

            return visibility;
        }

        // The one routine that fills grid row r, whichever driver runs it.
        void traceRow (int row, const Camera& camera, const GroundShadow& ground, const KnobParams& p,
                       SurfaceSample* out) noexcept
        {
            const double y = camera.planeY (row);

            for (int column = 0; column < camera.twoN; ++column)
            {
                const double x = camera.planeX (column);
                auto sample = traceKnob (camera.origin (x, y), camera.direction(), p);

                // A miss leaves the colour fields as a fresh sample has them. renderFrame tells
                // knob from ground by colourA, so nothing may be shaded here for a miss.
                if (sample.t < 1e8)
                {
                    sample.keyLightVisibility = keyLightVisibilityAt (sample, p);
                    const auto colour = shadeMaterial (sample, camera.view(), p, sample.keyLightVisibility);
                    sample.colourR = colour.r;
                    sample.colourG = colour.g;
                    sample.colourB = colour.b;
                    sample.colourA = colour.a;
                }

                sample.shadow = ground.at (x, y);
                out[column] = sample;
            }
        }

        std::vector<SurfaceSample> traceGrid (int n, const KnobParams& p, int workers)
        {
            const Camera camera (n, p);
            const GroundShadow ground (camera, p);

            // Allocated at full size before the loop, so that rows can be filled in any order
            // through raw pointers without the vector moving or needing a lock.
            std::vector<SurfaceSample> samples ((size_t) camera.twoN * (size_t) camera.twoN);

            skin::forEachIndex (
                camera.twoN, workers,
                [&] (int row)
                { traceRow (row, camera, ground, p, samples.data() + (size_t) row * (size_t) camera.twoN); });

            return samples;
        }

        // Adding 0.5 turns the truncating cast into rounding, and the clamp must come first so
        // that the value fits a byte: 0.5 gives 128, and 1.2 gives 255.
        juce::uint8 toByte (double v) noexcept { return (juce::uint8) (int) (clamp01 (v) * 255.0 + 0.5); }

        // The image starts cleared, which renderFrame relies on for pixels it skips. The software
        // type keeps the pixels in ordinary memory on every platform.
        juce::Image newImage (int n) { return juce::Image (juce::Image::ARGB, n, n, true, juce::SoftwareImageType()); }

        std::vector<juce::Image> renderFrames (const KnobParams& p, int size, int workers)
        {
            // A size of 500 becomes 384, which means a grid of 768 x 768 = 589,824 samples.
            const int n = std::min (std::max (size, 32), 384);
            std::vector<juce::Image> frames ((size_t) frameCount);

            if (p.lobed)
            {
                // The flutes turn with the knob: every frame traces its own grid.
                skin::forEachIndex (frameCount, workers,
                                    [&] (int k)
                                    {
                                        auto turned = p;
                                        turned.angle = frameAngle (k);
                                        // The grid runs on one worker because the outer loop
                                        // already spreads the frames. Its angle has to be the
                                        // frame's own, since the flutes' normals are fixed at
                                        // tracing time.
                                        frames[(size_t) k] = renderFrame (SurfaceGrid (n, turned, 1), k);
                                    });
            }
            else
            {
                // Without flutes the geometry is the same at every angle, so one grid serves all
                // frames and the workers go to its rows first, then to the frames.
                const SurfaceGrid grid (n, p, workers);

                skin::forEachIndex (frameCount, workers, [&] (int k) { frames[(size_t) k] = renderFrame (grid, k); });
            }

            return frames;
        }
    }

    //==============================================================================
    int frameIndexForAngle (double angle) noexcept
    {
        // The remainder brings the angle into -pi..pi, so whole turns drop out. An angle of 0
        // gives position 120, and pi / 2 gives (90 + 180) / 360 * 240 = 180.
        const double wrapped = std::remainder (angle, 2.0 * pi);
        const double position = (juce::radiansToDegrees (wrapped) + 180.0) / 360.0 * 240.0;

        // Must come before the cast, since converting a NaN to int is undefined. An infinite angle
        // also ends here, because its remainder is NaN.
        if (! std::isfinite (position))
            return 0;

        return (int) std::min (std::max (std::nearbyint (position), 0.0), 240.0);
    }

    // Undoes the mapping of frameIndexForAngle: frame 120 is 0 and frame 180 is pi / 2. Frames 0
    // and 240 are a full turn apart and show the same position.
    double frameAngle (int k) noexcept { return (k * 360.0 / 240.0 - 180.0) * pi / 180.0; }

    //==============================================================================
    double lobedSkirtDistance (Vec3 point, double k, double r0, double angle) noexcept
    {
        const double rho = std::sqrt (point.x * point.x + point.y * point.y);
        const double theta = std::atan2 (point.y, point.x);
        // Nine lobes around the axis, scaled to 0..1. Adding the angle to theta moves them
        // clockwise as it grows.
        const double lobe = (1.0 + std::cos (9.0 * theta + 9.0 * angle)) / 2.0;
        // The flutes fade in between z = 0.15 and 0.19 and out between 0.878 and 0.918. Beyond
        // that the function is that of the plain cone.
        const double lo = clamp01 ((point.z - 0.15) / 0.04);
        const double hi = clamp01 ((0.918 - point.z) / 0.04);

        // Negative inside, positive outside. The fourth power narrows the grooves, which cut at
        // most 2.8 percent into the radius: 0.019 where the cone's radius is 0.68.
        return rho - (1.0 - lo * hi * 0.028 * std::pow (lobe, 4.0)) * (k * point.z + r0);
    }

    namespace
    {
        // Where the ray o + t d meets the cone of radius r0 + k z: the roots in t, or
        // none when it misses. Returns how many of roots are set.
        int coneHits (Vec3 o, Vec3 d, double k, double r0, std::array<double, 2>& roots) noexcept
        {
            // Putting the ray into x^2 + y^2 = (r0 + k z)^2 gives a t^2 + b t + cc = 0, with rz as
            // the cone's signed radius at the ray origin's height.
            const double rz = r0 + k * o.z;
            const double a = d.x * d.x + d.y * d.y - k * k * d.z * d.z;
            const double b = 2.0 * (o.x * d.x + o.y * d.y - rz * k * d.z);
            const double cc = o.x * o.x + o.y * o.y - rz * rz;
            const double disc = b * b - 4.0 * a * cc;

            if (disc < 0.0)
                return 0;

            // With a near 0 the equation is linear, and dividing by 2a would blow up. If b
            // vanishes too there is no single hit: a vertical ray beside the upright first segment
            // of the tall profile ends here.
            if (std::abs (a) < 1e-10)
            {
                if (std::abs (b) < 1e-10)
                    return 0;

                roots[0] = -cc / b;
                return 1;
            }

            const double root = std::sqrt (disc);
            // The roots are not sorted, as a negative a swaps them; that happens for vertical rays
            // on a sloping side. They may also lie on the cone's mirrored half, so the caller has
            // to check both t and z.
            roots[0] = (-b - root) / (2.0 * a);
            roots[1] = (-b + root) / (2.0 * a);
            return 2;
        }

        // The outward normal of the plain cone at hit, not normalised.
        Vec3 coneNormal (Vec3 hit, double k) noexcept
        {
            // Floored so that a segment closing on the axis keeps a finite normal.
            const double rho = std::max (std::sqrt (hit.x * hit.x + hit.y * hit.y), 1e-12);
            // The gradient of rho - (r0 + k z): a side that narrows upwards has k < 0, so its
            // normal leans up.
            return { hit.x / rho, hit.y / rho, -k };
        }

        // The gradient of the lobed skirt's distance at hit, by central differences.
        Vec3 lobedSkirtNormal (Vec3 hit, double k, double r0, double angle) noexcept
        {
            // Only the normal follows the flutes. The hit itself stays on the plain cone, so the
            // outline of a lobed knob is still round.
            constexpr double step = 1e-4;
            const auto distance = [&] (double dx, double dy, double dz) {
                return lobedSkirtDistance ({ hit.x + dx, hit.y + dy, hit.z + dz }, k, r0, angle);
            };

            return { (distance (step, 0, 0) - distance (-step, 0, 0)) / (2.0 * step),
                     (distance (0, step, 0) - distance (0, -step, 0)) / (2.0 * step),
                     (distance (0, 0, step) - distance (0, 0, -step)) / (2.0 * step) };
        }
    }

    SurfaceSample traceKnob (Vec3 o, Vec3 d, const KnobParams& p) noexcept
    {
        const auto& table = profileTable (p.profile);
        SurfaceSample best;

        for (int i = 1; i < profilePoints; ++i)
        {
            const double r0i = table.radius[(size_t) i - 1], r1i = table.radius[(size_t) i];
            const double h0 = table.height[(size_t) i - 1], h1 = table.height[(size_t) i];

            // Rewrites the segment as radius = r0 + k z. The tall side from (0.721, 0.18) to
            // (0.642, 0.77) gives k = -0.134 and r0 = 0.745.
            const double k = (r1i - r0i) / (h1 - h0);
            const double r0 = r0i - k * h0;

            std::array<double, 2> roots {};
            const int rootCount = coneHits (o, d, k, r0, roots);

            // The small margin lets neighbouring segments overlap, so that a ray aimed exactly at
            // a joint does not slip between them.
            const double zLow = std::min (h0, h1) - 1e-6, zHigh = std::max (h0, h1) + 1e-6;

            for (int j = 0; j < rootCount; ++j)
            {
                const double t = roots[(size_t) j];

                // Written as a negated test so that a NaN root is dropped as well. Comparing with
                // best.t keeps the nearest hit whatever the order of roots and segments.
                if (! (t > 0.0 && t < best.t))
                    continue;

                const Vec3 hit { o.x + t * d.x, o.y + t * d.y, o.z + t * d.z };

                if (hit.z < zLow || hit.z > zHigh)
                    continue;

                // Segments 5 to 10 span heights 0.132 to 0.944 of the tall profile, which covers
                // the whole range where lobedSkirtDistance differs from a cone.
                const auto lobedSkirt = p.lobed && p.profile == 0 && i >= 5 && i <= 10;
                auto n = lobedSkirt ? lobedSkirtNormal (hit, k, r0, p.angle) : coneNormal (hit, k);

                // Where the table runs downwards the profile has folded over, and the visible side
                // is the inner one. Segment 13 of the tall profile has k = 1.41, so its cone
                // normal points down until it is flipped.
                if (h0 > h1)
                    n = { -n.x, -n.y, -n.z };

                n = normalise (n);

                best.t = t;
                best.hitX = hit.x;
                best.hitY = hit.y;
                best.hitZ = hit.z;
                best.normalX = n.x;
                best.normalY = n.y;
                best.normalZ = n.z;
                best.onCap = false;
            }
        }

        // A level ray divides by zero here, and the resulting infinity or NaN fails the range test
        // below, so it cannot hit the cap.
        const double t = (table.capHeight - o.z) / d.z;

        if (t > 0.0 && t < best.t)
        {
            const Vec3 hit { o.x + t * d.x, o.y + t * d.y, o.z + t * d.z };

            if (std::sqrt (hit.x * hit.x + hit.y * hit.y) <= table.capRadius)
            {
                best.t = t;
                best.hitX = hit.x;
                best.hitY = hit.y;
                best.hitZ = hit.z;
                best.normalX = 0.0;
                best.normalY = 0.0;
                best.normalZ = 1.0;
                best.onCap = true;
            }
        }

        return best;
    }

    //==============================================================================
    SurfaceGrid::SurfaceGrid (int sizeToUse, const KnobParams& p, int workers)
        : size (std::max (sizeToUse, 16)), params (p), samples (traceGrid (size, p, workers))
    {}

    FrameBank::FrameBank (const KnobParams& p, int size, int workers) : frames (renderFrames (p, size, workers)) {}

    juce::Image renderFrame (const SurfaceGrid& grid, int k)
    {
        const int n = grid.size;
        const auto turn = FrameTurn::of (frameAngle (k));
        auto image = newImage (n);

        const juce::Image::BitmapData pixels (image, 0, 0, n, n, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < n; ++y)
        {
            for (int x = 0; x < n; ++x)
            {
                double r = 0, g = 0, b = 0, weight = 0;

                // The four grid samples under this pixel. Colours are summed weighted by alpha, so
                // that ground samples darken and fade the edge without adding colour of their own.
                for (const auto& [row, column] : { std::pair { 2 * y, 2 * x }, std::pair { 2 * y, 2 * x + 1 },
                                                   std::pair { 2 * y + 1, 2 * x }, std::pair { 2 * y + 1, 2 * x + 1 } })
                {
                    const auto& sample = grid.at (row, column);

                    if (sample.colourA != 0.0)
                    {
                        const auto c = shadeFrameSample (sample, turn, grid.params);
                        r += c.r * c.a;
                        g += c.g * c.a;
                        b += c.b * c.a;
                        weight += c.a;
                    }
                    else
                    {
                        // The ground: black, as opaque as its shadow.
                        weight += sample.shadow;
                    }
                }

                // Skipping zero weight avoids 0 / 0 and leaves the pixel transparent. Otherwise
                // the colour is divided by the weight again: two opaque samples of 0.6 and two
                // shadows of 0.5 give weight 3, colour 1.2 / 3 = 0.4 and alpha 0.75.
                if (weight != 0.0)
                    pixels.setPixelColour (x, y,
                                           juce::Colour (toByte (r / weight), toByte (g / weight), toByte (b / weight),
                                                         toByte (weight / 4.0)));
            }
        }

        return image;
    }

    KnobParams shadowImageParams (int profile) noexcept
    {
        KnobParams p;
        p.plainCap = 0;
        p.profile = profile;
        // Zero tilt selects the disc-based shadow, the one that follows the profile table. In this
        // image only profile, tilt, extent and castShadow have an effect.
        p.tiltDegrees = 0;
        // Wide enough for the cast shadow, whose discs reach down to about y = -1.83 for the tall
        // profile before their blur.
        p.extent = 2.25;
        p.castShadow = true;
        p.lobed = false;
        p.knurled = false;
        p.angle = 0;
        return p;
    }

    juce::Image renderShadowImage (int profile, int workers)
    {
        // Only the shadow reaches these pixels, and it depends on nothing but the
        // ray's plane point, so nothing is traced or shaded.
        constexpr int n = 384;
        const auto p = shadowImageParams (profile);
        const Camera camera (n, p);
        const GroundShadow ground (camera, p);

        auto image = newImage (n);
        const juce::Image::BitmapData pixels (image, 0, 0, n, n, juce::Image::BitmapData::writeOnly);

        skin::forEachIndex (n, workers,
                            [&] (int y)
                            {
                                // Uses the same 2 x 2 sampling as renderFrame, so row y of the
                                // image reads rows 2y and 2y + 1 of the camera's 768.
                                const double top = camera.planeY (2 * y), bottom = camera.planeY (2 * y + 1);

                                for (int x = 0; x < n; ++x)
                                {
                                    const double left = camera.planeX (2 * x), right = camera.planeX (2 * x + 1);
                                    const double sum = ground.at (left, top) + ground.at (right, top)
                                                       + ground.at (left, bottom) + ground.at (right, bottom);

                                    pixels.setPixelColour (x, y, juce::Colours::black.withAlpha ((float) (sum / 4.0)));
                                }
                            });

        return image;
    }

}   // namespace veltrin::knob
