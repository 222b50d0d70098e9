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
// std::thread::hardware_concurrency(); 1 runs every loop on the calling thread alone.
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

}  // namespace zyfon
