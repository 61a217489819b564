#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace quarvelix {

// Threads for `jobs` independent jobs: `wanted`, or one per core when 0, never more than jobs.
inline std::size_t thread_count(std::size_t jobs, unsigned wanted = 0) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min<std::size_t>(wanted == 0 ? cores : wanted, std::max<std::size_t>(1, jobs));
}

// Calls work(i) for i = 0 .. jobs-1 on `threads` threads, the calling one included.
template <typename Work>
void parallel_for(std::size_t jobs, std::size_t threads, const Work& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i = next++; i < jobs; i = next++)
            work(i);
    };
    std::vector<std::jthread> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(run);
    run();
}

} // namespace quarvelix
