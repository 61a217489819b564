#pragma once

#include "input/project.hpp"

#include <QMainWindow>
#include <memory>

class QLineEdit;
class QTabWidget;
class QTableView;

namespace quarvelix {

class GridModel;

inline const QString version_code = QStringLiteral("R27c");

// The main window: header panel, page control with the grids, menus.
class TStartform : public QMainWindow {
    Q_OBJECT
public:
    explicit TStartform(Project& project, QWidget* parent = nullptr);
    ~TStartform() override;

    QTabWidget* page_control() const { return pages_; }
    QTableView* rekengrid_view() const { return rekengrid_view_; }
    QTableView* ruimtegrid_view() const { return ruimtegrid_view_; }
    QLineEdit* status_line() const { return edit1_; }

    // The grids changed from outside: show them again.
    void reload_grids();

private:
    QWidget* make_header_panel();
    QWidget* make_room_page();
    QTableView* make_grid_view(GridModel* model, int label_width);

    Project& project_;
    GridModel* rekengrid_model_ = nullptr;
    GridModel* ruimtegrid_model_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* rekengrid_view_ = nullptr;
    QTableView* ruimtegrid_view_ = nullptr;
    QLineEdit* ed_project_ = nullptr;
    QLineEdit* ed_omschrijving_ = nullptr;
    QLineEdit* ed_bestand_ = nullptr;
    QLineEdit* edit1_ = nullptr;
};

} // namespace quarvelix
