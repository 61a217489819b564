// A part folder holds deel.tsv and deel_banden.bin.
//
// deel.tsv (UTF-8, LF):
//   onzekerheid_deel <TAB> 2          format version
//   studie <TAB> <identity>           hex SHA-256 of the plan and its context
//   deel <TAB> K/N
//   monsters <TAB> <samples of the whole study>
//   the header of monsters.tsv, then the part's lines of monsters.tsv in sample order
//   einde <TAB> <number of sample lines>
//
// deel_banden.bin: "QVXBAND1", the 64 identity characters, then unsigned LEB128 numbers: K, N,
// the number of times, and per time the height and then the temperature histogram, each as
// its number of bins followed by (bin, count) pairs: the first bin zigzag-coded, later bins as
// the step from the previous one; closed by "QVXEINDE".
#include "studies/uncertainty/outputs_text.hpp"

#include "studies/uncertainty/number_text.hpp"

#include <QDir>
#include <QFile>
#include <cmath>
#include <map>
#include <span>

namespace quarvelix::uncertainty {

namespace {

// read_head compares this with the whole first line, so a file with another version number is
// refused before anything else in it is interpreted.
constexpr std::string_view kPartVersion = "onzekerheid_deel\t2";
constexpr std::string_view kBandMagic = "QVXBAND1";
constexpr std::string_view kBandEnd = "QVXEINDE";
const QString kPartFile = QStringLiteral("deel.tsv");
const QString kBandFile = QStringLiteral("deel_banden.bin");

std::string part_text(Part part) {
    return std::to_string(part.index) + "/" + std::to_string(part.count);
}

// Writes seven bits per byte, lowest first, with the high bit set while more follow. 300 becomes
// 0xAC 0x02, and zero still takes one byte.
void put_varint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Depends on for_each_bin going upward, which makes each step at least 1. Bins -3 (count 2) and 5
// (count 1) are written as the numbers 2, 5, 2, 8, 1: the size, -3 in zigzag form, its count, the
// step and its count.
void put_histogram(std::string& out, const BinnedCounts& counts) {
    std::vector<std::pair<std::int64_t, std::uint32_t>> bins;
    counts.for_each_bin([&](std::int64_t bin, std::uint32_t n) { bins.emplace_back(bin, n); });
    put_varint(out, bins.size());
    for (std::size_t b = 0; b < bins.size(); ++b) {
        if (b == 0) {
            // Zigzag coding folds the sign into the lowest bit, so bins near zero stay short: 0,
            // -1, 1, -2 become 0, 1, 2, 3. Without it a negative bin would take ten bytes.
            const auto bin = static_cast<std::uint64_t>(bins[b].first);
            put_varint(out, (bin << 1) ^ static_cast<std::uint64_t>(bins[b].first >> 63));
        } else {
            put_varint(out, static_cast<std::uint64_t>(bins[b].first - bins[b - 1].first));
        }
        put_varint(out, bins[b].second);
    }
}

std::string band_bytes(const UncertaintyResults& study) {
    std::string out(kBandMagic);
    // The identity is written without a length; the reader matches it against the identity from
    // deel.tsv instead of measuring it.
    out += study.identity;
    put_varint(out, static_cast<std::uint64_t>(study.part.index));
    put_varint(out, static_cast<std::uint64_t>(study.part.count));
    put_varint(out, study.bands.times());
    for (std::size_t k = 0; k < study.bands.times(); ++k) {
        put_histogram(out, study.bands.height(k));
        put_histogram(out, study.bands.temperature(k));
    }
    return out + std::string(kBandEnd);
}

// Reads what band_bytes wrote; every read is bounds-checked, so a damaged file is refused.
class ByteReader {
public:
    // Keeps only a view, so the bytes must outlive the reader.
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    // Consumes the text only when it matches. Input shorter than the expected text simply fails to
    // match.
    bool take(std::string_view expected) {
        if (bytes_.substr(0, expected.size()) != expected)
            return false;
        bytes_.remove_prefix(expected.size());
        return true;
    }
    std::optional<std::uint64_t> varint() {
        std::uint64_t value = 0;
        // Stops after ten bytes (shifts 0 to 63), so the shift stays below the width of the value.
        // Input that ends in the middle of a number gives none.
        for (int shift = 0; shift < 64 && !bytes_.empty(); shift += 7) {
            const auto byte = static_cast<unsigned char>(bytes_.front());
            bytes_.remove_prefix(1);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        return std::nullopt;
    }
    std::size_t left() const { return bytes_.size(); }

private:
    std::string_view bytes_;
};

// A histogram never counts more values than the part has valid samples.
bool read_histogram(ByteReader& reader, BinnedCounts& counts, std::uint64_t valid) {
    const auto size = reader.varint();
    // Each bin takes at least two bytes, so a size above the bytes left cannot be right and is
    // refused before the loop starts.
    if (!size || *size > reader.left())
        return false;
    std::int64_t bin = 0;
    for (std::uint64_t b = 0; b < *size; ++b) {
        const auto code = reader.varint();
        const auto n = reader.varint();
        // put_histogram never writes a zero count, because for_each_bin skips empty bins.
        if (!code || !n || *n == 0 || *n > static_cast<std::uint64_t>(max_samples))
            return false;
        if (b == 0) {
            // Undoes the zigzag coding: code 5 gives 2 xor -1, which is -3.
            bin = static_cast<std::int64_t>(*code >> 1) ^ -static_cast<std::int64_t>(*code & 1);
        } else {
            // A zero step would repeat a bin. The upper limit leaves room for the widest real gap,
            // 2^53 between the two ends of bin_of's range, and keeps the addition below from
            // overflowing.
            if (*code == 0 || *code > (std::uint64_t{1} << 54))
                return false;
            bin += static_cast<std::int64_t>(*code);
        }
        // Wider than the 2^52 that bin_of allows, yet small enough for the next step to be added
        // without overflow.
        if (bin > (std::int64_t{1} << 53) || bin < -(std::int64_t{1} << 53))
            return false;
        counts.add(bin, static_cast<std::uint32_t>(*n));
        // Tested after each bin, so a wrong histogram is dropped as soon as it exceeds the number
        // of valid samples.
        if (counts.total() > valid)
            return false;
    }
    return true;
}

std::optional<BandHistograms> read_bands(std::string_view bytes, const std::string& identity,
                                         Part part, std::uint64_t valid) {
    ByteReader reader(bytes);
    // A wrong magic or identity leaves the index empty. The two reads that follow still run, but
    // their results are dropped by the test after them.
    const auto index =
        reader.take(kBandMagic) && reader.take(identity) ? reader.varint() : std::nullopt;
    const auto count = reader.varint();
    const auto times = reader.varint();
    // The part numbers must agree with deel.tsv, so a band file from another part is not accepted.
    // Each time needs at least two bytes, one per empty histogram, so comparing times with the
    // bytes left also bounds the resize below.
    if (!index || !count || !times || *index != static_cast<std::uint64_t>(part.index) ||
        *count != static_cast<std::uint64_t>(part.count) || *times > reader.left())
        return std::nullopt;
    BandHistograms bands;
    bands.resize(*times);
    for (std::size_t k = 0; k < *times; ++k) {
        if (!read_histogram(reader, bands.height(k), valid) ||
            !read_histogram(reader, bands.temperature(k), valid))
            return std::nullopt;
    }
    // The end mark must be the very last thing in the file: both a cut-off file and extra bytes
    // behind it are refused.
    if (!reader.take(kBandEnd) || reader.left() != 0)
        return std::nullopt;
    return bands;
}

std::optional<std::string> read_whole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

// Returns views into the text without their line ends. A text with and one without a final line
// end give the same lines, so add_part looks at the last character itself.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text); // no line end: a cut-off file, refused by the caller
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<std::string_view> field_after(std::string_view line, std::string_view key) {
    // The length is tested first, so the character after the key exists when it is compared.
    // Requiring a tab there keeps a longer word that begins with the key from matching: "deel",
    // tab, "1/3" gives "1/3".
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '\t')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

// The head of a part: what decides whether it belongs with the others.
struct PartHead {
    QString dir;
    std::string identity;
    Part part;
    int samples = 0;
    std::string header; // monsters.tsv header line
    bool operator==(const PartHead&) const = default;
    // Leaves out the folder and the part number, which differ between parts of one study.
    bool same_study(const PartHead& other) const {
        return identity == other.identity && samples == other.samples && header == other.header;
    }
};

// Keeps the whole text, so add_part reads the samples from the same content whose head was
// checked.
struct PartFile {
    PartHead head;
    std::string text;
};

// The inputs of the header of deel.tsv, and whether it has the escape columns.
struct HeaderColumns {
    std::vector<StudyTarget> targets;
    bool with_escape = false;
};

// Derives the inputs from position: the columns after the first, up to the first result column.
// The header must still have its line end, because one character is cut off before splitting.
HeaderColumns columns_of_header(std::string_view header) {
    HeaderColumns columns;
    const std::vector<std::string_view> fields = split_tabs(header.substr(0, header.size() - 1));
    const std::string first_result = quantity_column(StudyQuantity::ontdekken).toStdString();
    const std::string escape = quantity_column(StudyQuantity::rset).toStdString();
    bool inputs = true;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        // Once the first result column is met this stays false, so no later column is taken for an
        // input.
        inputs = inputs && fields[i] != first_result;
        // A name that target_from_column does not know is replaced by row 0, so that the list
        // keeps its length; read_head then compares the rebuilt header with the original.
        if (inputs)
            columns.targets.push_back(
                target_from_column(
                    QString::fromUtf8(fields[i].data(), static_cast<qsizetype>(fields[i].size())))
                    .value_or(StudyTarget::of_row(0)));
        columns.with_escape = columns.with_escape || fields[i] == escape;
    }
    return columns;
}

// Checks only what is needed to compare parts with each other. The sample lines and the band file
// are left to add_part.
std::optional<PartFile> read_head(const QString& dir) {
    const auto text = read_whole(QDir(dir).filePath(kPartFile));
    if (!text)
        return std::nullopt;
    const std::vector<std::string_view> lines = split_lines(*text);
    // Six lines is the minimum: version, identity, part, sample count, header and the closing
    // line.
    if (lines.size() < 6 || lines[0] != kPartVersion)
        return std::nullopt;
    const auto identity = field_after(lines[1], "studie");
    const auto part = field_after(lines[2], "deel");
    const auto samples = field_after(lines[3], "monsters");
    const auto parsed_part = part ? parse_part(*part) : std::nullopt;
    // A missing or unreadable count becomes 0 and goes through the same range test as a real one.
    const long long sample_count = samples ? read_integer(*samples).value_or(0) : 0;
    if (!identity || identity->size() != 64 || !parsed_part || sample_count < min_samples ||
        sample_count > max_samples)
        return std::nullopt;
    // split_lines removed the line end that monsters_header writes, so it is put back for the
    // comparison.
    const std::string header = std::string(lines[4]) + "\n";
    const HeaderColumns columns = columns_of_header(header);
    // Building the header again from the parsed columns and comparing the text catches extra,
    // missing or reordered columns without a test for each.
    if (monsters_header(columns.targets, columns.with_escape) != header)
        return std::nullopt;
    PartFile file;
    file.head = {dir, std::string(*identity), *parsed_part, static_cast<int>(sample_count), header};
    file.text = *text;
    return file;
}

// Far beyond any calculated time; keeps a damaged number from overflowing.
constexpr long long max_event_seconds = 1000000;

// Parses a line in the order sample_line writes it, then formats the record again and compares. A
// change to sample_line therefore needs the matching change here, or valid lines are refused.
std::optional<SampleRecord> read_sample_line(std::string_view line, std::size_t inputs,
                                             bool with_escape) {
    const std::span<const StudyQuantity> quantities = reported_quantities(with_escape);
    const std::vector<std::string_view> fields = split_tabs(line);
    // The 2 stands for the sample number and the verdict: with 3 inputs and 4 quantities a line
    // has 9 fields.
    if (fields.size() != inputs + 2 + quantities.size())
        return std::nullopt;
    SampleRecord record;
    const auto number = read_integer(fields[0]);
    if (!number || *number < 1 || *number > max_samples)
        return std::nullopt;
    record.number = static_cast<int>(*number);
    for (std::size_t j = 0; j < inputs; ++j) {
        const auto value = read_double(fields[1 + j]);
        if (!value)
            return std::nullopt;
        record.values.push_back(*value);
    }
    // Cuts off the number and the inputs, so results starts at the first quantity and ends with
    // the verdict.
    const auto results =
        std::vector(fields.begin() + static_cast<std::ptrdiff_t>(inputs) + 1, fields.end());
    // An invalid sample has no times to read, because sample_line leaves those fields blank.
    if (results.back() == "ongeldig")
        return record;
    record.valid = true;
    for (const StudyQuantity quantity : quantities) {
        const std::string_view field = results[index_of(quantity)];
        if (field.empty())
            continue; // the event did not happen
        if (is_escape_quantity(quantity)) {
            const auto seconds = read_double(field);
            // Bounds the value before at_tenths turns it into an event time.
            if (!seconds || std::fabs(*seconds) > max_event_seconds)
                return std::nullopt;
            record.times[quantity] = EventTime::at_tenths(*seconds);
            continue;
        }
        const auto seconds = read_integer(field);
        if (!seconds || *seconds < -max_event_seconds || *seconds > max_event_seconds)
            return std::nullopt;
        // The range test above makes the narrowing to int exact.
        record.times[quantity] = EventTime::at(static_cast<int>(*seconds));
    }
    if (results.back() != "ja" && results.back() != "nee")
        return std::nullopt;
    record.passes = results.back() == "ja";
    // Only a line this program would have written is taken.
    if (sample_line(record, with_escape) != std::string(line) + "\n")
        return std::nullopt;
    return record;
}

QString damaged(const QString& dir, const QString& file) {
    return QStringLiteral("Het deelbestand %1 is beschadigd").arg(QDir(dir).filePath(file));
}

// Adds the part's samples and bands to `study`; empty on success, else the message.
QString add_part(const PartFile& file, UncertaintyResults& study) {
    const PartHead& head = file.head;
    const std::vector<std::string_view> lines = split_lines(file.text);
    const std::size_t inputs = study.targets.size();
    std::size_t line = 5;
    std::uint64_t valid = 0;
    // Part K of N holds the samples K, K + N, K + 2N and so on: part 2 of 3 in a study of 8
    // samples holds 2, 5 and 8. The numbers follow from the head, so a missing, repeated or
    // misplaced line shows up as a wrong number.
    for (int number = head.part.index; number <= head.samples; number += head.part.count) {
        const auto record = line < lines.size()
                                ? read_sample_line(lines[line], inputs, study.with_escape)
                                : std::nullopt;
        if (!record || record->number != number)
            return damaged(head.dir, kPartFile) +
                   QStringLiteral(" (regel %1)").arg(static_cast<qulonglong>(line + 1));
        // Sample numbers start at 1. Parts of the same division hold different numbers, so they
        // fill different slots, and read_parts must have sized the records before this.
        study.records[static_cast<std::size_t>(number - 1)] = *record;
        valid += record->valid ? 1 : 0;
        ++line;
    }
    // At this point line - 5 is the number of samples read. The closing line must state that
    // number, be the last line and end with a line end, which together reveal a file that was cut
    // off or extended.
    const std::string end = "einde\t" + std::to_string(line - 5);
    if (line + 1 != lines.size() || lines[line] != end || file.text.back() != '\n')
        return damaged(head.dir, kPartFile) +
               QStringLiteral(" (regel %1)").arg(static_cast<qulonglong>(line + 1));

    // Read after the samples, because the number of valid ones is the upper limit for each
    // histogram.
    const auto bytes = read_whole(QDir(head.dir).filePath(kBandFile));
    const auto bands = bytes ? read_bands(*bytes, head.identity, head.part, valid) : std::nullopt;
    if (!bands)
        return damaged(head.dir, kBandFile);
    // Merged only once the whole band file has been accepted. The records may be filled already
    // when an error is returned, and read_parts then drops the study.
    study.bands.merge(*bands);
    return {};
}

// Lists the gaps as K/N: with parts 1 and 3 of 4 present the message names 2/4 and 4/4. Empty when
// the set is complete.
QString missing_parts(const std::map<int, const PartHead*>& found, int count) {
    QStringList missing;
    for (int k = 1; k <= count; ++k) {
        if (!found.contains(k))
            missing << QStringLiteral("%1/%2").arg(k).arg(count);
    }
    if (missing.isEmpty())
        return {};
    return missing.size() == 1
               ? QStringLiteral("Deel %1 ontbreekt").arg(missing.front())
               : QStringLiteral("De delen %1 ontbreken").arg(missing.join(QStringLiteral(", ")));
}

} // namespace

QString write_part(const QString& dir, const UncertaintyResults& study) {
    if (study.cancelled)
        return QStringLiteral("Een afgebroken studie kan niet als deel worden geschreven");
    if (!QDir().mkpath(dir))
        return QStringLiteral("De map %1 kan niet worden gemaakt").arg(dir);
    // read_head finds these lines by position, so their order is part of the format.
    std::string text = std::string(kPartVersion) + "\nstudie\t" + study.identity + "\ndeel\t" +
                       part_text(study.part) + "\nmonsters\t" + std::to_string(study.samples) +
                       "\n" + monsters_header(study.targets, study.with_escape);
    for (const SampleRecord& record : study.records)
        text += sample_line(record, study.with_escape);
    text += "einde\t" + std::to_string(study.records.size()) + "\n";
    // The bands first: a part whose deel.tsv is there is complete.
    if (QString error = write_text_file(QDir(dir).filePath(kBandFile), band_bytes(study));
        !error.isEmpty())
        return error;
    return write_text_file(QDir(dir).filePath(kPartFile), text);
}

// Works in stages: read each head, check that the parts belong together and are complete, and only
// then read samples and bands. Parts that do not fit are thus reported before the larger data is
// parsed.
MergeResult read_parts(const QStringList& dirs) {
    if (dirs.isEmpty())
        return {std::nullopt, QStringLiteral("Er zijn geen delen opgegeven om samen te voegen")};
    std::vector<PartFile> files;
    for (const QString& dir : dirs) {
        auto file = read_head(dir);
        if (!file)
            return {std::nullopt,
                    QStringLiteral("In %1 staat geen leesbaar deel van een onzekerheidsanalyse")
                        .arg(dir)};
        files.push_back(std::move(*file));
    }
    // This reference and the pointers in found refer to elements of files, so nothing may be added
    // to files from here on.
    const PartHead& first = files.front().head;
    std::map<int, const PartHead*> found;
    for (const PartFile& file : files) {
        const PartHead& head = file.head;
        if (!head.same_study(first))
            return {std::nullopt,
                    QStringLiteral("Het deel in %1 hoort bij een andere studie dan het deel in %2")
                        .arg(head.dir, first.dir)};
        // Tested before the part numbers are collected, since a part number has meaning only
        // within one division: 2/3 and 2/4 hold different samples.
        if (head.part.count != first.part.count)
            return {std::nullopt,
                    QStringLiteral("Het deel in %1 komt uit een verdeling in %2 delen, het deel in "
                                   "%3 uit een verdeling in %4 delen")
                        .arg(head.dir)
                        .arg(head.part.count)
                        .arg(first.dir)
                        .arg(first.part.count)};
        // emplace keeps the entry that is already there, so it->second is the earlier part with
        // the same number and the message can name both folders.
        const auto [it, added] = found.emplace(head.part.index, &head);
        if (!added)
            return {
                std::nullopt,
                QStringLiteral("Deel %1 staat twee keer in de lijst: in %2 en in %3")
                    .arg(QString::fromStdString(part_text(head.part)), it->second->dir, head.dir)};
    }
    if (QString missing = missing_parts(found, first.part.count); !missing.isEmpty())
        return {std::nullopt, missing};

    UncertaintyResults study;
    study.identity = first.identity;
    study.samples = first.samples;
    const HeaderColumns columns = columns_of_header(first.header);
    study.targets = columns.targets;
    study.with_escape = columns.with_escape;
    // Sized for the whole study up front, because add_part stores each record by its number and
    // not in order of arrival.
    study.records.resize(static_cast<std::size_t>(first.samples));
    // The order of the folders does not change the result: records go to their own slots and
    // histogram counts add up.
    for (const PartFile& file : files) {
        if (QString error = add_part(file, study); !error.isEmpty())
            return {std::nullopt, error};
    }
    return {std::move(study), {}};
}

// read_parts sets no part on the merged study, which fits the demand in write_uncertainty_outputs
// for the default part. A read error returns before the output folder is created.
QString merge_parts(const QStringList& dirs, const QString& out_dir) {
    const MergeResult merged = read_parts(dirs);
    if (!merged.study)
        return merged.error;
    return write_uncertainty_outputs(out_dir, *merged.study);
}

} // namespace quarvelix::uncertainty
