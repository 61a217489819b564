/*
 * Finds the nearest shown page in one direction: from 0 in {true, false, true}, step 1 gives 2.
 */
#include "ui/navigation.hpp"

namespace quarvelix {

int neighbour_page(const std::vector<bool>& shown, int current, int step) {
    const int count = static_cast<int>(shown.size());
    for (int i = current + step; i >= 0 && i < count; i += step) {
        if (shown[static_cast<std::size_t>(i)])
            return i;
    }
    return -1;
}

} // namespace quarvelix
