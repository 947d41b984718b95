/*
 * Turns a surface hit into a colour in two stages. shadeMaterial lights the bare surface once,
 * when the grid is traced; shadeFrameSample then adapts that stored colour to a frame's angle by
 * reshading the knurled band and painting the marks over it. knurlBandMask links the two, as it
 * decides both where the ridges appear and which samples need reshading. The functions keep no
 * changing state, so parallel rows and frames can call them freely.
 */
#include "lookandfeel/knob/KnobMaterial.h"

#include <algorithm>
#include <cmath>

namespace veltrin::knob
{

    namespace
    {
        constexpr double pi = 3.141592653589793238462643383279502884;

        double clamp01 (double u) noexcept { return std::min (std::max (u, 0.0), 1.0); }
        // Eases from 0 to 1 with level ends, so bands built from it show no hard edge: 0.25 gives
        // 0.156 and 0.5 gives 0.5.
        double smooth (double u) noexcept
        {
            u = clamp01 (u);
            return u * u * (3.0 - 2.0 * u);
        }
        double square (double u) noexcept { return u * u; }
        double dot (Vec3 a, Vec3 b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z; }
        Vec3 add (Vec3 a, Vec3 b) noexcept { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
        Vec3 scaled (Vec3 v, double s) noexcept { return { v.x * s, v.y * s, v.z * s }; }

        bool isFlatView (const KnobParams& p) noexcept { return p.tiltDegrees < 1e-6; }

        int32_t quantise (double v) noexcept
        {
            // Converting a NaN or an out-of-range double to an integer is undefined, so both are
            // dealt with before the cast. The cast then drops the fraction towards zero.
            if (! std::isfinite (v))
                return 0;

            return (int32_t) std::min (std::max (v, -2147483648.0), 2147483647.0);
        }

        Vec3 normalOf (const SurfaceSample& s) noexcept { return { s.normalX, s.normalY, s.normalZ }; }

        Vec3 fillLight() noexcept
        {
            static const Vec3 light = normalise ({ 0.25, -0.65, 0.95 });
            return light;
        }
    }

    Vec3 normalise (Vec3 v) noexcept
    {
        // The floor keeps a zero vector at zero instead of dividing by zero.
        const double length = std::sqrt (std::max (dot (v, v), 1e-12));
        return { v.x / length, v.y / length, v.z / length };
    }

    Vec3 viewVector (const KnobParams& p) noexcept
    {
        // Same limits as the camera's tilt, so this equals Camera::view() for the same params.
        // shadeFrameSample depends on that when it reshades a sample the grid has already lit.
        const double tilt = std::min (std::max (p.tiltDegrees, 0.0), 50.0) * pi / 180.0;
        return { 0.0, -std::sin (tilt), std::cos (tilt) };
    }

    Vec3 keyLight (const KnobParams& p) noexcept
    {
        // The same direction that the visibility rays and the disc shadows use; changing it in one
        // place would make light and shadow disagree.
        static const Vec3 flat = normalise ({ 0.0, 0.9, 0.7 });
        static const Vec3 tilted = normalise ({ -0.55, 0.75, 1.35 });
        return isFlatView (p) ? flat : tilted;
    }

    double grain (double x, double y) noexcept
    {
        // Snaps the point to cells about 0.00015 wide, so x = 0.25 falls in cell 1675. The noise
        // depends on position alone and therefore stands still from frame to frame.
        const auto ix = (uint32_t) quantise (6700.0 * x);
        const auto iy = (uint32_t) quantise (6700.0 * y);

        // Unsigned arithmetic wraps by definition, so negative cells and overflow still give a
        // repeatable hash.
        uint32_t h = 1973u * ix + 9277u * iy + 209893173u;
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;

        // The low 16 bits become a value from -0.5 to 0.5.
        return (double) (h & 0xffffu) / 65535.0 - 0.5;
    }

    double knurlBandMask (const SurfaceSample& s, const KnobParams& p) noexcept
    {
        if (! p.knurled || s.onCap)
            return 0.0;

        const bool low = p.profile == 1;
        const double lo = low ? 0.165 : 0.185;
        const double wl = low ? 0.015 : 0.025;
        const double hi = low ? 0.397 : 0.917;
        const double wh = low ? 0.012 : 0.018;

        // One ramp rises at the lower edge and one falls at the upper. For the tall profile the
        // mask is 0 up to z = 0.185, 1 from 0.21 to 0.899, and 0 again from 0.917.
        return smooth ((s.hitZ - lo) / wl) * smooth ((hi - s.hitZ) / wh);
    }

