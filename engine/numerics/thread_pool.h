// A small pool of standard threads for the engine's data-parallel loops: grids, equation rows and
// the elimination.
//
// A loop hands out items 0 .. count-1; each item is run by exactly one thread, with the same
// arithmetic whichever thread it is, so a result never depends on the number of threads. The
// calling thread takes part in the work and alone reports progress; nothing else of the engine
// (text, aborts, the global records) is touched from the pool's threads except what the items
// themselves read.
//
// The number of threads is ZYFON_THREADS when the environment sets it to a positive number, else
// std::thread::hardware_concurrency(), or the processors the process may run on when fewer
// (taskset, a container's processor set); 1 runs every loop on the calling thread alone.
#pragma once

#include <cstddef>
#include <functional>

namespace zyfon {

// Threads a loop uses (the caller included).
int parallelThreads();
// Replaces the thread count (tests and benchmarks); 0 returns to the environment's or the
// machine's count. Not to be called from inside a loop.
void setParallelThreads(int threads);

// True on a thread that is running items of a loop, the calling thread included while it waits.
bool inParallelLoop();

// Runs item(i) for every i in [0, count) and returns when all have run. Items are handed out in
// chunks of `grain`. progress(done), when given, is called on the calling thread only, with the
// number of items finished so far whenever it has grown (the last call reports count). A loop
// started inside a loop runs on its thread alone. The first exception an item throws is thrown
// again on the calling thread after all items have ended.
void parallelFor(std::size_t count, std::size_t grain, const std::function<void(std::size_t)>& item,
                 const std::function<void(std::size_t)>& progress = {});

// Runs item(i) for every i in [0, count), one item per thread: item 0 on the calling thread, item i
// on the pool's i-th thread whenever that thread is free to take it, so with the thread count
// unchanged the same thread mostly runs the same i and finds in its caches what it left there in
// the previous loop. An item its thread has not yet taken when another thread is free is run by
// that one, lowest first, so a loop never waits for a thread the system keeps from running. An
// item may wait for what a lower-numbered item does, never for a higher-numbered one: on one
// thread (or inside a loop) the items run in the order 0, 1, 2, .. The first exception an item
// throws is thrown again on the calling thread after all items have ended; an item that others
// wait for must therefore not throw, or they would wait for ever.
void parallelForEachThread(std::size_t count, const std::function<void(std::size_t)>& item);

// Runs item(i) for every i in [0, count) all at the same time, each on a thread of its own (item 0
// on the calling thread, item i mostly on the pool's i-th thread), so items may wait for one
// another in any order. Returns false without running anything when that cannot be had: inside a
// loop, or when count exceeds parallelThreads(). Items must not throw before the last wait that
// others have on them.
bool parallelTeam(std::size_t count, const std::function<void(std::size_t)>& item);

}  // namespace zyfon
