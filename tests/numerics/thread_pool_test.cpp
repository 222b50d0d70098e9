#include "engine/numerics/thread_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zyfon {
namespace {

// Restores the machine's thread count after each test.
class ThreadPoolTest : public ::testing::Test {
  protected:
    void TearDown() override {
        unsetenv("ZYFON_THREADS");
        setParallelThreads(0);
    }
};

// Each item runs exactly once, for every thread count and grain, and the progress the calling
// thread sees only grows, ends at the item count and never leaves the calling thread.
TEST_F(ThreadPoolTest, EveryItemRunsOnceAndProgressStaysOnTheCallingThread) {
    struct Case {
        int threads;
        std::size_t count, grain;
    };
    for (const Case c : {Case{1, 100, 1}, Case{4, 1000, 1}, Case{4, 1000, 7}, Case{8, 3, 1},
                         Case{3, 1, 1}, Case{4, 0, 1}}) {
        setParallelThreads(c.threads);
        std::vector<std::atomic<int>> runs(c.count);
        std::vector<std::size_t> progress;
        const std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
        parallelFor(
            c.count, c.grain,
            [&](std::size_t i) {
                EXPECT_TRUE(inParallelLoop());
                runs[i].fetch_add(1);
            },
            [&](std::size_t done) {
                if (std::this_thread::get_id() != caller) elsewhere = true;
                progress.push_back(done);
            });
        EXPECT_FALSE(inParallelLoop());
        EXPECT_FALSE(elsewhere) << c.threads << " threads";
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(runs[i].load(), 1) << "item " << i << ", " << c.threads << " threads";
        }
        for (std::size_t k = 1; k < progress.size(); ++k) EXPECT_LT(progress[k - 1], progress[k]);
        if (c.count > 0) {
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(progress.back(), c.count);
        }
    }
}

// A loop inside a loop runs on the item's thread alone; both finish every item.
TEST_F(ThreadPoolTest, ALoopInsideALoopRunsOnItsThread) {
    setParallelThreads(4);
    std::atomic<int> total{0};
    parallelFor(16, 1, [&](std::size_t) {
        const std::thread::id outer = std::this_thread::get_id();
        parallelFor(50, 1, [&](std::size_t) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            total.fetch_add(1);
        });
    });
    EXPECT_EQ(total.load(), 16 * 50);
}

// The work really is shared: with 4 threads, items that wait for each other finish.
TEST_F(ThreadPoolTest, FourThreadsRunItemsAtTheSameTime) {
    setParallelThreads(4);
    std::atomic<int> arrived{0};
    parallelFor(4, 1, [&](std::size_t) {
        arrived.fetch_add(1);
        while (arrived.load() < 4) std::this_thread::yield();
    });
    EXPECT_EQ(arrived.load(), 4);
}

// An exception of an item reaches the caller after the other items have run; the pool goes on.
TEST_F(ThreadPoolTest, AnItemsExceptionReachesTheCaller) {
    for (int threads : {1, 4}) {
        setParallelThreads(threads);
        std::atomic<int> runs{0};
        EXPECT_THROW(parallelFor(200, 1,
                                 [&](std::size_t i) {
                                     runs.fetch_add(1);
                                     if (i == 17) throw std::runtime_error("item 17");
                                 }),
                     std::runtime_error);
        EXPECT_EQ(runs.load(), threads == 1 ? 18 : 200);
        EXPECT_FALSE(inParallelLoop());
        std::atomic<int> after{0};
        parallelFor(10, 1, [&](std::size_t) { after.fetch_add(1); });
        EXPECT_EQ(after.load(), 10);
    }
}

