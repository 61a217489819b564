/*
 * Supplies the texts, parsing, comparisons and validation for studies that vary input rows,
 * evacuation keys or exit widths. Column names and keys are written and read back by paired
 * functions, which must stay each other's inverse. The checks return an empty string when all is
 * well and otherwise a Dutch message for the first problem found; uncertainty_problem runs the
 * smaller checks in turn. Run times compare with "not reached" later than any reached time, and
 * the requirements follow that same rule. The last functions collect what a study varies and
 * derive from it whether the evacuation calculation plays a part.
 */
#include "studies/study_model.hpp"

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "studies/uncertainty/sampling.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace quarvelix {

namespace {

// Ties a quantity to its key, used for lookup and column names, and to its name for display.
struct QuantityNames {
    StudyQuantity quantity;
    const char* key;
    const char* name;
};

// The rows must stand in the order of index_of, because names_of picks a row by position and does
// not look at its quantity field. A row out of place would give a quantity another one's key and
// name.
constexpr std::array<QuantityNames, all_quantity_count> quantity_names{{
    {StudyQuantity::ontdekken, "ontdekken", "Ontdekken"},
    {StudyQuantity::blokkade, "blokkade", "Blokkade vluchtweg"},
    {StudyQuantity::aset, "aset", "ASET"},
    {StudyQuantity::sprinkler, "sprinkler", "Sprinkleractivering"},
    {StudyQuantity::vlamoverslag, "vlamoverslag", "Vlamoverslag aangrenzend"},
    {StudyQuantity::rset, "rset", "RSET"},
    {StudyQuantity::marge, "marge", "Marge ASET - RSET"},
}};

const QuantityNames& names_of(StudyQuantity quantity) {
    return quantity_names[index_of(quantity)];
}

// Without a precision std::to_chars gives the shortest text that reads back as the same double,
// with a point in any locale: 2.50 becomes "2.5". Such a text takes at most 24 characters, so the
// buffer suffices. Adding 0.0 turns -0.0 into 0, which avoids "-0" in a message.
QString number_text(double value) {
    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0);
    return QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
}

// Start of a message about one input, such as "Rij 12: ".
QString input_label(const UncertainInput& input) {
    return target_label(input.target) + QStringLiteral(": ");
}

// target_column writes these prefixes and target_from_column recognises them, so changing one
// makes columns written earlier unreadable.
const QString key_prefix = QStringLiteral("ontvluchting_");
const QString exit_prefix = QStringLiteral("uitgang_");

QString parameter_text(const char* name, double value) {
    return QStringLiteral("%1 (%2)").arg(QLatin1String(name), number_text(value));
}

// A bound that is absent passes. modus, gemiddelde and sd are tested for every distribution, so
// the ones a distribution does not use must hold finite values too.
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

// Orders by kind, then row, then name. The set in uncertainty_problem treats two targets as the
// same when neither sorts before the other, so a new field that tells targets apart must be
// compared here too.
bool StudyTarget::operator<(const StudyTarget& other) const {
    if (kind != other.kind)
        return kind < other.kind;
    return row != other.row ? row < other.row : name < other.name;
}

// Gives "rij12", "ontvluchting_personen" or "uitgang_" with the name of the exit. The exit case
// leaves the switch for the final return, so that each path returns a value.
QString target_column(const StudyTarget& target) {
    switch (target.kind) {
    case TargetKind::rij:
        return QStringLiteral("rij%1").arg(target.row);
    case TargetKind::ontvluchting:
        return key_prefix + target.name;
    case TargetKind::uitgang:
        break;
    }
    return exit_prefix + target.name;
}

