#include "ui/uncertainty_dialog.hpp"

#include "charts/chart_page.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "input/version.hpp"
#include "reports/report_document.hpp"
#include "reports/uncertainty_pages.hpp"
#include "studies/study_runner.hpp"
#include "studies/uncertainty/statistics.hpp"
#include "studies/uncertainty_samples.hpp"
#include "studies/variant_series.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace quarvelix {

namespace {

const QList<std::pair<Distribution, QString>> distributions = {
    {Distribution::uniform, QStringLiteral("uniform")},
    {Distribution::driehoek, QStringLiteral("driehoek")},
    {Distribution::normaal, QStringLiteral("normaal")}};

const QList<std::pair<StudyQuantity, QString>> quantities = {
    {StudyQuantity::ontdekken, QStringLiteral("Ontdekken (s)")},
    {StudyQuantity::blokkade, QStringLiteral("Blokkade vluchtweg (s)")},
    {StudyQuantity::aset, QStringLiteral("ASET (s)")}};

uncertainty::Quantity sampled(StudyQuantity quantity) {
    return sampling_requirement({quantity, true, 0}).quantity;
}

QString cell_text(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().trimmed() : QString();
}

// A plot of the dialog as a report picture, at a fixed size so every report looks alike.
class PlotPicture final : public ChartSurface {
public:
    explicit PlotPicture(QCustomPlot* plot) : plot_(plot) {}
    ChartSelection selection() const override { return {}; }
    void restore(const ChartSelection&) override {}
    int variant_count() const override { return 0; }
    void set_checked(int, bool) override {}
    void uncheck_all() override {}
    void select_quantity(int) override {}
    void undo_zoom() override {}
    void redraw() override {}
    void detach(QSize) override {}
    void reattach() override {}
    void set_title(const QString&) override {}
    QSize chart_size() const override { return {810, 600}; }

    void paint(QPainter& painter, const QRectF& target) override {
        paint_plot(*plot_, chart_size(), painter, target);
    }

private:
    QCustomPlot* plot_;
};

void style_axes(QCustomPlot* plot, const QString& x, const QString& y) {
    plot->xAxis->setLabel(x);
    plot->yAxis->setLabel(y);
    plot->legend->setVisible(false);
}

} // namespace

