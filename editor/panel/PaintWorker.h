#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/** A thread that runs one fixed piece of a paint while the thread that
    started it paints the rest: start() hands the job over, finish() waits until it has
    run. The thread is made on the first start() and lives until destruction;
    handing over allocates nothing.

    The job must touch nothing its starter touches between start() and
    finish(). Used from one thread at a time.
*/
class PaintWorker
{
public:
    explicit PaintWorker (std::function<void()> jobToRun);
    ~PaintWorker();

    void start();
    void finish();

    bool isRunning() const noexcept { return running; }

private:
    void loop();

    std::function<void()> job;
    std::mutex lock;
    std::condition_variable wake;
    bool requested = false, done = false, quit = false, running = false;
    std::thread thread;

    PaintWorker (const PaintWorker&) = delete;
    PaintWorker& operator= (const PaintWorker&) = delete;
};
