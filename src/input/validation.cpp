/*
 * Checks what was typed into the room and variant grids and appends a Dutch line to an ErrorList
 * for what it rejects. There are two stages. check_invoer works on cell text: field checks driven
 * by the catalogue's kind and limits per row, then rules that compare cells. check_consistent
 * comes later, once a variant has been read into numbers, and compares these with each other and
 * with the room. The error list is the shared state: its input_errors count decides whether the
 * room rules run and whether a calculation starts, so it has to be cleared before a new pass.
 */
#include "input/validation.hpp"

#include "input/catalogue.hpp"
#include "input/fire_location.hpp"
#include "input/numbers.hpp"
#include "input/project.hpp"
#include "input/text.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace quarvelix {

namespace {

// Absolute slack for comparing doubles, so that rounding does not fail values that are equal on
// paper: 3 * 0.1 comes out slightly above 0.3. The rules also use it as the border between zero
// and a real amount.
constexpr double tolerance = 1e-10;

// The message name of the row and the name of the column the cell belongs to.
QString cell_reference(const StringGrid& grid, GridKind table, int column, int row) {
    return row_message_name(table, row) + QStringLiteral(": variant : ") +
           grid.cell(column, row::variant_name);
}

// Writes the line of a failed conversion or a value outside the limits; `value` is empty when
// the text could not be converted.
bool check_value(const StringGrid& grid, GridKind table, int column, int row, double minimum,
                 double maximum, QChar separator, ErrorList& errors, std::optional<double> value,
                 const QString& not_a_number) {
    // An empty cell arrives here with value 0, not as a failed conversion, so it passes only when
    // 0 lies within the limits.
    const QString& text = grid.cell(column, row);
    const QString reference = cell_reference(grid, table, column, row);
    // This test has to come first, since the comparisons below dereference the optional. Each
    // failure returns at once, so a cell gets at most one line from here.
    if (!value) {
        errors.add(column, row, text + not_a_number + reference, table);
        return false;
    }
    if (*value > maximum) {
        // The comparison uses the full limit, while the message asks for it with one decimal.
        errors.add(column, row,
                   text + QStringLiteral(" is te groot (> ") + format_fixed(maximum, 1, separator) +
                       QStringLiteral(") : ") + reference,
                   table);
        return false;
    }
    if (*value < minimum) {
        errors.add(column, row,
                   text + QStringLiteral(" is te klein (< ") + format_fixed(minimum, 1, separator) +
                       QStringLiteral(") : ") + reference,
                   table);
        return false;
    }
    return true;
}

// Picks the check from the catalogue entry for this table and row, so limits are changed there and
// not here. The result also shows in the error list, which is why run_field_checks can ignore the
// returned bool.
bool run_field_check(const StringGrid& grid, GridKind kind, int column, int row, QChar separator,
                     ErrorList& errors) {
    const FieldCheck field = row_field_check(kind, row);
    switch (field.kind) {
    case FieldKind::none:
        return true;
    case FieldKind::number:
        return check_number(grid, kind, column, row, field.minimum, field.maximum, separator,
                            errors);
    case FieldKind::whole_number:
        return check_whole_number(grid, kind, column, row, field.minimum, field.maximum, separator,
                                  errors);
    case FieldKind::ja_nee:
        return check_ja_nee(grid, kind, column, row, errors);
    }
    // Reached only if field.kind holds none of the values above. Without a default label, a
    // compiler can warn when a new FieldKind is not handled.
    return true;
}

// Does not stop at the first failure: a column with three bad cells gets three lines in one pass,
// in the order of `rows`.
template <std::size_t N>
void run_field_checks(const StringGrid& grid, GridKind kind, int column,
                      const std::array<int, N>& rows, QChar separator, ErrorList& errors) {
    for (const int row : rows)
        run_field_check(grid, kind, column, row, separator, errors);
}

// The order in which the checked fields are reported.
constexpr std::array<int, 10> room_check_order{
    room_row::floor_area,    room_row::height,       room_row::detection,
    room_row::fill_time,     room_row::opening_top,  room_row::opening_height,
    room_row::opening_width, room_row::opening_area, room_row::balcony_depth,
    room_row::balcony_rise,
};

// A row that is missing here gets no field check, whatever the catalogue says about it;
// row::growth_stop is left to check_sprinkler_growth_stop. Keep the size equal to the number of
// entries: a larger size would fill up with zeros and have row 0 checked.
constexpr std::array<int, 15> variant_check_order{
    row::hall_area,      row::hall_perimeter, row::slope_from,      row::detection,
    row::sprinkler,      row::b_factor,       row::exhaust_heading, row::vent_area,
    row::exhaust_points, row::inlet_area,     row::mech_exhaust,    row::fire_floor_level,
    row::growth_time,    row::power_density,  row::escape_level,
};

// Collects the error lines of a group of rules that all end in the same name.
class RuleWriter {
public:
    // Keeps a reference to the list, which must outlive the writer, but its own copy of the name.
    RuleWriter(ErrorList& errors, int column, QString name)
        : errors_(errors), column_(column), name_(std::move(name)) {}

