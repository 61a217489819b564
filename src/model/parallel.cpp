/*
 * Runs one callable on the calling thread and on helpers from Qt's global pool, with a shared
 * count that tells the caller when no copy can still be using its local objects.
 */
#include "model/parallel.hpp"

#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quarvelix {

namespace {

struct Unfinished {
    std::mutex mutex;
    std::condition_variable done;
    std::size_t count = 0;

    // Notifies while holding the mutex: the waiter cannot leave and destroy this object before the
    // lock is released.
    void finish_one() {
        const std::scoped_lock lock(mutex);
        --count;
        done.notify_all();
    }
};

class PoolCopy final : public QRunnable {
public:
    PoolCopy(const std::function<void()>& run, Unfinished& unfinished)
        : run_(run), unfinished_(unfinished) {
        // The caller's unique_ptr owns the copy, so the pool must not delete it.
        setAutoDelete(false);
    }
    void run() override {
        run_();
        unfinished_.finish_one();
    }

private:
    const std::function<void()>& run_;
    Unfinished& unfinished_;
};

} // namespace

std::size_t thread_count(std::size_t jobs, unsigned wanted) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores and wanted 0, 3 jobs give 3 threads and 0 jobs give 1.
    return std::min<std::size_t>(wanted == 0 ? cores : wanted, std::max<std::size_t>(1, jobs));
}

void run_on_pool(std::size_t helpers, const std::function<void()>& run) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    Unfinished unfinished;
    // Set before the first start, since a copy may finish at once.
    unfinished.count = helpers;
    std::vector<std::unique_ptr<PoolCopy>> copies;
    for (std::size_t i = 0; i < helpers; ++i) {
        copies.push_back(std::make_unique<PoolCopy>(run, unfinished));
        pool.start(copies.back().get());
    }
    run();
    // A copy still queued has nothing left to do; taking it back also means a caller that is
    // itself a pool thread never waits for a queue it keeps full.
    for (const auto& copy : copies)
        if (pool.tryTake(copy.get()))
            unfinished.finish_one();
    // A copy that could not be taken back counts itself down, so each is counted once: of 3
    // helpers with 1 taken back, 2 are awaited here.
    std::unique_lock lock(unfinished.mutex);
    unfinished.done.wait(lock, [&] { return unfinished.count == 0; });
}

} // namespace quarvelix
