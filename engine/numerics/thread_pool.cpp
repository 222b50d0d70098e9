#include "engine/numerics/thread_pool.h"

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

int environmentThreads() {
    if (const char* text = std::getenv("ZYFON_THREADS")) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value > 0 && value <= 1024) {
            return static_cast<int>(value);
        }
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// One loop. The pool's threads hold it by shared pointer, so one that arrives after the loop
// ended finds no items left and lets it go; the item function is only called for claimed items,
// all of which end before the caller returns.
struct Job {
    std::size_t count = 0;
    std::size_t grain = 1;
    const std::function<void(std::size_t)>* item = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex errorMutex;
    std::exception_ptr error;

    // Claims and runs one chunk; false when none was left.
    bool workChunk() {
        const std::size_t first = next.fetch_add(grain, std::memory_order_relaxed);
        if (first >= count) return false;
        const std::size_t last = std::min(count, first + grain);
        for (std::size_t i = first; i < last; ++i) {
            try {
                (*item)(i);
            } catch (...) {
                const std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
            }
        }
        done.fetch_add(last - first, std::memory_order_acq_rel);
        return true;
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

    void run(std::size_t count, std::size_t grain, const std::function<void(std::size_t)>& item,
             const std::function<void(std::size_t)>& progress) {
        auto job = std::make_shared<Job>();
        job->count = count;
        job->grain = grain;
        job->item = &item;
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
        // The caller runs chunks too, reporting between them.
        while (job->workChunk()) report();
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
        for (int w = 0; w < wanted; ++w) workers_.emplace_back([this, seen] { workerLoop(seen); });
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

    void workerLoop(std::uint64_t seen) {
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
            while (job->workChunk()) {
            }
            t_inLoop = false;
        }
    }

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
    pool().run(count, grain, item, progress);
}

}  // namespace zyfon
