#pragma once

#include <functional>

namespace skin
{
    /** Runs task (0) .. task (count - 1), each exactly once, and returns when
        all have finished.

        workers: 0 uses std::thread::hardware_concurrency(); 1 runs every task
        on the calling thread in index order. Otherwise the calling thread and
        up to workers - 1 helper threads take indices in turn. Every task runs
        under the caller's floating-point status (rounding, denormal flushing),
        so a result does not depend on the thread that computed it.

        When a task throws, no new tasks start, the running ones are joined and
        the exception of the lowest index that failed is rethrown on the caller.

        A task must only write its own results: it must not touch the static
        that is being initialised by the caller.
    */
    void forEachIndex (int count, int workers, const std::function<void (int)>& task);

    /** The number of workers that forEachIndex uses for workers == 0. */
    int defaultWorkerCount() noexcept;
}