UncertaintyDialog::UncertaintyDialog(const Project& project, Messages& messages, int base_column,
                                     QWidget* parent)
    : StudyDialogBase(project, messages, base_column, parent) {
    setWindowTitle(QStringLiteral("Onzekerheidsanalyse"));
    row_box()->hide();

    inputs_ = new QTableWidget(0, column_count, this);
    inputs_->setHorizontalHeaderLabels({QStringLiteral("Rij"), QStringLiteral("Verdeling"),
                                        QStringLiteral("min"), QStringLiteral("modus"),
                                        QStringLiteral("max"), QStringLiteral("gemiddelde"),
                                        QStringLiteral("sd")});
    inputs_->verticalHeader()->hide();
    inputs_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    inputs_->horizontalHeader()->setSectionResizeMode(row_column, QHeaderView::Stretch);
    inputs_->setMinimumHeight(130);
    auto* add = new QPushButton(QStringLiteral("Invoer toevoegen"), this);
    auto* remove = new QPushButton(QStringLiteral("Invoer verwijderen"), this);
    connect(add, &QPushButton::clicked, this,
            [this] { add_input(row::growth_time, Distribution::uniform, {}); });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (inputs_->currentRow() >= 0)
            inputs_->removeRow(inputs_->currentRow());
    });

    samples_ = new QLineEdit(QStringLiteral("1000"), this);
    seed_ = new QLineEdit(QStringLiteral("1"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Basisvariant"), variant_box());
    auto* input_buttons = new QHBoxLayout;
    input_buttons->addWidget(add);
    input_buttons->addWidget(remove);
    input_buttons->addStretch(1);
    form->addRow(QStringLiteral("Onzekere invoer"), input_buttons);
    form->addRow(inputs_);
    auto* run_fields = new QHBoxLayout;
    run_fields->addWidget(new QLabel(QStringLiteral("Monsters"), this));
    run_fields->addWidget(samples_);
    run_fields->addWidget(new QLabel(QStringLiteral("Zaad"), this));
    run_fields->addWidget(seed_);
    form->addRow(run_fields);
    form->addRow(QStringLiteral("Eis"), requirement_row());

    start_ = new QPushButton(QStringLiteral("Rekenen"), this);
    cancel_ = new QPushButton(QStringLiteral("Annuleren"), this);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    connect(start_, &QPushButton::clicked, this, &UncertaintyDialog::start);
    connect(cancel_, &QPushButton::clicked, this, &UncertaintyDialog::cancel);
    auto* run_row = new QHBoxLayout;
    run_row->addWidget(start_);
    run_row->addWidget(cancel_);
    run_row->addWidget(progress_, 1);

    odds_ = new QLabel(this);
    odds_->setWordWrap(true);
    percentiles_ = new QTableWidget(3, 8, this);
    percentiles_->setHorizontalHeaderLabels({QStringLiteral("n"), QStringLiteral("gemiddelde"),
                                             QStringLiteral("sd"), QStringLiteral("p5"),
                                             QStringLiteral("p50"), QStringLiteral("p95"),
                                             QStringLiteral("min"), QStringLiteral("max")});
    QStringList captions;
    for (const auto& quantity : quantities)
        captions.append(quantity.second);
    percentiles_->setVerticalHeaderLabels(captions);
    percentiles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    percentiles_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    percentiles_->setMaximumHeight(120);

    charts_ = new QTabWidget(this);
    histogram_ = new QCustomPlot(charts_);
    height_ = new QCustomPlot(charts_);
    temperature_ = new QCustomPlot(charts_);
    tornado_ = new QCustomPlot(charts_);
    charts_->addTab(histogram_, QStringLiteral("Histogram"));
    charts_->addTab(height_, QStringLiteral("Rookvrije hoogte"));
    charts_->addTab(temperature_, QStringLiteral("Rooklaagtemperatuur"));
    charts_->addTab(tornado_, QStringLiteral("Gevoeligheid"));
    charts_->setMinimumSize(560, 320);
    connect(quantity_, &QComboBox::currentIndexChanged, this, [this] {
        if (outcome_) {
            draw_histogram();
            draw_tornado();
        }
    });

    choose_report = [this](const QString& folder) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Rapport (pdf)"), folder,
                                            QStringLiteral("PDF-bestanden (*.pdf)"));
    };
    report_ = new QPushButton(QStringLiteral("Rapport (pdf)..."), this);
    connect(report_, &QPushButton::clicked, this, &UncertaintyDialog::write_report);
    auto* close = new QPushButton(QStringLiteral("Sluiten"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(study_buttons(), 1);
    bottom->addWidget(report_);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(run_row);
    layout->addWidget(odds_);
    layout->addWidget(percentiles_);
    layout->addWidget(charts_, 1);
    layout->addLayout(bottom);
    set_running(false);
}

void UncertaintyDialog::add_input(int row, Distribution distribution,
                                  const QStringList& parameters) {
    const int r = inputs_->rowCount();
    inputs_->insertRow(r);
    auto* rows = new QComboBox(inputs_);
    fill_row_box(rows);
    select_row(rows, row);
    inputs_->setCellWidget(r, row_column, rows);
    auto* kinds = new QComboBox(inputs_);
    for (const auto& [kind, name] : distributions)
        kinds->addItem(name, static_cast<int>(kind));
    kinds->setCurrentIndex(std::max(0, kinds->findData(static_cast<int>(distribution))));
    inputs_->setCellWidget(r, distribution_column, kinds);
    for (int c = min_column; c < column_count; ++c)
        inputs_->setItem(r, c, new QTableWidgetItem(parameters.value(c - min_column)));
}

std::optional<UncertainInput> UncertaintyDialog::input_of_row(int r) {
    UncertainInput input;
    input.row = static_cast<QComboBox*>(inputs_->cellWidget(r, row_column))->currentData().toInt();
    input.verdeling = static_cast<Distribution>(
        static_cast<QComboBox*>(inputs_->cellWidget(r, distribution_column))
            ->currentData()
            .toInt());
    const auto field = [&](int column, bool needed) -> std::optional<std::optional<double>> {
        const QString text = cell_text(inputs_, r, column);
        const QString name = inputs_->horizontalHeaderItem(column)->text();
        if (text.isEmpty() && !needed)
            return std::optional<double>();
        double value = 0;
        if (!try_strict_to_double(text, separator(), value) || !std::isfinite(value)) {
            messages_.show_message(
                QStringLiteral("'%1' is geen geldige getalwaarde (%2 van rij %3)")
                    .arg(text, name)
                    .arg(input.row));
            return std::nullopt;
        }
        return std::optional<double>(value);
    };
    const bool normal = input.verdeling == Distribution::normaal;
    const auto min = field(min_column, !normal);
    const auto max = min ? field(max_column, !normal) : std::nullopt;
    if (!max)
        return std::nullopt;
    input.min = *min;
    input.max = *max;
    if (input.verdeling == Distribution::driehoek) {
        const auto mode = field(mode_column, true);
        if (!mode)
            return std::nullopt;
        input.modus = **mode;
    }
    if (normal) {
        const auto mean = field(mean_column, true);
        const auto sd = mean ? field(sd_column, true) : std::nullopt;
        if (!sd)
            return std::nullopt;
        input.gemiddelde = **mean;
        input.sd = **sd;
    }
    return input;
}

std::optional<StudyFile> UncertaintyDialog::study_from_fields() {
    UncertaintyStudy uncertain;
    for (int r = 0; r < inputs_->rowCount(); ++r) {
        const std::optional<UncertainInput> input = input_of_row(r);
        if (!input)
            return std::nullopt;
        uncertain.invoer.push_back(*input);
    }
    bool samples_ok = false;
    bool seed_ok = false;
    uncertain.monsters = samples_->text().trimmed().toInt(&samples_ok);
    uncertain.zaad = seed_->text().trimmed().toULongLong(&seed_ok);
    if (!samples_ok || !seed_ok || uncertain.zaad > 9007199254740992ULL) {
        messages_.show_message(QStringLiteral("Het aantal monsters en het zaad moeten gehele "
                                              "getallen zijn (het zaad ten hoogste 2^53)"));
        return std::nullopt;
    }
    const std::optional<Requirement> requirement = requirement_from_fields();
    if (!requirement)
        return std::nullopt;
    uncertain.eis = *requirement;
    StudyFile study = study_header();
    study.soort = StudyKind::onzekerheid;
    study.onzekerheid = uncertain;
    uncertainty::UncertaintyPlan plan;
    plan.samples = uncertain.monsters;
    for (const UncertainInput& input : uncertain.invoer)
        plan.inputs.push_back(sampling_input(input));
    plan.requirement = sampling_requirement(uncertain.eis);
    if (const std::string problem = uncertainty::check_plan(plan); !problem.empty()) {
        messages_.show_message(QString::fromStdString(problem));
        return std::nullopt;
    }
    return study;
}

void UncertaintyDialog::show_study(const StudyFile& study) {
    if (!study.onzekerheid) {
        messages_.show_message(QStringLiteral("Dit studiebestand bevat geen onzekerheidsstudie"));
        return;
    }
    const UncertaintyStudy& uncertain = *study.onzekerheid;
    inputs_->setRowCount(0);
    const auto text = [this](std::optional<double> value) {
        return value ? number_text(*value) : QString();
    };
    for (const UncertainInput& input : uncertain.invoer) {
        const bool triangle = input.verdeling == Distribution::driehoek;
        const bool normal = input.verdeling == Distribution::normaal;
        add_input(input.row, input.verdeling,
                  {text(input.min), triangle ? number_text(input.modus) : QString(),
                   text(input.max), normal ? number_text(input.gemiddelde) : QString(),
                   normal ? number_text(input.sd) : QString()});
    }
    samples_->setText(QString::number(uncertain.monsters));
    seed_->setText(QString::number(uncertain.zaad));
    show_requirement(uncertain.eis);
}

void UncertaintyDialog::set_running(bool running) {
    start_->setEnabled(!running);
    cancel_->setEnabled(running);
    report_->setEnabled(!running && outcome_.has_value());
}

bool UncertaintyDialog::start() {
    if (running())
        return false;
    std::optional<StudyFile> study = study_from_fields();
    if (!study)
        return false;
    if (!base_variant_passes())
        return false;
    study_ = std::move(study);
    outcome_.reset();
    report_->setEnabled(false);
    odds_->setText(QStringLiteral("Bezig met rekenen..."));
    odds_->setStyleSheet(QString());
    progress_->setRange(0, study_->onzekerheid->monsters);
    progress_->setValue(0);
    set_running(true);

    const uncertainty::UncertaintyPlan plan = uncertainty_plan(*study_, project_, base_column());
    std::vector<int> rows;
    for (const uncertainty::UncertainInput& input : plan.inputs)
        rows.push_back(input.row);
    auto evaluator =
        std::make_shared<const SampleEvaluator>(project_, base_column(), rows, separator());
    run_.start([this, evaluator, plan] {
        // Every 1 % (and the last one), so the event queue is not flooded.
        const int step = std::max(1, plan.samples / 100);
        const uncertainty::Progress progress = [this, step](int done, int total) {
            if (done % step != 0 && done != total)
                return;
            QMetaObject::invokeMethod(
                this, [this, done] { progress_->setValue(done); }, Qt::QueuedConnection);
        };
        uncertainty::UncertaintyStudy outcome = uncertainty::run_uncertainty(
            plan, [&](const std::vector<double>& values) { return (*evaluator)(values); }, 0, {},
            progress, run_.cancel_flag());
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome)]() mutable { finished(std::move(outcome)); },
            Qt::QueuedConnection);
    });
    return true;
}

