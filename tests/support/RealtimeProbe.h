#pragma once

#include <cstddef>

namespace kelva_test
{

/** Counts heap allocations and mutex lock attempts made on the calling thread
    while an instance is alive. The hooks live in RealtimeProbe.cpp and replace
    the global allocation functions and pthread's mutex calls of the test program. */
class RealtimeProbe
{
public:
    RealtimeProbe();
    ~RealtimeProbe();

    std::size_t allocations() const;
    std::size_t lockAttempts() const;

private:
    std::size_t allocationsAtStart, locksAtStart;
};

} // namespace kelva_test
