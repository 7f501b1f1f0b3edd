// A small pool of threads running queued tasks. Each task learns the index
// of the worker that runs it, so a worker can keep state of its own (its
// analysis object and working mask) from one task to the next.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CWorkerPool {
public:
    using Task = std::function<void(int worker)>;

    explicit CWorkerPool(int workers);
    // Runs what is queued, then joins the workers.
    ~CWorkerPool();
    // Tells the workers to end once the queue is empty, without waiting for
    // them: a caller that will queue nothing more lets them go while it
    // does its own last work.
    void Stop();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    void Submit(Task task);
    // Queues them all at once.
    void Submit(std::vector<Task> tasks);
    // Runs one queued task on the calling thread, as worker `worker` (a
    // thread waiting for results helps this way); false when none is queued.
    bool RunOne(int worker);
    // Whether waiting threads watch for work before they sleep (see
    // WaitBriefly): only while each has a core of its own.
    bool Watches() const { return m_watch; }

private:
    void Work(int worker);
    bool TryTake(Task* task);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    // Set under the lock (so that no sleeper misses it), read without it.
    std::atomic<bool> m_stopping{false};
    const bool m_watch;
    // Read without the lock by workers watching for work.
    std::atomic<size_t> m_queued{0};
    std::vector<std::thread> m_threads;
};

// The cores this process may run on (at least 1).
int AvailableCores();

// Calls `ready` until it returns true: for a short while over and over,
// then between sleeps on `wait` (which waits on a condition variable or
// similar and may return early). Waking a sleeping thread can take a
// millisecond or more, on a virtual machine whose idle processors halt:
// longer than many a task. `ready` returning true for work done (rather
// than the wait being over) can start the short while again by setting
// *pBusy. Without `watch`, `wait` comes at once.
void WaitBriefly(const std::function<bool(bool* pBusy)>& ready, const std::function<void()>& wait,
                 bool watch = true);