void UncertaintyDialog::finished(uncertainty::UncertaintyStudy outcome) {
    run_.finished();
    set_running(false);
    if (outcome.cancelled) {
        odds_->setText(QStringLiteral("Geannuleerd; er zijn geen resultaten."));
        odds_->setStyleSheet(QStringLiteral("color: #b00000"));
        return;
    }
    outcome_ = std::move(outcome);
    set_running(false);
    show_outcome();
}

void UncertaintyDialog::show_outcome() {
    const uncertainty::UncertaintyStudy& study = *outcome_;
    const RequirementOdds odds = requirement_odds(study);
    QString text = odds_sentence(odds, separator()) + QLatin1Char('.');
    if (const QString invalid = invalid_samples_sentence(odds); !invalid.isEmpty())
        text += QLatin1Char('\n') +
                QString(invalid).replace(QStringLiteral(" in monsters.tsv"), QString()) +
                QLatin1Char('.');
    odds_->setText(text);
    odds_->setStyleSheet(odds.valid == odds.samples ? QString() : QStringLiteral("color: #b00000"));
    for (int q = 0; q < quantities.size(); ++q) {
        const std::vector<double> values = valid_results(study, sampled(quantities[q].first));
        const uncertainty::Summary s = uncertainty::summarize(values);
        const QStringList cells =
            s.n == 0 ? QStringList{QStringLiteral("0")}
                     : QStringList{QString::number(s.n),
                                   number_text(std::round(s.mean * 10) / 10),
                                   s.n >= 2 ? number_text(std::round(s.sd * 10) / 10) : QString(),
                                   number_text(s.p5),
                                   number_text(s.p50),
                                   number_text(s.p95),
                                   number_text(s.min),
                                   number_text(s.max)};
        for (int c = 0; c < 8; ++c)
            percentiles_->setItem(q, c, new QTableWidgetItem(cells.value(c)));
    }
    draw_histogram();
    draw_band(height_, true);
    draw_band(temperature_, false);
    draw_tornado();
}

