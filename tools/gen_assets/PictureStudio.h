#pragma once

#include "PictureMath.h"

namespace kelva_pictures
{
    /** The light tent both stones and crystal are lit by: a dark room with two
        soft boxes at the upper left and right, a dim strip below and the
        camera's own dark shadow straight ahead. Directions point away from the
        object; x right, y down, z towards the viewer. */
    struct Studio
    {
        double keyPower = 5.0, fillPower = 2.2, stripPower = 0.9, ambient = 0.035;
        double lampPower = 0;   // small lamps around the tent; 0 leaves them off
        double wallGlow = 0;    // light from the tent walls near the horizon

        static double box (Vec3 d, Vec3 centre, double halfWidth, double halfHeight) noexcept
        {
            // A rectangular soft box facing the object, with soft edges.
            const auto c = centre.normalised();
            const auto along = d.dot (c);

            if (along <= 0.05)
                return 0;

            const Vec3 up = Vec3 { 0, 1, 0 };
            const auto u =
                Vec3 { c.y * up.z - c.z * up.y, c.z * up.x - c.x * up.z, c.x * up.y - c.y * up.x }.normalised();
            const auto v = Vec3 { c.y * u.z - c.z * u.y, c.z * u.x - c.x * u.z, c.x * u.y - c.y * u.x };
            const auto px = d.dot (u) / along, py = d.dot (v) / along;
            const auto edge = 0.06;
            const auto fx = 1.0 - smoothstep (halfWidth - edge, halfWidth + edge, std::abs (px));
            const auto fy = 1.0 - smoothstep (halfHeight - edge, halfHeight + edge, std::abs (py));
            // A brighter core, as a diffuser is brighter at its middle.
            const auto core = 0.75 + 0.25 * std::exp (-(px * px + py * py) * 6.0);
            return fx * fy * core;
        }

        Vec3 operator() (Vec3 d) const noexcept
        {
            d = d.normalised();
            auto level = ambient * (0.6 + 0.4 * d.z) + 0.02 * std::max (0.0, -d.y);

            level += keyPower * box (d, { -0.55, -0.62, 0.58 }, 0.34, 0.22);
            level += fillPower * box (d, { 0.72, -0.30, 0.62 }, 0.16, 0.36);
            level += stripPower * box (d, { 0.05, 0.85, 0.50 }, 0.60, 0.07);

            if (lampPower > 0)
            {
                level += lampPower * box (d, { 0.0, -0.90, 0.45 }, 0.12, 0.12);
                level += lampPower * 0.5 * box (d, { -0.85, 0.35, 0.40 }, 0.10, 0.25);
                level += lampPower * 0.4 * box (d, { 0.60, 0.60, 0.50 }, 0.18, 0.10);
                level += lampPower * 0.3 * box (d, { -0.30, 0.40, 0.86 }, 0.06, 0.06);
            }

            level += wallGlow * smoothstep (0.75, 0.25, d.z) * (0.7 + 0.3 * std::sin (5.0 * std::atan2 (d.y, d.x)));

            // The camera and its stand block the light from straight ahead.
            const auto ahead = d.z;
            level *= 1.0 - 0.85 * smoothstep (0.93, 0.97, ahead);

            // The tent is slightly cool.
            return { level * 0.96, level * 0.99, level * 1.03 };
        }
    };
}
