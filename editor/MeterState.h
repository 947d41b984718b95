#pragma once

/** One channel of a level meter, stepped by the editor's timer and drawn by the
    panel's meters. Levels are linear magnitudes, holds are in seconds. */
struct MeterState
{
    float level = 0.0f;     // the falling bar
    float peak = 0.0f;      // the held peak
    float peakHold = 0.0f;  // time left before the peak starts to fall
    float clipHold = 0.0f;  // time left for the clip indicator
};
