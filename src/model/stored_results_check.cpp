/*
 * Finds out whether results that came with a project match what the engine now gives for the same
 * inputs. note() records the columns with results, the check recalculates just those, and settle()
 * compares the new texts with the recorded ones and names the variants that differ. The check puts
 * the project's errors and status back when it finishes.
 */
#include "model/stored_results_check.hpp"

#include "input/catalogue.hpp"
#include "input/text.hpp"
#include "model/result_identity.hpp"

#include <algorithm>

namespace quarvelix {

namespace {

// The hidden rows stay out of the comparison: the run key among them is new for each stored run
// and would make equal results look different.
QStringList visible_result_rows(const Project& project, int column) {
    QStringList rows;
    for (int r = row::first_result; r < project.rekengrid.row_count(); ++r)
        rows.append(project.rekengrid.cell(column, r));
    return rows;
}

} // namespace

// Replaces whatever was noted before. The identities must have been given by then, because
// settle() reads a changed identity as a sign that something happened to the results.
void StoredResults::note(const Project& project) {
    stored_.clear();
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (project.has_results(c))
            stored_.push_back({c, input_fingerprint(project, c), project.result_identity(c),
                               visible_result_rows(project, c)});
}

bool StoredResults::holds(int column) const {
    return std::any_of(stored_.begin(), stored_.end(),
                       [column](const Stored& stored) { return stored.column == column; });
}

QStringList StoredResults::settle(const Project& project) {
    QStringList differing;
    std::erase_if(stored_, [&](const Stored& stored) {
        // Not touched yet, so the entry waits for a later call.
        if (project.result_identity(stored.column) == stored.identity)
            return false;
        // Results taken away without new ones (a run stopped before it got there) were not
        // found wrong.
        if (project.has_results(stored.column) &&
            input_fingerprint(project, stored.column) == stored.inputs &&
            visible_result_rows(project, stored.column) != stored.rows)
            differing.append(trim_spaces(project.rekengrid.cell(stored.column, row::variant_name)));
        // The entry goes whether or not its texts differed, so a variant is reported once. Changed
        // inputs also end the wait, without a report, since the two results can then not be
        // compared.
        return true;
    });
    return differing;
}

namespace {
CalculateOptions only_stored(const StoredResults& stored) {
    CalculateOptions options;
    // The lambda refers to the caller's object, which has to live as long as these options are
    // used.
    options.only = [&stored](int column) { return stored.holds(column); };
    options.clears_changed_rooms = false;
    return options;
}
} // namespace

StoredResultsCheck::StoredResultsCheck(Project& project, const StoredResults& stored)
    : errors_(project.errors), status_(project.state.status),
      calculation_(project, only_stored(stored)) {}

void StoredResultsCheck::finish(Project& project, SeriesStore& store) {
    // Messages from this calculation are collected here and dropped on return.
    RecordingMessages unseen;
    calculation_.finish(project, store, unseen);
    // Restored after the calculation has finished, so that nothing it wrote to the errors or
    // status remains.
    project.errors = errors_;
    project.state.set_status(status_);
}

QString stored_results_message(const QStringList& variants) {
    // A box naming thousands would not fit on any screen.
    constexpr qsizetype named = 10;
    // With 13 variants the text names ten and adds " en 3 andere"; with exactly ten nothing is
    // added. An empty list would give a sentence without names, so call it with at least one.
    QString names = variants.mid(0, named).join(QStringLiteral(", "));
    if (variants.size() > named)
        names += QStringLiteral(" en %1 andere").arg(variants.size() - named);
    return QStringLiteral("De opgeslagen uitkomsten van ") + names +
           QStringLiteral(" horen niet bij de invoer en zijn opnieuw berekend");
}

} // namespace quarvelix
