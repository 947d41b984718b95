#pragma once

#include "lookandfeel/knob/KnobFrameBank.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace skin::graphite
{
    /** The warped radius of the ten-lobed rim: the plain radius over 0.97, pulled in
        by up to 2.6 % towards the rim where a lobe peaks (twelve o'clock and every 36°).
    */
    double lobedRimRadius (double x, double y);

    /** The veltrin::knob::frameCount (241) pre-rendered frames of the sculpted CUTOFF knob.

        Frame k shows the knob turned (1.5 k - 180)° clockwise from twelve o'clock. Each
        frame samples one height map rotated to its angle, sweeps a soft shadow of the
        fixed key light over it and shades 2 x 2 samples per pixel. Pixels are
        non-premultiplied on the way in; the images are software ARGB.

        The process shares one instance through shared(); a fresh one can be built for
        comparison or measurement.
    */
    class SculptedTimeKnob
    {
    public:
        static constexpr int sharedSize = 256;

        /** Renders all frames at clamp (size, 64, 384) pixels square.

            workers: 0 uses every hardware thread, 1 renders on the calling thread. The
            pixels are the same for any worker count. Throws std::bad_alloc when memory
            runs out; nothing is kept then.
        */
        explicit SculptedTimeKnob (int size, int workers = 0);

        /** The process-wide instance at sharedSize, built by the first caller while
            any others wait. A build that throws leaves it unbuilt for the next call.
        */
        static std::shared_ptr<SculptedTimeKnob> shared();

        /** How many times shared() has built its instance in this process. */
        static int sharedBuildCount() noexcept;

        int getSize() const noexcept { return frames.empty() ? 0 : frames.front().getWidth(); }

        const std::vector<juce::Image> frames;
    };
}
