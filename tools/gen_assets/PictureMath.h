#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

/** Small value types shared by the picture renderers of the asset generator.
    Everything is double precision and uses no std:: random distributions, so
    the pictures come out byte for byte the same on every run. */
namespace kelva_pictures
{
    /** splitmix64: a tiny, well-mixed generator whose output is fixed by its seed. */
    class SplitMix64
    {
    public:
        explicit SplitMix64 (std::uint64_t seed) noexcept : state (seed) {}

        std::uint64_t next() noexcept
        {
            state += 0x9E3779B97F4A7C15ull;
            auto z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        }

        /** Uniform in [0, 1). */
        double uniform() noexcept { return (double) (next() >> 11) * 0x1.0p-53; }
        double uniform (double lo, double hi) noexcept { return lo + (hi - lo) * uniform(); }

        /** Roughly normal (Irwin-Hall of four), mean 0, standard deviation 1. */
        double gaussianish() noexcept
        {
            return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508075688772;
        }

    private:
        std::uint64_t state;
    };

    struct Vec3
    {
        double x = 0, y = 0, z = 0;

        Vec3 operator+ (Vec3 o) const noexcept { return { x + o.x, y + o.y, z + o.z }; }
        Vec3 operator- (Vec3 o) const noexcept { return { x - o.x, y - o.y, z - o.z }; }
        Vec3 operator* (double k) const noexcept { return { x * k, y * k, z * k }; }
        Vec3 operator* (Vec3 o) const noexcept { return { x * o.x, y * o.y, z * o.z }; }
        Vec3& operator+= (Vec3 o) noexcept
        {
            x += o.x;
            y += o.y;
            z += o.z;
            return *this;
        }

        double dot (Vec3 o) const noexcept { return x * o.x + y * o.y + z * o.z; }
        double length() const noexcept { return std::sqrt (dot (*this)); }
        double maxComponent() const noexcept { return std::max (x, std::max (y, z)); }

        Vec3 normalised() const noexcept
        {
            const auto l = length();
            return l > 0 ? *this * (1.0 / l) : Vec3 { 0, 0, 1 };
        }
    };

    inline Vec3 reflect (Vec3 d, Vec3 n) noexcept { return d - n * (2.0 * d.dot (n)); }

    /** Refracts the unit direction d at the unit normal n (facing against d) with
        the index ratio eta; false on total internal reflection. */
    inline bool refract (Vec3 d, Vec3 n, double eta, Vec3& out) noexcept
    {
        const auto cosi = -d.dot (n);
        const auto k = 1.0 - eta * eta * (1.0 - cosi * cosi);

        if (k < 0)
            return false;

        out = (d * eta + n * (eta * cosi - std::sqrt (k))).normalised();
        return true;
    }

    inline double schlick (double cosTheta, double f0) noexcept
    {
        const auto m = 1.0 - juce::jlimit (0.0, 1.0, cosTheta);
        return f0 + (1.0 - f0) * m * m * m * m * m;
    }

    inline double smoothstep (double e0, double e1, double x) noexcept
    {
        const auto t = juce::jlimit (0.0, 1.0, (x - e0) / (e1 - e0));
        return t * t * (3.0 - 2.0 * t);
    }

    /** Linear light to an 8-bit sRGB-like level (gamma 2.2), rounded half away from zero. */
    inline std::uint8_t toByte (double linear) noexcept
    {
        const auto v = std::pow (juce::jlimit (0.0, 1.0, linear), 1.0 / 2.2) * 255.0;
        return (std::uint8_t) std::lround (juce::jlimit (0.0, 255.0, v));
    }

    inline double toLinear (double byteValue) noexcept
    {
        return std::pow (juce::jlimit (0.0, 255.0, byteValue) / 255.0, 2.2);
    }

    /** A soft tone curve: keeps shadows, rolls highlights off towards white. */
    inline double toneMap (double v) noexcept { return v <= 0 ? 0.0 : 1.0 - std::exp (-v); }

    /** 2D point-in-polygon test (even-odd). */
    inline bool insidePolygon (const std::vector<juce::Point<double>>& poly, double x, double y) noexcept
    {
        bool inside = false;

        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        {
            const auto& a = poly[i];
            const auto& b = poly[j];

            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = ! inside;
        }

        return inside;
    }

    /** Distance from (x, y) to the segment a-b. */
    inline double segmentDistance (juce::Point<double> a, juce::Point<double> b, double x, double y) noexcept
    {
        const auto abx = b.x - a.x, aby = b.y - a.y;
        const auto len2 = abx * abx + aby * aby;
        const auto t = len2 > 0 ? juce::jlimit (0.0, 1.0, ((x - a.x) * abx + (y - a.y) * aby) / len2) : 0.0;
        const auto dx = a.x + t * abx - x, dy = a.y + t * aby - y;
        return std::sqrt (dx * dx + dy * dy);
    }

    /** Distance to the nearest edge of a closed polygon. */
    inline double polygonEdgeDistance (const std::vector<juce::Point<double>>& poly, double x, double y) noexcept
    {
        auto best = std::numeric_limits<double>::max();

        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            best = std::min (best, segmentDistance (poly[j], poly[i], x, y));

        return best;
    }

    /** Runs rowFn for every row in [0, rows) on a few threads. Each row is computed
        on its own, so the result does not depend on the scheduling. */
    inline void forEachRow (int rows, const std::function<void (int)>& rowFn)
    {
        const auto threads = (int) juce::jlimit (1u, 8u, std::thread::hardware_concurrency());
        std::atomic<int> nextRow { 0 };
        std::vector<std::thread> pool;

        for (int t = 0; t < threads; ++t)
            pool.emplace_back (
                [&]
                {
                    for (int row = nextRow++; row < rows; row = nextRow++)
                        rowFn (row);
                });

        for (auto& thread : pool)
            thread.join();
    }
}
