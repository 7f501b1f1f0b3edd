/*
 * Checks the worker pool and its wait by counting what their callbacks do. Threads run the tasks
 * in one test and the calling thread runs them in another, through RunOne. The last test scripts
 * when the wait's condition turns true.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "worker_pool.h"

TEST(WorkerPool, EveryTaskRunsOnceAndTheWorkersKnowTheirIndex)
{
    constexpr int kWorkers = 3, kTasks = 200;
    // Slot t counts a task and slot kTasks + t the one it queues: 5 and 205. The counters are
    // declared outside the pool's scope, so they outlive its workers.
    std::vector<std::atomic<int>> runs(2 * kTasks);
    std::atomic<int> badIndex{0};
    {
        CWorkerPool pool(kWorkers);
        // t is captured by copy, as the loop moves on before a task may run.
        for (int t = 0; t < kTasks; ++t)
            pool.Submit([&, t](int worker) {
                badIndex += worker < 0 || worker >= kWorkers;
                ++runs[size_t(t)];
                // A task may queue more; they run before the pool is gone.
                pool.Submit([&, t](int) { ++runs[size_t(kTasks + t)]; });
            });
    }
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << "task " << i;
    EXPECT_EQ(badIndex.load(), 0);
}

TEST(WorkerPool, WithoutWorkersTheCallerRunsWhatIsQueued)
{
    CWorkerPool pool(0);
    EXPECT_FALSE(pool.RunOne(7));
    std::vector<int> seen;
    std::vector<CWorkerPool::Task> tasks;
    for (int t = 0; t < 3; ++t)
        tasks.push_back([&seen, t](int worker) { seen.push_back(t * 10 + worker); });
    pool.Submit(std::move(tasks));
    while (pool.RunOne(7)) {
    }
    EXPECT_EQ(seen, (std::vector<int>{7, 17, 27})); // in order, as the caller's worker
}

TEST(WorkerPool, WaitingWatchesThenSleepsUntilReady)
{
    int asked = 0, slept = 0;
    WaitBriefly(
        [&](bool*) {
            ++asked;
            return slept == 2;
        },
        [&] { ++slept; });
    EXPECT_EQ(slept, 2);
    EXPECT_GT(asked, 3); // watched for a while before the first sleep

    asked = slept = 0;
    WaitBriefly([&](bool*) { return ++asked == 1; }, [&] { ++slept; });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(slept, 0);

    // Not watching: asleep at once, every time.
    asked = slept = 0;
    WaitBriefly(
        [&](bool*) {
            ++asked;
            return slept == 2;
        },
        [&] { ++slept; }, false);
    EXPECT_EQ(slept, 2);
    // Asked, slept, asked, slept, then asked once more and found ready.
    EXPECT_EQ(asked, 3);
}
