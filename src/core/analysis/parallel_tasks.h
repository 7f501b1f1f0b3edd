// Independent pieces of one stage on several threads. Each piece writes only
// its own results, so what a stage computes never depends on how many
// threads ran it; what it reports is reported on the calling thread, in the
// pieces' order.
#pragma once

#include <cstddef>
#include <functional>

// The threads the machine offers (at least 1).
int MachineThreads();

// Calls work(t, slot) for t = 0 ... nTasks - 1 on up to nThreads threads,
// the calling thread among them; tasks are taken in increasing order, and
// `slot` (0 ... nThreads - 1) names the thread, for scratch memory of its
// own. done(t) is called on the calling thread for t = 0, 1, ... in order,
// once t and every task before it have finished. An exception thrown by a
// task stops the others and is thrown again here.
void RunTasks(int nThreads, size_t nTasks, const std::function<void(size_t t, int slot)>& work,
              const std::function<void(size_t t)>& done);
