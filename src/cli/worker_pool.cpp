#include "worker_pool.h"

#include <algorithm>
#include <chrono>
#include <sched.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// How long a thread out of work watches for more before it sleeps.
constexpr std::chrono::microseconds kWatch(2000);

inline void Pause()
{
#ifdef __SSE2__
    _mm_pause();
#endif
}

} // namespace

void WaitBriefly(const std::function<bool(bool* pBusy)>& ready, const std::function<void()>& wait, bool watch)
{
    const auto span = watch ? kWatch : std::chrono::microseconds(0);
    auto until = std::chrono::steady_clock::now() + span;
    for (;;) {
        bool busy = false;
        if (ready(&busy))
            return;
        const auto now = std::chrono::steady_clock::now();
        if (busy) {
            until = now + span;
        } else if (now < until) {
            for (int i = 0; i < 64; ++i)
                Pause();
            // A thread just started may share its processor with the one
            // that started it, which is still starting others: let it run.
            std::this_thread::yield();
        } else {
            wait();
        }
    }
}

CWorkerPool::CWorkerPool(int workers)
    // Watching for work only pays while every worker and the caller have a
    // core each; beyond that a watcher keeps a core from one with work.
    : m_watch(std::max(workers, 0) + 1 <= AvailableCores())
{
    m_threads.reserve(size_t(std::max(workers, 0)));
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this, i] { Work(i); });
}

CWorkerPool::~CWorkerPool()
{
    Stop();
    for (std::thread& t : m_threads)
        t.join();
}

void CWorkerPool::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
    }
    m_wake.notify_all();
}

void CWorkerPool::Submit(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(task));
        m_queued = m_queue.size();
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
        m_queued = m_queue.size();
    }
    if (tasks.size() == 1)
        m_wake.notify_one();
    else
        m_wake.notify_all();
}

bool CWorkerPool::RunOne(int worker)
{
    Task task;
    if (m_queued.load(std::memory_order_acquire) == 0 || !TryTake(&task))
        return false;
    task(worker);
    return true;
}

bool CWorkerPool::TryTake(Task* task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty())
        return false;
    *task = std::move(m_queue.front());
    m_queue.pop_front();
    m_queued = m_queue.size();
    return true;
}

void CWorkerPool::Work(int worker)
{
    for (;;) {
        Task task;
        if (!TryTake(&task)) {
            WaitBriefly(
                [&](bool*) {
                    return (m_queued.load(std::memory_order_acquire) > 0 && TryTake(&task)) ||
                           m_stopping.load(std::memory_order_acquire);
                },
                [&] {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                },
                m_watch);
            // Stopping: whatever is still queued is run first.
            if (!task && !TryTake(&task))
                return;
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
