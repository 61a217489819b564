// Speed of a chart redraw with 149 calculated variants on the page: a quantity change, a key
// in the filter box and a check mark, each drawn to the end (offscreen).
#include <benchmark/benchmark.h>

#include "charts/chart_page.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/calculate.hpp"
#include "study_project.hpp"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

using namespace quarvelix;

constexpr int variants = 149;

struct Study {
    Project project = bench::study(variants);
    SeriesStore store;
    RecordingMessages messages;
    ChartPage* page = nullptr;

    Study() {
        totaal1Click(project, store, messages);
        page = new ChartPage(project, store, messages);
        page->resize(1393, 700);
        page->show();
        page->update_checkboxen();
        page->Button3Click();
        page->Chart1()->replot(QCustomPlot::rpImmediateRefresh);
    }
};

Study& study() {
    static Study instance;
    return instance;
}

void finish(ChartPage& page) {
    page.Chart1()->replot(QCustomPlot::rpImmediateRefresh);
}

// How much of a redraw the component's own drawing takes.
void count_replot(benchmark::State& state, ChartPage& page) {
    state.counters["replot_ms"] = page.Chart1()->replotTime(true);
}

void BM_RedrawQuantityChange(benchmark::State& state) {
    ChartPage& page = *study().page;
    int index = 0;
    for (auto _ : state) {
        index = 1 - index;
        page.ComboBox1()->setCurrentIndex(index);
        finish(page);
    }
    count_replot(state, page);
}
BENCHMARK(BM_RedrawQuantityChange)->Unit(benchmark::kMillisecond);

void BM_RedrawFilterKey(benchmark::State& state) {
    ChartPage& page = *study().page;
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        page.Edit2()->setText(narrow ? QStringLiteral("variant 1") : QStringLiteral("variant"));
        page.Edit2KeyUp();
        finish(page);
    }
    count_replot(state, page);
    page.Button3Click();
}
BENCHMARK(BM_RedrawFilterKey)->Unit(benchmark::kMillisecond);

void BM_RedrawCheckMark(benchmark::State& state) {
    ChartPage& page = *study().page;
    page.Button3Click();
    QListWidgetItem* item = page.variantbox()->item(70);
    for (auto _ : state) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        finish(page);
    }
    count_replot(state, page);
}
BENCHMARK(BM_RedrawCheckMark)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    set_decimal_separator(QLatin1Char(','));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
