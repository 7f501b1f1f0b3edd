#include "worker_pool.h"

#include <sched.h>

CWorkerPool::CWorkerPool(int workers)
{
    m_threads.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this, i] { Work(i); });
}

CWorkerPool::~CWorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void CWorkerPool::Submit(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void CWorkerPool::Submit(std::vector<Task> tasks)
{
    if (tasks.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Task& task : tasks)
            m_queue.push_back(std::move(task));
    }
    if (tasks.size() == 1)
        m_wake.notify_one();
    else
        m_wake.notify_all();
}

void CWorkerPool::Work(int worker)
{
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, and nothing left to run
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        task(worker);
    }
}

int AvailableCores()
{
    // The affinity mask, not the machine: taskset and cluster schedulers
    // narrow it to the cores this job was given.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? int(n) : 1;
}
