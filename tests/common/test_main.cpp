#include "input/numbers.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Tests choose their separator; start from the Dutch one so locale slips show up.
    quarvelix::set_decimal_separator(QLatin1Char(','));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
