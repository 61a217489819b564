#include "model/result_identity.hpp"

#include "input/catalogue.hpp"
#include "model/read_variant.hpp"

#include <QCryptographicHash>

namespace quarvelix {

namespace {

constexpr QLatin1Char identity_separator('/');

void add_text(QCryptographicHash& hash, const QString& text) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()),
                                text.size() * static_cast<qsizetype>(sizeof(char16_t))));
    hash.addData(QByteArrayView("\n", 1));
}

// Every result text of the column and the run its curve comes from: a result row changed by
// anything but a calculation (a paste, an undo of only part of it) no longer belongs either.
QByteArray results_fingerprint(const Project& project, int column) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (int r = row::layer_marker; r < project.rekengrid.row_count(); ++r)
        add_text(hash, project.rekengrid.cell(column, r));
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

bool results_belong(const Project& project, int column) {
    const QString& stored = project.result_identity(column);
    return !stored.isEmpty() && stored == identity_text(input_fingerprint(project, column),
                                                        results_fingerprint(project, column));
}

bool holds_stale_results(const Project& project, int column) {
    return project.has_results(column) && !results_belong(project, column);
}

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

} // namespace quarvelix
