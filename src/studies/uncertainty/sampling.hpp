#pragma once

#include "studies/study_model.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quarvelix::uncertainty {

// The uncertain inputs are those of the study model.
using quarvelix::Distribution;
using quarvelix::UncertainInput;

// splitmix64: only used to seed the streams, so that neighbouring seeds give unrelated streams.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t state) : state_(state) {}
    std::uint64_t next();

private:
    std::uint64_t state_;
};

// xoshiro256**, written out so that a plan is the same on every compiler and library.
class Xoshiro256 {
public:
    explicit Xoshiro256(std::uint64_t seed);
    std::uint64_t next();
    // Uniform in 0 .. bound-1 without modulo bias (rejection of the short top range).
    std::uint64_t below(std::uint64_t bound);
    // 52 random bits centred in their cell: strictly inside (0, 1), and 1 - v is exact.
    double unit_open();

private:
    std::array<std::uint64_t, 4> s_{};
};

// A draw u in (0, 1) held twice: p = u and q = 1 - u, each computed without cancellation, so
// both tails of a distribution are reached with full precision.
struct Probability {
    double p = 0.5;
    double q = 0.5;
};

// Standard normal distribution function and its complement, accurate in both tails.
double normal_cdf(double z);
double normal_cdf_complement(double z);
// Inverse of normal_cdf for p in (0, 1): Acklam's rational approximation, then one Halley
// step against erfc, which brings it to about machine precision.
double normal_quantile(double p);

// The inverse distribution function of an input at a draw. Normal truncation maps the draw into
// the distribution-function range between min and max (no rejection).
double quantile(const UncertainInput& input, Probability u);

// The probability mass the truncation of a normal input leaves (1 without truncation).
double truncated_mass(const UncertainInput& input);

// Latin hypercube over `inputs` inputs: for input j its own stream (seeded from `seed` and j),
// a Fisher-Yates permutation of the `samples` strata, then one draw inside each sample's
// stratum. Element [i * inputs + j] is the draw of sample i (0-based) for input j.
std::vector<Probability> latin_hypercube(std::uint64_t seed, std::size_t samples,
                                         std::size_t inputs);

// The input values of every sample, sample-major, as latin_hypercube orders them; on a
// whole-number row rounded to the nearest whole number.
std::vector<double> sample_values(std::uint64_t seed, std::size_t samples,
                                  const std::vector<UncertainInput>& inputs);

} // namespace quarvelix::uncertainty
