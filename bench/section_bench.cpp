// Speed of one frame of the hall's section during playback: the frame of a sample of an
// 1800-step series painted into a picture of the page's size, as the page repaints it. Smooth
// playback needs well under 16 ms.
#include <benchmark/benchmark.h>

#include "charts/section_painter.hpp"
#include "input/messages.hpp"
#include "model/calculate.hpp"
#include "study_project.hpp"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

using namespace quarvelix;

// Variant 2 has a sloping roof and roof vents: the most there is to draw in the hall.
struct CalculatedVariant {
    Project project = bench::study(2);
    SeriesStore store;
    RecordingMessages messages;
    SectionScene scene;

    CalculatedVariant() {
        calculate_all_variants(project, store, messages);
        scene = *section_scene(project, store, 2).scene;
    }
};

const SectionScene& scene() {
    static const CalculatedVariant variant;
    return variant.scene;
}

void BM_SectionFrame(benchmark::State& state) {
    const SectionScene& calculated = scene();
    QImage frame(1300, 600, QImage::Format_ARGB32_Premultiplied);
    const int samples = static_cast<int>(calculated.samples.size());
    int sample = 0;
    for (auto _ : state) {
        QPainter painter(&frame);
        paint_section(painter, QRectF(frame.rect()), calculated, sample, QLatin1Char(','));
        painter.end();
        sample = next_playback_sample(sample, samples - 1) % (samples - 1);
    }
    state.counters["samples"] = samples;
}
BENCHMARK(BM_SectionFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