void UncertaintyDialog::draw_histogram() {
    histogram_->clearPlottables();
    histogram_->clearItems();
    const auto quantity = static_cast<StudyQuantity>(quantity_->currentData().toInt());
    const std::vector<double> values = valid_results(*outcome_, sampled(quantity));
    const Histogram histogram = histogram_of(values, 30);
    auto* bars = new QCPBars(histogram_->xAxis, histogram_->yAxis);
    QVector<double> x;
    QVector<double> y;
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
        x.append(histogram.start + (static_cast<double>(i) + 0.5) * histogram.width);
        y.append(histogram.counts[i]);
    }
    bars->setData(x, y, true);
    bars->setWidth(histogram.width);
    bars->setPen(QPen(QColor(0, 70, 160)));
    bars->setBrush(QColor(120, 160, 220));
    const double limit = study_->onzekerheid->eis.limit_s;
    auto* line = new QCPItemStraightLine(histogram_);
    line->point1->setCoords(limit, 0);
    line->point2->setCoords(limit, 1);
    line->setPen(QPen(QColor(200, 0, 0), 1.5, Qt::DashLine));
    auto* label = new QCPItemText(histogram_);
    label->position->setType(QCPItemPosition::ptPlotCoords);
    const double top = y.isEmpty() ? 1.0 : *std::max_element(y.begin(), y.end());
    label->position->setCoords(limit, top * 1.05);
    label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setText(QStringLiteral(" eis %1 s").arg(number_text(limit)));
    label->setColor(QColor(200, 0, 0));
    const double low = std::min(limit, histogram.start);
    const double high = std::max(
        limit, histogram.start + histogram.width * static_cast<double>(histogram.counts.size()));
    const double margin = std::max(1.0, (high - low) * 0.05);
    histogram_->xAxis->setRange(low - margin, high + margin);
    histogram_->yAxis->setRange(0, top * 1.15 + 1);
    style_axes(histogram_, quantities[quantity_->currentIndex()].second,
               QStringLiteral("Aantal monsters"));
    histogram_->replot();
}

