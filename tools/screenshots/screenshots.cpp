// Makes the pictures of the manual from the real program, offscreen, so they follow every
// change of the windows and the report. Usage: quarvelix_screenshots PROJECT.vul MAP
// (tools/screenshots.sh builds and runs it for docs/screenshots). Messages go to standard error.
#include "charts/chart_page.hpp"
#include "charts/section_page.hpp"
#include "editing/pick_list.hpp"
#include "input/messages.hpp"
#include "input/numbers.hpp"
#include "input/project.hpp"
#include "input/version.hpp"
#include "reports/pdf_file.hpp"
#include "reports/report_assembly.hpp"
#include "reports/report_document.hpp"
#include "ui/dutch_texts.hpp"
#include "ui/grid_view.hpp"
#include "ui/invulbrand.hpp"
#include "ui/invulhulp.hpp"
#include "ui/main_window.hpp"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

using namespace quarvelix;

// Messages would stop the run; they are printed instead.
class PrintedMessages final : public Messages {
public:
    void show_message(const QString& text) override {
        std::fprintf(stderr, "melding: %s\n", text.toLocal8Bit().constData());
    }
    bool ask_yes_no(const QString&) override { return false; }
    Answer ask_yes_no_cancel(const QString&) override { return Answer::no; }
};

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool save(const QImage& image, const QString& folder, const QString& name) {
    const QString path = folder + QLatin1Char('/') + name;
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "kan %s niet maken\n", path.toLocal8Bit().constData());
        return false;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    return true;
}

QImage window_picture(MainWindow& form) {
    settle();
    return form.grab().toImage();
}

// The main window with a dialog over it: `open` shows the dialog and waits; the picture is
// taken once it stands, then the dialog is cancelled.
QImage with_dialog(MainWindow& form, QDialog* dialog, const std::function<void()>& open) {
    QImage picture = window_picture(form);
    QTimer::singleShot(0, dialog, [&] {
        settle();
        QPainter painter(&picture);
        painter.drawPixmap(dialog->mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0)),
                           dialog->grab());
        dialog->reject();
    });
    open();
    return picture;
}

// The wall-material pick list, opened over the first variant's cell.
QImage pick_list_picture(MainWindow& form, Project& project) {
    GridView* grid = form.rekengrid_view();
    const GridCell cell{1, pick_kind::wall_material};
    grid->select_cell(cell);
    const QPoint below = grid->mapToGlobal(grid->cell_corner(cell)) + QPoint(0, 20);
    form.pick_values().pick_value = project.rekengrid.cell(cell.col, cell.row);
    return with_dialog(form, form.invulhulp(), [&] {
        form.invulhulp()->choose(pick_kind::wall_material, project.materiaalgrid, below,
                                 form.pick_values());
    });
}

// The fire type assistant on a storage fire, as a variant with such a fire reopens it.
QImage fire_type_picture(MainWindow& form) {
    PickValues values{QStringLiteral("Opslagfunctie G3 V2"), QStringLiteral("2,50 m stapelhoogte")};
    return with_dialog(form, form.invulbrand(), [&] { form.invulbrand()->choose(values); });
}

// The section page on the second variant, at its detection and at the blockage of its escape
// route (or the end of the run).
bool save_section_pictures(MainWindow& form, const QString& folder) {
    form.page_control()->setCurrentIndex(page::doorsnede);
    SectionPage* page = form.section_page();
    page->separator = [] { return QLatin1Char(','); };
    page->choose_variant(std::min(1, page->variant_box()->count() - 1));
    if (!page->scene())
        return false;
    const std::vector<SectionMoment> moments = report_moments(*page->scene());
    page->show_sample(moments.front().sample);
    bool ok = save(window_picture(form), folder, QStringLiteral("doorsnede_ontdekken.png"));
    page->show_sample(moments.back().sample);
    ok &= save(window_picture(form), folder, QStringLiteral("doorsnede_blokkade.png"));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUARVELIX_NO_OPEN", "1");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("gebruik: quarvelix_screenshots PROJECT.vul MAP\n", stderr);
        return 64;
    }
    const QString project_path = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    install_dutch_qt_texts();

    // The user's own settings and recent list stay out of the pictures and untouched.
    QTemporaryDir settings;
    Project project;
    project.state.settings_folder = settings.path();
    PrintedMessages messages;
    MainWindow form(project, messages);
    form.startup_done = true;
    form.resize(1393, 786);
    form.show();
    if (!form.open_project(project_path))
        return 1;
    form.calculate_all_variants();
    wait_until_calculated(form.document());

    bool ok = save(window_picture(form), folder, QStringLiteral("rekengrid.png"));
    ok &= save(pick_list_picture(form, project), folder, QStringLiteral("keuzelijst.png"));
    ok &= save(fire_type_picture(form), folder, QStringLiteral("brandtype_opslag.png"));
    form.page_control()->setCurrentIndex(page::ruimten);
    ok &= save(window_picture(form), folder, QStringLiteral("kamerpagina.png"));
    form.page_control()->setCurrentIndex(page::grafieken);
    ok &= save(window_picture(form), folder, QStringLiteral("grafiek_rookvrije_laag.png"));
    ChartPage* chart = form.chart_page();
    if (chart->quantity_box()->count() > 1) {
        chart->quantity_box()->setCurrentIndex(1);
        ok &=
            save(window_picture(form), folder, QStringLiteral("grafiek_rooklaag_temperatuur.png"));
        chart->quantity_box()->setCurrentIndex(0);
    }
    ok &= save_section_pictures(form, folder);

    ReportParts parts;
    parts.options = {true, true, false};
    parts.series = &form.series_store();
    QByteArray report;
    try {
        report = build_report(project, report_header_of(project.state, version_code), parts,
                              messages, {&form.document().series_store(), QLatin1Char(',')});
    } catch (const PdfError&) {
        std::fputs("het rapport kan niet worden gemaakt\n", stderr);
        return 1;
    }
    ok &= save(render_pdf_page(report, 0, 80), folder, QStringLiteral("rapport_overzicht.png"));
    ok &= save(render_pdf_page(report, 1, 80), folder, QStringLiteral("rapport_variantblad.png"));
    ok &= save(render_pdf_page(report, 2, 80), folder, QStringLiteral("rapport_doorsnede.png"));
    return ok ? 0 : 1;
}
