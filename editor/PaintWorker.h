#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/** A thread that runs one fixed piece of a paint while the message thread
    paints the rest: start() hands the job over, finish() waits until it has
    run. The thread is made on the first start() and lives until destruction;
    handing over allocates nothing.

    The job must touch nothing the message thread touches between start() and
    finish(). Message thread only.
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
