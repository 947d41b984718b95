/*
 * Builds a grain texture that repeats without a seam, by summing layers of blurred noise and
 * adding the sum to a base colour. Each layer is blurred with wrap-around and then normalised, so
 * its weight alone sets its share. One generator feeds the octaves in order and then the hue
 * field, so adding or reordering octaves changes everything drawn after them.
 */
#include "PictureRenderers.h"

namespace kelva_pictures
{
    namespace
    {
        /** One separable Gaussian pass with wrap-around, so the grain has no edge. */
        void blurWrapped (std::vector<double>& field, int w, int h, double sigma)
        {
            // Three sigmas each way hold nearly all of the bell curve: sigma 6 gives radius 18 and
            // 37 taps.
            const auto radius = (int) std::ceil (sigma * 3.0);
            std::vector<double> kernel ((size_t) (2 * radius + 1));
            double sum = 0;

            for (int i = -radius; i <= radius; ++i)
                sum += kernel[(size_t) (i + radius)] = std::exp (-(double) (i * i) / (2.0 * sigma * sigma));

            // Makes the weights add up to 1, so that the blur keeps the field's mean level despite
            // the cut tails.
            for (auto& k : kernel)
                k /= sum;

            std::vector<double> tmp (field.size());
            auto wrap = [] (int v, int n)
            {
                // % keeps the sign of v in C++, so -1 with n = 8 stays -1 and needs the added n to
                // become 7. Taking the remainder first also covers a radius larger than the
                // picture.
                v %= n;
                return v < 0 ? v + n : v;
            };

            // The rows go into tmp, because writing in place would feed blurred values to later
            // pixels. The column pass then reads tmp and can overwrite field.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    double acc = 0;
                    for (int i = -radius; i <= radius; ++i)
                        acc += kernel[(size_t) (i + radius)] * field[(size_t) (y * w + wrap (x + i, w))];
                    tmp[(size_t) (y * w + x)] = acc;
                }

            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    double acc = 0;
                    for (int i = -radius; i <= radius; ++i)
                        acc += kernel[(size_t) (i + radius)] * tmp[(size_t) (wrap (y + i, h) * w + x)];
                    field[(size_t) (y * w + x)] = acc;
                }
        }

        // Shifts the field to mean 0 and scales it to standard deviation 1. Blurring shrinks the
        // spread, more so for a large sigma, and this restores it. A constant field becomes all
        // zeros instead of dividing by zero.
        void normalise (std::vector<double>& field)
        {
            double mean = 0, sq = 0;
            for (auto v : field)
                mean += v;
            mean /= (double) field.size();
            for (auto v : field)
                sq += (v - mean) * (v - mean);
            const auto sd = std::sqrt (sq / (double) field.size());
            for (auto& v : field)
                v = sd > 0 ? (v - mean) / sd : 0.0;
        }
    }

    juce::Image renderCharcoalTexture (const CharcoalSettings& s)
    {
        const auto w = s.width, h = s.height;
        const auto n = (size_t) w * (size_t) h;
        SplitMix64 rng (s.seed);

        std::vector<double> grain (n, 0.0), hue (n, 0.0);

        for (const auto& octave : s.octaves)
        {
            std::vector<double> layer (n);
            for (auto& v : layer)
                v = rng.gaussianish();

            blurWrapped (layer, w, h, octave.sigma);
            normalise (layer);

            for (size_t i = 0; i < n; ++i)
                grain[i] += octave.weight * layer[i];
        }

        // A separate, slow field moves the hue a little, as pigment does.
        {
            for (auto& v : hue)
                v = rng.gaussianish();
            blurWrapped (hue, w, h, 6.0);
            normalise (hue);
        }

        // The sum's spread depends on the weights: independent layers weighted 3 and 4 give about
        // 5. Scaling it back to 1 makes contrast the number of levels per standard deviation.
        normalise (grain);

        juce::Image image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto i = (size_t) (y * w + x);
                // Charcoal flecks are brighter than its pits are dark: a gentle skew.
                auto g = grain[i];
                // For example, 2 becomes 2.48 while -2 becomes -1.8.
                g = g > 0 ? g * (1.0 + 0.12 * g) : g * 0.9;
                const auto d = s.contrast * g;
                // Taken from red and added to blue with green left alone, so it shifts the hue
                // and, before clamping, keeps the sum of the channels.
                const auto t = s.tint * hue[i];

                // The clamp comes before the cast, as a level outside 0..255 would wrap in a
                // uint8.
                auto level = [] (double v) { return (juce::uint8) std::lround (juce::jlimit (0.0, 255.0, v)); };
                auto* p = reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (x, y));
                p->setARGB (255, level (s.base.x + d - t), level (s.base.y + d), level (s.base.z + d + t));
            }

        return image;
    }
}
