#include <gtest/gtest.h>

#include "engine/plume_layer.hpp"

namespace quarvelix::engine {
namespace {

TEST(LayerBalance, OneStepInAFlatHall) {
    const HallGeometry hall{1000.0, 12.0, 999.0};
    EngineState state;
    state.fire_hrr = 1e6;
    state.plume_mass_flow = 10.0;
    state.smoke_production_rate = 1e6 * kSmokeYieldPerWatt;
    layer_balance(hall, kDt, state);
    // The layer starts from 1e-10 kg and 1e-10 J.
    EXPECT_DOUBLE_EQ(state.layer_mass, 1e-10 + 0.5);
    EXPECT_DOUBLE_EQ(state.layer_energy, 1e-10 + 50000.0);
    // T = 50000 J / (0.5 kg x 1000 J/(kg K)) + 293 K = 393 K; the volume 0.5 kg at 353 / 393
    // kg/m3 = 0.5566572239 m3 spread over 1000 m2; the smoke 1 MW x 100 m2/kg / 17 MJ/kg x
    // 0.05 s = 0.2941176471 m2 in that volume. (Worked out by hand, to 10 digits.)
    EXPECT_NEAR(state.layer_temperature, 393.0, 1e-6);
    EXPECT_NEAR(state.layer_thickness, 0.5566572239e-3, 1e-13);
    EXPECT_NEAR(state.layer_smoke_density, 0.5283640175, 1e-9);
}

TEST(LayerBalance, FullHallKeepsThicknessAtHeightAndMassOfAFullHall) {
    const HallGeometry hall{100.0, 5.0, 999.0};
    EngineState state;
    state.fire_hrr = 1e6;
    state.plume_mass_flow = 20000.0;
    layer_balance(hall, kDt, state);
    EXPECT_DOUBLE_EQ(state.layer_thickness, 5.0);
    // 1000 kg of plume gas took 50 kJ: T = 293.05 K; a full hall of 500 m3 at 353 / 293.05
    // kg/m3 holds 602.2862993 kg.
    EXPECT_NEAR(state.layer_mass, 602.2862993, 1e-7);
    EXPECT_NEAR(state.layer_energy, 50000.0, 1e-9); // heat is not reset
}

struct SlopedCase {
    double volume_per_area;
    double thickness;
};

class SlopedRoof : public ::testing::TestWithParam<SlopedCase> {};

TEST_P(SlopedRoof, VolumeAndThicknessAreInverse) {
    const HallGeometry hall{500.0, 12.0, 8.0};
    const SlopedCase c = GetParam();
    EXPECT_NEAR(layer_thickness_for_volume(hall, 500.0 * c.volume_per_area), c.thickness, 1e-12);
    EXPECT_NEAR(layer_volume(hall, c.thickness), 500.0 * c.volume_per_area, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SlopedRoof,
                         ::testing::Values(SlopedCase{2.0, 4.0}, SlopedCase{3.0, 5.0},
                                           SlopedCase{0.5, 2.0}, SlopedCase{6.0, 8.0}));

TEST(HallGeometry, VolumesOfFlatAndSlopedHalls) {
    EXPECT_DOUBLE_EQ(hall_volume({500.0, 12.0, 999.0}), 6000.0);
    EXPECT_DOUBLE_EQ(hall_volume({500.0, 12.0, 12.0}), 6000.0); // slope at the ridge: flat
    EXPECT_DOUBLE_EQ(hall_volume({500.0, 12.0, 8.0}), 5000.0);  // 4000 m3 of walls, 1000 of roof
    EXPECT_DOUBLE_EQ(layer_volume({500.0, 12.0, 999.0}, 3.0), 1500.0);
}

TEST(WellMixedHall, CountsAtMost15000SquareMetres) {
    const HallGeometry hall{20000.0, 10.0, 999.0};
    EngineState state;
    state.fire_hrr = 1e6;
    state.smoke_production_rate = 1.0;
    well_mixed_hall(hall, 1e7, kDt, state);
    // 15000 m2 x 10 m = 150000 m3: 0.05 m2 of smoke, and 50 kJ warming 150000 m3 of air of
    // 353 / 293 kg/m3 by 50000 x 293 / (353 x 1.5e8) = 0.000276676 K.
    EXPECT_NEAR(state.homo_smoke_density, 0.05 / 150000.0, 1e-14);
    EXPECT_NEAR(state.homo_temperature, 293.000276676, 1e-9);
}

TEST(WellMixedHall, AboveFlashoverTakesTheMaximumAndClipsAt1272K) {
    const HallGeometry hall{100.0, 3.0, 999.0};
    EngineState state;
    state.homo_temperature = 900.0;
    state.fire_hrr = 1.0;
    well_mixed_hall(hall, 1e10, kDt, state);
    EXPECT_NEAR(state.homo_energy, 1e10 * kDt, 1e-3);
    EXPECT_DOUBLE_EQ(state.homo_temperature, 1272.0);
}

TEST(AxisymmetricPlume, ClearHeightBelowOneMetreCountsAsOne) {
    const double f = power_density_factor(500000.0);
    EXPECT_DOUBLE_EQ(f, 1.0);
    EXPECT_DOUBLE_EQ(axisymmetric_plume_mass_flow(5.0, 0.3, f),
                     axisymmetric_plume_mass_flow(5.0, 1.0, f));
    EXPECT_DOUBLE_EQ(axisymmetric_plume_mass_flow(5.0, 4.0, f), 0.2 * 5.0 * 8.0);
}

} // namespace
} // namespace quarvelix::engine
