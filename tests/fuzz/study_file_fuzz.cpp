// libFuzzer target for the study-file reader: any bytes must give a study or a Dutch problem,
// never a crash, and a study that reads must be written and read back to the same file.
#include "studies/study_file.hpp"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const quarvelix::StudyParse parsed = quarvelix::parse_study(bytes);
    if (!parsed.study) {
        check(!parsed.problem.isEmpty());
        return 0;
    }
    // What the dialogs save must open again unchanged.
    const QByteArray written = quarvelix::study_json(*parsed.study);
    const quarvelix::StudyParse reread = quarvelix::parse_study(written);
    check(reread.study.has_value());
    check(quarvelix::study_json(*reread.study) == written);
    return 0;
}
