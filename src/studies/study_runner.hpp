#pragma once

#include "engine/engine.hpp"
#include "input/error_list.hpp"
#include "input/project.hpp"
#include "studies/study_file.hpp"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace quarvelix {

// One variation of the base variant: cell texts written over the base column.
using Variation = std::vector<std::pair<int, QString>>;

// The results of a varied variant, in the whole seconds rows 45 and 50 to 53 hold, or why there are
// none.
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

// Runs variations of one base variant. Each run reads, checks and calculates a copy of the base
// column with the variation written in (a choice that fills a varied row dropped, as in the
// variant a study adds), exactly as the calculate command would the same texts typed into a
// column; runs share nothing, so they go on all cores.
class VariantRunner {
public:
    VariantRunner(const Project& project, int base_column);

    // `engine_run`, when given, receives the engine's run of a valid result (its series).
    StudyResult run(const Variation& variation, engine::RunResult* engine_run = nullptr) const;
    // Results in the order of `variations`; after a cancel the rest stay invalid and empty.
    std::vector<StudyResult> run_all(const std::vector<Variation>& variations,
                                     const RunControl& control) const;

private:
    StringGrid base_; // column 0 and the base column as column 1
    StringGrid rooms_;
    QChar separator_;
};

} // namespace quarvelix