void UncertaintyDialog::draw_band(QCustomPlot* plot, bool smoke_free_height) {
    plot->clearGraphs();
    const BandLines lines = band_lines(outcome_->bands, smoke_free_height);
    QVector<double> t(lines.time_s.begin(), lines.time_s.end());
    const auto to_minutes = [](QVector<double> seconds) {
        for (double& v : seconds)
            v /= 60.0;
        return seconds;
    };
    t = to_minutes(t);
    const QColor blue(0, 70, 160);
    QCPGraph* high = plot->addGraph();
    high->setData(t, QVector<double>(lines.p95.begin(), lines.p95.end()), true);
    high->setPen(QPen(blue.lighter(160)));
    high->setName(QStringLiteral("5-95 %"));
    QCPGraph* low = plot->addGraph();
    low->setData(t, QVector<double>(lines.p5.begin(), lines.p5.end()), true);
    low->setPen(QPen(blue.lighter(160)));
    low->setName(QStringLiteral("5 %"));
    high->setBrush(QColor(120, 160, 220, 110));
    high->setChannelFillGraph(low);
    QCPGraph* median = plot->addGraph();
    median->setData(t, QVector<double>(lines.p50.begin(), lines.p50.end()), true);
    median->setPen(QPen(blue, 2));
    median->setName(QStringLiteral("mediaan"));
    plot->rescaleAxes();
    const QCPRange range = plot->yAxis->range();
    plot->yAxis->setRange(std::min(0.0, range.lower), range.upper + 0.05 * range.size());
    style_axes(plot, QStringLiteral("Tijd (min)"),
               smoke_free_height ? QStringLiteral("Rookvrije hoogte (m)")
                                 : QStringLiteral("Rooklaagtemperatuur (°C)"));
    plot->legend->setVisible(true);
    plot->legend->removeItem(plot->legend->itemWithPlottable(low));
    plot->axisRect()->insetLayout()->setInsetAlignment(
        0, smoke_free_height ? Qt::AlignTop | Qt::AlignRight : Qt::AlignTop | Qt::AlignLeft);
    plot->replot();
}