// A loop of one item per thread runs every item once, item 0 on the caller, also with more items
// than threads, and an item may wait for the items below it; inside a loop the items run on the
// item's thread.
TEST_F(ThreadPoolTest, ItemsOfALoopPerThreadRunOnceAndMayWaitForLowerItems) {
    struct Case {
        int threads;
        std::size_t count;
    };
    for (const Case c : {Case{1, 4}, Case{4, 4}, Case{8, 5}, Case{3, 7}, Case{4, 1}}) {
        setParallelThreads(c.threads);
        for (int loop = 0; loop < 20; ++loop) {
            std::vector<std::atomic<int>> ran(c.count);
            std::thread::id first;
            parallelForEachThread(c.count, [&](std::size_t i) {
                EXPECT_TRUE(inParallelLoop());
                if (i == 0) first = std::this_thread::get_id();
                if (i > 0) {
                    while (ran[i - 1].load(std::memory_order_acquire) == 0) {
                        std::this_thread::yield();
                    }
                }
                ran[i].fetch_add(1, std::memory_order_release);
            });
            EXPECT_FALSE(inParallelLoop());
            EXPECT_EQ(first, std::this_thread::get_id());
            for (std::size_t i = 0; i < c.count; ++i) {
                EXPECT_EQ(ran[i].load(), 1) << "item " << i << ", " << c.threads << " threads";
            }
        }
    }
    setParallelThreads(4);
    std::atomic<int> inner{0};
    parallelFor(4, 1, [&](std::size_t) {
        const std::thread::id outer = std::this_thread::get_id();
        parallelForEachThread(3, [&](std::size_t) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            inner.fetch_add(1);
        });
    });
    EXPECT_EQ(inner.load(), 12);
}

// A team runs all its items at once on threads of their own: every item waits until all have
// started, in rounds, which a loop that ran any two items on one thread could never finish (the
// wait gives up after a few seconds so that such a fault fails instead of hanging). A team larger
// than the thread count, or one asked for inside a loop, runs nothing and says so.
TEST_F(ThreadPoolTest, ATeamRunsAllItsItemsAtOnceOrNotAtAll) {
    struct Case {
        int threads;
        std::size_t count;
    };
    for (const Case c : {Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{8, 5}, Case{8, 8}, Case{4, 1}}) {
        setParallelThreads(c.threads);
        for (int round = 1; round <= 20; ++round) {
            std::atomic<std::size_t> arrived{0};
            std::vector<std::atomic<int>> ran(c.count);
            std::atomic<bool> gaveUp{false};
            std::thread::id first;
            const bool ranTeam = parallelTeam(c.count, [&](std::size_t i) {
                EXPECT_TRUE(inParallelLoop());
                if (i == 0) first = std::this_thread::get_id();
                arrived.fetch_add(1);
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (arrived.load() < c.count) {
                    if (std::chrono::steady_clock::now() > limit) {
                        gaveUp = true;
                        break;
                    }
                    std::this_thread::yield();
                }
                ran[i].fetch_add(1);
            });
            ASSERT_TRUE(ranTeam) << c.threads << " threads, " << c.count << " items";
            ASSERT_FALSE(gaveUp) << c.threads << " threads, " << c.count << " items";
            EXPECT_EQ(first, std::this_thread::get_id());
            for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(ran[i].load(), 1) << "item " << i;
        }
    }
    setParallelThreads(3);
    int calls = 0;
    EXPECT_FALSE(parallelTeam(4, [&](std::size_t) { ++calls; }));
    parallelFor(2, 1,
                [&](std::size_t) { EXPECT_FALSE(parallelTeam(2, [&](std::size_t) { ++calls; })); });
    EXPECT_EQ(calls, 0);
}

// The processors this thread may run on.
int poolTestUsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    return CPU_COUNT(&set);
}

// ZYFON_THREADS sets the count when it is a positive number; otherwise the machine's count holds,
// or the processors the process may run on when fewer.
TEST_F(ThreadPoolTest, TheEnvironmentSetsTheThreadCount) {
    const int machine =
        std::min(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())),
                 poolTestUsableProcessors());
    struct Case {
        const char* value;
        int threads;
    };
    for (const Case c : {Case{"3", 3}, Case{"1", 1}, Case{"0", machine}, Case{"-2", machine},
                         Case{"four", machine}, Case{"2x", machine}, Case{"", machine}}) {
        setenv("ZYFON_THREADS", c.value, 1);
        setParallelThreads(0);
        EXPECT_EQ(parallelThreads(), c.threads) << "ZYFON_THREADS=" << c.value;
    }
    setParallelThreads(5);
    EXPECT_EQ(parallelThreads(), 5);
}

// A process held to one processor (taskset) gets one thread unless ZYFON_THREADS asks for more.
TEST_F(ThreadPoolTest, AProcessHeldToOneProcessorGetsOneThread) {
    cpu_set_t saved;
    CPU_ZERO(&saved);
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    unsetenv("ZYFON_THREADS");
    setParallelThreads(0);
    EXPECT_EQ(parallelThreads(), 1);
    setenv("ZYFON_THREADS", "3", 1);
    setParallelThreads(0);
    EXPECT_EQ(parallelThreads(), 3);
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}

}  // namespace
}  // namespace zyfon