    // The message is an ordinary argument, so it is built even when the rule holds. Anything used
    // in it must be valid in both cases.
    void fail_if(bool fails, int row, const QString& message,
                 GridKind table = GridKind::rekengrid) {
        fail_if_with(fails, row, message, name_, table);
    }
    void fail_if_with(bool fails, int row, const QString& message, const QString& appended,
                      GridKind table = GridKind::rekengrid) {
        if (!fails)
            return;
        errors_.add(column_, row, message + appended, table);
        // Goes to false at the first failing rule and is not set back, so passed() speaks for all
        // rules run through this writer.
        passed_ = false;
    }
    bool passed() const { return passed_; }

private:
    ErrorList& errors_;
    int column_;
    QString name_;
    bool passed_ = true;
};

// Matches part of the text in any case: "Tussenvloer" becomes "TUSSENVLOER", which contains
// "TUSSEN".
bool is_mezzanine(const QString& type) {
    return type.toUpper().contains(QStringLiteral("TUSSEN"));
}

void check_room_rules(const StringGrid& grid, int column, QChar separator, ErrorList& errors) {
    const auto number = [&](int r) { return number_or_zero(grid.cell(column, r), separator); };
    const double area = number(room_row::floor_area);
    const double height = number(room_row::height);
    const double yg = number(room_row::opening_top);
    const double hg = number(room_row::opening_height);
    const double wg = number(room_row::opening_width);
    const double ag = number(room_row::opening_area);
    const double db = number(room_row::balcony_depth);
    const double dy = number(room_row::balcony_rise);
    const GridKind room = GridKind::ruimtegrid;
    RuleWriter rules(errors, column, grid.cell(column, room_row::name));

    // A mezzanine has its own set of rules: the opening must reach exactly to its height, and a
    // balcony is not allowed. With height 3, an opening top of 3 passes and 2.9 fails.
    if (is_mezzanine(grid.cell(column, room_row::type))) {
        rules.fail_if(
            std::abs(yg - height) > tolerance, room_row::opening_top,
            QStringLiteral(" bovenzijde gevelopening moet gelijk zijn aan de hoogte van de "
                           "tussenvloer : variant : "),
            room);
        rules.fail_if(db > tolerance, room_row::balcony_depth,
                      QStringLiteral(" geen balkon toegestaan bij een tussenvloer : variant : "),
                      room);
        rules.fail_if(dy > tolerance, room_row::balcony_rise,
                      QStringLiteral(" geen balkon toegestaan bij een tussenvloer : variant : "),
                      room);
        rules.fail_if(std::abs(hg - height) > tolerance, room_row::opening_height,
                      QStringLiteral(" hoogte gevelopening moet gelijk zijn aan de hoogte van de "
                                     "tussenvloer : variant : "),
                      room);
        // The rules below are for the other rooms only, so the 250 limit on the floor area, for
        // one, does not apply to a mezzanine.
        return;
    }
    // The literal is 250 plus the same 1e-10 slack, written out: 250 passes, 250.1 fails.
    rules.fail_if(area > 250.0000000001, room_row::floor_area,
                  QStringLiteral(" oppervlakte aangrenzende ruimte groter dan ") +
                      QStringLiteral("250") + QStringLiteral("  :  ") +
                      QStringLiteral(" : variant : "),
                  room);
    // The opening area may equal width times height but not exceed it. For 2 by 1.5 the product is
    // 3, so 3 passes and 3.1 fails.
    rules.fail_if(ag >= wg * hg + tolerance, room_row::opening_area,
                  QStringLiteral(" Oppervlakte gevelopeningen is groter dan totale "
                                 "breedte*hoogte    : variant : "),
                  room);
    // The balcony must be at least as deep as the rise: rise 1 with depth 1 passes, rise 1.5 with
    // depth 1 fails. The line points at the depth cell.
    rules.fail_if(dy > db + tolerance, room_row::balcony_depth,
                  QStringLiteral(" balkondiepte mg niet kleiner zijn dan de stijghoogte vanaf "
                                 "bovenzijde gevelopening  :  : variant : "),
                  room);
    // Can fail together with the next rule on the same cell: room height 3, opening top 2.5 and
    // opening height 3.5 give two lines.
    rules.fail_if(yg > height + tolerance || hg > height + tolerance, room_row::opening_top,
                  QStringLiteral(" gevelopening past niet binnen de hoogte van de aangrenzende "
                                 "ruimte : variant : "),
                  room);
    rules.fail_if(hg > yg + tolerance, room_row::opening_top,
                  QStringLiteral(" hoogte van de gevelopening is groter dan de bovenzijde "
                                 "gevelopening : variant : "),
                  room);
}

// Names are matched blank-framed against the names seen so far, as the list is kept as one
// text: a name "B" after "A B" counts as a repeat.
QString framed(const QString& name) {
    // Joined names get two blanks between them: "A" and "B" give " A  B ", so a later "A B" is not
    // taken for a repeat. Case counts, so "a" and "A" are different names.
    return QLatin1Char(' ') + name + QLatin1Char(' ');
}

void check_fire_location(const StringGrid& rekengrid, const StringGrid& ruimtegrid, int column,
                         ErrorList& errors) {
    const QString& location = rekengrid.cell(column, row::fire_location);
    // Room columns start at 1, so a result of 0 or less from room_column means that no room has
    // this name.
    if (is_hall_location(location) || room_column(ruimtegrid, location) > 0)
        return;
    errors.add(column, row::fire_location,
               QStringLiteral(" Tussenvloer/aangrenzende ruimte ") + location +
                   QStringLiteral(" bestaat niet ") + QStringLiteral(": variant : ") +
                   rekengrid.cell(column, row::variant_name),
               GridKind::rekengrid);
}

// Sprinklers limit the fire themselves; a growth stop next to them would contradict that.
void check_sprinkler_growth_stop(const StringGrid& rekengrid, int column, ErrorList& errors) {
    // Case is ignored for "ja", in line with check_ja_nee, and a growth stop of only white space
    // counts as not filled in.
    if (rekengrid.cell(column, row::sprinkler).toLower() != QStringLiteral("ja") ||
        trim_white(rekengrid.cell(column, row::growth_stop)).isEmpty())
        return;
    errors.add(column, row::growth_stop,
               QStringLiteral(" Als de sprinkler actief is, kan geen waarde voor \"brandgroei "
                              "stopt\" worden ingevuld"),
               GridKind::rekengrid);
}

// The fire type assistant writes the storage height as "2,40 m stapelhoogte": the number is
// the text before the first "m". False when that text is not a number (s is then 0).
bool read_storage_height(const QString& description, QChar separator, double& s) {
    // Set before any return, so the caller can go on with 0 after a failure or when no storage
    // height is mentioned.
    s = 0.0;
    if (!description.contains(QStringLiteral("stapelhoogte")))
        return true;
    // Everything before the first "m" is taken as the number: "2,40 m stapelhoogte" is cut at
    // index 5, leaving "2,40 ". The word "stapelhoogte" has no "m" itself, so a missing unit gives
    // -1.
    const qsizetype m = description.indexOf(QLatin1Char('m'));
    double value = 0.0;
    // The test for a negative index is needed because QString::left returns the whole text for a
    // negative length.
    if (!try_strict_to_double(m < 0 ? QString() : description.left(m), separator, value))
        return false;
    s = value;
    return true;
}

} // namespace

