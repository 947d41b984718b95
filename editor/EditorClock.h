#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

//==============================================================================
/** The editor's sources of time: the millisecond counter for the readout hold
    and the high-resolution counter for the tick time. The base reads JUCE's
    clocks; tests substitute a clock they move by hand.
*/
class EditorClock
{
public:
    virtual ~EditorClock() = default;

    virtual std::uint32_t millisecondCounter() const    { return juce::Time::getMillisecondCounter(); }
    virtual double millisecondCounterHiRes() const      { return juce::Time::getMillisecondCounterHiRes(); }
};

//==============================================================================
/** A clock that stands still until it is advanced. */
class ManualEditorClock final : public EditorClock
{
public:
    explicit ManualEditorClock (double startMs = 1000.0) noexcept : nowMs (startMs) {}

    std::uint32_t millisecondCounter() const override
    {
        return nowMs > 0.0 ? (std::uint32_t) (std::uint64_t) nowMs : 0u;
    }

    double millisecondCounterHiRes() const override     { return nowMs; }

    void advance (double ms) noexcept                   { nowMs += ms; }
    void set (double ms) noexcept                       { nowMs = ms; }

private:
    double nowMs;
};
