#pragma once

#include "editing/workbench.hpp"
#include "ui/grid_view.hpp"

#include <QObject>
#include <optional>

class QKeyEvent;
class QMenu;

namespace quarvelix {

class MainWindow;

// The character a key event gives the grids: Ctrl+A to Ctrl+Z as control characters 1 to 26,
// Enter as 13, Backspace as 8, otherwise the typed text; nothing for keys without one.
std::optional<char16_t> grid_character(const QKeyEvent& event);
GridKey grid_key(const QKeyEvent& event);
// Alt (without Ctrl) with a key that types something: a menu's mnemonic, never typed text.
bool alt_combination(const QKeyEvent& event);

// Feeds every key, mouse and menu event of the two editing grids to the workbench, opens the
// pick lists and the fire type assistant, and shows the grids again after a change.
class GridEditing : public QObject, public GridEvents {
    Q_OBJECT
public:
    GridEditing(MainWindow& window, Project& project, Messages& messages);

    Workbench& workbench() { return workbench_; }
    QMenu* column_menu() const { return column_menu_; }

    void insert_column();
    void delete_column();
    void number_variants();
    // The "Bewerk" items: Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z or Ctrl+Y as commands on the shown
    // grid, without the row rules that the typed keys meet.
    void edit_command(char16_t ch);
    // The selection as tab-separated text (and an HTML table) on the system clipboard.
    void copy_to_clipboard();
    // A tab-separated block from the system clipboard into the selection, as Ctrl+V pastes.
    void paste_from_clipboard();
    // Each history starts again with the opened project.
    void project_opened();
    // A menu command or a window key ran: the keys still held from its shortcut are let go
    // in the grid, but they typed nothing and must not mark the variant changed.
    void command_ran() { releases_ignored_ = true; }

    bool key_press(GridView& view, QKeyEvent* event) override;
    void key_release(GridView& view, QKeyEvent* event) override;
    void left_press(GridView& view, GridCell cell, bool on_header) override;
    void left_move(GridView& view, GridCell cell) override;
    void left_release(GridView& view, GridCell cell) override;
    void right_press(GridView& view, GridCell cell, QPoint in_grid) override;
    bool double_click(GridView& view) override;
    void current_changed(GridView& view, GridCell cell) override;
    void editor_text_changed(GridView& view, GridCell cell) override;

private:
    // The grid of the column commands and clipboard items: the page that is shown.
    GridView& active_view() const;
    static GridKind kind_of(const GridView& view) { return *view.grid_kind(); }
    int rekengrid_leftmost() const;
    QPoint window_origin() const;
    QPoint page_control_origin() const;
    void prepare_editor(GridView& view, char16_t ch);
    // Shows what a grid command changed: cells, scroll position, current cell, clipboard.
    void show_result(GridView& view, const KeyPressResult& result);
    void enter_pressed(GridView& view);
    // The current cell during a drag: the anchor, or the top-left cell for whole columns.
    GridCell drag_current(const GridSelection& selection) const;
    // Opens the list or the assistant of `rule` for the selection's left column; from the
    // right button at `pointer` (within the grid), otherwise at the current cell.
    // `typed`: the character that opened a list, which the list goes on with.
    void open_assistant(GridView& view, const RowRule& rule, const GridSelection& selection,
                        std::optional<QPoint> pointer, const QString& typed = {});

    MainWindow& window_;
    Project& project_;
    Messages& messages_;
    Workbench workbench_;
    QMenu* column_menu_;
    bool drag_from_header_ = false;
    bool releases_ignored_ = false;
};

} // namespace quarvelix
