#pragma once

#include "engine/engine.hpp"
#include "evacuation/evacuation_checks.hpp"
#include "input/error_list.hpp"
#include "input/project.hpp"
#include "studies/evacuation_values.hpp"
#include "studies/study_file.hpp"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace quarvelix {

// One variation of the base variant: cell texts written over the base column.
using Variation = std::vector<std::pair<int, QString>>;

// What one run of a study changes: cell texts of the base column and values of the project's
// evacuation data.
struct StudyVariation {
    Variation cells;
    std::vector<TargetValue> evacuation;

    StudyVariation() = default;
    // A variation of rows alone, as the studies of rows write it.
    StudyVariation(Variation cell_texts) : cells(std::move(cell_texts)) {}
    bool operator==(const StudyVariation&) const = default;
};

// Adds `value` for `target`: a row's cell text with `separator`, or an evacuation value.
void add_value(StudyVariation& variation, const StudyTarget& target, double value, QChar separator);

// The results of a varied variant, in the whole seconds rows 45 and 50 to 53 hold (with
// evacuation data also its escape time and margin in tenths), or why there are none.
struct StudyResult {
    bool valid = false;
    RunTimes times;  // valid only
    QString problem; // invalid: the first error line or message

    EventTime time(StudyQuantity quantity) const { return times[quantity]; }
    bool meets(const Requirement& requirement) const { return valid && requirement.met_by(times); }
};

// The study's times of a calculated run: an event that did not happen within the calculated
// time has no instant.
RunTimes run_times(const engine::RunResult& run);

struct RunControl {
    unsigned threads = 0;                      // 0: one per core
    std::function<void(int, int)> progress;    // (done, to do), called on the calling thread
    const std::atomic<bool>* cancel = nullptr; // set from elsewhere to stop between runs
    bool cancelled() const { return cancel != nullptr && cancel->load(); }
};

// The first column whose name (row 1) equals `name` after trim_spaces; 0 when there is none.
int find_variant(const StringGrid& rekengrid, const QString& name);

// The checks "Alle varianten" puts the base variant through (fields, rooms, reading,
// consistency). The error lines name the base column; messages are those of reading it.
struct BaseCheck {
    ErrorList errors;
    QStringList messages;
    bool passed() const { return errors.empty() && messages.isEmpty(); }
};
BaseCheck check_base_variant(const Project& project, int column);

// Whether a variation that writes no cell reuses the one engine run of the base variant; the
// other choice runs the engine every time, to show that both give the same.
enum class EngineRuns { once_for_base, every_variation };

// Runs variations of one base variant. Each run reads, checks and calculates a copy of the base
// column with the variation written in (a choice that fills a varied row dropped, as in the
// variant a study adds), exactly as the calculate command would the same texts typed into a
// column; runs share nothing, so they go on all cores. With evacuation data each result also
// holds the escape time from the project's data with the variation's values set; a variation of
// evacuation data alone changes nothing the engine sees, so the base's run serves it.
class VariantRunner {
public:
    VariantRunner(const Project& project, int base_column,
                  EngineRuns engine_runs = EngineRuns::once_for_base);

    // `engine_run`, when given, receives the engine's run of a valid result (its series).
    StudyResult run(const StudyVariation& variation,
                    std::shared_ptr<const engine::RunResult>* engine_run = nullptr) const;
    // Results in the order of `variations`; after a cancel the rest stay invalid and empty.
    std::vector<StudyResult> run_all(const std::vector<StudyVariation>& variations,
                                     const RunControl& control) const;
    // The project has evacuation data: the results carry rset and marge.
    bool with_escape() const { return evacuation_.has_value(); }

private:
    struct EngineOutcome {
        StudyResult result;
        std::shared_ptr<const engine::RunResult> run;
    };
    EngineOutcome run_engine(const Variation& cells) const;
    EngineOutcome base_outcome() const;
    void add_escape(StudyResult& result, const std::vector<TargetValue>& values) const;

    StringGrid base_; // column 0 and the base column as column 1
    StringGrid rooms_;
    QChar separator_;
    std::optional<EvacuationData> evacuation_;
    std::optional<evacuation::EscapeInputs> base_escape_; // the project's data, when usable
    EngineRuns engine_runs_;
    // The base's run, made by the first variation that needs it; shared by copies.
    struct BaseRun {
        std::once_flag made;
        EngineOutcome outcome;
    };
    std::shared_ptr<BaseRun> base_run_ = std::make_shared<BaseRun>();
};

} // namespace quarvelix
