#pragma once

namespace quarvelix::engine {

// Library code elsewhere in the process (the window's, for one) may leave the upper halves of
// the vector registers in use, and a thread starts with the state of the one that made it.
// Until they are cleared, current x86 processors run the engine's arithmetic up to twice as
// slow. Clearing them changes no value the engine computes.
void clear_upper_vector_state();

} // namespace quarvelix::engine
