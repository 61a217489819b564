// libFuzzer target for the project-file reader: any bytes must parse or be refused, never crash,
// and a file that opens must survive a save and a second open unchanged.
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/project.hpp"
#include "input/text_file.hpp"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QStringLiteral>
#include <cstddef>
#include <cstdint>

namespace {

using quarvelix::Project;

// Trailing empty columns may differ: results of unnamed columns count for the columns an open
// adds, but are cleared and so not saved.
bool same_cells(const quarvelix::StringGrid& a, const quarvelix::StringGrid& b) {
    if (a.row_count() != b.row_count() || b.col_count() > a.col_count())
        return false;
    for (int c = 0; c < a.col_count(); ++c) {
        for (int r = 0; r < a.row_count(); ++r) {
            if (a.cell(c, r) != b.cell(c, r))
                return false;
        }
    }
    return true;
}

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void round_trip(const QByteArray& bytes, const quarvelix::ProjectData& data, QChar separator) {
    const QString path = QStringLiteral("/nergens/project.vul");
    const QDateTime date(QDate(2024, 1, 1), QTime(12, 0));
    Project first;
    quarvelix::apply_project_data(first, data, path, date);
    const QStringList lines = quarvelix::project_file_lines(first, separator);
    int unmappable = 0;
    const QByteArray saved = quarvelix::encode_lines(lines, &unmappable);

    // One line per cell of the grids plus seven; no line longer than what was read, + CR LF.
    const qsizetype grid_lines = static_cast<qsizetype>(first.rekengrid.col_count() - 1) *
                                     (first.rekengrid.row_count() - 1) +
                                 static_cast<qsizetype>(first.ruimtegrid.col_count() - 1) *
                                     (first.ruimtegrid.row_count() - 1);
    check(lines.size() == grid_lines + 7);
    check(saved.size() <= bytes.size() + 2 * lines.size() + 64);

    const auto reread = quarvelix::parse_project_file(saved, separator);
    check(reread.has_value());
    if (unmappable > 0)
        return; // characters outside 1252 were written as '?'
    Project second;
    quarvelix::apply_project_data(second, *reread, path, date);
    check(same_cells(first.rekengrid, second.rekengrid));
    check(same_cells(first.ruimtegrid, second.ruimtegrid));
    check(first.state.project_name == second.state.project_name);
    check(first.state.description == second.state.description);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const auto parsed = quarvelix::parse_project_file(bytes, separator);
        if (!parsed)
            continue;
        check(parsed->rekengrid.row_count() == quarvelix::rekengrid_rows);
        check(parsed->ruimtegrid.row_count() == quarvelix::ruimtegrid_rows);
        round_trip(bytes, *parsed, separator);
    }
    return 0;
}
