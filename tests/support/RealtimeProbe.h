#pragma once

#include <cstddef>

// AddressSanitizer and ThreadSanitizer bring their own allocator and mutex
// interceptors, which the probe's hooks would bypass; under them it steps aside.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELVA_REALTIME_PROBE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KELVA_REALTIME_PROBE 0
#endif
#endif

#ifndef KELVA_REALTIME_PROBE
#define KELVA_REALTIME_PROBE 1
#endif

namespace kelva_test
{

    /** Counts heap allocations and mutex lock attempts made on the calling thread
    while an instance is alive. The hooks live in RealtimeProbe.cpp and replace
    the global allocation functions and pthread's mutex calls of the test program.
    Under a sanitizer there are no hooks, isAvailable is false and nothing is counted. */
    class RealtimeProbe
    {
    public:
        static constexpr bool isAvailable = KELVA_REALTIME_PROBE != 0;

        RealtimeProbe();
        ~RealtimeProbe();

        std::size_t allocations() const;
        std::size_t lockAttempts() const;

    private:
        std::size_t allocationsAtStart, locksAtStart;
    };

}   // namespace kelva_test
