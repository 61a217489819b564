#include "model/step_file.hpp"

#include <gtest/gtest.h>

namespace quarvelix {
namespace {

struct StepFileName {
    const char* project_path;
    const char* variant_name;
    const char* expected;
};

// The name of a variant comes from the project file; whatever it holds, the file stays in the
// folder of the project.
TEST(StepFilePath, VariantNameNeverLeavesTheProjectFolder) {
    const StepFileName cases[] = {
        {"/data/hal.ontwerp.vul", " A1 ", "/data/hal_A1.txt"},
        {"", "A1", "/data/_A1.txt"},
        {"C:\\data\\hal.vul", "A1", "/data/hal_A1.txt"},
        {"/data/hal.vul", "Hal é 2", "/data/hal_Hal é 2.txt"},
        {"/data/hal.vul", "x/../../y", "/data/hal_x_.._.._y.txt"},
        {"/data/hal.vul", "..\\..\\y", "/data/hal_.._.._y.txt"},
        {"/data/hal.vul", "/etc/passwd", "/data/hal__etc_passwd.txt"},
        {"/data/hal.vul", "..", "/data/hal_...txt"},
        {"/data/hal.vul",
         "a\tb\x01"
         "c\x7f"
         "d",
         "/data/hal_a_b_c_d.txt"},
    };
    for (const StepFileName& c : cases) {
        EXPECT_EQ(step_file_path(QStringLiteral("/data/"), QString::fromUtf8(c.project_path),
                                 c.variant_name),
                  QString::fromUtf8(c.expected))
            << c.variant_name;
    }
}

} // namespace
} // namespace quarvelix
