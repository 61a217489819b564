// The window's menus: every item is bound to a command of the window, its grids or the
// project document.
#include "editing/grid_selection.hpp"
#include "ui/grid_editing.hpp"
#include "ui/main_window.hpp"
#include "ui/study_commands.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace quarvelix {

// Fills the menu bar once and renews the recent-files submenu each time the document reports a
// changed list. A chosen item takes one of a few routes: to a command of the window, as a control
// character to the grid editing, to a study dialog after the open cell editors are stored, or to
// the document's recent list. The handlers look up the tabs and the grid editing only when they
// run, but the document must exist beforehand, because building ends with filling the recent list
// from it.
void MainWindow::make_menus() {
    QMenuBar* bar = menuBar();
    // Returns the action so that the caller can chain a shortcut onto it. The command takes no
    // arguments, so the checked flag that `triggered` carries is dropped.
    const auto item = [this](QMenu* menu, const QString& caption, void (MainWindow::*command)()) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    // The release of a shortcut's keys reaches the grid, as any release does; it is no edit.
    connect(bar, &QMenuBar::triggered, this, [this] { grid_editing_->command_ran(); });
    // The grid keeps Ctrl+Z and its companions with every rule they have there: the menu
    // only shows the key beside the item text, it never takes the key as a shortcut would.
    const auto edit_item = [this](QMenu* menu, const QString& caption, const char* keys,
                                  char16_t ch) {
        // Qt draws the text after the tab in the menu's shortcut column without registering a key.
        QAction* action = menu->addAction(caption + QLatin1Char('\t') + QLatin1String(keys));
        connect(action, &QAction::triggered, this, [this, ch] { grid_editing_->edit_command(ch); });
        // Kept for the handler below that enables them by page. "Varianten nummeren" is made with
        // `item`, so it is not in this list and stays enabled on every page.
        edit_actions_.append(action);
    };

    QMenu* bestand = bar->addMenu(QStringLiteral("&Bestand"));
    item(bestand, QStringLiteral("&Nieuw"), &MainWindow::start_new_project)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    item(bestand, QStringLiteral("&Open"), &MainWindow::choose_and_open_project)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    recent_menu_ = bestand->addMenu(QStringLiteral("&Recent"));
    // Not one of recent_actions_, so it stays at the top when the entries below it are replaced.
    recent_anchor_ = recent_menu_->addAction(QStringLiteral("&Bestanden"));
    item(bestand, QStringLiteral("Op&slaan"), &MainWindow::save)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    item(bestand, QStringLiteral("Opslaan &als"), &MainWindow::save_as)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QMenu* printen = bestand->addMenu(QStringLiteral("&Printen"));
    item(printen, QStringLiteral("&pdf"), &MainWindow::open_print_dialog)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    item(printen, QStringLiteral("&Ascii"), &MainWindow::export_text_file);
    item(bestand, QStringLiteral("S&luiten"), &MainWindow::close_window);

    QMenu* bewerk = bar->addMenu(QStringLiteral("Be&werk"));
    edit_item(bewerk, QStringLiteral("&Ongedaan maken"), "Ctrl+Z", key_char::ctrl_z);
    edit_item(bewerk, QStringLiteral("Opn&ieuw"), "Ctrl+Y", key_char::ctrl_y);
    bewerk->addSeparator();
    edit_item(bewerk, QStringLiteral("&Knippen"), "Ctrl+X", key_char::ctrl_x);
    edit_item(bewerk, QStringLiteral("Ko&piëren"), "Ctrl+C", key_char::ctrl_c);
    edit_item(bewerk, QStringLiteral("P&lakken"), "Ctrl+V", key_char::ctrl_v);
    bewerk->addSeparator();
    item(bewerk, QStringLiteral("Varianten &nummeren"), &MainWindow::number_variants);
    // Only the two editing grids can be edited; the chart page has nothing to undo.
    connect(bewerk, &QMenu::aboutToShow, this, [this] {
        // Asked at each opening, since the page may have changed since the last one: tabs 0 and 1
        // enable the items, tabs 2 to 4 disable them.
        const int shown = pages_->currentIndex();
        for (QAction* action : std::as_const(edit_actions_))
            action->setEnabled(shown == page::reken_tabel || shown == page::ruimten);
    });

    QMenu* zoek = bar->addMenu(QStringLiteral("&Zoek"));
    item(zoek, QStringLiteral("&zoek tekst"), &MainWindow::find_text)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    item(zoek, QStringLiteral("zoek &opnieuw"), &MainWindow::find_next)
        ->setShortcut(QKeySequence(Qt::Key_F3));

    calculate_menu_ = bar->addMenu(QStringLiteral("Be&rekenen"));
    // Opening the menu is enough to mark the variants, even when no item is chosen afterwards.
    connect(calculate_menu_, &QMenu::aboutToShow, this, &MainWindow::mark_all_for_recalculation);
    calculate_all_action_ = calculate_menu_->addAction(QStringLiteral("&Alle varianten"));
    calculate_all_action_->setShortcut(QKeySequence(Qt::Key_F9));
    // F9 reaches the item without opening the menu, whose opening marks every variant stale.
    connect(calculate_all_action_, &QAction::triggered, this, [this] {
        // Marking comes first because the calculation starts inside the next call. By way of the
        // menu the variants are marked twice, with F9 once.
        mark_all_for_recalculation();
        calculate_all_variants();
    });

    QMenu* studie = bar->addMenu(QStringLiteral("&Studie"));
    connect(studie->addAction(QStringLiteral("&Variantenreeks...")), &QAction::triggered, this,
            [this] {
                // Text still in an open cell editor is not in the project yet; without this step
                // the dialog would open on the old cell values. The other study items do the same.
                store_open_editors();
                study_commands_->open_series_dialog();
            });
    connect(studie->addAction(QStringLiteral("&Ontwerp zoeken...")), &QAction::triggered, this,
            [this] {
                store_open_editors();
                study_commands_->open_search_dialog();
            });
    connect(studie->addAction(QStringLiteral("O&nzekerheidsanalyse...")), &QAction::triggered, this,
            [this] {
                store_open_editors();
                study_commands_->open_uncertainty_dialog();
            });
    connect(studie->addAction(QStringLiteral("Ont&werpkaart...")), &QAction::triggered, this,
            [this] {
                store_open_editors();
                study_commands_->open_map_dialog();
            });

    // Help and Info are bare actions on the bar without a menu of their own, so the loop below
    // passes over them.
    connect(bar->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            &MainWindow::show_help);
    connect(bar->addAction(QStringLiteral("&Info")), &QAction::triggered, this,
            &MainWindow::show_about_box);
    // Opening a menu with Alt and its letter is no edit either.
    for (QAction* title : bar->actions())
        if (QMenu* menu = title->menu())
            connect(menu, &QMenu::aboutToShow, this, [this] { grid_editing_->command_ran(); });
    // The first fill; later ones follow the document's recent_files_changed signal.
    rebuild_recent_menu();
}

void MainWindow::rebuild_recent_menu() {
    // Before make_menus has made the submenu there is nothing to fill; the call at its end catches
    // up.
    if (recent_menu_ == nullptr)
        return;
    for (QAction* action : std::as_const(recent_actions_)) {
        recent_menu_->removeAction(action);
        // Clicking an entry can change the recent list and so lead back here while that entry's
        // own signal is still running. Deletion therefore waits for the event loop.
        action->deleteLater();
    }
    recent_actions_.clear();
    const RecentMenu menu = document_->recent_files().captions();
    // The separator joins the list too, so that the next rebuild removes it along with the
    // entries.
    if (menu.separator)
        recent_actions_.append(recent_menu_->addSeparator());
    for (const RecentMenuItem& entry : menu.items) {
        QAction* action = recent_menu_->addAction(entry.caption);
        action->setStatusTip(entry.hint);
        action->setData(entry.tag);
        // A copy for the handler: `entry` refers into the local `menu`, which is gone when this
        // method returns.
        const int tag = entry.tag;
        connect(action, &QAction::triggered, this,
                [this, tag] { document_->recent_files().click(tag); });
        recent_actions_.append(action);
    }
}

} // namespace quarvelix
