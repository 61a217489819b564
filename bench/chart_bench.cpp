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

// Count of variants in the shared study; BM_RedrawCheckMark picks list row 70, so keep it above
// that.
constexpr int variants = 149;

// Calculates and draws once up front, so the timed loops start from a chart that has already been
// drawn in full.
struct Study {
    Project project = bench::study(variants);
    SeriesStore store;
    RecordingMessages messages;
    ChartPage* page = nullptr;

    Study() {
        calculate_all_variants(project, store, messages);
        page = new ChartPage(project, store, messages);
        page->resize(1393, 700);
        page->show();
        page->update_checkboxen();
        page->check_all_variants();
        page->chart()->replot(QCustomPlot::rpImmediateRefresh);
    }
};

// Built at the first call, from inside a benchmark, when main has already made the QApplication
// that widgets need. The three benchmarks share this one page, so each has to cope with the state
// the previous one left.
Study& study() {
    static Study instance;
    return instance;
}

// An immediate refresh draws before replot returns, so the drawing falls inside the measured pass
// instead of waiting for the event loop.
void finish(ChartPage& page) {
    page.chart()->replot(QCustomPlot::rpImmediateRefresh);
}

// How much of a redraw the component's own drawing takes.
void count_replot(benchmark::State& state, ChartPage& page) {
    // With true this is QCustomPlot's running average, which also carries replots from before this
    // benchmark.
    state.counters["replot_ms"] = page.chart()->replotTime(true);
}

void BM_RedrawQuantityChange(benchmark::State& state) {
    ChartPage& page = *study().page;
    int index = 0;
    for (auto _ : state) {
        // Alternates 1, 0, 1, so that each pass after the first changes the index; setting the
        // current index again would signal nothing.
        index = 1 - index;
        page.quantity_box()->setCurrentIndex(index);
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
        page.filter_box()->setText(narrow ? QStringLiteral("variant 1")
                                          : QStringLiteral("variant"));
        // Qt does not emit textEdited for setText, so the handler is called by hand.
        page.on_filter_edited();
        finish(page);
    }
    count_replot(state, page);
    // Leaves the shared page fully checked for whatever runs next.
    page.check_all_variants();
}
BENCHMARK(BM_RedrawFilterKey)->Unit(benchmark::kMillisecond);

void BM_RedrawCheckMark(benchmark::State& state) {
    ChartPage& page = *study().page;
    page.check_all_variants();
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
    // Has to come before the QApplication, which picks its platform when constructed; a platform
    // already set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