void UncertaintyDialog::draw_tornado() {
    tornado_->clearPlottables();
    const auto quantity = static_cast<StudyQuantity>(quantity_->currentData().toInt());
    const std::vector<double> rho = rank_correlations(*outcome_, sampled(quantity));
    // Largest influence on top.
    std::vector<std::size_t> order(rho.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::abs(rho[a]) < std::abs(rho[b]);
    });
    auto* bars = new QCPBars(tornado_->yAxis, tornado_->xAxis);
    QVector<double> position;
    QVector<double> value;
    QVector<QString> labels;
    for (std::size_t k = 0; k < order.size(); ++k) {
        position.append(static_cast<double>(k + 1));
        value.append(rho[order[k]]);
        const int row = outcome_->rows[order[k]];
        labels.append(
            QStringLiteral("%1  %2").arg(row).arg(trim_white(project_.rekengrid.cell(0, row))));
    }
    bars->setData(position, value, true);
    bars->setWidth(0.6);
    bars->setPen(QPen(QColor(0, 70, 160)));
    bars->setBrush(QColor(120, 160, 220));
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    ticker->addTicks(position, labels);
    tornado_->yAxis->setTicker(ticker);
    tornado_->yAxis->setRange(0.4, static_cast<double>(order.size()) + 0.6);
    tornado_->xAxis->setRange(-1, 1);
    style_axes(tornado_,
               QStringLiteral("Rangcorrelatie (Spearman) met ") +
                   quantities[quantity_->currentIndex()].second,
               QString());
    tornado_->replot();
}

QByteArray UncertaintyDialog::report_pdf() {
    const UncertaintyStudy& uncertain = *study_->onzekerheid;
    UncertaintyPages pages;
    pages.title = QStringLiteral("Onzekerheidsanalyse: ") + study_->variant;
    for (int r = 0; r < inputs_->rowCount(); ++r) {
        QString line =
            static_cast<QComboBox*>(inputs_->cellWidget(r, row_column))->currentText() +
            QStringLiteral(": ") +
            static_cast<QComboBox*>(inputs_->cellWidget(r, distribution_column))->currentText();
        for (int c = min_column; c < column_count; ++c)
            if (const QString text = cell_text(inputs_, r, c); !text.isEmpty())
                line +=
                    QStringLiteral(", %1 %2").arg(inputs_->horizontalHeaderItem(c)->text(), text);
        pages.study_lines.append(line);
    }
    pages.study_lines.append(QStringLiteral("%1 monsters (Latin hypercube), zaad %2")
                                 .arg(uncertain.monsters)
                                 .arg(uncertain.zaad));
    pages.study_lines.append(QStringLiteral("Eis: %1 %2 %3")
                                 .arg(quantities[static_cast<int>(uncertain.eis.quantity)].second,
                                      uncertain.eis.at_least ? QStringLiteral("ten minste")
                                                             : QStringLiteral("ten hoogste"),
                                      time_text(uncertain.eis.limit_s, separator())));
    pages.odds = odds_->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList header{QString()};
    for (int c = 0; c < percentiles_->columnCount(); ++c)
        header.append(percentiles_->horizontalHeaderItem(c)->text());
    pages.table.push_back(header);
    for (int r = 0; r < percentiles_->rowCount(); ++r) {
        QStringList line{percentiles_->verticalHeaderItem(r)->text()};
        for (int c = 0; c < percentiles_->columnCount(); ++c)
            line.append(cell_text(percentiles_, r, c));
        pages.table.push_back(line);
    }
    PlotPicture histogram(histogram_);
    PlotPicture height(height_);
    PlotPicture temperature(temperature_);
    PlotPicture tornado(tornado_);
    pages.charts = {
        {QStringLiteral("Histogram van ") + quantity_->currentText(), &histogram},
        {QStringLiteral("Rookvrije hoogte: 5-95 % en mediaan"), &height},
        {QStringLiteral("Rooklaagtemperatuur: 5-95 % en mediaan"), &temperature},
        {QStringLiteral("Gevoeligheid (rangcorrelatie) voor ") + quantity_->currentText(),
         &tornado}};
    return uncertainty_report(report_header_of(project_.state, version_code), pages);
}

void UncertaintyDialog::write_report() {
    if (!outcome_ || !study_)
        return;
    const QString path = choose_report(QFileInfo(project_.state.project_path).absolutePath());
    if (path.isEmpty())
        return;
    if (!write_file_safely(path, report_pdf()))
        messages_.show_message(QStringLiteral("Het opslaan van bestand: ") + path +
                               QStringLiteral(" is mislukt"));
}

} // namespace quarvelix
