#pragma once

#include <cstdint>

/** Material shading of the ray-traced knobs.

    Knob space: lengths in knob base radii, x to the right of the image, y to
    its top, z up from the ground towards the viewer. Knob angles are radians
    clockwise from +y (twelve o'clock). Everything is double precision, pure
    and safe on any thread.
*/
namespace veltrin::knob
{
    struct Vec3
    {
        double x = 0, y = 0, z = 0;
    };

    /** A colour in 0..1 units, not premultiplied. */
    struct Rgba
    {
        double r = 0, g = 0, b = 0, a = 0;
    };

    /** Render parameters of a knob, passed by value. */
    struct KnobParams
    {
        int plainCap = 1;                                  // 1: plain cap finish, 0: turned metal
        int profile = 0;                                   // profile table 0, 1 or 2
        double tiltDegrees = 0;                            // camera tilt, clamped to 0..50; 0 looks straight down
        double extent = 1.29;                              // the image spans -extent..+extent in x and y
        bool castShadow = false;                           // compute the drop shadow on the ground
        bool lobed = false;                                // nine shallow flutes on the skirt (profile 0 only)
        bool knurled = true;                               // knurl grooves in the knurl band
        double angle = 0;                                  // knob rotation while a grid is built
        double tintR = 0.87, tintG = 0.89, tintB = 0.83;   // index mark colour
        double tintA = 1;                                  // carried with the tint, never read
    };

    /** One traced ray. A fresh sample is a miss. */
    struct SurfaceSample
    {
        double t = 1e9;   // ray parameter of the nearest hit; 1e9 on a miss
        double hitX = 0, hitY = 0, hitZ = 0;
        double normalX = 0, normalY = 0, normalZ = 0;   // unit outward normal
        bool onCap = false;
        double colourR = 0, colourG = 0, colourB = 0, colourA = 0;   // alpha 1 on a hit
        double shadow = 0;                                           // drop-shadow coverage of the ground along the ray
        double keyLightVisibility = 1;
    };

    /** A surface grain in -0.5..0.5 fixed to the point (x, y): a hash of the
        point quantised to 1/6700. Non-finite coordinates count as 0.
    */
    double grain (double x, double y) noexcept;

    /** Where the knurl grooves are, 0..1 (0 on the cap and when not knurled). */
    double knurlBandMask (const SurfaceSample&, const KnobParams&) noexcept;

    /** The colour of one traced sample. view points from the surface towards
        the viewer; keyLightVisibility is the fraction of the key light that
        reaches the hit. The colour is not clamped.
    */
    Rgba shadeMaterial (const SurfaceSample&, Vec3 view, const KnobParams&, double keyLightVisibility) noexcept;

    /** The colour of a sample in the frame showing the knob turned by angle:
        the knurl re-shaded at that angle and the index marks drawn. A miss
        returns its stored colour.
    */
    Rgba shadeFrameSample (const SurfaceSample&, double angle, const KnobParams&) noexcept;

    /** A frame's angle with its sine and cosine, worked out once per frame. */
    struct FrameTurn
    {
        double angle = 0, sinAngle = 0, cosAngle = 1;

        static FrameTurn of (double angle) noexcept;
    };

    /** The same as shadeFrameSample (sample, turn.angle, params). */
    Rgba shadeFrameSample (const SurfaceSample&, const FrameTurn&, const KnobParams&) noexcept;

    /** The camera's view vector (0, -sin T, cos T) for the clamped tilt T. */
    Vec3 viewVector (const KnobParams&) noexcept;

    /** The key light direction for the params' tilt. */
    Vec3 keyLight (const KnobParams&) noexcept;

    /** v / sqrt (max (|v|^2, 1e-12)). */
    Vec3 normalise (Vec3) noexcept;
}
