/*
 * Checks that detection, ASET and RSET are taken only from results that still belong to the
 * present inputs of a variant. One test runs the real calculation and then clears or outdates
 * results; the other writes the result cells by hand and seals them with the fingerprint of the
 * inputs. Both ask for the escape time with the fixed values of simple_inputs, so the expected
 * RSET is the detection plus a known 60 s, or nothing.
 */
#include "model/variant_escape.hpp"

#include "input/catalogue.hpp"
#include "model/calculate.hpp"
#include "model/result_identity.hpp"
#include "project_fixture.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

using testing::set_variant;

evacuation::EscapeInputs simple_inputs() {
    evacuation::EscapeInputs inputs;
    inputs.occupants = 100;
    inputs.pre_movement_p1_s = 10;
    inputs.pre_movement_p99_s = 20;
    inputs.available_capacity = 2; // 50 s at the doors: the queue decides with 60 s
    return inputs;
}

// toInt gives 0 for a cell that holds no whole number, so a time without a value never compares
// equal to it.
int whole_seconds(const Project& project, int column, int row) {
    return project.result_cell(column, row).toInt();
}

TEST(VariantEscape, TimesComeFromResultsThatBelongToTheInputs) {
    Project project;
    set_variant(project, 1, QStringLiteral("Hal"));
    set_variant(project, 2, QStringLiteral("Niet berekend"));
    SeriesStore store;
    RecordingMessages messages;
    calculate_all_variants(project, store, messages);
    // Variant 2 was calculated along with the rest; clearing it leaves filled-in inputs without
    // results.
    project.clear_results(2);

    const auto times = variant_times(project, 1);
    ASSERT_TRUE(times.has_value());
    EXPECT_EQ(times->detection_s, whole_seconds(project, 1, row::detection_seconds));
    EXPECT_EQ(times->aset_s, whole_seconds(project, 1, row::aset_seconds));
    const auto escape = variant_escape_time(project, 1, simple_inputs());
    ASSERT_TRUE(escape.has_value());
    EXPECT_DOUBLE_EQ(*escape->rset_s, *times->detection_s + 60.0);
    const BelongingResults belonging(project);
    EXPECT_TRUE(variant_times(project, 1, belonging).has_value());

    EXPECT_FALSE(variant_times(project, 2).has_value()) << "never calculated";
    EXPECT_FALSE(variant_times(project, 2, belonging).has_value());

    // An edit of the variant: its results stay in the grid but no longer count.
    project.rekengrid.set_cell(1, row::growth_time, QStringLiteral("150"));
    EXPECT_TRUE(project.has_results(1));
    EXPECT_FALSE(variant_times(project, 1).has_value());
    // The same object as before the edit is asked again, so an answer remembered from then would
    // fail here.
    EXPECT_FALSE(variant_times(project, 1, belonging).has_value());
    EXPECT_FALSE(variant_escape_time(project, 1, simple_inputs()).has_value());
}

TEST(VariantEscape, EventsThatDidNotHappenHaveNoTime) {
    Project project;
    set_variant(project, 1, QStringLiteral("Hal"));
    project.set_result_cell(1, row::layer_marker, QStringLiteral("Rooklaag"));
    project.set_result_cell(1, row::detection_seconds, QString());
    project.set_result_cell(1, row::aset_seconds, QStringLiteral("-"));
    // Ties the hand-written cells to the present inputs; the has_value check below relies on it.
    seal_results(project, 1, input_fingerprint(project, 1));

    const auto times = variant_times(project, 1);
    ASSERT_TRUE(times.has_value());
    EXPECT_EQ(times->detection_s, std::nullopt);
    EXPECT_EQ(times->aset_s, std::nullopt);
    const auto escape = variant_escape_time(project, 1, simple_inputs());
    ASSERT_TRUE(escape.has_value());
    // Without a detection there is no start to count from: the escape exists, but has no RSET and
    // cannot pass.
    EXPECT_EQ(escape->rset_s, std::nullopt);
    EXPECT_FALSE(escape->passes);
}

} // namespace
} // namespace quarvelix
