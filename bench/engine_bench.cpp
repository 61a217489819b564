// Speed of the smoke-filling engine: single variants and batches on one and two threads.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/engine.hpp"

namespace {

using namespace quarvelix::engine;

// The three inputs of one run, kept together because the activation and the time loop both take
// them.
struct Variant {
    Scenario scenario;
    SprinklerData sprinkler;
    AdjacentSpace space;
};

// Power density is in W/m2 here, so 250000 is the 250 that a project cell holds in kW/m2. The
// derived fields come last, since they are worked out from the values set above.
Variant hall_variant(double area) {
    Variant v;
    Scenario& s = v.scenario;
    s.hall_area = area;
    s.hall_perimeter = 130.0;
    s.hall_height = 12.0;
    s.b_factor = 1296.0;
    s.growth_time = 300.0;
    s.power_density = 250000.0;
    s.vent_area = 10.0;
    s.inlet_area = 15.0;
    s.exhaust_points = 4;
    s.exhaust_control = "altijd open/aan";
    derive_scenario_fields(s, v.space);
    return v;
}

// The hall of 1000 m2 with a sprinkler of RTI 50 that activates at 68 degrees; uses_link_model
// decides from those same values, so change them in both places.
Variant link_model_variant() {
    Variant v = hall_variant(1000.0);
    v.scenario.sprinkler_present = true;
    v.sprinkler.rti = 50.0;
    v.sprinkler.t_activation_temp = 68.0;
    v.sprinkler.use_link_model = uses_link_model(50.0, 68.0, true);
    return v;
}

// Moves the fire from the hall to an adjoining room, whose opening of 2 by 4 m gives the area of 8
// m2. The fields are derived a second time because hall_variant did so with a space that was still
// empty.
Variant unglazed_room_variant() {
    Variant v = hall_variant(1000.0);
    v.space.name = "kantoor";
    v.space.space_type = "RUIMTE NIET-BEGLAASD";
    v.space.floor_area = 100.0;
    v.space.height = 3.0;
    v.space.fill_time_wanted = true;
    v.space.opening_height = 2.0;
    v.space.opening_width = 4.0;
    v.space.sill_level = 0.5;
    v.space.opening_area = 8.0;
    v.scenario.fire_location = v.space.name;
    v.scenario.fire_in_hall = false;
    derive_scenario_fields(v.scenario, v.space);
    return v;
}

// What the reader does before a run: the sprinkler activation, then the time loop.
RunResult calculate(const Variant& v) {
    // Works on a copy: the activation results have to be filled in before run_variant, while the
    // variant itself stays const and can be read by several threads.
    SprinklerData sprinkler = v.sprinkler;
    const SprinklerActivation act = sprinkler_activation_for(v.scenario, sprinkler, v.space);
    sprinkler.t_sprinkler_act = act.t_sprinkler_act;
    sprinkler.hrr_at_activation = act.hrr_at_activation;
    return run_variant(v.scenario, sprinkler, v.space);
}

void BM_HallFire(benchmark::State& state) {
    const Variant v = hall_variant(1000.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculate(v));
    }
}
BENCHMARK(BM_HallFire)->Unit(benchmark::kMillisecond);

void BM_SprinklerLinkModel(benchmark::State& state) {
    const Variant v = link_model_variant();
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculate(v));
    }
}
BENCHMARK(BM_SprinklerLinkModel)->Unit(benchmark::kMillisecond);

void BM_UnglazedRoomWithFillingTime(benchmark::State& state) {
    const Variant v = unglazed_room_variant();
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculate(v));
    }
}
BENCHMARK(BM_UnglazedRoomWithFillingTime)->Unit(benchmark::kMillisecond);

// Kinds follow k % 3: 334 hall fires with areas from 500 m2 (k = 0) to 1499 m2 (k = 999), and 333
// of each other kind.
std::vector<Variant> mixed_batch() {
    std::vector<Variant> batch;
    batch.reserve(1000);
    for (int k = 0; k < 1000; ++k) {
        switch (k % 3) {
        case 0:
            batch.push_back(hall_variant(500.0 + k));
            break;
        case 1:
            batch.push_back(link_model_variant());
            break;
        default:
            batch.push_back(unglazed_room_variant());
            break;
        }
    }
    return batch;
}

void BM_MixedBatch(benchmark::State& state) {
    const std::vector<Variant> batch = mixed_batch();
    const auto threads = static_cast<std::size_t>(state.range(0));
    std::vector<double> asets(batch.size());
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (std::size_t w = 0; w < threads; ++w) {
            workers.emplace_back([&, w] {
                // Worker w takes every threads-th variant: with two threads, 0, 2, 4 and 1, 3, 5.
                // As a step of 2 does not line up with the three kinds, both get a fair mix; a
                // step of 3 would give each worker a single kind. No element of asets is written
                // by two workers, so no lock is needed.
                for (std::size_t k = w; k < batch.size(); k += threads) {
                    asets[k] = calculate(batch[k]).criteria.aset;
                }
            });
        }
        // A std::thread destroyed while still joinable ends the program, and the results are
        // complete only after the last join.
        for (std::thread& worker : workers) {
            worker.join();
        }
        benchmark::DoNotOptimize(asets.data());
    }
}
// Wall time, because the CPU time of the main thread would leave out the work done in the workers.
BENCHMARK(BM_MixedBatch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