    namespace
    {
        // The turned metal cap: fine concentric ripples under a bright sheen.
        Rgba shadeTurnedCap (const SurfaceSample& s, Vec3 n, Vec3 view, Vec3 half, double g) noexcept
        {
            const double x = s.hitX, y = s.hitY;
            const double rho = std::sqrt (x * x + y * y);
            const double rhoSafe = std::max (rho, 0.001);

            // The ripple tilts the normal along the radius, which draws rings. No angle enters
            // this function, so the sheen stays put while the knob turns.
            const double ripple = 0.003 * std::sin (630.0 * rho) + 0.002 * std::sin (290.0 * rho);
            n = normalise (add (n, scaled ({ x / rhoSafe, y / rhoSafe, 0.0 }, ripple)));

            double v = 0.1 * std::pow (clamp01 (dot (n, half)), 24.0) + 0.62
                       + 0.2 * std::exp (-square ((0.58 * y + x + 0.19) / 0.29)) - 0.13 * (y + 0.1) + 0.06 * x
                       + 0.002 * std::sin (890.0 * rho) + 0.001 * std::sin (470.0 * rho) + 0.038 * g
                       - 0.09 * std::exp (-square ((rho - 0.535) / 0.013))
                       + 0.015 * (2.0 * dot (n, view) * n.y - view.y);

            v = clamp01 (v);
            return { 0.965 * v, 0.992 * v, v, 1.0 };
        }
    }

    Rgba shadeMaterial (const SurfaceSample& s, Vec3 view, const KnobParams& p, double vis) noexcept
    {
        const double x = s.hitX, y = s.hitY, z = s.hitZ;
        const double rho = std::sqrt (x * x + y * y);
        const double rhoSafe = std::max (rho, 0.001);
        const bool flat = isFlatView (p);

        const Vec3 light = keyLight (p);
        const Vec3 half = normalise (add (light, view));

        Vec3 n = normalOf (s);

        const double band = knurlBandMask (s, p);
        // 24 ridges, one every 15 degrees, so the pattern repeats every 10 frames. atan2 (x, y)
        // measures clockwise from +y, the same way as the knob angle.
        const double phase = band > 0.0 ? 24.0 * (std::atan2 (x, y) - p.angle) : 0.0;

        if (band > 0.0)
        {
            // Leans the normal along the clockwise tangent, to one side and then the other across
            // a ridge, which suggests relief without changing the geometry.
            const double tiltAlong = 0.26 * band * std::sin (phase) / rhoSafe;
            n = normalise (add (n, scaled ({ y / rhoSafe, -x / rhoSafe, 0.0 }, tiltAlong)));
        }

        const double g = grain (x, y);

        // The turned cap has lighting of its own and returns early, so the cap branch further down
        // handles plain caps.
        if (s.onCap && p.plainCap == 0)
            return shadeTurnedCap (s, n, view, half, g);

        // Visibility scales the key light in full but dims the remaining light only to 58 percent,
        // so shadowed sides keep some shape.
        double v = vis * (0.091 * clamp01 (dot (n, light)) + 0.09 * std::pow (clamp01 (dot (n, half)), 40.0))
                   + (0.066 + 0.035 * clamp01 (dot (n, fillLight()))) * (0.58 + 0.42 * vis);

        if (band > 0.0)
            v -= 0.021 * band * std::pow ((1.0 - std::cos (phase)) / 2.0, 8.0);

        v += 0.004 * g;

        if (s.onCap)
        {
            v += 0.015;

            if (flat)
                v += 0.025 * std::exp (-square ((y - 0.23) / 0.46)) + 0.009 * y;
            else
                v += 0.025 * std::exp (-square ((0.58 * y + x + 0.22) / 0.46)) - 0.009 * y;
        }
        else
        {
            v -= 0.009 * std::exp (-square ((z - 0.18) / 0.025));
            v += 0.0015 * std::sin (1700.0 * z);

            if (flat)
            {
                const bool low = p.profile == 1;
                const double zTop = low ? 0.407 : 0.94;
                const double rimR = low ? 0.832 : 0.594;

                // A glint on the upper rim where it faces the light. The clamp makes it vanish for
                // y <= 0, and vis removes it where the rim is shadowed.
                if (z > zTop)
                    v += std::pow (clamp01 (y / rhoSafe), 6.0) * std::exp (-square ((rho - rimR) / 0.012)) * 0.34 * vis;

                if (z > 0.044 && z < 0.09)
                    v += std::pow (clamp01 (y / rhoSafe), 3.0) * std::exp (-square ((rho - 0.985) / 0.0085)) * 0.28
                         * vis;
            }
        }

        // The value is not clamped here; toByte does that when the pixel is written.
        return { 0.94 * v, v, 0.995 * v, 1.0 };
    }

