#pragma once

#include "lookandfeel/knob/KnobMaterial.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The ray-traced knob: a solid of revolution from a profile table, seen by an
    orthographic camera, rendered as 241 frames (frame i shows the knob turned
    (1.5 i - 180) degrees clockwise) and as soft drop-shadow images.

    The builders take a worker count for skin::forEachIndex: 1 renders on the
    calling thread in order, 0 on every hardware thread. Both give the same
    pixels.
*/
namespace veltrin::knob
{
    /** Number of frames in a bank: one every 1.5 degrees from -180 to +180. */
    constexpr int frameCount = 241;

    /** The frame of a bank that shows a knob at this angle (radians, clockwise
        from twelve o'clock): the IEEE remainder by 2 pi in degrees, mapped onto
        0..240 and rounded half to even. A non-finite angle gives frame 0.
    */
    int frameIndexForAngle (double angle) noexcept;

    /** The knob angle shown by frame k, in radians. */
    double frameAngle (int k) noexcept;

    /** The geometric fields (t, hit point, normal, onCap) of the nearest hit of
        the ray origin + t direction, t > 0; a fresh sample when it misses.
    */
    SurfaceSample traceKnob (Vec3 origin, Vec3 direction, const KnobParams&) noexcept;

    /** Distance-like function of the fluted skirt; its gradient bends the
        normals of a lobed knob.
    */
    double lobedSkirtDistance (Vec3 point, double k, double r0, double angle) noexcept;

    /** 2N x 2N traced, shaded and shadowed samples of a knob, row-major with
        row 0 at the top; N = max (size, 16).
    */
    class SurfaceGrid
    {
    public:
        SurfaceGrid (int size, const KnobParams&, int workers = 1);

        const SurfaceSample& at (int row, int column) const noexcept
        {
            return samples[(size_t) row * (size_t) (2 * size) + (size_t) column];
        }

        const int size;
        const KnobParams params;
        const std::vector<SurfaceSample> samples;
    };

    /** frameCount N x N ARGB frames of a knob, N = clamp (size, 32, 384). */
    class FrameBank
    {
    public:
        FrameBank (const KnobParams&, int size, int workers = 1);

        const std::vector<juce::Image> frames;

    private:
        JUCE_DECLARE_NON_COPYABLE (FrameBank)
    };

    /** Frame k of a bank, from its grid. The grid must have been built with
        the bank's params (a lobed bank: with angle = frameAngle (k)).
    */
    juce::Image renderFrame (const SurfaceGrid&, int k);

    /** The params of the drop-shadow images for a profile. */
    KnobParams shadowImageParams (int profile) noexcept;

    /** A 384 x 384 black image whose alpha is the knob's drop shadow on the
        ground, spanning +-2.25 knob radii.
    */
    juce::Image renderShadowImage (int profile, int workers = 1);
}
