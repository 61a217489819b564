// Random sequences of what an engineer does to a project (typing in both grids, list choices,
// paste, column commands, undo and redo, renamed rooms, calculations, typing while the engines
// run, save and open), driven through the same calls the window makes. After every step each
// result the project would show belongs to a fresh calculation of its current inputs, the
// window's grid model gives exactly those texts for every result cell, and a saved file holds
// nothing else.

#include "editing/column_state.hpp"
#include "editing/pick_list.hpp"
#include "editing/workbench.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "model/calculate.hpp"
#include "model/result_identity.hpp"
#include "model/stored_results_check.hpp"
#include "ui/edit_cycle.hpp"
#include "ui/grid_model.hpp"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>

namespace quarvelix {
namespace {

const QStringList room_names{QStringLiteral("Winkel 12"), QStringLiteral("Winkel 14"),
                             QStringLiteral("Winkel 16"), QStringLiteral("Winkel 18"),
                             QStringLiteral("Winkel 20")};

void set_variant(Project& project, int col, const QString& name, const QString& location) {
    const std::pair<int, QString> cells[] = {{row::variant_name, name},
                                             {row::hall_area, QStringLiteral("2000")},
                                             {row::hall_perimeter, QStringLiteral("180")},
                                             {row::hall_height, QStringLiteral("10")},
                                             {row::detection, QStringLiteral("ja")},
                                             {row::sprinkler, QStringLiteral("nee")},
                                             {row::b_factor, QStringLiteral("1296")},
                                             {row::fire_floor_level, QStringLiteral("0")},
                                             {row::fire_location, location},
                                             {row::growth_time, QStringLiteral("300")},
                                             {row::power_density, QStringLiteral("500")},
                                             {row::escape_level, QStringLiteral("0")}};
    for (const auto& [r, text] : cells)
        project.rekengrid.set_cell(col, r, text);
}

void set_room(Project& project, int col, const QString& name) {
    const std::pair<int, QString> cells[] = {
        {room_row::name, name},
        {room_row::type, QStringLiteral("Ruimte niet-beglaasd")},
        {room_row::floor_area, QStringLiteral("200")},
        {room_row::height, QStringLiteral("4")},
        {room_row::detection, QStringLiteral("nee")},
        {room_row::fill_time, QStringLiteral("nee")},
        {room_row::opening_top, QStringLiteral("3")},
        {room_row::opening_height, QStringLiteral("2")},
        {room_row::opening_width, QStringLiteral("5")},
        {room_row::opening_area, QStringLiteral("8")},
        {room_row::balcony_depth, QStringLiteral("0")},
        {room_row::balcony_rise, QStringLiteral("0")}};
    for (const auto& [r, text] : cells)
        project.ruimtegrid.set_cell(col, r, text);
}

// Every result row of a column, visible and hidden.
QStringList result_rows(const Project& project, int col, bool hidden_too = true) {
    QStringList rows;
    for (int r = row::layer_marker; r < project.rekengrid.row_count(); ++r)
        rows.append(project.result_cell(col, r));
    if (hidden_too)
        for (const int r : hidden_result_rows)
            rows.append(project.result_cell(col, r));
    return rows;
}

// Fresh calculations, remembered by every input text there is (not by the fingerprint, which
// is what is under test).
class FreshResults {
public:
    QStringList of(const Project& project, int col, bool hidden_too = true) {
        QString key;
        for (int r = 0; r < row::layer_marker; ++r)
            key += project.rekengrid.cell(col, r) + QLatin1Char('\x1f');
        for (int c = 0; c < project.ruimtegrid.col_count(); ++c)
            for (int r = 0; r < project.ruimtegrid.row_count(); ++r)
                key += project.ruimtegrid.cell(c, r) + QLatin1Char('\x1f');
        auto found = cache_.find(key);
        if (found == cache_.end())
            found = cache_.emplace(key, calculate(project, col)).first;
        if (hidden_too)
            return found->second;
        return found->second.mid(0, project.rekengrid.row_count() - row::layer_marker);
    }

private:
    // The variant alone, with the room it burns in (the first of that name), so that
    // errors elsewhere in the project do not stop its calculation.
    static QStringList calculate(const Project& project, int col) {
        Project fresh;
        for (int r = 1; r < row::layer_marker; ++r)
            fresh.rekengrid.set_cell(1, r, project.rekengrid.cell(col, r));
        const QString& location = project.rekengrid.cell(col, row::fire_location);
        for (int c = 1; c < project.ruimtegrid.col_count(); ++c) {
            if (project.ruimtegrid.cell(c, room_row::name) != location)
                continue;
            for (int r = 1; r < project.ruimtegrid.row_count(); ++r)
                fresh.ruimtegrid.set_cell(1, r, project.ruimtegrid.cell(c, r));
            break;
        }
        SeriesStore store;
        RecordingMessages messages;
        calculate_all_variants(fresh, store, messages);
        return result_rows(fresh, 1);
    }
    std::map<QString, QStringList> cache_;
};

class EngineerAtWork {
public:
    explicit EngineerAtWork(unsigned seed)
        : random_(seed), workbench_(project_, messages_),
          model_(make_rekengrid_model(project_, belonging_, nullptr)) {
        workbench_.restored_results = [this](const Project& before) {
            bring_back_results(project_, before);
        };
        project_.rekengrid.set_col_count(5);
        set_variant(project_, 1, QStringLiteral("A"), room_names[0]);
        set_variant(project_, 2, QStringLiteral("B"), QStringLiteral("Grote ruimte"));
        set_variant(project_, 3, QStringLiteral("C"), room_names[1]);
        project_.ruimtegrid.set_col_count(4);
        for (int c = 1; c <= 3; ++c)
            set_room(project_, c, room_names[c - 1]);
        project_.hidden_results.set_col_count(project_.rekengrid.col_count());
        workbench_.project_opened(1, 1);
        path_ = folder_.filePath(QStringLiteral("project.vul"));
    }

