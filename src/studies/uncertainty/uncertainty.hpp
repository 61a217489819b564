#pragma once

// The "onzekerheid" study: a Latin-hypercube sample of uncertain inputs of one base variant,
// each sample evaluated by the caller, summarised into five result files. A study may be run
// in parts on several machines and merged into the same files as one run.

#include "studies/uncertainty/bands.hpp"
#include "studies/uncertainty/sampling.hpp"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvelix::uncertainty {

constexpr int kMaxSamples = 100000;

enum class Quantity { detection, blockage, aset }; // "ontdekken", "blokkade", "aset"

const char* quantity_name(Quantity quantity);

// value >= limit_s ("minimaal_s") or value <= limit_s ("maximaal_s").
struct Requirement {
    Quantity quantity = Quantity::aset;
    bool at_least = true;
    double limit_s = 0.0;
};

struct UncertaintyPlan {
    int samples = 0;                    // "monsters"
    std::uint64_t seed = 0;             // "zaad"
    std::vector<UncertainInput> inputs; // "invoer", in the file's order
    Requirement requirement;            // "eis"
    // Whatever else makes two studies different (the normalized study file, the base
    // variant's cells): it enters the identity that keeps parts of other studies out of a merge.
    std::string study_context;
};

// Empty when the plan can run, else the Dutch reason (UTF-8).
std::string check_plan(const UncertaintyPlan& plan);

// Part K of N: samples i (1-based) with (i - 1) mod N = K - 1.
struct Part {
    int index = 1;
    int count = 1;
    bool operator==(const Part&) const = default;
};

// "K/N" with 1 <= K <= N; none otherwise.
std::optional<Part> parse_part(std::string_view text);

// One evaluated sample. The series hold one value per stored sample, stored sample k being
// k seconds after the start.
struct SampleOutcome {
    bool valid = false; // false when the values fail a field check or the run fails
    int detection_s = 0;
    int blockage_s = 0;
    int aset_s = 0;
    std::vector<double> smoke_free_height_m;
    std::vector<double> layer_temperature_c;
};

// Evaluates the base variant with `values` (one per input, in the plan's order) written into
// its rows. Called from several threads at once.
using EvaluateSample = std::function<SampleOutcome(const std::vector<double>& values)>;

// (samples done, samples of this run); called from the worker threads, one call at a time.
using Progress = std::function<void(int done, int total)>;

struct SampleRecord {
    int number = 0; // 1 .. monsters
    std::vector<double> values;
    bool valid = false;
    int detection_s = 0;
    int blockage_s = 0;
    int aset_s = 0;
    bool passes = false; // meets the requirement (valid samples only)
    bool operator==(const SampleRecord&) const = default;
};

struct UncertaintyStudy {
    std::string identity; // hex SHA-256 of the plan and its context
    int samples = 0;
    std::vector<int> rows;
    Part part;
    std::vector<SampleRecord> records; // the samples of `part`, ascending
    BandHistograms bands;              // over the valid samples of `part`
    bool cancelled = false;
};

// The identity of a plan: the same for every part of one study.
std::string plan_identity(const UncertaintyPlan& plan);

// Runs the samples of `part` on `threads` threads (0: one per core). The outcome depends on the
// plan and the part alone. A set cancel flag stops taking new samples; the study comes back
// with cancelled set and must not be written. The plan must pass check_plan.
UncertaintyStudy run_uncertainty(const UncertaintyPlan& plan, const EvaluateSample& evaluate,
                                 unsigned threads = 0, Part part = {},
                                 const Progress& progress = {},
                                 const std::atomic<bool>* cancel = nullptr);

// The five result files; the study must be whole (part 1/1 or merged) and not cancelled.
std::string monsters_tsv(const UncertaintyStudy& study);
std::string samenvatting_tsv(const UncertaintyStudy& study);
std::string kans_tsv(const UncertaintyStudy& study);
std::string gevoeligheid_tsv(const UncertaintyStudy& study);
std::string banden_tsv(const UncertaintyStudy& study);

// Writes the five files into `dir` (created when missing). Empty on success, else the Dutch
// message naming the file that could not be written.
QString write_uncertainty_outputs(const QString& dir, const UncertaintyStudy& study);

// Writes what a merge needs of one part into `dir`: deel.tsv (identity, part, the sample lines)
// and deel_banden.bin (the band histograms).
QString write_part(const QString& dir, const UncertaintyStudy& study);

// Reads the parts in `dirs` into one whole study; a missing, repeated, foreign or damaged part
// gives the Dutch message naming it and no study.
struct MergeResult {
    std::optional<UncertaintyStudy> study;
    QString error;
};
MergeResult read_parts(const QStringList& dirs);

// read_parts, then write_uncertainty_outputs into `out_dir`; empty on success, else the message.
// Nothing is written when a part is refused.
QString merge_parts(const QStringList& dirs, const QString& out_dir);

} // namespace quarvelix::uncertainty
