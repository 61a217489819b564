#pragma once
// Resident memory of this process as the kernel counts it, for the memory benchmarks.
#include <fstream>
#include <string>

namespace quarvelix::bench {

// A line of /proc/self/status, such as "VmHWM:", in MB; 0 when it cannot be read.
inline double status_megabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

inline double resident_megabytes() {
    return status_megabytes("VmRSS:");
}

inline double peak_resident_megabytes() {
    return status_megabytes("VmHWM:");
}

// Starts the peak over from what is resident now, so that one process can measure several runs.
inline void reset_peak_resident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace quarvelix::bench
