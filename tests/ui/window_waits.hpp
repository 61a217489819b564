#pragma once

#include "document/project_document.hpp"
#include "ui/main_window.hpp"

namespace quarvelix {

// F9, and the test goes on once the results are in the window.
inline void calculate_and_wait(MainWindow& window) {
    window.calculate_all_variants();
    wait_until_calculated(window.document());
}

} // namespace quarvelix
