/*
 * Draws images far below their own size by first choosing a box-averaged, repeatedly halved level
 * and leaving the rest of the scaling to the graphics context. boxReduce makes each level from the
 * one before, and a MipChain stored in the image's own properties keeps them until the pixels
 * change. There are two ways to choose: drawImageFiltered halves only while both axes still shrink
 * by more than two, while drawImageFromCoveringLevel takes the smallest level that still covers
 * the target. prepareFilteredLevels can build the levels ahead of painting. Both choosers and the
 * chain must halve sizes with the same rounding up, or level numbers would stand for different
 * sizes.
 */
#include "lookandfeel/FilteredImageDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vensa
{
    namespace
    {
        // For one axis: the source pixels each target pixel covers, with their weights.
        struct AxisTaps
        {
            std::vector<int> first;     // first source index of each target pixel
            std::vector<int> offsets;   // start of its weights in `weights`
            std::vector<float> weights;
            float norm = 1.0f;   // 1 / (source pixels per target pixel)
        };

        // Weights are the lengths of overlap between a target pixel and each source pixel.
        // Reducing 5 to 3 gives a ratio of 1.667; target pixel 1 spans 1.667 to 3.333, so it takes
        // source pixels 1, 2 and 3 with weights 1/3, 1 and 1/3, and norm 0.6 brings their sum to
        // 1. Both sizes must be at least 1.
        AxisTaps makeTaps (int sourceSize, int targetSize)
        {
            AxisTaps taps;
            const double ratio = (double) sourceSize / (double) targetSize;
            taps.norm = (float) (1.0 / ratio);

            for (int i = 0; i < targetSize; ++i)
            {
                const double start = i * ratio;
                const double end = (i + 1) * ratio;
                const int j0 = (int) std::floor (start);
                // The limit guards the last pixel, whose end may round to slightly more than
                // sourceSize and would otherwise add an index past the edge.
                const int j1 = std::min (sourceSize, (int) std::ceil (end));

                taps.first.push_back (j0);
                taps.offsets.push_back ((int) taps.weights.size());

                for (int j = j0; j < j1; ++j)
                    taps.weights.push_back ((float) (std::min (end, (double) (j + 1)) - std::max (start, (double) j)));
            }

            // One extra entry, so that offsets[i + 1] also ends the weights of the last target
            // pixel.
            taps.offsets.push_back ((int) taps.weights.size());
            return taps;
        }

        juce::uint8 toByte (float v) noexcept
        {
            // Rounds to nearest, with halves going up (127.5 gives 128). Limiting before the cast
            // keeps the value within a byte.
            return (juce::uint8) std::floor (juce::jlimit (0.0f, 255.0f, v + 0.5f));
        }

        // The mip chain travels with the image's pixel data and forgets its levels
        // as soon as anything writes to that data.
        class MipChain final : public juce::ReferenceCountedObject, private juce::ImagePixelData::Listener
        {
        public:
            explicit MipChain (juce::ImagePixelData& data) : pixelData (&data) { pixelData->listeners.add (this); }

            // The chain must leave the listener list if it goes first, for instance when its
            // property is replaced. If the pixel data went first, imageDataBeingDeleted has
            // already cleared the pointer.
            ~MipChain() override
            {
                if (pixelData != nullptr)
                    pixelData->listeners.remove (this);
            }

            // Builds missing levels up to n and returns level n, which must be 1 or more. Sizes
            // round up, so 5 x 3 gives 3 x 2, 2 x 1 and 1 x 1. Asking for more than that returns
            // the 1 x 1 level, as further halving would only repeat it.
            juce::Image level (const juce::Image& image, int n)
            {
                while ((int) levels.size() < n)
                {
                    const auto& last = levels.empty() ? image : levels.back();
                    if (last.getWidth() <= 1 && last.getHeight() <= 1)
                        return last;

                    // boxReduce has finished reading last before push_back can move the vector's
                    // storage, so the reference is still valid when it is used.
                    levels.push_back (boxReduce (last, (last.getWidth() + 1) / 2, (last.getHeight() + 1) / 2));
                }

                return levels[(size_t) n - 1];
            }

            using Ptr = juce::ReferenceCountedObjectPtr<MipChain>;

        private:
            void imageDataChanged (juce::ImagePixelData*) override { levels.clear(); }
            void imageDataBeingDeleted (juce::ImagePixelData*) override
            {
                pixelData = nullptr;
                levels.clear();
            }

            // A plain pointer, because the pixel data holds this chain through its properties; a
            // counted reference back would keep both alive for good.
            juce::ImagePixelData* pixelData;
            std::vector<juce::Image> levels;   // levels 1, 2, ...: never the image itself, which owns this chain
        };

        const juce::Identifier mipChainProperty { "vensaBoxMipChain" };

        MipChain::Ptr chainFor (const juce::Image& image)
        {
            auto* properties = image.getProperties();
            if (properties == nullptr)
                return nullptr;

            // The property is shared by every juce::Image that refers to the same pixel data, so
            // they use one chain. An unset property yields no object, the cast gives null and a
            // new chain is made.
            if (auto* existing =
                    dynamic_cast<MipChain*> (properties->getWithDefault (mipChainProperty, {}).getObject()))
                return existing;

            MipChain::Ptr chain (new MipChain (*image.getPixelData()));
            properties->set (mipChainProperty, juce::var (chain.get()));
            return chain;
        }

        // The length of a transformed unit vector, so a rotation doesn't change the scale: (0,
        // 0.5) and (0.5, 0) both give 0.5.
        float axisScale (float dx, float dy) noexcept { return std::sqrt (dx * dx + dy * dy); }

        // Draws the given level of the image under the transform meant for the image itself.
        void drawLevel (juce::Graphics& g, const juce::Image& image, int level, const juce::AffineTransform& transform)
        {
            const auto reduced = filteredLevel (image, level);
            // Uses the level's real size instead of a power of two, since sizes round up: a 5-px
            // image has a 3-px first level, which must be stretched by 5/3 and not 2 to fill the
            // same place. For level 0 the factors are 1.
            const auto toSource =
                juce::AffineTransform::scale ((float) image.getWidth() / (float) reduced.getWidth(),
                                              (float) image.getHeight() / (float) reduced.getHeight());
            g.drawImageTransformed (reduced, toSource.followedBy (transform));
        }
    }

    // Averages in two passes, first along rows and then down columns, holding floats in between so
    // that rounding to bytes happens once. An invalid source or a size below 1 gives a null image.
    juce::Image boxReduce (const juce::Image& source, int width, int height)
    {
        if (! source.isValid() || width < 1 || height < 1)
            return {};

        const auto argb =
            source.getFormat() == juce::Image::ARGB ? source : source.convertedToFormat (juce::Image::ARGB);
        const int sw = argb.getWidth(), sh = argb.getHeight();
        const auto tx = makeTaps (sw, width);
        const auto ty = makeTaps (sh, height);

        // Horizontal pass into a float buffer, four premultiplied channels per pixel.
        std::vector<float> rows ((size_t) width * (size_t) sh * 4);
        {
            // Read-only access doesn't count as a change, so a mip chain listening to the source
            // keeps its levels.
            const juce::Image::BitmapData src (argb, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < sh; ++y)
            {
                const auto* line = src.getLinePointer (y);

                for (int i = 0; i < width; ++i)
                {
                    float acc[4] = {};
                    const int j0 = tx.first[(size_t) i];

                    for (int t = tx.offsets[(size_t) i]; t < tx.offsets[(size_t) i + 1]; ++t)
                    {
                        const auto& p = *reinterpret_cast<const juce::PixelARGB*> (
                            line + (j0 + t - tx.offsets[(size_t) i]) * src.pixelStride);
                        const float w = tx.weights[(size_t) t];
                        acc[0] += w * (float) p.getAlpha();
                        acc[1] += w * (float) p.getRed();
                        acc[2] += w * (float) p.getGreen();
                        acc[3] += w * (float) p.getBlue();
                    }

                    auto* out = rows.data() + ((size_t) y * (size_t) width + (size_t) i) * 4;
                    for (int c = 0; c < 4; ++c)
                        out[c] = acc[c] * tx.norm;
                }
            }
        }

        // The new image isn't cleared, because the loops below write each of its pixels.
        juce::Image result (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);

        for (int k = 0; k < height; ++k)
        {
            const int j0 = ty.first[(size_t) k];

            for (int i = 0; i < width; ++i)
            {
                float acc[4] = {};

                for (int t = ty.offsets[(size_t) k]; t < ty.offsets[(size_t) k + 1]; ++t)
                {
                    // The buffer holds sh rows of width pixels, so stepping down a column moves by
                    // width * 4 floats.
                    const auto* in =
                        rows.data() + ((size_t) (j0 + t - ty.offsets[(size_t) k]) * (size_t) width + (size_t) i) * 4;
                    const float w = ty.weights[(size_t) t];
                    for (int c = 0; c < 4; ++c)
                        acc[c] += w * in[c];
                }

                // Averaging premultiplied values keeps every channel at or below alpha,
                // and rounding the same way keeps it so.
                reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (i, k))
                    ->setARGB (toByte (acc[0] * ty.norm), toByte (acc[1] * ty.norm), toByte (acc[2] * ty.norm),
                               toByte (acc[3] * ty.norm));
            }
        }

        return result;
    }

    // Example: 400 x 400 at scale 0.2 has a target of 80. 400 and then 200 exceed 160, so it
    // halves twice; 100 doesn't, so level 2 is drawn at 0.8 of its size. Both axes must pass the
    // test, so the chosen level is never smaller than the target on either one. Scales that are
    // zero, negative, infinite or NaN give level 0.
    int filteredLevelFor (int width, int height, float deviceScaleX, float deviceScaleY)
    {
        if (width < 1 || height < 1 || ! (deviceScaleX > 0.0f) || ! (deviceScaleY > 0.0f)
            || ! std::isfinite (deviceScaleX) || ! std::isfinite (deviceScaleY))
            return 0;

        const double targetW = width * (double) deviceScaleX;
        const double targetH = height * (double) deviceScaleY;
        int level = 0;

        // Halve while both axes would still shrink by more than two from here.
        for (int w = width, h = height; (double) w > 2.0 * targetW && (double) h > 2.0 * targetH && (w > 1 || h > 1);)
        {
            w = (w + 1) / 2;
            h = (h + 1) / 2;
            ++level;
        }

        return level;
    }

    juce::Image filteredLevel (const juce::Image& image, int level)
    {
        if (level <= 0 || ! image.isValid())
            return image;

        // An image without properties to hold a chain is returned at full size; drawLevel copes,
        // as it works from the size it gets back.
        if (auto chain = chainFor (image))
            return chain->level (image, level);

        return image;
    }

    void drawImageFiltered (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform)
    {
        // The transform is relative to the context, so the context's own scale must be included. A
        // 400-px image drawn at 0.2 on a 2x display covers 160 pixels and needs level 1 (200 px);
        // without s, level 2 (100 px) would be chosen and enlarged.
        const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int level = image.isValid() ? filteredLevelFor (image.getWidth(), image.getHeight(),
                                                              axisScale (transform.mat00, transform.mat10) * s,
                                                              axisScale (transform.mat01, transform.mat11) * s)
                                          : 0;

        if (level == 0)
        {
            g.drawImageTransformed (image, transform);
            return;
        }

        drawLevel (g, image, level, transform);
    }

    // Returns the highest level there is, up to highestLevel: a 5 x 3 image with a limit of 10
    // gives 3. Asking for that level also builds all those below it. A later write to the image
    // drops them, so they are then rebuilt on the next use.
    int prepareFilteredLevels (const juce::Image& image, int highestLevel)
    {
        if (! image.isValid())
            return 0;

        int level = 0;

        for (int w = image.getWidth(), h = image.getHeight(); level < highestLevel && (w > 1 || h > 1); ++level)
        {
            w = (w + 1) / 2;
            h = (h + 1) / 2;
        }

        filteredLevel (image, level);
        return level;
    }

    int coveringLevelFor (int width, int height, float deviceScale, int highestLevel)
    {
        if (! (deviceScale > 0.0f) || ! std::isfinite (deviceScale))
            return 0;

        // The small tolerance keeps float error from costing a level: a scale a hair above 0.25
        // still accepts the 100-px level of a 400-px image.
        const auto targetW = (double) width * deviceScale * (1.0 - 1.0e-4);
        const auto targetH = (double) height * deviceScale * (1.0 - 1.0e-4);
        int level = 0;

        for (int w = width, h = height; level < highestLevel && (w > 1 || h > 1); ++level)
        {
            w = (w + 1) / 2;
            h = (h + 1) / 2;

            // Leaves before the increment, so the result is the last level that still covered the
            // target. 400 x 300 at 0.25 passes 200 x 150 and 100 x 75, fails at 50 x 38, and
            // returns 2.
            if ((double) w < targetW || (double) h < targetH)
                break;
        }

        return level;
    }

    void drawImageFromCoveringLevel (juce::Graphics& g, const juce::Image& image, int highestLevel,
                                     const juce::AffineTransform& transform)
    {
        if (! image.isValid())
            return;

        const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
        // The smaller axis scale stands for both, so the level is sure to cover the target only
        // where both axes scale alike.
        const auto deviceScale =
            std::min (axisScale (transform.mat00, transform.mat10), axisScale (transform.mat01, transform.mat11)) * s;

        drawLevel (g, image, coveringLevelFor (image.getWidth(), image.getHeight(), deviceScale, highestLevel),
                   transform);
    }

    void drawImageFiltered (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> target)
    {
        if (! image.isValid() || target.isEmpty())
            return;

        // Scales first and then moves, so the target's position isn't scaled. A 200 x 100 image
        // into a 50 x 25 target at device scale 1 uses level 1, drawn at half size.
        drawImageFiltered (g, image,
                           juce::AffineTransform::scale (target.getWidth() / (float) image.getWidth(),
                                                         target.getHeight() / (float) image.getHeight())
                               .translated (target.getX(), target.getY()));
    }
}
