#pragma once

#include <vector>

namespace quarvelix {

// Ctrl+Page Down / Ctrl+Page Up: the index of the next (step 1) or previous (step -1) page
// that is shown as a tab, or -1 when there is none in that direction. Never wraps around.
int neighbour_page(const std::vector<bool>& shown, int current, int step);

} // namespace quarvelix
