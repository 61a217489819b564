// libFuzzer target for the project-file reader: any bytes must parse or be refused, never crash.
#include "files/project_file.hpp"
#include "input/catalogue.hpp"

#include <QByteArray>
#include <QChar>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const auto parsed = quarvelix::parse_project_file(bytes, separator);
        if (parsed && parsed->rekengrid.row_count() != quarvelix::rekengrid_rows)
            __builtin_trap();
    }
    return 0;
}