// Inverse of target_column. A prefix with nothing after it is no target, and the name behind a
// prefix is taken as it stands, without checking that such a key or exit exists.
std::optional<StudyTarget> target_from_column(QStringView column) {
    if (column.startsWith(key_prefix) && column.size() > key_prefix.size())
        return StudyTarget::of_key(column.mid(key_prefix.size()).toString());
    if (column.startsWith(exit_prefix) && column.size() > exit_prefix.size())
        return StudyTarget::of_exit(column.mid(exit_prefix.size()).toString());
    if (!column.startsWith(QStringLiteral("rij")))
        return std::nullopt;
    // toInt clears the flag for "rij" without a number and for words such as "rijk", which then
    // give nullopt.
    bool number = false;
    const int row = column.mid(3).toInt(&number);
    return number ? std::optional(StudyTarget::of_row(row)) : std::nullopt;
}

QString target_name(const StudyTarget& target) {
    switch (target.kind) {
    case TargetKind::rij:
        return QStringLiteral("rij %1").arg(target.row);
    case TargetKind::ontvluchting:
        return QStringLiteral("ontvluchting %1").arg(target.name);
    case TargetKind::uitgang:
        break;
    }
    return QStringLiteral("uitgang %1").arg(target.name);
}

// Writing label[0] needs a text that is not empty; target_name ensures that by starting each form
// with a fixed word.
QString target_label(const StudyTarget& target) {
    QString label = target_name(target);
    label[0] = label[0].toUpper();
    return label;
}

// Differs from target_name in two ways: a row gets its caption as well, and an exit says that its
// width in metres is what varies.
QString study_target_caption(const StudyTarget& target) {
    switch (target.kind) {
    case TargetKind::rij:
        return study_row_caption(target.row);
    case TargetKind::ontvluchting:
        return QStringLiteral("ontvluchting %1").arg(target.name);
    case TargetKind::uitgang:
        break;
    }
    return QStringLiteral("breedte uitgang %1 [m]").arg(target.name);
}

// For a row the catalogue decides. Of the evacuation keys only "personen" counts whole units, and
// exit widths may be fractions.
bool target_takes_whole_numbers(const StudyTarget& target) {
    switch (target.kind) {
    case TargetKind::rij:
        return row_takes_whole_numbers(target.row);
    case TargetKind::ontvluchting:
        return target.name == QStringLiteral("personen");
    case TargetKind::uitgang:
        break;
    }
    return false;
}

std::span<const StudyQuantity> reported_quantities(bool with_escape) {
    if (with_escape)
        return escape_study_quantities;
    return study_quantities;
}

bool is_escape_quantity(StudyQuantity quantity) {
    return quantity == StudyQuantity::rset || quantity == StudyQuantity::marge;
}

EventTime EventTime::at_tenths(double seconds) {
    // Rounded as ontvluchting.tsv rounds it, halves away from zero.
    return EventTime(format_fixed(seconds, 1, QLatin1Char('.')).toDouble() + 0.0);
}

