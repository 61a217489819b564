#include "engine/vector_state.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace quarvelix::engine {

#if defined(__x86_64__) || defined(__i386__)

namespace {
__attribute__((target("avx"))) void zero_upper_halves() {
    _mm256_zeroupper();
}
} // namespace

void clear_upper_vector_state() {
    // The instruction exists only on processors with AVX.
    if (__builtin_cpu_supports("avx"))
        zero_upper_halves();
}

#else

void clear_upper_vector_state() {}

#endif

} // namespace quarvelix::engine
