#include "studies/study_model.hpp"

#include "input/catalogue.hpp"
#include "studies/uncertainty/sampling.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace quarvelix {

namespace {

struct QuantityNames {
    StudyQuantity quantity;
    const char* key;
    const char* name;
};

constexpr std::array<QuantityNames, quantity_count> quantity_names{{
    {StudyQuantity::ontdekken, "ontdekken", "Ontdekken"},
    {StudyQuantity::blokkade, "blokkade", "Blokkade vluchtweg"},
    {StudyQuantity::aset, "aset", "ASET"},
    {StudyQuantity::sprinkler, "sprinkler", "Sprinkleractivering"},
    {StudyQuantity::vlamoverslag, "vlamoverslag", "Vlamoverslag aangrenzend"},
}};

const QuantityNames& names_of(StudyQuantity quantity) {
    return quantity_names[index_of(quantity)];
}

QString number_text(double value) {
    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0);
    return QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
}

QString input_label(const UncertainInput& input) {
    return QStringLiteral("Rij %1: ").arg(input.row);
}

QString parameter_text(const char* name, double value) {
    return QStringLiteral("%1 (%2)").arg(QLatin1String(name), number_text(value));
}

bool all_finite(const UncertainInput& input) {
    const bool bounds =
        (!input.min || std::isfinite(*input.min)) && (!input.max || std::isfinite(*input.max));
    return bounds && std::isfinite(input.modus) && std::isfinite(input.gemiddelde) &&
           std::isfinite(input.sd);
}

} // namespace

QString study_row_caption(int row) {
    return QStringLiteral("rij %1 %2").arg(row).arg(variant_row_caption(row));
}

QString quantity_key(StudyQuantity quantity) {
    return QLatin1String(names_of(quantity).key);
}

std::optional<StudyQuantity> quantity_from_key(QStringView key) {
    for (const QuantityNames& names : quantity_names)
        if (key == QLatin1String(names.key))
            return names.quantity;
    return std::nullopt;
}

QString quantity_column(StudyQuantity quantity) {
    return quantity_key(quantity) + QStringLiteral("_s");
}

QString quantity_caption(StudyQuantity quantity) {
    return quantity_name(quantity) + QStringLiteral(" (s)");
}

QString quantity_name(StudyQuantity quantity) {
    return QString::fromUtf8(names_of(quantity).name);
}

QString direction_key(SearchDirection direction) {
    return direction == SearchDirection::grootste ? QStringLiteral("grootste")
                                                  : QStringLiteral("kleinste");
}

std::optional<SearchDirection> direction_from_key(QStringView key) {
    for (const SearchDirection direction : {SearchDirection::kleinste, SearchDirection::grootste})
        if (key == direction_key(direction))
            return direction;
    return std::nullopt;
}

double EventTime::rank_value() const {
    return seconds_ ? static_cast<double>(*seconds_) : std::numeric_limits<double>::infinity();
}

std::strong_ordering EventTime::operator<=>(const EventTime& other) const {
    if (reached() != other.reached())
        return reached() ? std::strong_ordering::less : std::strong_ordering::greater;
    return reached() ? *seconds_ <=> *other.seconds_ : std::strong_ordering::equal;
}

bool Requirement::met_by(EventTime time) const {
    if (!time.reached())
        return at_least;
    const auto seconds = static_cast<double>(time.seconds());
    return at_least ? seconds >= limit_s : seconds <= limit_s;
}

QString distribution_key(Distribution distribution) {
    switch (distribution) {
    case Distribution::uniform:
        return QStringLiteral("uniform");
    case Distribution::driehoek:
        return QStringLiteral("driehoek");
    case Distribution::normaal:
        break;
    }
    return QStringLiteral("normaal");
}

std::optional<Distribution> distribution_from_key(QStringView key) {
    for (const Distribution d :
         {Distribution::uniform, Distribution::driehoek, Distribution::normaal})
        if (key == distribution_key(d))
            return d;
    return std::nullopt;
}

UncertainInput uniform_input(int row, double min, double max) {
    UncertainInput input;
    input.row = row;
    input.min = min;
    input.max = max;
    return input;
}

UncertainInput triangular_input(int row, double min, double mode, double max) {
    UncertainInput input = uniform_input(row, min, max);
    input.verdeling = Distribution::driehoek;
    input.modus = mode;
    return input;
}

UncertainInput normal_input(int row, double mean, double sd, std::optional<double> min,
                            std::optional<double> max) {
    UncertainInput input;
    input.row = row;
    input.verdeling = Distribution::normaal;
    input.gemiddelde = mean;
    input.sd = sd;
    input.min = min;
    input.max = max;
    return input;
}

QString samples_problem(double monsters) {
    if (monsters >= min_samples && monsters <= max_samples && monsters == std::floor(monsters))
        return {};
    return QStringLiteral("Het aantal monsters moet een geheel getal van %1 tot en met %2 zijn "
                          "(nu %3)")
        .arg(min_samples)
        .arg(max_samples)
        .arg(number_text(monsters));
}

QString uncertain_input_problem(const UncertainInput& input) {
    if (!row_may_vary(input.row))
        return input_label(input) + QStringLiteral("deze rij mag niet variëren");
    if (!all_finite(input))
        return input_label(input) + QStringLiteral("een parameter is geen eindig getal");
    if (input.verdeling != Distribution::normaal && (!input.min || !input.max))
        return input_label(input) + QStringLiteral("de verdeling %1 vraagt min en max")
                                        .arg(distribution_key(input.verdeling));
    if (input.min && input.max && *input.min > *input.max)
        return input_label(input) + parameter_text("min", *input.min) +
               QStringLiteral(" is groter dan ") + parameter_text("max", *input.max);
    if (input.verdeling == Distribution::driehoek &&
        (input.modus < *input.min || input.modus > *input.max))
        return input_label(input) + parameter_text("modus", input.modus) +
               QStringLiteral(" ligt niet tussen ") + parameter_text("min", *input.min) +
               QStringLiteral(" en ") + parameter_text("max", *input.max);
    if (input.verdeling == Distribution::normaal) {
        if (!(input.sd > 0.0))
            return input_label(input) +
                   QStringLiteral("sd moet groter dan 0 zijn (nu %1)").arg(number_text(input.sd));
        if (!(uncertainty::truncated_mass(input) > 0.0))
            return input_label(input) + QStringLiteral("de afkapping met min en max laat van de "
                                                       "normale verdeling geen kans over");
    }
    return {};
}

QString uncertainty_problem(const UncertaintyStudy& study) {
    if (QString problem = samples_problem(study.monsters); !problem.isEmpty())
        return problem;
    if (study.invoer.empty())
        return QStringLiteral("Er is geen onzekere invoer opgegeven");
    std::set<int> rows;
    for (const UncertainInput& input : study.invoer) {
        if (!rows.insert(input.row).second)
            return QStringLiteral("Rij %1 is meer dan een keer als onzekere invoer opgegeven")
                .arg(input.row);
        if (QString problem = uncertain_input_problem(input); !problem.isEmpty())
            return problem;
    }
    return requirement_problem(study.eis);
}

QString requirement_problem(const Requirement& requirement) {
    if (std::isfinite(requirement.limit_s) && requirement.limit_s >= 0)
        return {};
    return QStringLiteral("De grens van de eis moet een tijd van 0 s of meer zijn (nu %1)")
        .arg(number_text(requirement.limit_s));
}

} // namespace quarvelix
