// A small pool of threads running queued tasks. Each task learns the index
// of the worker that runs it, so a worker can keep state of its own (its
// analysis object and working mask) from one task to the next.
#pragma once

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
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    void Submit(Task task);
    // Queues them all at once.
    void Submit(std::vector<Task> tasks);

private:
    void Work(int worker);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// The cores this process may run on (at least 1).
int AvailableCores();
