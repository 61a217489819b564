/*
 * Formats an uncertainty study as five tab-separated tables and writes them to a folder. Each
 * table function builds its complete text in memory from the sample records or the band
 * histograms, and write_uncertainty_outputs writes the texts only after the last one is built.
 * Statistics use valid samples only, while the sample table also lists the invalid ones. The
 * header, the sample line and the tab splitter also serve the code that stores and reads parts, so
 * their layout is a file format as well as a report.
 */
#include "studies/uncertainty/outputs_text.hpp"

#include "studies/uncertainty/number_text.hpp"
#include "studies/uncertainty/statistics.hpp"

#include <QDir>
#include <QSaveFile>
#include <array>

namespace quarvelix::uncertainty {

namespace {

// Puts the tab before the field, so the first field of a line must already be there and no tab
// trails at the end.
void add_field(std::string& line, std::string_view field) {
    line += '\t';
    line += field;
}

std::string column_name(StudyQuantity quantity) {
    return quantity_column(quantity).toStdString();
}

// The results of the valid samples (in sample order) for one quantity.
std::vector<EventTime> valid_times(const UncertaintyResults& study, StudyQuantity quantity) {
    std::vector<EventTime> times;
    for (const SampleRecord& record : study.records) {
        if (record.valid)
            times.push_back(record.times[quantity]);
    }
    return times;
}

// Applies the same filter in the same order as valid_times, so position i in both lists is the
// same sample. The correlation in gevoeligheid_tsv needs that pairing.
std::vector<double> valid_inputs(const UncertaintyResults& study, std::size_t input) {
    std::vector<double> values;
    for (const SampleRecord& record : study.records) {
        if (record.valid)
            values.push_back(record.values[input]);
    }
    return values;
}

// A statistic without a value becomes an empty field, which keeps the later columns in place.
std::string optional_text(const std::optional<double>& value) {
    return value ? shortest_text(*value) : std::string();
}

std::string summary_line(StudyQuantity quantity, const std::vector<EventTime>& times) {
    const TimeSummary s = summarize_times(times);
    std::string line = column_name(quantity);
    add_field(line, std::to_string(s.n));
    add_field(line, std::to_string(s.not_reached));
    // The order here must follow the column titles in samenvatting_tsv.
    for (const auto& value : {s.mean, s.sd, s.p5, s.p50, s.p95, s.min, s.max})
        add_field(line, optional_text(value));
    return line + "\n";
}

// An event that did not happen ranks above every instant.
std::vector<double> rank_values(const std::vector<EventTime>& times) {
    std::vector<double> values;
    values.reserve(times.size());
    for (const EventTime time : times)
        values.push_back(time.rank_value());
    return values;
}

// Escape quantities are written with one decimal and the others as whole seconds. An event that
// did not happen gives an empty field, which read_sample_line reads back as not reached.
std::string time_field(EventTime time, StudyQuantity quantity) {
    if (!time.reached())
        return {};
    return is_escape_quantity(quantity) ? fixed_text(time.value(), 1)
                                        : std::to_string(time.seconds());
}

std::string band_field(const BinnedCounts& counts, int percent, int bins_per_unit, int decimals) {
    const auto value = band_percentile(counts, percent, bins_per_unit);
    return value ? fixed_text(*value, decimals) : std::string();
}

// The order matches the p5, p50 and p95 titles in banden_tsv.
constexpr std::array<int, 3> kBandPercents{5, 50, 95};

} // namespace

// Column order is the sample number, the inputs, the quantities and the verdict; sample_line must
// write its fields in the same order.
std::string monsters_header(const std::vector<StudyTarget>& targets, bool with_escape) {
    std::string header = "monster";
    for (const StudyTarget& target : targets)
        add_field(header, target_column(target).toStdString());
    for (const StudyQuantity quantity : reported_quantities(with_escape))
        add_field(header, column_name(quantity));
    return header + "\tvoldoet\n";
}

std::string sample_line(const SampleRecord& record, bool with_escape) {
    std::string line = std::to_string(record.number);
    for (const double value : record.values)
        add_field(line, shortest_text(value));
    for (const StudyQuantity quantity : reported_quantities(with_escape))
        add_field(line,
                  record.valid ? time_field(record.times[quantity], quantity) : std::string());
    // The last column holds three states. An invalid sample gets "ongeldig" whatever passes says,
    // and its time fields are blank.
    return line + (!record.valid ? "\tongeldig\n" : record.passes ? "\tja\n" : "\tnee\n");
}

// A line with n tabs gives n + 1 fields, empty ones included: "a", tab, tab, "b" gives "a", "" and
// "b", and an empty line gives one empty field. The views point into the caller's text, which must
// outlive them.
std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

std::string monsters_tsv(const UncertaintyResults& study) {
    std::string text = monsters_header(study.targets, study.with_escape);
    for (const SampleRecord& record : study.records)
        text += sample_line(record, study.with_escape);
    return text;
}

std::string samenvatting_tsv(const UncertaintyResults& study) {
    std::string text = "grootheid\tn\tniet_bereikt\tgemiddelde\tsd\tp5\tp50\tp95\tmin\tmax\n";
    for (const StudyQuantity quantity : reported_quantities(study.with_escape))
        text += summary_line(quantity, valid_times(study, quantity));
    return text;
}

std::string kans_tsv(const UncertaintyResults& study) {
    std::size_t valid = 0;
    std::size_t passing = 0;
    for (const SampleRecord& record : study.records) {
        valid += record.valid ? 1 : 0;
        // A pass counts only for a valid sample, so passing cannot exceed valid.
        passing += record.valid && record.passes ? 1 : 0;
    }
    std::string text = "voldoet\tgeldig\tkans\tondergrens_95\tbovengrens_95\n";
    text += std::to_string(passing);
    add_field(text, std::to_string(valid));
    // Without valid samples the share would be 0 divided by 0. The counts are still written, and
    // three tabs leave the share and both limits blank.
    if (valid == 0)
        return text + "\t\t\t\n";
    const Interval interval = wilson_interval(passing, valid);
    // With 3 passing out of 4 valid samples the share is written as 0.75.
    add_field(text, shortest_text(static_cast<double>(passing) / static_cast<double>(valid)));
    add_field(text, shortest_text(interval.lower));
    add_field(text, shortest_text(interval.upper));
    return text + "\n";
}

std::string gevoeligheid_tsv(const UncertaintyResults& study) {
    std::string text = "rij\tgrootheid\tspearman\n";
    for (std::size_t input = 0; input < study.targets.size(); ++input) {
        const std::vector<double> x = valid_inputs(study, input);
        // Gives one line for each pair of input and quantity; x stays the same for all quantities
        // of one input.
        for (const StudyQuantity quantity : reported_quantities(study.with_escape)) {
            text += target_column(study.targets[input]).toStdString();
            add_field(text, column_name(quantity));
            // Fewer than two valid samples correlate with nothing: no number at all.
            add_field(text,
                      x.size() < 2
                          ? std::string()
                          : shortest_text(spearman(x, rank_values(valid_times(study, quantity)))));
            text += "\n";
        }
    }
    return text;
}

// Heights in m to the millimetre and temperatures in degC to the hundredth: the bins are 1 cm
// and 0.1 degC, the extra digit keeps the interpolation between two bins visible.
std::string banden_tsv(const UncertaintyResults& study) {
    std::string text = "tijd_s\trookvrij_p5\trookvrij_p50\trookvrij_p95\tTrook_p5\tTrook_p50\t"
                       "Trook_p95\n";
    // The index of the stored time is written as the second in tijd_s. A time whose histogram is
    // empty still gets its line, with blank fields.
    for (std::size_t k = 0; k < study.bands.times(); ++k) {
        text += std::to_string(k);
        for (const int percent : kBandPercents)
            add_field(text, band_field(study.bands.height(k), percent,
                                       BandHistograms::kHeightBinsPerMetre, 3));
        for (const int percent : kBandPercents)
            add_field(text, band_field(study.bands.temperature(k), percent,
                                       BandHistograms::kTemperatureBinsPerDegree, 2));
        text += "\n";
    }
    return text;
}

QString write_text_file(const QString& path, const std::string& text) {
    QSaveFile file(path);
    // The order of these tests matters: QSaveFile replaces the target only at commit, so a failed
    // open or a short write returns before an existing file is touched.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit())
        return QStringLiteral("Het schrijven van bestand: %1 is mislukt").arg(path);
    return {};
}

QString write_uncertainty_outputs(const QString& dir, const UncertaintyResults& study) {
    // Statistics over one part would describe only some of the samples, so anything but an
    // uncancelled study with the default part is refused.
    if (study.cancelled || study.part != Part{})
        return QStringLiteral("Alleen een volledige studie geeft de resultaatbestanden; "
                              "delen worden eerst samengevoegd");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir))
        return QStringLiteral("De map %1 kan niet worden gemaakt").arg(dir);
    // Every text first, so a failing statistic never leaves some files written.
    const std::array<std::pair<const char*, std::string>, 5> files{{
        {"monsters.tsv", monsters_tsv(study)},
        {"samenvatting.tsv", samenvatting_tsv(study)},
        {"kans.tsv", kans_tsv(study)},
        {"gevoeligheid.tsv", gevoeligheid_tsv(study)},
        {"banden.tsv", banden_tsv(study)},
    }};
    for (const auto& [name, text] : files) {
        // The first failure ends the loop and its message is returned; files earlier in the list
        // have been committed by then.
        if (QString error = write_text_file(QDir(dir).filePath(QString::fromLatin1(name)), text);
            !error.isEmpty())
            return error;
    }
    return {};
}

} // namespace quarvelix::uncertainty