bool check_number(const StringGrid& grid, GridKind table, int column, int row, double minimum,
                  double maximum, QChar separator, ErrorList& errors) {
    const QString& text = grid.cell(column, row);
    // The starting 0 is what an empty cell and the growth stop are checked as; the text of the
    // growth stop is not converted here at all.
    std::optional<double> value = 0.0;
    // The growth stop carries a unit ("300 s", "4 MW"), so its text is not a plain number.
    if (!text.isEmpty() && row != row::growth_stop) {
        double converted = 0.0;
        value = try_strict_to_double(text, separator, converted) ? std::optional<double>(converted)
                                                                 : std::nullopt;
    }
    return check_value(grid, table, column, row, minimum, maximum, separator, errors, value,
                       QStringLiteral(" is geen getal : "));
}

bool check_whole_number(const StringGrid& grid, GridKind table, int column, int row, double minimum,
                        double maximum, QChar separator, ErrorList& errors) {
    const QString& text = grid.cell(column, row);
    std::optional<double> value = 0.0;
    if (!text.isEmpty()) {
        std::int32_t converted = 0;
        // The limits are doubles, and a double holds every 32-bit integer exactly, so the shared
        // range check loses nothing.
        value =
            try_strict_to_int(text, converted) ? std::optional<double>(converted) : std::nullopt;
    }
    return check_value(grid, table, column, row, minimum, maximum, separator, errors, value,
                       QStringLiteral(" is geen geheel getal : "));
}

