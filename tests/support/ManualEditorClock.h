/*
 * Supplies an EditorClock whose two readings come from one stored time, moved only by advance and
 * set.
 */
#pragma once

#include "editor/EditorClock.h"

//==============================================================================
/** A clock that stands still until it is advanced. */
class ManualEditorClock final : public EditorClock
{
public:
    explicit ManualEditorClock (double startMs = 1000.0) noexcept : nowMs (startMs) {}

    std::uint32_t millisecondCounter() const override
    {
        // The 64-bit step makes large times wrap as a 32-bit counter does: 4294967297.5 reads as
        // 1. Negative times read as 0.
        return nowMs > 0.0 ? (std::uint32_t) (std::uint64_t) nowMs : 0u;
    }

    double millisecondCounterHiRes() const override { return nowMs; }

    void advance (double ms) noexcept { nowMs += ms; }
    void set (double ms) noexcept { nowMs = ms; }

private:
    double nowMs;
};
