#pragma once

#include "input/error_list.hpp"
#include "input/evacuation_data.hpp"
#include "input/string_grid.hpp"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quarvelix {

// Whether the project changed since it was opened or saved. Written as a plain flag; every
// change of its value is told to `changed`, so the window's title can follow it whoever
// writes it. A copy takes the value only: a copied project must not speak for the window's.
class ModifiedFlag {
public:
    ModifiedFlag() = default;
    ModifiedFlag(const ModifiedFlag& other) : modified_(other.modified_) {}
    ModifiedFlag& operator=(const ModifiedFlag& other) { return *this = other.modified_; }
    ModifiedFlag& operator=(bool modified) {
        if (modified != modified_) {
            modified_ = modified;
            if (changed)
                changed(modified);
        }
        return *this;
    }
    operator bool() const { return modified_; }

    std::function<void(bool modified)> changed;

private:
    bool modified_ = false;
};

// The window state shared by the engine, the file commands and the reports.
struct ProjectState {
    QString project_name;
    QString description;
    QString project_path;
    QString status; // the status line
    ModifiedFlag project_modified;
    QString last_project_folder; // with the trailing separator
    QDateTime file_date;         // invalid = 0
    QString program_folder;
    QString settings_folder;
    // ',' or '.': the system's at start-up, or the command line's; every number text of the
    // project is read and written with it.
    QChar decimal_separator = QLatin1Char(',');

    // The window connects this to repaint the status line at once.
    std::function<void(const QString&)> status_changed;
    void set_status(const QString& text);
    // The text without the repaint, for steps that follow each other faster than anyone reads:
    // the command shows the last one with set_status when it is done.
    void note_status(const QString& text) { status = text; }
};

// Everything one open project consists of: the grids, the per-column flags and the hidden
// result rows, the error list and the shared state.
struct Project {
    // The separator every number text of this project is read and written with.
    explicit Project(QChar decimal_separator = QLatin1Char(','));

    StringGrid rekengrid;
    StringGrid ruimtegrid;
    StringGrid materiaalgrid;
    ErrorList errors;
    ProjectState state;

    std::vector<std::uint8_t> variant_calculated; // 10001 entries
    std::vector<std::uint8_t> space_checked;      // 10001 entries

    // The occupants and exits of the hall, for the escape time beside each variant's ASET.
    EvacuationSlot evacuation;

    // Moves on with every change of the grids, the hidden result rows or the evacuation data,
    // and never back: what shows the project can tell cheaply whether it must look again.
    std::uint64_t revision() const {
        return rekengrid.revision() + ruimtegrid.revision() + hidden_results.revision() +
               evacuation.revision();
    }

    // Result rows of rekengrid, visible (31..35) and hidden (45, 50..53).
    QString result_cell(int col, int row) const;
    void set_result_cell(int col, int row, const QString& text);
    // Empties rows 31 to the last row of column c, hidden rows included, and marks the
    // column not calculated: results that went must be calculated again.
    void clear_results(int col);
    // True while column c holds result rows: a run or an opened file filled them and no
    // change of the variant's input cleared them since.
    bool has_results(int col) const;

    // The run of the series store that column c's results came from; empty when none. It
    // sits with the hidden rows, so a curve moves and goes with its results.
    QString run_key(int col) const;
    void set_run_key(int col, const QString& key);

    // The identity of the inputs and results of column c, given when they were calculated;
    // empty when none. See model/result_identity.hpp.
    const QString& result_identity(int col) const;
    void set_result_identity(int col, const QString& identity);

    // Hidden rows per column, moved along when columns move.
    static constexpr int run_key_index = static_cast<int>(hidden_result_rows.size());
    static constexpr int identity_index = run_key_index + 1;
    static constexpr int hidden_row_count = identity_index + 1;
    // Columns as rekengrid; rows = index in hidden_result_rows, then the run key and the
    // identity.
    StringGrid hidden_results;
};

constexpr int column_flag_entries = 10001;

} // namespace quarvelix