bool check_ja_nee(const StringGrid& grid, GridKind table, int column, int row, ErrorList& errors) {
    const QString& text = grid.cell(column, row);
    // An empty cell counts as "nee" and passes; otherwise upper and lower case are treated alike.
    const QString upper = text.isEmpty() ? QStringLiteral("NEE") : text.toUpper();
    if (upper == QStringLiteral("JA") || upper == QStringLiteral("NEE"))
        return true;
    errors.add(column, row,
               text + QStringLiteral(" kies \"ja\" of \"nee\" : ") +
                   cell_reference(grid, table, column, row),
               table);
    return false;
}

// Only the second and later uses of a name are reported, not the first. The gate on input_errors
// looks at the whole list, so an error in room 1 also holds back the cross-field rules of room 2.
void check_aangrenzend(const StringGrid& ruimtegrid, QChar separator, ErrorList& errors) {
    QString names;
    for (int c = 1; c < ruimtegrid.col_count(); ++c) {
        const QString& name = ruimtegrid.cell(c, room_row::name);
        if (!name.isEmpty() && names.contains(framed(name)))
            errors.add(c, room_row::name,
                       QStringLiteral(" de naam van aangrenzende ruimte ") + name +
                           QStringLiteral(" is niet uniek"),
                       GridKind::ruimtegrid);
        names += framed(name);
        if (name.isEmpty())
            continue;
        run_field_checks(ruimtegrid, GridKind::ruimtegrid, c, room_check_order, separator, errors);
        // The rules read the numbers without a guard, so they wait for a clean pass.
        if (!errors.input_errors)
            check_room_rules(ruimtegrid, c, separator, errors);
    }
}

// Unlike the room rules, the two checks after the field checks compare texts only, so they run
// even when fields of the variant were rejected.
void check_scenarios(const StringGrid& rekengrid, const StringGrid& ruimtegrid, QChar separator,
                     ErrorList& errors) {
    QString names;
    for (int c = 1; c < rekengrid.col_count(); ++c) {
        const QString& name = rekengrid.cell(c, row::variant_name);
        if (!name.isEmpty() && names.contains(framed(name)))
            errors.add(c, row::variant_name,
                       QStringLiteral(" de naam van de reken variant : ") + name +
                           QStringLiteral(" ") + QStringLiteral(" is niet uniek"),
                       GridKind::rekengrid);
        names += framed(name);
        if (name.isEmpty())
            continue;
        run_field_checks(rekengrid, GridKind::rekengrid, c, variant_check_order, separator, errors);
        check_fire_location(rekengrid, ruimtegrid, c, errors);
        check_sprinkler_growth_stop(rekengrid, c, errors);
    }
    // Empty names add only blanks to the text, so nothing is left after trimming when no variant
    // has a name. The line then goes to the first variant column.
    if (trim_white(names).isEmpty())
        errors.add(1, row::variant_name,
                   QStringLiteral(" Geen enkele rekenvariant (kolom) met een naam in de eerste "
                                  "regel aanwezig! Berekening gestaakt!"),
                   GridKind::rekengrid);
}

void check_materialen(const StringGrid& /*materiaalgrid*/, ErrorList& /*errors*/) {}

void check_invoer(Project& project) {
    // Must come first: errors left from an earlier pass would keep the room rules from running and
    // block the calculation.
    project.errors.clear();
    const QChar separator = project.state.decimal_separator;
    check_aangrenzend(project.ruimtegrid, separator, project.errors);
    check_scenarios(project.rekengrid, project.ruimtegrid, separator, project.errors);
    check_materialen(project.materiaalgrid, project.errors);
}

