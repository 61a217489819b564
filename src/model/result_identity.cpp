/*
 * Ties calculated results to the inputs and result texts they came from, through a stored string
 * with one hash for each side. Sealing writes that string once the results are in place, and later
 * checks recompute both hashes and compare. Stale results can be cleared, blanked in a copy for
 * showing or saving, or replaced after an undo by results an earlier project state held for the
 * same inputs. Column 0 is left out of the loops over columns.
 */
#include "model/result_identity.hpp"

#include "input/catalogue.hpp"
#include "model/read_variant.hpp"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>

namespace quarvelix {

namespace {

// Hex digits do not include '/', so the first one found marks the end of the inputs half.
constexpr QLatin1Char identity_separator('/');

// Hashes the UTF-16 units as bytes, two for each unit, then a newline. The newline marks where a
// cell ends: without it the cells "12" and "3" would hash like "1" and "23".
void add_text(QCryptographicHash& hash, const QString& text) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()),
                                text.size() * static_cast<qsizetype>(sizeof(char16_t))));
    hash.addData(QByteArrayView("\n", 1));
}

// Every result text of the column and the run its curve comes from: a result row changed by
// anything but a calculation (a paste, an undo of only part of it) no longer belongs either.
QByteArray results_fingerprint(const Project& project, int column) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (int r = row::first_result; r < project.rekengrid.row_count(); ++r)
        add_text(hash, project.rekengrid.cell(column, r));
    // The run key is hashed too, so it has to be in place before the column is sealed. A key set
    // afterwards makes the column stale.
    for (int i = 0; i <= Project::run_key_index; ++i)
        add_text(hash, project.hidden_results.cell(column, i));
    return hash.result();
}

QString identity_text(const QByteArray& inputs, const QByteArray& results) {
    return QString::fromLatin1(inputs.toHex()) + identity_separator +
           QString::fromLatin1(results.toHex());
}

} // namespace

QByteArray input_fingerprint(const Project& project, int column) {
    // The reader's own fingerprint: what it reads and what the identity covers cannot part.
    return input_fingerprint(project.rekengrid, project.ruimtegrid, column,
                             project.state.decimal_separator);
}

// Hashes the column's inputs and results anew on each call, so repeated questions are better put
// to BelongingResults. A column without an identity does not belong, whatever its rows hold.
bool results_belong(const Project& project, int column) {
    const QString& stored = project.result_identity(column);
    return !stored.isEmpty() && stored == identity_text(input_fingerprint(project, column),
                                                        results_fingerprint(project, column));
}

bool holds_stale_results(const Project& project, int column) {
    return project.has_results(column) && !results_belong(project, column);
}

// Call it after the result rows and the run key are written, as both go into the hash. Because the
// inputs hash comes from the caller, an input edited during the run leaves the results stale at
// once.
void seal_results(Project& project, int column, const QByteArray& inputs) {
    project.set_result_identity(column,
                                identity_text(inputs, results_fingerprint(project, column)));
}

void adopt_stored_results(Project& project) {
    for (int c = 1; c < project.rekengrid.col_count(); ++c)
        if (project.has_results(c))
            seal_results(project, c, input_fingerprint(project, c));
}

std::vector<int> forget_stale_results(Project& project) {
    std::vector<int> cleared;
    for (int c = 1; c < project.rekengrid.col_count(); ++c) {
        if (holds_stale_results(project, c)) {
            project.clear_results(c);
            cleared.push_back(c);
        }
    }
    return cleared;
}

namespace {

// The inputs part of column c's identity when its results are those the identity was given
// with; empty otherwise.
QString sealed_inputs(const Project& project, int column) {
    // Just the results half is checked. A column whose inputs were edited after its calculation
    // still qualifies, which is what lets bring_back_results find it.
    const QString& identity = project.result_identity(column);
    const qsizetype separator = identity.indexOf(identity_separator);
    if (separator < 0 || identity.mid(separator + 1) !=
                             QString::fromLatin1(results_fingerprint(project, column).toHex()))
        return {};
    return identity.left(separator);
}

// The identity can be copied as it stands because the texts and the run key it covers are copied
// with it.
void copy_results(Project& project, int column, const Project& from, int from_column) {
    for (int r = row::first_result; r < project.rekengrid.row_count(); ++r)
        project.rekengrid.set_cell(column, r, from.rekengrid.cell(from_column, r));
    for (const int r : hidden_result_rows)
        project.set_result_cell(column, r, from.result_cell(from_column, r));
    project.set_run_key(column, from.run_key(from_column));
    project.set_result_identity(column, from.result_identity(from_column));
}

} // namespace

// Indexes the intact results of `before` by their inputs hash, then looks up each column of the
// project that does not belong.
std::vector<int> bring_back_results(Project& project, const Project& before) {
    QHash<QString, int> calculated; // inputs -> a column of `before` with their results
    // Going down makes the lower column overwrite the higher: with equal inputs in columns 2 and
    // 5, 5 is inserted first and 2 replaces it.
    for (int c = before.rekengrid.col_count() - 1; c >= 1; --c)
        if (const QString inputs = sealed_inputs(before, c); !inputs.isEmpty())
            calculated.insert(inputs, c); // the leftmost such column wins
    std::vector<int> brought;
    if (calculated.isEmpty())
        return brought;
    for (int c = 1; c < project.rekengrid.col_count(); ++c) {
        if (results_belong(project, c))
            continue;
        const QString inputs = QString::fromLatin1(input_fingerprint(project, c).toHex());
        // Its own column's results first: they carry its own curve.
        const int from = sealed_inputs(before, c) == inputs ? c : calculated.value(inputs, 0);
        // Columns count from 1 here, so 0 can stand for inputs that `before` has no results for.
        if (from == 0)
            continue;
        copy_results(project, c, before, from);
        brought.push_back(c);
    }
    return brought;
}

// Staleness is judged on the untouched project while the copy is blanked, so emptying one cell
// cannot influence the next answer.
StringGrid rekengrid_as_shown(const Project& project, int first, int last) {
    StringGrid shown = project.rekengrid;
    for (int c = std::max(first, 1); c < shown.col_count() && c <= last; ++c)
        if (holds_stale_results(project, c))
            for (int r = row::first_result; r < shown.row_count(); ++r)
                shown.set_cell(c, r, QString());
    return shown;
}

Project project_as_shown(const Project& project) {
    Project shown = project;
    shown.rekengrid = rekengrid_as_shown(project);
    return shown;
}

bool BelongingResults::belong(int column) const {
    if (column < 0 || column >= project_.rekengrid.col_count())
        return false;
    // The decimal separator is compared besides the revision because it goes into the input
    // fingerprint. The answers are written from a const method without a lock, so one object must
    // not serve two threads at once.
    if (revision_ != project_.revision() || separator_ != project_.state.decimal_separator) {
        revision_ = project_.revision();
        separator_ = project_.state.decimal_separator;
        answers_.assign(static_cast<std::size_t>(project_.rekengrid.col_count()), 0);
    }
    std::uint8_t& answer = answers_[static_cast<std::size_t>(column)];
    if (answer == 0)
        answer = results_belong(project_, column) ? 1 : 2;
    return answer == 1;
}

} // namespace quarvelix
