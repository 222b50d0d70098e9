#include "engine/numerics/thread_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zyfon {

namespace {

// How long an idle worker keeps looking for the next loop before it sleeps: loops that follow
// each other closely (one per equation of an elimination) then cost no wake-up.
constexpr auto kSpinTime = std::chrono::microseconds(2000);

thread_local bool t_inLoop = false;

// The machine's processor count, or fewer when the process may run on fewer (taskset, a
// container's processor set): more threads than processors only wait for each other.
int usableProcessors() {
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return machine;
    return std::clamp(CPU_COUNT(&set), 1, machine);
}

int environmentThreads() {
    if (const char* text = std::getenv("ZYFON_THREADS")) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value > 0 && value <= 1024) {
            return static_cast<int>(value);
        }
    }
    return usableProcessors();
}

// One loop. The pool's threads hold it by shared pointer, so one that arrives after the loop
// ended finds no items left and lets it go; the item function is only called for claimed items,
// all of which end before the caller returns.
struct Job {
    std::size_t count = 0;
    std::size_t grain = 1;
    // Item i preferably on thread i instead of chunks to whichever thread claims them; claimed[i]
    // tells whether a thread has taken item i.
    bool pinned = false;
    std::unique_ptr<std::atomic<bool>[]> claimed;
    const std::function<void(std::size_t)>* item = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex errorMutex;
    std::exception_ptr error;

    void runItem(std::size_t i) {
        try {
            (*item)(i);
        } catch (...) {
            const std::lock_guard lock(errorMutex);
            if (!error) error = std::current_exception();
        }
    }

    // Claims and runs one chunk; false when none was left.
    bool workChunk() {
        const std::size_t first = next.fetch_add(grain, std::memory_order_relaxed);
        if (first >= count) return false;
        const std::size_t last = std::min(count, first + grain);
        for (std::size_t i = first; i < last; ++i) runItem(i);
        done.fetch_add(last - first, std::memory_order_acq_rel);
        return true;
    }

    // The work of thread `index` (0 the caller): chunks, or its own item of a pinned loop and
    // then, lowest first, any item the thread meant for it has not taken yet, so a loop never waits
    // for a thread the system keeps from running. Items may wait for lower ones: the caller, whose
    // item 0 waits for none, goes on to the lowest free items, so the lowest unfinished item is
    // always under way.
    void work(std::size_t index) {
        if (!pinned) {
            while (workChunk()) {
            }
            return;
        }
        const auto take = [&](std::size_t i) {
            if (claimed[i].exchange(true, std::memory_order_acq_rel)) return;
            runItem(i);
            done.fetch_add(1, std::memory_order_acq_rel);
        };
        if (index < count) take(index);
        for (std::size_t i = 1; i < count; ++i) {
            if (!claimed[i].load(std::memory_order_relaxed)) take(i);
        }
    }
};

class Pool {
  public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() { stopWorkers(); }

    int threads() {
        const std::lock_guard lock(configMutex_);
        if (threads_ == 0) threads_ = environmentThreads();
        return threads_;
    }

    void setThreads(int threads) {
        const std::lock_guard lock(configMutex_);
        stopWorkers();
        threads_ = threads > 0 ? threads : environmentThreads();
    }

