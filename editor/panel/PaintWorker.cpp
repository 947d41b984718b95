/*
 * Hands one stored job to a lazily made thread and waits for it, through flags guarded by one
 * mutex and one condition variable that both sides wait on.
 */
#include "editor/panel/PaintWorker.h"

#include <utility>

PaintWorker::PaintWorker (std::function<void()> jobToRun) : job (std::move (jobToRun)) {}

PaintWorker::~PaintWorker()
{
    // Comes before quit is set, because loop() tests quit first and would drop a job not yet
    // picked up.
    finish();

    if (thread.joinable())
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            quit = true;
        }

        wake.notify_all();
        thread.join();
    }
}

void PaintWorker::start()
{
    if (running)
        return;

    if (! thread.joinable())
        thread = std::thread ([this] { loop(); });

    {
        const std::lock_guard<std::mutex> guard (lock);
        requested = true;
        // Cleared with the request, or finish() could return on the previous run's result.
        done = false;
    }

    // Touched only by the starting thread, hence outside the lock.
    running = true;
    wake.notify_all();
}

void PaintWorker::finish()
{
    if (! running)
        return;

    std::unique_lock<std::mutex> guard (lock);
    wake.wait (guard, [this] { return done; });
    running = false;
}

void PaintWorker::loop()
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> guard (lock);
            wake.wait (guard, [this] { return requested || quit; });

            if (quit)
                return;

            requested = false;
        }

        job();

        {
            const std::lock_guard<std::mutex> guard (lock);
            done = true;
        }

        wake.notify_all();
    }
}
