/*
 * Renders the frames of a turning knob in software from one analytic height function. The function
 * is first sampled into a HeightMap together with its normals. For each frame a FrameRenderer then
 * sweeps shadows down the image and shades the pixels, turning each screen point back into the
 * map's unrotated coordinates. The map is complete before the first frame starts and is only read
 * from then on, which lets frames render in parallel without locks. SculptedTimeKnob holds the
 * finished images, and shared() keeps one such set for the process.
 */
#include "lookandfeel/knob/SculptedTimeKnob.h"

#include "lookandfeel/knob/KnobFrameBank.h"
#include "lookandfeel/knob/KnobMaterial.h"
#include "lookandfeel/knob/ParallelImageBuild.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace skin::graphite
{
    namespace
    {
        constexpr int mapCells = 768;
        constexpr int mapLast = mapCells - 1;
        // Slightly more than the knob's radius of 1, so points on the rim still have map cells
        // around them.
        constexpr double mapExtent = 1.04;
        constexpr double frameExtent = 1.29;

        double clamp01 (double u) { return std::min (std::max (u, 0.0), 1.0); }
        double smooth (double u)
        {
            u = clamp01 (u);
            return u * u * (3.0 - 2.0 * u);
        }
        double square (double u) { return u * u; }

        using veltrin::knob::normalise;
        using veltrin::knob::Vec3;

        double dot (const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

        // The height profile from the centre outwards, in pieces whose ends meet: 0.392 at rho
        // 0.6, 0.382 at 0.635, 0.432 at 0.7, 0.387 at 0.865 and 0.062 at 1. Change an end value
        // together with the start of the next piece, otherwise the differences in fillRow see a
        // step and produce a false steep normal.
        double height (double x, double y)
        {
            const auto rho = lobedRimRadius (x, y);

            if (rho < 0.6)
                return 0.378 + 0.014 * square (rho / 0.6);
            if (rho < 0.635)
                return 0.392 - 0.01 * smooth ((rho - 0.6) / 0.035);
            if (rho < 0.7)
                return 0.382 + 0.05 * smooth ((rho - 0.635) / 0.065);
            if (rho < 0.865)
                return 0.432 - 0.045 * smooth ((rho - 0.7) / 0.165);
            if (rho < 1.0)
                return 0.387 - 0.325 * smooth ((rho - 0.865) / 0.135);

            // Uses the plain radius, so the outermost edge stays round while the wall above
            // follows the lobes. Where rho reaches 1 the plain radius is at most 0.97, so this
            // piece starts at exactly 0.062 and falls to 0.04.
            return 0.062 - 0.022 * smooth ((std::sqrt (x * x + y * y) - 0.97) / 0.03);
        }

        // Four floats, 16 bytes, so the whole map takes 9 MiB.
        struct Cell
        {
            float nx, ny, nz, h;
        };

        /** The height field and its normals on a 768 x 768 grid spanning ±1.04, row 0 at the top. */
        class HeightMap
        {
        public:
            // Each task writes only its own row, so the rows need no lock. The map is complete
            // when the constructor returns.
            explicit HeightMap (int workers) : cells ((size_t) mapCells * mapCells)
            {
                skin::forEachIndex (mapCells, workers, [this] (int row) { fillRow (row); });
            }

            /** Bilinear weights of a map point, clamped to the map. */
            struct Lookup
            {
                int row, col;
                float rowFraction, colFraction;
            };

            static Lookup locate (double mx, double my)
            {
                // The upper limit keeps the truncated index at 766 or less, so the neighbour at
                // index + 1, which interpolate reads, is still inside the grid. The centre, mx =
                // 0, gives 383.5: column 383 with fraction 0.5.
                const auto col = std::clamp ((mx / mapExtent + 1.0) * 0.5 * mapLast, 0.0, 766.9999);
                const auto row = std::clamp ((1.0 - my / mapExtent) * 0.5 * mapLast, 0.0, 766.9999);
                const auto c = (int) col;
                const auto r = (int) row;
                return { r, c, (float) (row - r), (float) (col - c) };
            }

            template <typename Field>
            double interpolate (const Lookup& at, Field field) const
            {
                const auto* top = &cells[(size_t) at.row * mapCells + (size_t) at.col];
                const auto* bottom = top + mapCells;
                const float upper = field (top[0]) + (field (top[1]) - field (top[0])) * at.colFraction;
                const float lower = field (bottom[0]) + (field (bottom[1]) - field (bottom[0])) * at.colFraction;
                return (double) (upper + (lower - upper) * at.rowFraction);
            }

        private:
            void fillRow (int row)
            {
                // Step of the central differences, less than a third of the cell spacing of about
                // 0.0027. The slopes come from height() itself rather than from neighbouring
                // cells, so the border cells need no special case.
                constexpr double e = 0.0008;
                const auto y = (1.0 - 2.0 * row / mapLast) * mapExtent;

                for (int col = 0; col < mapCells; ++col)
                {
                    const auto x = (2.0 * col / mapLast - 1.0) * mapExtent;
                    const auto normal = normalise ({ -(height (x + e, y) - height (x - e, y)) / (2.0 * e),
                                                     -(height (x, y + e) - height (x, y - e)) / (2.0 * e), 1.0 });

                    cells[(size_t) row * mapCells + (size_t) col] = { (float) normal.x, (float) normal.y,
                                                                      (float) normal.z, (float) height (x, y) };
                }
            }

            std::vector<Cell> cells;
        };

        // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
        juce::uint8 toByte (double u) { return (juce::uint8) std::trunc (clamp01 (u) * 255.0 + 0.5); }

        // Screen coordinates of a position in pixels from the left edge or from the top edge.
        double screenX (double pixels, int size) { return (pixels * 2.0 / size - 1.0) * frameExtent; }
        // Rows count downwards but y points up, hence the reversed sign: 0 pixels gives +1.29,
        // size pixels gives -1.29.
        double screenY (double pixels, int size) { return (1.0 - pixels * 2.0 / size) * frameExtent; }

        class FrameRenderer
        {
        public:
            FrameRenderer (const HeightMap& heights, int frameSize) : map (heights), size (frameSize) {}

            juce::Image render (int k) const
            {
                // From k every time: an accumulated step would differ between task orders.
                const auto angle = veltrin::knob::frameAngle (k);
                const Rotation rotation { std::cos (angle), std::sin (angle) };

                const auto shadows = sweepShadows (rotation);
                return shadePixels (rotation, shadows);
            }

        private:
            struct Rotation
            {
                double cos, sin;
            };

            struct MapPoint
            {
                double x, y;
            };

            // Turns a screen point anticlockwise by the frame angle, undoing the knob's clockwise
            // turn. At 90 degrees the screen point (1, 0) becomes (0, 1), so the map's top appears
            // at the right of the image.
            static MapPoint toMap (const Rotation& r, double X, double Y)
            {
                return { X * r.cos - Y * r.sin, X * r.sin + Y * r.cos };
            }

            double lookupHeight (const MapPoint& m) const
            {
                return map.interpolate (HeightMap::locate (m.x, m.y), [] (const Cell& c) { return c.h; });
            }

            // The key light shines from the top of the image, so every column runs from the
            // top row down, carrying three horizons (three light elevations) with it.
            std::vector<float> sweepShadows (const Rotation& rotation) const
            {
                std::vector<float> shadows ((size_t) size * (size_t) size);
                // The height of one pixel row in knob units, 2.58 being twice frameExtent; about
                // 0.0101 at size 256.
                const auto p = 2.58 / size;
                const double slopes[3] = { 0.7 / 0.81, 0.7 / 0.9, 0.7 / 0.99 };

                for (int c = 0; c < size; ++c)
                {
                    // Far below any surface, so nothing shades the top row.
                    double horizons[3] = { -10.0, -10.0, -10.0 };
                    const auto X = screenX (c + 0.5, size);

                    for (int r = 0; r < size; ++r)
                    {
                        const auto Y = screenY (r + 0.5, size);
                        // Outside the unit circle the surface counts as ground at height 0, which
                        // spares the lookup.
                        const auto e = std::sqrt (X * X + Y * Y) <= 1.0 ? lookupHeight (toMap (rotation, X, Y)) : 0.0;

                        double lit[3];
                        for (int j = 0; j < 3; ++j)
                        {
                            // The horizon is the height of the shadow's upper edge. It first sinks
                            // by one row's worth of slope, is then compared with the surface, and
                            // only afterwards rises to it. Raising it before the comparison would
                            // let each point partly shade itself.
                            horizons[j] -= p * slopes[j];
                            // A soft step instead of a yes or no: 0.5 when the horizon is 0.002
                            // above the surface, about 0.08 when it is 0.006 above, and close to 1
                            // when it is well below.
                            lit[j] = 0.5 * std::erfc ((horizons[j] - e - 0.002) / 0.004);
                            horizons[j] = std::max (horizons[j], e);
                        }

                        // The mean of the three elevations widens the shadow's edge: a point
                        // hidden from just one of them keeps about two thirds of the light.
                        shadows[(size_t) r * (size_t) size + (size_t) c] = (float) ((lit[0] + lit[1] + lit[2]) / 3);
                    }
                }

                return shadows;
            }

            // Brightness of one sample in 0..1. r is the plain screen radius and sh the lit
            // fraction from sweepShadows.
            double shadeSample (const Rotation& rotation, double X, double Y, double r, double sh) const
            {
                const auto m = toMap (rotation, X, Y);
                const auto at = HeightMap::locate (m.x, m.y);
                const auto nx = map.interpolate (at, [] (const Cell& c) { return c.nx; });
                const auto ny = map.interpolate (at, [] (const Cell& c) { return c.ny; });
                const auto nz = map.interpolate (at, [] (const Cell& c) { return c.nz; });
                // Turns the map normal back to the screen, the inverse of toMap, because the
                // lights are fixed there. Interpolated normals come out shorter than 1, so the
                // length is restored.
                const auto n =
                    normalise ({ nx * rotation.cos + ny * rotation.sin, ny * rotation.cos - nx * rotation.sin, nz });

                const auto rhoMap = lobedRimRadius (m.x, m.y);

                // In full shadow the ambient and fill part keeps 58 % of its strength, while the
                // key light and its highlight vanish. The last term darkens a narrow ring at the
                // groove near rho 0.637.
                auto w =
                    (0.066 + 0.035 * clamp01 (dot (n, fillLight))) * (0.58 + 0.42 * sh)
                    + (0.091 * clamp01 (dot (n, keyLight)) + 0.09 * std::pow (clamp01 (dot (n, halfVector)), 40.0)) * sh
                    - 0.019 * std::exp (-square ((rhoMap - 0.637) / 0.015));

                // The sheen and the rim light stay with the screen; the groove, pointer and grain turn.
                if (rhoMap < 0.6)
                    w += 0.009 + 0.021 * std::exp (-square ((Y - 0.2) / 0.46)) + 0.008 * Y
                         + 0.0008 * std::sin (880.0 * r);

                // Y / r is the cosine of the angle from twelve o'clock, so this light peaks at the
                // top of the rim and is zero in the lower half.
                if (r > 0.975)
                    w += std::pow (clamp01 (Y / std::max (r, 0.001)), 4.0) * std::exp (-square ((r - 0.99) / 0.0065))
                         * 0.16 * sh;

                // The product of three ramps forms a soft-edged bar in map coordinates. It is full
                // for y from 0.794 to 0.906 and |x| up to 0.0085, and gone at 0.785, 0.915 and
                // 0.011.
                const auto pointer = clamp01 ((0.915 - m.y) / 0.009) * clamp01 ((m.y - 0.785) / 0.009)
                                     * clamp01 ((0.011 - std::abs (m.x)) / 0.0025);

                // The pointer replaces the material instead of adding to it: 0.82 when lit, about
                // 0.34 in full shadow.
                return clamp01 ((w + 0.004 * veltrin::knob::grain (m.x, m.y)) * (1.0 - pointer)
                                + (0.42 + 0.58 * sh) * 0.82 * pointer);
            }

            juce::Image shadePixels (const Rotation& rotation, const std::vector<float>& shadows) const
            {
                // Explicitly software: a native image must not be made off the message thread.
                juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
                const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

                for (int i = 0; i < size; ++i)
                {
                    for (int j = 0; j < size; ++j)
                    {
                        // One shadow value, taken at the pixel centre, serves all four samples.
                        const auto sh = (double) shadows[(size_t) i * (size_t) size + (size_t) j];
                        double sum = 0.0;
                        int count = 0;

                        for (int sr = 0; sr < 2; ++sr)
                        {
                            for (int sc = 0; sc < 2; ++sc)
                            {
                                // Samples lie a quarter and three quarters of the way across the
                                // pixel.
                                const auto X = screenX ((sc + 0.5) * 0.5 + j, size);
                                const auto Y = screenY ((sr + 0.5) * 0.5 + i, size);
                                const auto r = std::sqrt (X * X + Y * Y);

                                if (r > 1.0)
                                    continue;

                                sum += shadeSample (rotation, X, Y, r, sh);
                                ++count;
                            }
                        }

                        // Pixels without a sample on the knob are skipped and stay transparent,
                        // because the image was created cleared.
                        if (count > 0)
                        {
                            // Averages only the samples on the knob, so the edge does not darken;
                            // the coverage goes into alpha instead. Three of four samples give
                            // alpha 191.
                            const auto v = sum / count;
                            pixels.setPixelColour (j, i,
                                                   juce::Colour (toByte (0.94 * v), toByte (v), toByte (0.995 * v),
                                                                 toByte (std::min (count / 4.0, 1.0))));
                        }
                    }
                }

                return image;
            }

            // Borrowed: the map must outlive the renderer. All frame tasks read it at once, so it
            // must not change while they run.
            const HeightMap& map;
            const int size;

            // The lights of the flat view: key from the top of the image, fill from the lower right.
            const Vec3 keyLight = veltrin::knob::keyLight (veltrin::knob::KnobParams {});
            // Halfway between the key light and the straight-down view (0, 0, 1). Members are
            // initialised in the order of declaration, so this has to stay below keyLight.
            const Vec3 halfVector = normalise ({ keyLight.x, keyLight.y, keyLight.z + 1.0 });
            const Vec3 fillLight = normalise ({ 0.25, -0.65, 0.95 });
        };

        std::vector<juce::Image> renderFrames (int size, int workers)
        {
            const HeightMap map (workers);
            const FrameRenderer renderer (map, size);

            // Stored by index, so the order in which the tasks finish does not matter.
            std::vector<juce::Image> frames ((size_t) veltrin::knob::frameCount);
            skin::forEachIndex (veltrin::knob::frameCount, workers,
                                [&] (int k) { frames[(size_t) k] = renderer.render (k); });
            return frames;
        }

        std::atomic<int>& sharedBuilds() noexcept
        {
            static std::atomic<int> builds { 0 };
            return builds;
        }
    }

    double lobedRimRadius (double x, double y)
    {
        const auto r = std::sqrt (x * x + y * y);
        // atan2 with x first measures clockwise from twelve o'clock, and the factor 10 makes ten
        // lobes. The fourth power below narrows the peaks and leaves wide valleys.
        const auto lobe = 0.5 + 0.5 * std::cos (10.0 * std::atan2 (x, y));
        // Zero up to radius 0.68, so the inner part stays round, and full from 0.96. There a peak
        // gives 0.96 / (0.974 * 0.97), about 1.016, and a valley about 0.990.
        const auto s = smooth ((r - 0.68) / 0.28);
        return r / ((1.0 - s * 0.026 * std::pow (lobe, 4.0)) * 0.97);
    }

    SculptedTimeKnob::SculptedTimeKnob (int size, int workers)
        : frames (renderFrames (std::clamp (size, 64, 384), workers))
    {}

    std::shared_ptr<SculptedTimeKnob> SculptedTimeKnob::shared()
    {
        // A throwing initialiser leaves the static unbuilt; the next call tries again.
        static const std::shared_ptr<SculptedTimeKnob> instance = []
        {
            auto built = std::make_shared<SculptedTimeKnob> (sharedSize);
            // Counted after the build has succeeded, so a build that throws is not included.
            sharedBuilds().fetch_add (1, std::memory_order_relaxed);
            return built;
        }();

        return instance;
    }

    int SculptedTimeKnob::sharedBuildCount() noexcept { return sharedBuilds().load (std::memory_order_relaxed); }
}
