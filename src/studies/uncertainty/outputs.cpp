#include "studies/uncertainty/outputs_text.hpp"

#include "studies/uncertainty/number_text.hpp"
#include "studies/uncertainty/statistics.hpp"

#include <QDir>
#include <QSaveFile>
#include <array>

namespace quarvelix::uncertainty {

namespace {

void add_field(std::string& line, std::string_view field) {
    line += '\t';
    line += field;
}

struct ResultColumn {
    const char* name;
    int SampleRecord::*field;
};

constexpr std::array<ResultColumn, 3> kResults{{{"ontdekken_s", &SampleRecord::detection_s},
                                                {"blokkade_s", &SampleRecord::blockage_s},
                                                {"aset_s", &SampleRecord::aset_s}}};

// The results of the valid samples (in sample order) for one result column.
std::vector<double> valid_results(const UncertaintyStudy& study, int SampleRecord::*field) {
    std::vector<double> values;
    for (const SampleRecord& record : study.records) {
        if (record.valid)
            values.push_back(record.*field);
    }
    return values;
}

std::vector<double> valid_inputs(const UncertaintyStudy& study, std::size_t input) {
    std::vector<double> values;
    for (const SampleRecord& record : study.records) {
        if (record.valid)
            values.push_back(record.values[input]);
    }
    return values;
}

std::string summary_line(const char* name, const std::vector<double>& values) {
    const Summary s = summarize(values);
    std::string line = name;
    add_field(line, std::to_string(s.n));
    if (s.n == 0)
        return line + "\t\t\t\t\t\t\t\n";
    add_field(line, shortest_text(s.mean));
    add_field(line, s.n >= 2 ? shortest_text(s.sd) : std::string());
    for (const double v : {s.p5, s.p50, s.p95, s.min, s.max})
        add_field(line, shortest_text(v));
    return line + "\n";
}

std::string band_field(const BinnedCounts& counts, int percent, int bins_per_unit, int decimals) {
    const auto value = band_percentile(counts, percent, bins_per_unit);
    return value ? fixed_text(*value, decimals) : std::string();
}

constexpr std::array<int, 3> kBandPercents{5, 50, 95};

} // namespace

std::string monsters_header(const std::vector<int>& rows) {
    std::string header = "monster";
    for (const int row : rows)
        header += "\trij" + std::to_string(row);
    return header + "\tontdekken_s\tblokkade_s\taset_s\tvoldoet\n";
}

std::string sample_line(const SampleRecord& record) {
    std::string line = std::to_string(record.number);
    for (const double value : record.values)
        add_field(line, shortest_text(value));
    if (!record.valid)
        return line + "\t\t\t\t\n";
    for (const ResultColumn& column : kResults)
        add_field(line, std::to_string(record.*column.field));
    return line + (record.passes ? "\tja\n" : "\tnee\n");
}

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

std::string monsters_tsv(const UncertaintyStudy& study) {
    std::string text = monsters_header(study.rows);
    for (const SampleRecord& record : study.records)
        text += sample_line(record);
    return text;
}

std::string samenvatting_tsv(const UncertaintyStudy& study) {
    std::string text = "grootheid\tn\tgemiddelde\tsd\tp5\tp50\tp95\tmin\tmax\n";
    for (const ResultColumn& column : kResults)
        text += summary_line(column.name, valid_results(study, column.field));
    return text;
}

std::string kans_tsv(const UncertaintyStudy& study) {
    std::size_t valid = 0;
    std::size_t passing = 0;
    for (const SampleRecord& record : study.records) {
        valid += record.valid ? 1 : 0;
        passing += record.valid && record.passes ? 1 : 0;
    }
    std::string text = "voldoet\tgeldig\tkans\tondergrens_95\tbovengrens_95\n";
    text += std::to_string(passing);
    add_field(text, std::to_string(valid));
    if (valid == 0)
        return text + "\t\t\t\n";
    const Interval interval = wilson_interval(passing, valid);
    add_field(text, shortest_text(static_cast<double>(passing) / static_cast<double>(valid)));
    add_field(text, shortest_text(interval.lower));
    add_field(text, shortest_text(interval.upper));
    return text + "\n";
}

std::string gevoeligheid_tsv(const UncertaintyStudy& study) {
    std::string text = "rij\tgrootheid\tspearman\n";
    for (std::size_t input = 0; input < study.rows.size(); ++input) {
        const std::vector<double> x = valid_inputs(study, input);
        for (const ResultColumn& column : kResults) {
            text += "rij" + std::to_string(study.rows[input]);
            add_field(text, column.name);
            add_field(text, shortest_text(spearman(x, valid_results(study, column.field))));
            text += "\n";
        }
    }
    return text;
}

// Heights in m to the millimetre and temperatures in degC to the hundredth: the bins are 1 cm
// and 0.1 degC, the extra digit keeps the interpolation between two bins visible.
std::string banden_tsv(const UncertaintyStudy& study) {
    std::string text = "tijd_s\trookvrij_p5\trookvrij_p50\trookvrij_p95\tTrook_p5\tTrook_p50\t"
                       "Trook_p95\n";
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
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit())
        return QStringLiteral("Het schrijven van bestand: %1 is mislukt").arg(path);
    return {};
}

QString write_uncertainty_outputs(const QString& dir, const UncertaintyStudy& study) {
    if (study.cancelled || study.part != Part{})
        return QStringLiteral("Alleen een volledige studie geeft de resultaatbestanden; "
                              "delen worden eerst samengevoegd");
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
        if (QString error = write_text_file(QDir(dir).filePath(QString::fromLatin1(name)), text);
            !error.isEmpty())
            return error;
    }
    return {};
}

} // namespace quarvelix::uncertainty