    struct Operation {
        const char* name;
        void (EngineerAtWork::*act)();
    };

    // Runs `steps` random operations; stops at the first step that shows or saves a result
    // that does not belong. Gives what went wrong, or nothing.
    std::string run(int steps) {
        static const Operation operations[] = {
            {"type in the variant grid", &EngineerAtWork::type_variant_cell},
            {"type in the room grid", &EngineerAtWork::type_room_cell},
            {"rename a room", &EngineerAtWork::rename_room},
            {"choose a room type", &EngineerAtWork::choose_room_type},
            {"choose a fire location", &EngineerAtWork::choose_fire_location},
            {"copy and paste", &EngineerAtWork::copy_and_paste},
            {"insert a column", &EngineerAtWork::insert_column},
            {"delete a column", &EngineerAtWork::delete_column},
            {"undo", &EngineerAtWork::undo},
            {"redo", &EngineerAtWork::redo},
            {"calculate", &EngineerAtWork::calculate},
            {"calculate", &EngineerAtWork::calculate},
            {"type while the engines run", &EngineerAtWork::type_during_a_run},
            {"save", &EngineerAtWork::save},
            {"save and open", &EngineerAtWork::save_and_open},
        };
        std::string done;
        for (int step = 0; step < steps; ++step) {
            const Operation& operation = operations[pick(std::size(operations))];
            (this->*operation.act)();
            done += std::string(operation.name) + "; ";
            if (const std::string fault = shown_fault(); !fault.empty())
                return "after " + done + fault;
            if (!saved_fault_.empty())
                return "after " + done + saved_fault_;
        }
        return {};
    }

private:
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }
    template <typename T> const T& pick_of(const QList<T>& list) {
        return list[static_cast<qsizetype>(pick(static_cast<std::size_t>(list.size())))];
    }
    int variant_column() {
        return 1 + static_cast<int>(pick(
                       static_cast<std::size_t>(std::max(1, project_.rekengrid.col_count() - 1))));
    }
    int room_column() { return 1 + static_cast<int>(pick(3)); }

    void type(GridKind kind, GridCell cell, const QString& text) {
        workbench_.editor_text_changed(kind, cell);
        grid_of(project_, kind).set_cell(cell.col, cell.row, text);
        if (kind == GridKind::rekengrid)
            variant_cell_edited(project_, cell.col);
        else
            room_cell_edited(project_, cell.col);
        workbench_.moving_to_cell(kind, {cell.col, cell.row == 1 ? 2 : 1}, 1);
    }

