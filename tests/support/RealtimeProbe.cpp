/*
 * Replaces malloc, operator new and the pthread mutex calls with versions that bump per-thread
 * counters and then forward to the real functions. Constructing a probe arms counting on its
 * thread and destroying it disarms it. The counters are never reset, so a probe remembers their
 * values at its start and reports the difference.
 */
#include "support/RealtimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

#if KELVA_REALTIME_PROBE
// glibc's own entry points. Calling them directly avoids looking malloc up through dlsym, which
// may itself allocate and so re-enter the hook.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
    // A depth rather than a flag, so nested probes work: when the inner one ends, armed drops from
    // 2 to 1 and the outer one keeps counting.
    thread_local int armed = 0;
    thread_local std::size_t allocationCount = 0;
    thread_local std::size_t lockCount = 0;

    void noteAllocation() noexcept
    {
        if (armed > 0)
            ++allocationCount;
    }

    void noteLock() noexcept
    {
        if (armed > 0)
            ++lockCount;
    }

    template <typename Fn>
    Fn nextSymbol (const char* name) noexcept
    {
        // RTLD_NEXT searches the objects after this one; a default lookup could return the hook
        // itself and recurse forever.
        return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
    }
}

//==============================================================================
extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}
extern "C" void* calloc (std::size_t n, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}
extern "C" void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}
extern "C" void free (void* p) { __libc_free (p); }

void* operator new (std::size_t size)
{
    // malloc may return null for size 0, which would look like exhaustion here. The call goes
    // through the hook above, so one new counts once.
    if (auto* p = malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, std::size_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t) noexcept { free (p); }

extern "C" int pthread_mutex_lock (pthread_mutex_t* m)
{
    static const auto next = nextSymbol<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock");
    noteLock();
    return next (m);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* m)
{
    static const auto next = nextSymbol<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
    // Noted before the attempt, so a trylock that fails counts too.
    noteLock();
    return next (m);
}

#else
namespace
{
    // Constant zeros let the class below compile unchanged and report 0.
    constexpr std::size_t allocationCount = 0, lockCount = 0;
    thread_local int armed = 0;
}
#endif

//==============================================================================
namespace kelva_test
{

    RealtimeProbe::RealtimeProbe() : allocationsAtStart (allocationCount), locksAtStart (lockCount) { ++armed; }

    RealtimeProbe::~RealtimeProbe() { --armed; }

    std::size_t RealtimeProbe::allocations() const { return allocationCount - allocationsAtStart; }
    std::size_t RealtimeProbe::lockAttempts() const { return lockCount - locksAtStart; }

}   // namespace kelva_test
