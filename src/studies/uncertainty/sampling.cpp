/*
 * Generates reproducible input values for a study. A seeded generator per input shuffles
 * equal-probability strata and draws one point in each, and the inverse distribution function of
 * the input then turns each point into a value. Probabilities travel as a pair, p and its
 * complement q, and the calculations use whichever of the two is small, because subtracting from 1
 * would lose the digits of a tail. The order in which random numbers are consumed is part of the
 * result: changing it changes the values for a given seed.
 */
#include "studies/uncertainty/sampling.hpp"

#include "studies/study_checks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace quarvelix::uncertainty {

namespace {

constexpr double kSqrt2 = 1.4142135623730950488;
constexpr double kSqrt2Pi = 2.5066282746310005024;

// Needs k between 1 and 63, since a shift by 64 is undefined; the callers use 7 and 45.
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Acklam's approximation of the normal quantile (relative error below 1.15e-9).
double acklam_quantile(double p) {
    static constexpr std::array<double, 6> a{-3.969683028665376e+01, 2.209460984245205e+02,
                                             -2.759285104469687e+02, 1.383577518672690e+02,
                                             -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr std::array<double, 5> b{-5.447609879822406e+01, 1.615858368580409e+02,
                                             -1.556989798598866e+02, 6.680131188771972e+01,
                                             -1.328068155288572e+01};
    static constexpr std::array<double, 6> c{-7.784894002430293e-03, -3.223964580411365e-01,
                                             -2.400758277161838e+00, -2.549732539343734e+00,
                                             4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr std::array<double, 4> d{7.784695709041462e-03, 3.224671290700398e-01,
                                             2.445134137142996e+00, 3.754408661907416e+00};
    constexpr double p_low = 0.02425;
    // The rational function for the outer tails works in sqrt(-2 ln t), with t the small tail
    // probability. It gives the negative quantile of the lower tail; the upper tail uses the same
    // function with the sign reversed.
    const auto tail = [&](double t) {
        const double r = std::sqrt(-2.0 * std::log(t));
        return (((((c[0] * r + c[1]) * r + c[2]) * r + c[3]) * r + c[4]) * r + c[5]) /
               ((((d[0] * r + d[1]) * r + d[2]) * r + d[3]) * r + 1.0);
    };
    if (p < p_low)
        return tail(p);
    if (p > 1.0 - p_low)
        return -tail(1.0 - p);
    const double q = p - 0.5;
    const double r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
}

// The standard normal quantile of the smaller of p and q = 1 - p, so that no precision is
// lost near 1.
double normal_quantile_of(Probability u) {
    // The smallest normal double stands in for a probability that underflowed to zero, which keeps
    // the logarithm in the tail formula finite.
    const double smallest = std::numeric_limits<double>::min();
    if (u.p <= 0.5)
        return normal_quantile(std::max(u.p, smallest));
    return -normal_quantile(std::max(u.q, smallest));
}

// Rounding in the inverse can put a value just outside a bound; this puts it back. A bound that is
// absent does not limit.
double clamp_to_bounds(double x, const UncertainInput& input) {
    if (input.min)
        x = std::max(x, *input.min);
    if (input.max)
        x = std::min(x, *input.max);
    return x;
}

struct Standardized {
    double a; // lower bound, -inf when none
    double b; // upper bound, +inf when none
};

// Requires a nonzero sd. The infinities need no special case later: both the distribution function
// at -inf and the complement at +inf are 0.
Standardized standardized_bounds(const UncertainInput& input) {
    const double inf = std::numeric_limits<double>::infinity();
    return {input.min ? (*input.min - input.gemiddelde) / input.sd : -inf,
            input.max ? (*input.max - input.gemiddelde) / input.sd : inf};
}

// Mass between a and b, taken from the tail where both distribution values are small.
double mass_between(Standardized s) {
    // With bounds at 10 and 11 standard deviations both distribution values round to 1 and their
    // difference to 0, whereas the complements are tiny but distinct.
    if (s.a >= 0.0)
        return normal_cdf_complement(s.a) - normal_cdf_complement(s.b);
    if (s.b <= 0.0)
        return normal_cdf(s.b) - normal_cdf(s.a);
    return (1.0 - normal_cdf(s.a)) - normal_cdf_complement(s.b);
}

// Scales the draw into the probability range between the bounds, for p from the lower bound and
// for q from the upper one, so that the two still add up to 1. With min at the mean and no max,
// the mass is 0.5 and u = 0.5 becomes p = 0.75 and q = 0.25, about 0.674 sd above the mean.
double normal_value(const UncertainInput& input, Probability u) {
    const Standardized s = standardized_bounds(input);
    const double mass = mass_between(s);
    const Probability mapped{normal_cdf(s.a) + u.p * mass, normal_cdf_complement(s.b) + u.q * mass};
    return clamp_to_bounds(input.gemiddelde + input.sd * normal_quantile_of(mapped), input);
}

// Inverts the two parabolic halves of the distribution function, measuring from the nearer end.
// For min 0, max 10 and mode 4, the halves meet at p = 0.4: p = 0.1 gives sqrt(0.1 x 10 x 4) = 2,
// and q = 0.15 gives 10 - sqrt(0.15 x 10 x 6) = 7.
double triangular_value(const UncertainInput& input, Probability u) {
    const double lo = *input.min;
    const double hi = *input.max;
    const double width = hi - lo;
    // Equal bounds would make the division below 0 / 0; written as a negation, the test catches
    // NaN as well.
    if (!(width > 0.0))
        return lo;
    const double below_mode = (input.modus - lo) / width;
    const double x = u.p < below_mode ? lo + std::sqrt(u.p * width * (input.modus - lo))
                                      : hi - std::sqrt(u.q * width * (hi - input.modus));
    return clamp_to_bounds(x, input);
}

} // namespace

std::uint64_t SplitMix64::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// An all-zero state would produce zeros for ever. It cannot arise here: the seeder maps four
// different states one-to-one to outputs, so at most one word is zero.
Xoshiro256::Xoshiro256(std::uint64_t seed) {
    SplitMix64 seeder(seed);
    for (auto& word : s_)
        word = seeder.next();
}

std::uint64_t Xoshiro256::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] is changed below; the sequence of the updates defines the generator and
    // cannot be rearranged.
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// The bound must not be 0. For bound 6 the threshold is 4: the values 0 to 3 are drawn again, and
// the number of values left is a multiple of 6, so each remainder is equally likely.
std::uint64_t Xoshiro256::below(std::uint64_t bound) {
    const std::uint64_t threshold = (0 - bound) % bound; // 2^64 mod bound
    for (;;) {
        const std::uint64_t x = next();
        if (x >= threshold)
            return x % bound;
    }
}

// The extremes are 2^-53 and 1 - 2^-53, so neither 0 nor 1 reaches the quantile functions from
// here.
double Xoshiro256::unit_open() {
    const auto bits = static_cast<double>(next() >> 12);
    return (bits + 0.5) * 0x1p-52;
}

double normal_cdf(double z) {
    return 0.5 * std::erfc(-z / kSqrt2);
}

double normal_cdf_complement(double z) {
    return 0.5 * std::erfc(z / kSqrt2);
}

double normal_quantile(double p) {
    const double x = acklam_quantile(p);
    // Halley's step; the error is taken from the tail that holds p, so it stays accurate.
    const double e = p <= 0.5 ? normal_cdf(x) - p : (1.0 - p) - normal_cdf_complement(x);
    // The error divided by the normal density at x, which is the Newton step; the last line adds
    // the second-order correction.
    const double u = e * kSqrt2Pi * std::exp(0.5 * x * x);
    return x - u / (1.0 + 0.5 * x * u);
}

double truncated_mass(const UncertainInput& input) {
    if (input.verdeling != Distribution::normaal)
        return 1.0;
    return mass_between(standardized_bounds(input));
}

// Uniform and triangular inputs must have both min and max, which are dereferenced unchecked; a
// normal input may lack either.
double quantile(const UncertainInput& input, Probability u) {
    switch (input.verdeling) {
    case Distribution::uniform:
        return clamp_to_bounds(*input.min + u.p * (*input.max - *input.min), input);
    case Distribution::driehoek:
        return triangular_value(input, u);
    case Distribution::normaal:
        return normal_value(input, u);
    }
    return 0.0;
}

std::vector<Probability> latin_hypercube(std::uint64_t seed, std::size_t samples,
                                         std::size_t inputs) {
    std::vector<Probability> plan(samples * inputs);
    const auto n = static_cast<double>(samples);
    std::vector<std::uint64_t> strata(samples);
    for (std::size_t j = 0; j < inputs; ++j) {
        // Per input its own stream, so adding an input leaves the others' draws unchanged.
        Xoshiro256 stream(seed ^ (0xA0761D6478BD642Full * (j + 1)));
        std::iota(strata.begin(), strata.end(), std::uint64_t{0});
        // Position i - 1 may swap with itself, as below(i) includes i - 1; without that the
        // permutations would not be equally likely.
        for (std::size_t i = samples; i > 1; --i)
            std::swap(strata[i - 1], strata[stream.below(i)]);
        for (std::size_t i = 0; i < samples; ++i) {
            const double v = stream.unit_open();
            const auto stratum = static_cast<double>(strata[i]);
            // With 4 samples, stratum 2 and v = 0.25, p = 2.25 / 4 = 0.5625 and q = (1 + 0.75) / 4
            // = 0.4375. q is built up from its own parts rather than as 1 - p.
            plan[i * inputs + j] = {(stratum + v) / n, ((n - 1.0 - stratum) + (1.0 - v)) / n};
        }
    }
    return plan;
}

std::vector<double> sample_values(std::uint64_t seed, std::size_t samples,
                                  const std::vector<UncertainInput>& inputs) {
    const std::vector<Probability> plan = latin_hypercube(seed, samples, inputs.size());
    std::vector<double> values(plan.size());
    for (std::size_t k = 0; k < plan.size(); ++k) {
        // The plan is stored per sample, so the remainder is the input's index. Without inputs the
        // plan is empty and the division is not reached.
        const UncertainInput& input = inputs[k % inputs.size()];
        const double value = quantile(input, plan[k]);
        // The grid takes whole numbers only there: the sample is the number that is written.
        values[k] = target_takes_whole_numbers(input.target) ? std::round(value) : value;
    }
    return values;
}

} // namespace quarvelix::uncertainty
