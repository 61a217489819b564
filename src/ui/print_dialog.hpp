#pragma once

#include "input/messages.hpp"
#include "input/project.hpp"
#include "reports/report_assembly.hpp"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace quarvelix {

class ChartSurface;

// The print and PDF assembly dialog: which parts the report gets, the figure files of the
// project with a preview, and "Ok" that names, builds, saves and opens the report.
class Tprintformule : public QDialog {
    Q_OBJECT
public:
    Tprintformule(Project& project, Messages& messages, const QString& version_code,
                  ChartSurface* chart, PrintHooks hooks, QWidget* parent = nullptr);

    void FormActivate();
    void cbFigurenClick();
    void cbActueelClick();
    void btnSelectAllClick();
    void lbFigurenClick(QListWidgetItem* item);
    void btOkClick();

    QCheckBox* cbInvoer = nullptr;
    QCheckBox* cbPerScenario = nullptr;
    QCheckBox* cbFiguren = nullptr;
    QCheckBox* cbActueel = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QListWidget* lbFiguren = nullptr;
    QPushButton* btOk = nullptr;
    QPushButton* Button2 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;

    const QString& written_report() const { return written_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ReportOptions options() const;
    QStringList checked_figures() const;
    void show_picture(const QImage& image);

    Project& project_;
    Messages& messages_;
    QString version_code_;
    ChartSurface* chart_;
    PrintHooks hooks_;
    FigurePreview preview_;
    QImage picture_;
    QString written_;
};

} // namespace quarvelix
