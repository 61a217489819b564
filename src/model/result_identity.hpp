#pragma once

#include "input/project.hpp"

#include <QByteArray>
#include <QString>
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

} // namespace quarvelix
