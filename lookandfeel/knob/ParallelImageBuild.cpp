/*
 * Spreads the indices 0 to count - 1 over the calling thread and some helper threads, each drawing
 * its next index from one atomic counter, so a slow task holds up only the thread that runs it.
 * forEachIndex keeps one IndexRun on its stack, starts the helpers on it, works on it itself,
 * joins the helpers and only then looks at the stored exception. Those joins carry the results
 * over to the caller, and they must come before the run and the borrowed task go out of scope.
 */
#include "lookandfeel/knob/ParallelImageBuild.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86)
#include <immintrin.h>
#define SKIN_FP_STATUS_MXCSR 1
#elif defined(__aarch64__)
#define SKIN_FP_STATUS_FPCR 1
#else
#include <cfenv>
#endif

namespace skin
{

    // hardware_concurrency() may return 0 when the number is not known; the maximum turns that
    // into one worker.
    int defaultWorkerCount() noexcept { return std::max (1, (int) std::thread::hardware_concurrency()); }

    namespace
    {
        // The thread's floating-point control state (rounding mode, flush to
        // zero, denormals are zero). JUCE 7 keeps its own accessors private.
        struct FpStatus
        {
#if SKIN_FP_STATUS_MXCSR
            unsigned int word = 0;
            static FpStatus get() noexcept { return { _mm_getcsr() }; }
            void apply() const noexcept { _mm_setcsr (word); }
#elif SKIN_FP_STATUS_FPCR
            uint64_t word = 0;
            static FpStatus get() noexcept
            {
                FpStatus s;
                asm volatile("mrs %0, fpcr" : "=r"(s.word));
                return s;
            }
            void apply() const noexcept { asm volatile("msr fpcr, %0" : : "r"(word)); }
#else
            std::fenv_t env {};
            static FpStatus get() noexcept
            {
                FpStatus s;
                std::fegetenv (&s.env);
                return s;
            }
            void apply() const noexcept { std::fesetenv (&env); }
#endif
        };

        class IndexRun
        {
        public:
            // Must be constructed on the calling thread, because FpStatus::get() reads the state
            // of the thread that runs it.
            IndexRun (int countToRun, const std::function<void (int)>& taskToRun)
                : count (countToRun), task (taskToRun), callerFpStatus (FpStatus::get())
            {}

            // Takes indices until none are left or a task has failed.
            void work() noexcept
            {
                for (;;)
                {
                    // Only stops further draws: a thread already past this check still finishes
                    // its task.
                    if (failed.load (std::memory_order_relaxed))
                        return;

                    // fetch_add gives every draw a different value, so no index runs twice.
                    // Relaxed order is enough because the counter publishes no other data.
                    const int index = next.fetch_add (1, std::memory_order_relaxed);
                    if (index >= count)
                        return;

                    try
                    {
                        task (index);
                    }
                    catch (...)
                    {
                        const std::lock_guard<std::mutex> lock (errorLock);

                        // Several running tasks can fail. If 7 fails first and 5 later, 5 replaces
                        // it. The null test is needed because errorIndex starts at 0, which no
                        // index could undercut.
                        if (error == nullptr || index < errorIndex)
                        {
                            error = std::current_exception();
                            errorIndex = index;
                        }

                        failed.store (true, std::memory_order_relaxed);
                    }
                }
            }

            // On a helper thread: the caller's floating-point status for the run,
            // the thread's own afterwards.
            void workOnHelper() noexcept
            {
                const auto ownStatus = FpStatus::get();
                callerFpStatus.apply();
                work();
                ownStatus.apply();
            }

            void rethrowIfFailed() const
            {
                // Reads error without the lock, so it may run only when no helper is working any
                // more.
                if (error != nullptr)
                    std::rethrow_exception (error);
            }

        private:
            const int count;
            // Borrowed, not copied: the function must outlive the run.
            const std::function<void (int)>& task;
            const FpStatus callerFpStatus;

            std::atomic<int> next { 0 };
            std::atomic<bool> failed { false };
            std::mutex errorLock;
            std::exception_ptr error;
            int errorIndex = 0;
        };
    }

    void forEachIndex (int count, int workers, const std::function<void (int)>& task)
    {
        if (count <= 0)
            return;

        if (workers <= 0)
            workers = defaultWorkerCount();

        IndexRun run (count, task);

        if (workers == 1 || count == 1)
        {
            run.work();
            run.rethrowIfFailed();
            return;
        }

        std::vector<std::thread> helpers;

        try
        {
            // The caller counts as one worker: 8 workers for 3 tasks give 2 helpers. Both values
            // are at least 2 here, so the subtraction cannot wrap.
            const auto wanted = (size_t) std::min (workers, count) - 1;
            helpers.reserve (wanted);

            while (helpers.size() < wanted)
                helpers.emplace_back ([&run] { run.workOnHelper(); });
        }
        catch (const std::exception&)
        {
            // Fewer helpers than asked for (no thread or no memory): the caller
            // does the rest.
        }

        // Also reached after a failed thread start. The helpers that did start stay in the vector
        // and are joined below.
        run.work();

        for (auto& helper : helpers)
            helper.join();

        run.rethrowIfFailed();
    }

}   // namespace skin