// The caller chooses the list: a calculation run passes one per variant and appends it to the
// project's list later, in column order. When this returns false, that run drops the reading and
// the engine does not run for the variant.
bool check_consistent(const StringGrid& rekengrid, int column, const engine::Scenario& scenario,
                      const engine::AdjacentSpace& space, QChar separator, ErrorList& errors) {
    const QString name = QString::fromStdString(scenario.variant_name);
    RuleWriter rules(errors, column, name);

    double s = 0.0;
    // An unreadable height is reported but leaves s at 0, so the level rules below still run, as
    // if nothing were stored.
    const bool readable =
        read_storage_height(rekengrid.cell(column, row::description), separator, s);
    rules.fail_if(!readable, row::description,
                  QStringLiteral("Stapelhoogte in de omschrijving is geen getal in variant : "));

    const double hall_height = scenario.hall_height;
    const double fire_level = scenario.fire_floor_level;
    // True for either kind of smoke exhaust, natural through vents or mechanical; the rules on
    // detection, inlet and exhaust points apply to both.
    const bool exhaust = scenario.vent_area > tolerance || scenario.mech_exhaust_rate > tolerance;

    // In a hall of height 10 the escape level may be 7.5 at most.
    rules.fail_if(scenario.escape_level > hall_height - 2.5, row::escape_level,
                  QStringLiteral("Het niveau van de vluchtweg is te hoog voor de halhoogte in "
                                 "variant : "));
    // The top of the stored goods counts, not just the floor of the fire: level 1 with storage 2.4
    // reaches 3.4, too high for a hall of 4 (limit 3) but allowed in one of 4.5 (limit 3.5).
    rules.fail_if(fire_level + s > hall_height - 1, row::fire_floor_level,
                  QStringLiteral("Het brandniveau is te hoog voor de halhoogte (benodigd is een "
                                 "zone van 1 m onder het dak zonder vuurlast)  in variant : "));
    // For a room of height 3, storage up to 2 passes and 2.4 fails. A room lower than 1 fails even
    // without storage, because the limit is then below s = 0.
    rules.fail_if(!scenario.fire_in_hall && s >= space.height - 1 + tolerance, row::description,
                  QStringLiteral("Max stapelhoogte tot 1 m onder plafond aangrenzende "
                                 "ruimte/tussenvloer ") +
                      rekengrid.cell(column, row::fire_location) +
                      QStringLiteral(" in variant : "));
    // An exhaust control containing "altijd" does not depend on detection and lifts this rule. The
    // match is case-sensitive.
    rules.fail_if(
        exhaust && !scenario.detection_present &&
            !QString::fromStdString(scenario.exhaust_control).contains(QStringLiteral("altijd")),
        row::detection,
        QStringLiteral("Rookafvoer werkt alleen als ook rookdetetctie aanwezig is of bij "
                       "aansturing is gekozen voor \"altijd aan/open\""));
    // Ends in the inlet cell as typed instead of the variant name, hence fail_if_with.
    rules.fail_if_with(exhaust && scenario.inlet_area < tolerance, row::inlet_area,
                       QStringLiteral("Rookafvoer werkt alleen als ook toevoeropeningen voor "
                                      "frisse lucht aanwezig zijn "),
                       rekengrid.cell(column, row::inlet_area));
    rules.fail_if(exhaust && scenario.exhaust_points <= 0, row::exhaust_points,
                  QStringLiteral("Ten minste één afvoerpunt nodig bij RWA systemen : variant : "));
    rules.fail_if(scenario.vent_area > tolerance && scenario.mech_exhaust_rate > tolerance,
                  row::vent_area,
                  QStringLiteral("Combineren van mechanische en natuurlijke rookafvoer is niet "
                                 "toegestaan: variant : "));

    if (!scenario.fire_in_hall && is_mezzanine(QString::fromStdString(space.space_type))) {
        // The mezzanine is a room, but the line points at the variant's own cell.
        rules.fail_if(2 * space.floor_area > scenario.hall_area, row::hall_area,
                      QStringLiteral("De oppervlakte van een tussenvloer mag maximaal 50% van de "
                                     "haloppervlakte (=") +
                          format_fixed(scenario.hall_area / 2, 0, separator) +
                          QStringLiteral(") bedragen: variant: "),
                      GridKind::ruimtegrid);
        // The absolute value rejects levels below 0 as well as above it.
        rules.fail_if(std::abs(fire_level) > tolerance, row::fire_floor_level,
                      QStringLiteral("Bij een brand onder een tussenvloer moet het brandniveau "
                                     "gelijk aan 0 (=bg) zijn  variant: "));
    }
    // Covers only the rules of this call; errors already in the list do not make it false.
    return rules.passed();
}

bool check_consistent(Project& project, int column, const engine::Scenario& scenario,
                      const engine::AdjacentSpace& space) {
    // Writes straight into the project's own list, so the lines appear at once.
    return check_consistent(project.rekengrid, column, scenario, space,
                            project.state.decimal_separator, project.errors);
}

} // namespace quarvelix
