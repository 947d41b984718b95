#pragma once

/** One channel of a level meter, stepped by the editor's timer and drawn by the
    panel's meters. Levels are linear magnitudes, holds are in seconds. */
struct MeterState
{
    float level = 0.0f;      // the falling bar
    float peak = 0.0f;       // the held peak
    float peakHold = 0.0f;   // time left before the peak starts to fall
    float clipHold = 0.0f;   // time left for the clip indicator
};

namespace kelva_ui
{
    /** One step of a meter channel's ballistics: magnitude x arrived during a tick
    of t seconds. The bar falls at 24 dB/s, the peak holds for 1 s and then falls
    at 12 dB/s, the clip light holds for 1.5 s. Non-finite or negative x and t
    count as 0.
*/
    void stepMeter (MeterState& meter, float x, float t) noexcept;
}
