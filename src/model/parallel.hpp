#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace quarvelix {

// Threads for `jobs` independent jobs: `wanted`, or one per core when 0, never more than jobs.
std::size_t thread_count(std::size_t jobs, unsigned wanted = 0);

// Runs `run` on the calling thread and at once on up to `helpers` threads of the program's one
// thread pool; returns when every copy that started has returned.
void run_on_pool(std::size_t helpers, const std::function<void()>& run);

// Calls work(i) for i = 0 .. jobs-1 on `threads` threads, the calling one included.
template <typename Work>
void parallel_for(std::size_t jobs, std::size_t threads, const Work& work) {
    std::atomic<std::size_t> next{0};
    run_on_pool(threads > 1 ? threads - 1 : 0, [&] {
        for (std::size_t i = next++; i < jobs; i = next++)
            work(i);
    });
}

} // namespace quarvelix
