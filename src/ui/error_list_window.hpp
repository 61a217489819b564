#pragma once

#include "input/error_list.hpp"

#include <QWidget>
#include <functional>

namespace quarvelix {

class GridModel;
class GridView;

// The error list window: one line per input error; a line takes the user to its cell.
class ErrorListWindow : public QWidget {
    Q_OBJECT
public:
    ErrorListWindow(ErrorList& errors, QWidget* main_window);
    ~ErrorListWindow() override;

    // Called with the selected line (1 = first error) whenever the list asks for a jump.
    std::function<void(int line)> jump;

    // Where the selection stands after a reload: on the line selected before, or on the first
    // line (a new input check has written a new list).
    enum Start { keep_line, first_line };
    // The lines changed: show them again.
    void reload(Start start = keep_line);
    // Shows the window (not modal), centred on the main window the first time.
    void show_list();
    // Shows the window so that the main window waits until it is closed.
    void show_list_modal();
    // The jump to the selected line; every trigger of the window ends here.
    void jump_to_selected_error();

    GridView* list_view() const { return view_; }
    int selected_line() const;

protected:
    bool event(QEvent* event) override;
    // Escape closes the window, as it closes any dialog.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wheel_turned(int delta);
    void show_with_modality(Qt::WindowModality modality);

    ErrorList& errors_;
    QWidget* main_window_;
    StringGrid table_; // what the list shows of errors_
    GridModel* model_;
    GridView* view_;
    bool placed_ = false;
};

} // namespace quarvelix
