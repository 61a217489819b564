#pragma once

// The "onzekerheid" study: a Latin-hypercube sample of uncertain inputs of one base variant,
// each sample evaluated by the caller, summarised into five result files. A study may be run
// in parts on several machines and merged into the same files as one run.

#include "studies/study_model.hpp"
#include "studies/uncertainty/bands.hpp"
#include "studies/uncertainty/sampling.hpp"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvelix::uncertainty {

// The study as the study file holds it, with whatever else makes two studies different (the
// normalized study file, the base variant's cells): that enters the identity that keeps parts
// of other studies out of a merge.
struct UncertaintyPlan {
    UncertaintyStudy study;
    std::string study_context;
    bool with_escape = false; // the project has evacuation data: the files carry rset and marge
};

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
    RunTimes times;
    std::vector<double> smoke_free_height_m;
    std::vector<double> layer_temperature_c;
    // Instead of the two series: series that many samples share (one engine run for all),
    // counted once per sample without a copy.
    std::shared_ptr<const BandSeries> shared_series;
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
    RunTimes times;      // valid samples only
    bool passes = false; // meets the requirement (valid samples only)
    bool operator==(const SampleRecord&) const = default;
};

struct UncertaintyResults {
    std::string identity; // hex SHA-256 of the plan and its context
    int samples = 0;
    std::vector<StudyTarget> targets; // the inputs, in the plan's order
    bool with_escape = false;         // the results carry rset and marge
    Part part;
    std::vector<SampleRecord> records; // the samples of `part`, ascending
    BandHistograms bands;              // over the valid samples of `part`
    bool cancelled = false;
};

// The identity of a plan and of the program that runs it: the same for every part of one study.
std::string plan_identity(const UncertaintyPlan& plan);

// Runs the samples of `part` on `threads` threads (0: one per core). The outcome depends on the
// plan and the part alone. A set cancel flag stops taking new samples; the study comes back
// with cancelled set and must not be written. The plan must pass uncertainty_problem.
UncertaintyResults run_uncertainty(const UncertaintyPlan& plan, const EvaluateSample& evaluate,
                                   unsigned threads = 0, Part part = {},
                                   const Progress& progress = {},
                                   const std::atomic<bool>* cancel = nullptr);

// The five result files; the study must be whole (part 1/1 or merged) and not cancelled.
std::string monsters_tsv(const UncertaintyResults& study);
std::string samenvatting_tsv(const UncertaintyResults& study);
std::string kans_tsv(const UncertaintyResults& study);
std::string gevoeligheid_tsv(const UncertaintyResults& study);
std::string banden_tsv(const UncertaintyResults& study);

// Writes the five files into `dir` (created when missing). Empty on success, else the Dutch
// message naming the file that could not be written.
QString write_uncertainty_outputs(const QString& dir, const UncertaintyResults& study);

// Writes what a merge needs of one part into `dir`: deel.tsv (identity, part, the sample lines)
// and deel_banden.bin (the band histograms).
QString write_part(const QString& dir, const UncertaintyResults& study);

// Reads the parts in `dirs` into one whole study; a missing, repeated, foreign or damaged part
// gives the Dutch message naming it and no study.
struct MergeResult {
    std::optional<UncertaintyResults> study;
    QString error;
};
MergeResult read_parts(const QStringList& dirs);

// read_parts, then write_uncertainty_outputs into `out_dir`; empty on success, else the message.
// Nothing is written when a part is refused.
QString merge_parts(const QStringList& dirs, const QString& out_dir);

} // namespace quarvelix::uncertainty
