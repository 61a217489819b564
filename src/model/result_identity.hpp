#pragma once

#include "input/project.hpp"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

namespace quarvelix {

// Results carry the identity of the inputs they were calculated from. A result whose inputs
// changed since (an edit, a paste, a column command, undo, a renamed room, ...) no longer
// belongs: it is not shown, charted, exported or saved, and the calculate command redoes it.
// No edit has to clear anything for that; comparing identities is all it takes.

QByteArray input_fingerprint(const Project& project, int column);

// True when column c holds results whose identity matches its current inputs and results.
bool results_belong(const Project& project, int column);

// True when column c holds results that do not belong to its current inputs.
bool holds_stale_results(const Project& project, int column);

// Gives the results just written into column c the identity of `inputs`, the fingerprint
// taken when the variant was read for the run.
void seal_results(Project& project, int column, const QByteArray& inputs);

// An opened file's results have no identity yet: they are given that of the inputs they
// were read with, until the check of the stored results says otherwise.
void adopt_stored_results(Project& project);

// Clears the results that no longer belong; gives the columns cleared.
std::vector<int> forget_stale_results(Project& project);

// After an undo or redo: a column whose results do not belong to the inputs it holds now
// gets the results that `before` (the project just before the restore) held for exactly those
// inputs, in the same column or any other; the state restored may be older than the
// calculation that gave them. Gives the columns that got results back.
std::vector<int> bring_back_results(Project& project, const Project& before);

// The variant grid as it may be shown, written or kept: the result rows of columns whose
// results no longer belong are empty. The project itself keeps them, so that an undo back to
// their inputs shows them again.
// Only columns `first` to `last` are looked at (a copied block need not hash the others).
StringGrid rekengrid_as_shown(const Project& project, int first = 1,
                              int last = std::numeric_limits<int>::max());
// The project with that grid: what a save or the recovery file holds.
Project project_as_shown(const Project& project);

// results_belong for a screen that asks for every cell it paints: answered once per column
// and revision of the project, so asking again costs nothing until something changes.
class BelongingResults {
public:
    explicit BelongingResults(const Project& project) : project_(project) {}
    bool belong(int column) const;

private:
    const Project& project_;
    mutable std::uint64_t revision_ = 0;
    mutable QChar separator_;
    // Per column: 0 not yet asked, 1 belong, 2 do not.
    mutable std::vector<std::uint8_t> answers_;
};

} // namespace quarvelix