    FrameTurn FrameTurn::of (double a) noexcept { return { a, std::sin (a), std::cos (a) }; }

    Rgba shadeFrameSample (const SurfaceSample& s, double a, const KnobParams& p) noexcept
    {
        return shadeFrameSample (s, FrameTurn::of (a), p);
    }

    Rgba shadeFrameSample (const SurfaceSample& s, const FrameTurn& turn, const KnobParams& p) noexcept
    {
        Rgba c { s.colourR, s.colourG, s.colourB, s.colourA };

        // Zero alpha marks a ground sample, which has no hit point to work from.
        if (s.colourA == 0.0)
            return c;

        const double x = s.hitX, y = s.hitY, z = s.hitZ;
        const double a = turn.angle, sinA = turn.sinAngle, cosA = turn.cosAngle;
        // Rotates the hit into the pointer's frame. At angle 0 f is y, and at pi / 2 it is x, so
        // the pointer goes clockwise.
        const double f = x * sinA + y * cosA;   // along the pointer
        const double g = x * cosA - y * sinA;   // across it

        // Has to run before the marks, because it replaces the colour. The stored visibility is
        // reused, so no ray is traced per frame.
        if (knurlBandMask (s, p) > 0.0)
        {
            auto turned = p;
            turned.angle = a;
            c = shadeMaterial (s, viewVector (p), turned, s.keyLightVisibility);
        }

        // Profiles 0 and 1 get marks; any other keeps the material colour.
        if (p.profile == 0)
        {
            if (z > 0.92 && f > 0.371 && f < 0.623)
            {
                // The groove widens outwards from a half width of 0.022 at f = 0.39 to 0.03 at
                // 0.57. Below f = 0.398 the distance is taken to a point, which rounds its inner
                // end.
                const double halfWidth = 0.022 + 0.008 * clamp01 ((f - 0.39) / 0.18);
                const double d = f < 0.398 ? std::sqrt (square (f - 0.398) + g * g) : std::abs (g);
                const double inside = clamp01 ((halfWidth - d) / 0.003);
                // A bright lip just outside the groove, added before the dark fill so that the
                // fill covers it inside.
                const double lip = 0.045 * std::exp (-square ((std::abs (g) - halfWidth - 0.003) / 0.003));

                c = { clamp01 (c.r + lip), clamp01 (c.g + lip), clamp01 (c.b + lip), clamp01 (c.a + lip) };
                c.r = (1.0 - inside) * c.r + inside * 0.016;
                c.g = (1.0 - inside) * c.g + inside * 0.019;
                c.b = (1.0 - inside) * c.b + inside * 0.02;
            }

            if (z > 0.07 && z < 0.139 && f > 0.804 && f < 0.966)
            {
                // Three ramps soften the mark's inner end, its sides and its outer end; any of
                // them at 0 hides it.
                const double cover = clamp01 ((f - 0.804) / 0.01) * clamp01 ((0.031 - std::abs (g)) / 0.004)
                                     * clamp01 ((0.966 - f) / 0.009);
                const double lit =
                    (0.82 + 0.15 * clamp01 (dot (normalOf (s), keyLight (p)))) * (0.4 + 0.6 * s.keyLightVisibility);

                c.r = (1.0 - cover) * c.r + cover * lit * p.tintR;
                c.g = (1.0 - cover) * c.g + cover * lit * p.tintG;
                c.b = (1.0 - cover) * c.b + cover * lit * p.tintB;
            }
        }
        else if (p.profile == 1)
        {
            if (z > 0.407 && f > 0.59 && f < 0.763)
            {
                const double cover = clamp01 ((f - 0.59) / 0.01) * clamp01 ((0.014 - std::abs (g)) / 0.003)
                                     * clamp01 ((0.763 - f) / 0.008);
                const double edge = 0.014 * std::exp (-square ((std::abs (g) - 0.016) / 0.003));

                // Darkens the surface beside the mark first, then blends the tint over it by
                // cover.
                c.r = clamp01 (c.r - edge) * (1.0 - cover) + 0.94 * p.tintR * cover;
                c.g = clamp01 (c.g - edge) * (1.0 - cover) + 0.94 * p.tintG * cover;
                c.b = clamp01 (c.b - edge) * (1.0 - cover) + 0.94 * p.tintB * cover;
            }
        }

        return c;
    }

}   // namespace veltrin::knob