    void type_variant_cell() {
        static const std::pair<int, QStringList> choices[] = {
            {row::hall_height, {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")}},
            {row::growth_time, {QStringLiteral("150"), QStringLiteral("300")}},
            {row::variant_name, {QStringLiteral("A"), QStringLiteral("D"), QString()}}};
        const auto& [r, texts] = choices[pick(std::size(choices))];
        const int col = variant_column();
        // A name on a column without inputs would stop every calculation at the input check.
        if (r == row::variant_name && project_.rekengrid.cell(col, row::hall_area).isEmpty())
            return;
        type(GridKind::rekengrid, {col, r}, pick_of(texts));
    }
    void type_room_cell() {
        static const std::pair<int, QStringList> choices[] = {
            {room_row::floor_area, {QStringLiteral("50"), QStringLiteral("200")}},
            {room_row::height, {QStringLiteral("3"), QStringLiteral("4")}},
            {room_row::opening_width, {QStringLiteral("2"), QStringLiteral("5")}}};
        const auto& [r, texts] = choices[pick(std::size(choices))];
        type(GridKind::ruimtegrid, {room_column(), r}, pick_of(texts));
    }
    // A name no other room has: duplicate names would stop every calculation at the input
    // check. Variants in the room now name one that is not there, until chosen again.
    void rename_room() {
        const int col = room_column();
        const QString name = pick_of(room_names);
        for (int c = 1; c < project_.ruimtegrid.col_count(); ++c)
            if (c != col && project_.ruimtegrid.cell(c, room_row::name) == name)
                return;
        type(GridKind::ruimtegrid, {col, room_row::name}, name);
    }
    void choose_room_type() {
        static const QStringList types{QStringLiteral("Ruimte beglaasd"),
                                       QStringLiteral("Ruimte niet-beglaasd")};
        workbench_.pick_confirmed(PickKind::room_type, pick_of(types),
                                  {room_column(), room_row::type}, 1, pick(2) == 0);
    }
    // As the list offers them: the hall and the rooms there are.
    void choose_fire_location() {
        QStringList locations{QStringLiteral("Grote ruimte")};
        for (int c = 1; c < project_.ruimtegrid.col_count(); ++c)
            if (!project_.ruimtegrid.cell(c, room_row::name).isEmpty())
                locations.append(project_.ruimtegrid.cell(c, room_row::name));
        workbench_.pick_confirmed(PickKind::fire_location, pick_of(locations),
                                  {variant_column(), row::fire_location}, 1, pick(2) == 0);
    }
    void copy_and_paste() {
        const bool rooms = pick(3) == 0;
        const GridKind kind = rooms ? GridKind::ruimtegrid : GridKind::rekengrid;
        const int from = rooms ? room_column() : variant_column();
        const int to = rooms ? room_column() : variant_column();
        const int top = rooms ? room_row::floor_area : row::hall_area;
        const int bottom = rooms ? room_row::height : row::hall_height;
        workbench_.key_press(kind, {from, top, from, bottom}, key_char::ctrl_c, 1);
        workbench_.key_press(kind, {to, top, to, top}, key_char::ctrl_v, 1);
    }
    void insert_column() {
        if (project_.rekengrid.col_count() > 8)
            return;
        const int col = variant_column();
        workbench_.insert_columns(GridKind::rekengrid, {col, 1, col, 1}, 1);
    }
    void delete_column() {
        if (project_.rekengrid.col_count() < 4)
            return;
        const int col = variant_column();
        workbench_.delete_columns(GridKind::rekengrid, {col, 1, col, 1}, 1);
    }
    void undo() { workbench_.undo(pick(2) == 0 ? GridKind::rekengrid : GridKind::ruimtegrid); }
    void redo() { workbench_.redo(pick(2) == 0 ? GridKind::rekengrid : GridKind::ruimtegrid); }
    void calculate() {
        if (pick(2) == 0)
            mark_all_for_recalculation(project_);
        calculate_all_variants(project_, store_, messages_);
    }
    // Between reading the variants and handing their results over.
    void type_during_a_run() {
        if (pick(2) == 0)
            mark_all_for_recalculation(project_);
        CalculationRun calculation(project_, {});
        calculation.run();
        if (pick(2) == 0)
            type_variant_cell();
        else
            type_room_cell();
        calculation.finish(project_, store_, messages_);
    }
    // As the window saves: results that no longer belong stay out of the file, not out of
    // the project.
    void save() {
        if (!write_project_file(project_as_shown(project_), path_, nullptr))
            return;
        note_saved(project_.state, path_);
        check_saved_file();
    }
    void save_and_open() {
        save();
        if (!saved_fault_.empty())
            return;
        if (!open_project_file(project_, path_))
            return;
        adopt_stored_results(project_);
        StoredResults stored;
        stored.note(project_);
        StoredResultsCheck check(project_, stored);
        check.calculation().run();
        check.finish(project_, store_);
        stored.settle(project_);
        workbench_.project_opened(1, 1);
    }

    void check_saved_file() {
        Project saved;
        if (!open_project_file(saved, path_)) {
            saved_fault_ = "the saved file does not open";
            return;
        }
        for (int c = 1; c < saved.rekengrid.col_count(); ++c) {
            const QStringList rows = result_rows(saved, c, false);
            const bool empty =
                std::all_of(rows.begin(), rows.end(), [](const QString& t) { return t.isEmpty(); });
            if (!empty && rows != fresh_.of(saved, c, false))
                saved_fault_ = "the file holds results of other inputs in column " +
                               std::to_string(c) + ": " + rows.join('|').toStdString();
        }
    }

public:
    // Shown results compared with a fresh calculation: a run that compares few proves little.
    int compared = 0;

private:
    std::string shown_fault() {
        if (const std::string fault = model_fault(); !fault.empty())
            return fault;
        for (int c = 1; c < project_.rekengrid.col_count(); ++c) {
            if (!results_belong(project_, c)) {
                if (!store_.series(project_, c)->empty())
                    return "a curve is shown without its results in column " + std::to_string(c);
                continue;
            }
            const QStringList shown = result_rows(project_, c);
            const QStringList fresh = fresh_.of(project_, c);
            ++compared;
            if (shown != fresh && !(opened_without_hidden_rows(shown) &&
                                    shown.mid(0, visible_rows()) == fresh.mid(0, visible_rows())))
                return "column " + std::to_string(c) + " shows " + shown.join('|').toStdString() +
                       " where its inputs give " + fresh.join('|').toStdString();
        }
        return {};
    }

    // What the window's grid gives the screen for every result cell: the grid's text exactly
    // while the results belong, otherwise nothing.
    std::string model_fault() const {
        for (int c = 1; c < project_.rekengrid.col_count(); ++c) {
            const bool belong = results_belong(project_, c);
            for (int r = row::layer_marker; r < project_.rekengrid.row_count(); ++r) {
                const QString shown =
                    model_->data(model_->index_of(c, r), Qt::DisplayRole).toString();
                const QString expected = belong ? project_.rekengrid.cell(c, r) : QString();
                if (shown != expected)
                    return "the grid shows '" + shown.toStdString() + "' in column " +
                           std::to_string(c) + " row " + std::to_string(r) + " where '" +
                           expected.toStdString() + "' belongs";
            }
        }
        return {};
    }

    int visible_rows() const { return project_.rekengrid.row_count() - row::layer_marker; }
    // A file holds rows 31 to 35 only; the hidden rows come with the next calculation.
    bool opened_without_hidden_rows(const QStringList& shown) const {
        return std::all_of(shown.begin() + visible_rows(), shown.end(),
                           [](const QString& text) { return text.isEmpty(); });
    }

    std::mt19937 random_;
    Project project_;
    SeriesStore store_;
    RecordingMessages messages_;
    Workbench workbench_;
    BelongingResults belonging_{project_};
    std::unique_ptr<GridModel> model_;
    FreshResults fresh_;
    QTemporaryDir folder_;
    QString path_;
    std::string saved_fault_;
};

// Fixed seeds, so that a failure replays. Seeds 1 and 2 failed while results were kept in
// step by clearing them in the edit handlers: a variant kept its results after a room type
// was chosen from the list, and after its fire location was chosen.
TEST(ResultsFollowInputs, EveryShownOrSavedResultBelongsToTheCurrentInputs) {
    int compared = 0;
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        EngineerAtWork engineer(seed);
        EXPECT_EQ(engineer.run(300), std::string()) << "seed " << seed;
        compared += engineer.compared;
    }
    EXPECT_GT(compared, 200);
}

} // namespace
} // namespace quarvelix