// A margin requirement fails when RSET is not reached. Without this test a margin that is not
// reached would meet an "at least" requirement through the other overload.
bool Requirement::met_by(const RunTimes& times) const {
    if (quantity == StudyQuantity::marge && !times[StudyQuantity::rset].reached())
        return false;
    return met_by(times[quantity]);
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

// The names are read as UTF-8, so they may hold accents; the keys are read as Latin-1 and should
// stay plain ASCII.
QString quantity_name(StudyQuantity quantity) {
    return QString::fromUtf8(names_of(quantity).name);
}

QString direction_key(SearchDirection direction) {
    return direction == SearchDirection::grootste ? QStringLiteral("grootste")
                                                  : QStringLiteral("kleinste");
}

// Compares with the output of direction_key, so the spelling lives in one place. A new direction
// must be added to this list before it can be read back.
std::optional<SearchDirection> direction_from_key(QStringView key) {
    for (const SearchDirection direction : {SearchDirection::kleinste, SearchDirection::grootste})
        if (key == direction_key(direction))
            return direction;
    return std::nullopt;
}

// Infinity puts a time that is not reached behind all reached ones, in line with operator<=>.
double EventTime::rank_value() const {
    return seconds_ ? static_cast<double>(*seconds_) : std::numeric_limits<double>::infinity();
}

// Ranks 90 s before 120 s and both before "not reached"; two times that are not reached are equal.
std::strong_ordering EventTime::operator<=>(const EventTime& other) const {
    if (reached() != other.reached())
        return reached() ? std::strong_ordering::less : std::strong_ordering::greater;
    if (!reached() || *seconds_ == *other.seconds_)
        return std::strong_ordering::equal;
    return *seconds_ < *other.seconds_ ? std::strong_ordering::less : std::strong_ordering::greater;
}

// A time not reached counts as later than any limit, so it meets "at least" and fails "at most".
// The limit itself is included: 120 s meets a limit of 120 s in both directions.
bool Requirement::met_by(EventTime time) const {
    if (!time.reached())
        return at_least;
    const double seconds = time.value();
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

// Leaves verdeling at the default of UncertainInput, so that default has to remain uniform.
UncertainInput uniform_input(StudyTarget target, double min, double max) {
    UncertainInput input;
    input.target = std::move(target);
    input.min = min;
    input.max = max;
    return input;
}

UncertainInput triangular_input(StudyTarget target, double min, double mode, double max) {
    UncertainInput input = uniform_input(std::move(target), min, max);
    input.verdeling = Distribution::driehoek;
    input.modus = mode;
    return input;
}

// The bounds cut off the normal distribution; nullopt leaves that side open.
UncertainInput normal_input(StudyTarget target, double mean, double sd, std::optional<double> min,
                            std::optional<double> max) {
    UncertainInput input;
    input.target = std::move(target);
    input.verdeling = Distribution::normaal;
    input.gemiddelde = mean;
    input.sd = sd;
    input.min = min;
    input.max = max;
    return input;
}

// Takes a double so that a value such as 1000.5 can be refused and quoted in the message. NaN
// fails the comparisons and is refused as well.
QString samples_problem(double monsters) {
    if (monsters >= min_samples && monsters <= max_samples && monsters == std::floor(monsters))
        return {};
    return QStringLiteral("Het aantal monsters moet een geheel getal van %1 tot en met %2 zijn "
                          "(nu %3)")
        .arg(min_samples)
        .arg(max_samples)
        .arg(number_text(monsters));
}

// The order of the tests matters, since later ones rely on what earlier ones have ruled out. An
// empty text means the input is usable.
QString uncertain_input_problem(const UncertainInput& input) {
    if (input.target.is_row() && !row_may_vary(input.target.row))
        return input_label(input) + QStringLiteral("deze rij mag niet variëren");
    // Must precede the comparisons below: NaN compares false with everything and would slip past
    // them.
    if (!all_finite(input))
        return input_label(input) + QStringLiteral("een parameter is geen eindig getal");
    // Also guards the triangular test further down, which dereferences min and max without
    // looking.
    if (input.verdeling != Distribution::normaal && (!input.min || !input.max))
        return input_label(input) + QStringLiteral("de verdeling %1 vraagt min en max")
                                        .arg(distribution_key(input.verdeling));
    // Equal bounds are accepted here.
    if (input.min && input.max && *input.min > *input.max)
        return input_label(input) + parameter_text("min", *input.min) +
               QStringLiteral(" is groter dan ") + parameter_text("max", *input.max);
    // The mode may lie on a bound: with min 1 and max 5 a mode of 5 passes and 6 is refused.
    if (input.verdeling == Distribution::driehoek &&
        (input.modus < *input.min || input.modus > *input.max))
        return input_label(input) + parameter_text("modus", input.modus) +
               QStringLiteral(" ligt niet tussen ") + parameter_text("min", *input.min) +
               QStringLiteral(" en ") + parameter_text("max", *input.max);
    if (input.verdeling == Distribution::normaal) {
        if (!(input.sd > 0.0))
            return input_label(input) +
                   QStringLiteral("sd moet groter dan 0 zijn (nu %1)").arg(number_text(input.sd));
        // Bounds far out in one tail can leave no probability between them, and then there is
        // nothing to draw from. sd is tested first, so truncated_mass gets a positive one.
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
    std::set<StudyTarget> targets;
    for (const UncertainInput& input : study.invoer) {
        // insert reports false when an equal target is already in the set, so the second
        // occurrence gives the message, even if its distribution differs.
        if (!targets.insert(input.target).second)
            return QStringLiteral("%1 is meer dan een keer als onzekere invoer opgegeven")
                .arg(target_label(input.target));
        if (QString problem = uncertain_input_problem(input); !problem.isEmpty())
            return problem;
    }
    return requirement_problem(study.eis);
}

// Zero is allowed; a negative, infinite or NaN limit is refused. This holds for a margin too, so a
// requirement cannot accept a shortfall by means of a negative limit.
QString requirement_problem(const Requirement& requirement) {
    if (std::isfinite(requirement.limit_s) && requirement.limit_s >= 0)
        return {};
    return QStringLiteral("De grens van de eis moet een tijd van 0 s of meer zijn (nu %1)")
        .arg(number_text(requirement.limit_s));
}

// Looks only at the part that soort selects; other parts are ignored even when filled, and a
// missing part gives an empty list. Rows that scale along count as targets. Duplicates are kept.
std::vector<StudyTarget> study_targets(const StudyFile& study) {
    std::vector<StudyTarget> targets;
    const auto add_scaled = [&](const std::vector<ScaledRow>& scaled_rows) {
        for (const ScaledRow& scaled : scaled_rows)
            targets.push_back(scaled.target);
    };
    switch (study.soort) {
    case StudyKind::reeks:
        if (study.reeks)
            targets.push_back(study.reeks->target);
        break;
    case StudyKind::zoeken:
        if (study.zoeken) {
            targets.push_back(study.zoeken->target);
            add_scaled(study.zoeken->meeschalen);
        }
        break;
    case StudyKind::kaart:
        if (study.kaart) {
            targets.push_back(study.kaart->x.target);
            add_scaled(study.kaart->meeschalen);
            targets.push_back(study.kaart->y.target);
        }
        break;
    case StudyKind::onzekerheid:
        if (study.onzekerheid)
            for (const UncertainInput& input : study.onzekerheid->invoer)
                targets.push_back(input.target);
        break;
    }
    return targets;
}

// The test for empty is needed because none_of is true for an empty list, which would make a study
// without targets count as one that varies only the evacuation. One scaled row is enough to make
// this false.
bool varies_only_evacuation(const StudyFile& study) {
    const std::vector<StudyTarget> targets = study_targets(study);
    return !targets.empty() && std::none_of(targets.begin(), targets.end(),
                                            [](const StudyTarget& t) { return t.is_row(); });
}

// Evacuation is needed on either of two grounds: a target that is not a row, or a requirement on
// RSET or the margin. A study that varies rows only but demands a margin of 60 s therefore counts.
bool uses_evacuation(const StudyFile& study) {
    const std::vector<StudyTarget> targets = study_targets(study);
    if (std::any_of(targets.begin(), targets.end(),
                    [](const StudyTarget& t) { return !t.is_row(); }))
        return true;
    // A reeks carries no requirement here, so for that kind only its target decides.
    const std::optional<Requirement> requirement =
        study.soort == StudyKind::zoeken && study.zoeken ? std::optional(study.zoeken->eis)
        : study.soort == StudyKind::kaart && study.kaart ? std::optional(study.kaart->eis)
        : study.soort == StudyKind::onzekerheid && study.onzekerheid
            ? std::optional(study.onzekerheid->eis)
            : std::nullopt;
    return requirement && is_escape_quantity(requirement->quantity);
}

} // namespace quarvelix