    void run(std::size_t count, std::size_t grain, bool pinned,
             const std::function<void(std::size_t)>& item,
             const std::function<void(std::size_t)>& progress) {
        // Loops asked for by different threads run one after the other: the workers follow one
        // loop at a time, and a loop whose items wait for one another needs them all.
        const std::lock_guard running(runMutex_);
        auto job = std::make_shared<Job>();
        job->count = count;
        job->grain = grain;
        job->pinned = pinned;
        job->item = &item;
        if (pinned) {
            // Item 0 is the caller's before any worker can see the loop.
            job->claimed = std::make_unique<std::atomic<bool>[]>(count);
            job->claimed[0].store(true, std::memory_order_relaxed);
        }
        {
            const std::lock_guard lock(configMutex_);
            startWorkers();
            const std::lock_guard jobLock(mutex_);
            current_ = job;
            generation_.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_all();

        t_inLoop = true;
        std::size_t reported = 0;
        const auto report = [&] {
            const std::size_t done = job->done.load(std::memory_order_acquire);
            if (progress && done > reported) {
                reported = done;
                progress(done);
            }
            return done;
        };
        // The caller runs chunks too, reporting between them, or item 0 of a pinned loop.
        if (pinned) {
            job->runItem(0);
            job->done.fetch_add(1, std::memory_order_acq_rel);
            job->work(0);
        } else {
            while (job->workChunk()) report();
        }
        while (report() < count) std::this_thread::yield();
        t_inLoop = false;
        {
            const std::lock_guard jobLock(mutex_);
            if (current_ == job) current_.reset();
        }
        if (job->error) std::rethrow_exception(job->error);
    }

  private:
    void startWorkers() {
        const int wanted = (threads_ == 0 ? threads_ = environmentThreads() : threads_) - 1;
        if (static_cast<int>(workers_.size()) == wanted) return;
        stopWorkers();
        stop_ = false;
        // A worker looks for loops published after this one: the loop about to start counts even
        // when the worker starts running after it was published.
        const std::uint64_t seen = generation_.load(std::memory_order_acquire);
        for (int w = 1; w <= wanted; ++w) {
            workers_.emplace_back(
                [this, seen, w] { workerLoop(static_cast<std::size_t>(w), seen); });
        }
    }

    void stopWorkers() {
        if (workers_.empty()) return;
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
        stop_ = false;
    }

    // Worker `index` (1 .. threads-1) takes item `index` of a pinned loop when it is still free.
    void workerLoop(std::size_t index, std::uint64_t seen) {
        for (;;) {
            const auto spinEnd = std::chrono::steady_clock::now() + kSpinTime;
            while (generation_.load(std::memory_order_acquire) == seen &&
                   std::chrono::steady_clock::now() < spinEnd) {
                std::this_thread::yield();
            }
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] {
                    return stop_ || generation_.load(std::memory_order_acquire) != seen;
                });
                if (stop_) return;
                seen = generation_.load(std::memory_order_acquire);
                job = current_;
            }
            if (!job) continue;
            t_inLoop = true;
            job->work(index);
            t_inLoop = false;
        }
    }

    std::mutex runMutex_;     // held by the thread whose loop is running
    std::mutex configMutex_;  // thread count and the set of workers
    int threads_ = 0;         // 0: not yet read from the environment
    std::vector<std::thread> workers_;

    std::mutex mutex_;  // current_ and stop_
    std::condition_variable wake_;
    std::shared_ptr<Job> current_;
    std::atomic<std::uint64_t> generation_{0};
    bool stop_ = false;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

}  // namespace

int parallelThreads() {
    return pool().threads();
}

void setParallelThreads(int threads) {
    pool().setThreads(threads);
}

bool inParallelLoop() {
    return t_inLoop;
}

void parallelFor(std::size_t count, std::size_t grain, const std::function<void(std::size_t)>& item,
                 const std::function<void(std::size_t)>& progress) {
    grain = std::max<std::size_t>(grain, 1);
    if (count == 0) return;
    if (t_inLoop || count <= grain || parallelThreads() <= 1) {
        const bool outer = !t_inLoop;
        t_inLoop = true;
        try {
            for (std::size_t first = 0; first < count; first += grain) {
                const std::size_t last = std::min(count, first + grain);
                for (std::size_t i = first; i < last; ++i) item(i);
                if (outer && progress) progress(last);
            }
        } catch (...) {
            if (outer) t_inLoop = false;
            throw;
        }
        if (outer) t_inLoop = false;
        return;
    }
    pool().run(count, grain, false, item, progress);
}

bool parallelTeam(std::size_t count, const std::function<void(std::size_t)>& item) {
    if (count == 0) return true;
    if (t_inLoop || count > static_cast<std::size_t>(parallelThreads())) return false;
    if (count == 1) {
        parallelFor(1, 1, item);
        return true;
    }
    // Each thread takes its own item or, once free, one not yet taken; a thread is free only after
    // its item has ended, which waits for the others to have run, so every item is taken by a
    // thread of its own before any ends.
    pool().run(count, 1, true, item, {});
    return true;
}

void parallelForEachThread(std::size_t count, const std::function<void(std::size_t)>& item) {
    if (count == 0) return;
    if (t_inLoop || count == 1 || parallelThreads() <= 1) {
        parallelFor(count, count, item);
        return;
    }
    pool().run(count, 1, true, item, {});
}

}  // namespace zyfon
