#pragma once

#include <cstdint>

//==============================================================================
/** A linear glide towards a target over a fixed number of advances.

    The value is accumulated one step per advance and lands on the target exactly
    on the last one, so a finished ramp holds the target bit for bit.
*/
struct LinearRamp
{
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    std::int32_t remaining = 0;   // advances left; 0 = settled
    std::int32_t length = 1;      // at least 1

    /** Starts a fresh ramp of full length from the current value. The same target
        again (NaN is never the same) leaves a running ramp on its course.
    */
    void setTarget (double newTarget) noexcept
    {
        if (newTarget != target)
        {
            target = newTarget;
            remaining = length;
            step = (newTarget - current) / (double) length;
        }
    }

    void advance() noexcept
    {
        if (remaining > 0)
        {
            current += step;

            if (--remaining == 0)
                current = target;
        }
    }

    void snap() noexcept
    {
        current = target;
        step = 0.0;
        remaining = 0;
    }

    bool isMoving() const noexcept { return remaining > 0; }
};
