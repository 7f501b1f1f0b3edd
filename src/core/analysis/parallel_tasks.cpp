/*
 * Runs numbered tasks on several threads, the caller being one of them as slot 0. Threads draw
 * task numbers from a shared counter, and a flag per finished task lets the caller alone report
 * completions in task order. The first exception stops further tasks from starting and is rethrown
 * to the caller once all threads have joined.
 */
#include "core/analysis/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

int MachineThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    // The library returns 0 when the number of threads is unknown.
    return n == 0 ? 1 : int(std::min(n, 256u));
}

void RunTasks(int nThreads, size_t nTasks, const std::function<void(size_t, int)>& work,
              const std::function<void(size_t)>& done)
{
    // With no tasks this gives 0 threads, and the plain loop below does nothing.
    nThreads = int(std::min<size_t>(size_t(std::max(nThreads, 1)), nTasks));
    if (nThreads <= 1) {
        for (size_t t = 0; t < nTasks; ++t) {
            work(t, 0);
            done(t);
        }
        return;
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[nTasks]);
    for (size_t t = 0; t < nTasks; ++t)
        finished[t].store(false, std::memory_order_relaxed);
    std::exception_ptr error;
    std::mutex errorLock;
    size_t reported = 0;
    auto report = [&]() {
        // Stops at the first unfinished task: if 0 and 2 are finished but 1 is not, only 0 is
        // reported for now.
        while (reported < nTasks && finished[reported].load(std::memory_order_acquire))
            done(reported++);
    };
    auto loop = [&](int slot) {
        for (;;) {
            const size_t t = next.fetch_add(1, std::memory_order_relaxed);
            if (t >= nTasks || failed.load(std::memory_order_relaxed))
                return;
            try {
                work(t, slot);
            } catch (...) {
                std::lock_guard<std::mutex> hold(errorLock);
                if (!error)
                    error = std::current_exception();
                failed.store(true);
                return;
            }
            // Pairs with the acquire load in report, so done sees everything the task wrote.
            finished[t].store(true, std::memory_order_release);
            if (slot == 0)
                report();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(nThreads - 1));
    try {
        for (int slot = 1; slot < nThreads; ++slot)
            threads.emplace_back(loop, slot);
    } catch (...) {
        // No thread to be had: the ones that started and this one do the work.
    }
    loop(0);
    for (std::thread& t : threads)
        t.join();
    // Only after the joins, because the threads use this function's locals by reference.
    if (error)
        std::rethrow_exception(error);
    // Reports tasks that other threads finished after the caller's last report.
    report();
}
