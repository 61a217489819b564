// libFuzzer target for the part folders that --samenvoegen reads. The input holds up to four
// parts separated by "\n@@deel@@\n"; in each, deel.tsv runs up to the band file's magic
// "QVXBAND1" and deel_banden.bin from there (without it the folder has no band file, and an
// empty deel.tsv is left out). Any bytes must merge or be refused with a message, never crash,
// and a merged study must give its result files and survive being written as one part and
// read back.
#include "studies/uncertainty/uncertainty.hpp"

#include "fuzz_support.hpp"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

using namespace quarvelix::uncertainty;

using quarvelix::fuzz::check;

const QTemporaryDir& root() {
    return quarvelix::fuzz::scratch_root(QStringLiteral("qpf-XXXXXX"));
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

QString make_part(const QString& dir, const QByteArray& piece) {
    check(QDir().mkpath(dir));
    const qsizetype magic = piece.indexOf("QVXBAND1");
    const QByteArray table = magic < 0 ? piece : piece.left(magic);
    if (!table.isEmpty())
        write_file(QDir(dir).filePath(QStringLiteral("deel.tsv")), table);
    if (magic >= 0)
        write_file(QDir(dir).filePath(QStringLiteral("deel_banden.bin")), piece.mid(magic));
    return dir;
}

QList<QByteArray> split_parts(const QByteArray& bytes) {
    static const QByteArray separator("\n@@deel@@\n");
    QList<QByteArray> pieces;
    qsizetype from = 0;
    for (qsizetype at = bytes.indexOf(separator); at >= 0; at = bytes.indexOf(separator, from)) {
        pieces << bytes.mid(from, at - from);
        from = at + separator.size();
    }
    pieces << bytes.mid(from);
    return pieces;
}

void check_whole(const UncertaintyResults& study) {
    check(study.samples >= 1 && static_cast<int>(study.records.size()) == study.samples);
    for (std::size_t i = 0; i < study.records.size(); ++i) {
        check(study.records[i].number == static_cast<int>(i) + 1);
        check(study.records[i].values.size() == study.targets.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString top = root().filePath(QStringLiteral("delen"));
    QDir(top).removeRecursively();
    const QList<QByteArray> pieces = split_parts(bytes);
    if (pieces.size() > 4)
        return 0;
    QStringList dirs;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        dirs << make_part(top + QStringLiteral("/%1").arg(i + 1), pieces[i]);

    const MergeResult merged = read_parts(dirs);
    if (!merged.study) {
        check(!merged.error.isEmpty());
        return 0;
    }
    const UncertaintyResults& study = *merged.study;
    check_whole(study);
    const std::string monsters = monsters_tsv(study);
    for (const std::string& text : {monsters, samenvatting_tsv(study), kans_tsv(study),
                                    gevoeligheid_tsv(study), banden_tsv(study)})
        check(!text.empty() && text.back() == '\n');

    // The merged study written as the single part of itself reads back to the same samples.
    const QString again = top + QStringLiteral("/samen");
    check(write_part(again, study).isEmpty());
    const MergeResult reread = read_parts({again});
    check(reread.study.has_value());
    check(monsters_tsv(*reread.study) == monsters);
    check(banden_tsv(*reread.study) == banden_tsv(study));
    return 0;
}
