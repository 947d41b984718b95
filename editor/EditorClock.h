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

    virtual std::uint32_t millisecondCounter() const { return juce::Time::getMillisecondCounter(); }
    virtual double millisecondCounterHiRes() const { return juce::Time::getMillisecondCounterHiRes(); }
};
