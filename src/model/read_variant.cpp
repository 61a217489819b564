#include "model/read_variant.hpp"

#include "engine/sprinkler.hpp"
#include "input/catalogue.hpp"
#include "input/fire_location.hpp"
#include "input/numbers.hpp"
#include "input/project.hpp"
#include "input/text.hpp"

#include <QCryptographicHash>
#include <cstring>

namespace quarvelix {

namespace {

constexpr qsizetype variant_name_length = 45;
constexpr double large_hall_area = 15000.0;    // m2
constexpr double large_hall_height = 20.0;     // m
constexpr double no_sloping_roof = 999.0;      // m
constexpr double growth_stop_in_mw_time = 0.1; // s

bool is_ja(const QString& text) {
    return text.toUpper() == QStringLiteral("JA");
}

// Everything a reading took from the grids, in reading order: the texts with their rows, and
// the numbers made of them (those depend on the decimal separator as well).
class InputTrace {
public:
    void add_text(int row, const QString& text) {
        add_bytes(&row, sizeof row);
        hash_.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()),
                                     text.size() * static_cast<qsizetype>(sizeof(char16_t))));
        add_bytes("\n", 1);
    }
    void add_number(double value) { add_bytes(&value, sizeof value); }
    void add_mark(const char* mark) { add_bytes(mark, std::strlen(mark) + 1); }
    QByteArray result() const { return hash_.result(); }

private:
    void add_bytes(const void* data, std::size_t size) {
        hash_.addData(QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(size)));
    }
    QCryptographicHash hash_{QCryptographicHash::Md5};
};

class ColumnReader {
public:
    ColumnReader(const StringGrid& grid, int column, QChar separator, InputTrace* trace = nullptr)
        : grid_(grid), column_(column), separator_(separator), trace_(trace) {}

    const QString& text(int row) const {
        const QString& cell = grid_.cell(column_, row);
        if (trace_ != nullptr)
            trace_->add_text(row, cell);
        return cell;
    }
    double number(int row) const {
        const double value = number_or_zero(text(row), separator_);
        if (trace_ != nullptr)
            trace_->add_number(value);
        return value;
    }
    QChar separator() const { return separator_; }
    bool yes(int row) const { return is_ja(text(row)); }

private:
    const StringGrid& grid_;
    int column_;
    QChar separator_;
    InputTrace* trace_;
};

struct GrowthStop {
    double time = 0.0;
    double hrr = -1.0; // MW
};

// "4MW" is a power in MW (the time stop then is 0.1 s); "300s", "300 S" and "300" are times.
// Negative numbers are maximum powers in kW, handled with max_hrr.
GrowthStop read_growth_stop(const QString& cell, QChar separator) {
    const qsizetype mw = cell.indexOf(QStringLiteral("MW"), 0, Qt::CaseInsensitive);
    if (mw >= 0)
        return {growth_stop_in_mw_time, number_or_zero(cell.left(mw), separator)};
    const qsizetype s = cell.indexOf(QLatin1Char('S'), 0, Qt::CaseInsensitive);
    return {number_or_zero(s >= 0 ? cell.left(s) : cell, separator), -1.0};
}

int read_exhaust_points(const QString& cell) {
    return trim_white(cell).isEmpty() ? 0 : strict_to_int(cell);
}

// The hall-size rule: above 15000 m2 only a sprinklered hall up to 20 m without smoke
// exhaust is acceptable. Shows the message of the first reason that applies.
bool accept_hall_size(const engine::Scenario& scenario, const QString& name, Messages& messages) {
    const bool exhaust = scenario.mech_exhaust_on || scenario.natural_exhaust_on;
    const bool too_high = scenario.hall_height > large_hall_height;
    if (scenario.hall_area <= large_hall_area ||
        (scenario.sprinkler_present && !too_high && !exhaust))
        return true;
    const QString prefix = QStringLiteral("Variant ") + name +
                           QStringLiteral(": Oppervlakte hal is groter dan 15000, dat is niet "
                                          "toegestaan als ");
    if (exhaust)
        messages.show_message(prefix + QStringLiteral("RWA in de hal aanwezig is!"));
    else if (too_high)
        messages.show_message(prefix + QStringLiteral("de hoogte van de hal hoger is dan 20 m!"));
    else
        messages.show_message(prefix + QStringLiteral("er geen sprinklerinstallatie aanwezig is"));
    return false;
}

// The cells are read in a fixed order, so that of several bad cells the user always hears
// about the same one first.
void read_hall_and_fire(const ColumnReader& cells, engine::Scenario& scenario) {
    scenario.hall_area = cells.number(row::hall_area);
    scenario.hall_perimeter = cells.number(row::hall_perimeter);
    scenario.hall_height = cells.number(row::hall_height);
    const QString& location = cells.text(row::fire_location);
    scenario.fire_location = location.toStdString();
    scenario.fire_in_hall = is_hall_location(location);
    scenario.fire_floor_level = cells.number(row::fire_floor_level);
    scenario.growth_time = cells.number(row::growth_time);
    scenario.power_density = cells.number(row::power_density) * 1000.0;
    scenario.slope_from = trim_white(cells.text(row::slope_from)).isEmpty()
                              ? no_sloping_roof
                              : cells.number(row::slope_from);
    const GrowthStop stop = read_growth_stop(cells.text(row::growth_stop), cells.separator());
    scenario.growth_stop_time = stop.time;
    scenario.growth_stop_hrr = stop.hrr;
}

void read_installations(const ColumnReader& cells, engine::Scenario& scenario,
                        engine::SprinklerData& sprinkler) {
    scenario.exhaust_control = cells.text(row::exhaust_control).toStdString();
    scenario.escape_level = cells.number(row::escape_level);
    scenario.sprinkler_present = cells.yes(row::sprinkler);
    scenario.detection_present = cells.yes(row::detection);
    scenario.b_factor = cells.number(row::b_factor);
    sprinkler.rti = cells.number(row::rti);
    sprinkler.t_activation_temp = cells.number(row::activation_temp);
    sprinkler.use_link_model = engine::uses_link_model(sprinkler.rti, sprinkler.t_activation_temp,
                                                       scenario.sprinkler_present);
    scenario.vent_area = cells.number(row::vent_area);
    scenario.exhaust_points = read_exhaust_points(cells.text(row::exhaust_points));
    scenario.inlet_area = cells.number(row::inlet_area);
    scenario.mech_exhaust_rate = cells.number(row::mech_exhaust);
}

// The variant's own cells, in the order the engine input is built from them.
void read_variant_cells(const ColumnReader& cells, VariantReading& reading) {
    engine::Scenario& scenario = reading.scenario;
    scenario.variant_name = cells.text(row::variant_name).left(variant_name_length).toStdString();
    read_hall_and_fire(cells, scenario);
    read_installations(cells, scenario, reading.sprinkler);
}

// The first room named `name`; false when there is none (`space` is then reset).
bool read_room(const StringGrid& ruimtegrid, const QString& name, QChar separator,
               engine::AdjacentSpace& space, InputTrace* trace) {
    if (const int c = room_column(ruimtegrid, name); c > 0) {
        const ColumnReader cells(ruimtegrid, c, separator, trace);
        space = engine::AdjacentSpace{};
        space.name = name.toStdString();
        space.floor_area = cells.number(room_row::floor_area);
        space.height = cells.number(room_row::height);
        space.detection = cells.yes(room_row::detection);
        space.fill_time_wanted = cells.yes(room_row::fill_time);
        space.space_type = cells.text(room_row::type).toUpper().toStdString();
        space.opening_height = cells.number(room_row::opening_height);
        space.opening_width = cells.number(room_row::opening_width);
        space.sill_level = cells.number(room_row::opening_top) - space.opening_height;
        space.opening_area = cells.number(room_row::opening_area);
        space.balcony_rise = cells.number(room_row::balcony_rise);
        space.balcony_depth = cells.number(room_row::balcony_depth);
        return true;
    }
    space = engine::AdjacentSpace{};
    return false;
}

} // namespace

bool lees_aangrenzend(const StringGrid& ruimtegrid, const QString& name, QChar separator,
                      engine::AdjacentSpace& space, Messages& messages) {
    if (read_room(ruimtegrid, name, separator, space, nullptr))
        return true;
    messages.show_message(QStringLiteral("aangrenzende ruimte niet gevonden ") + name);
    return false;
}

VariantReading read_variant(const StringGrid& rekengrid, const StringGrid& ruimtegrid, int column,
                            QChar separator, Messages& messages) {
    const ColumnReader cells(rekengrid, column, separator);
    VariantReading reading;
    engine::Scenario& scenario = reading.scenario;
    const QString& full_name = cells.text(row::variant_name);
    read_variant_cells(cells, reading);

    // The hall-size rule needs the exhaust flags before the room is looked up, and its
    // message comes first; the room's part is derived again once the room is known.
    engine::derive_scenario_fields(scenario, reading.space);
    reading.accepted = accept_hall_size(scenario, full_name, messages);

    if (!scenario.fire_in_hall) {
        lees_aangrenzend(ruimtegrid, cells.text(row::fire_location), separator, reading.space,
                         messages);
        engine::derive_scenario_fields(scenario, reading.space);
    }

    const engine::SprinklerActivation activation =
        engine::sprinkler_activation_for(scenario, reading.sprinkler, reading.space);
    reading.sprinkler.t_sprinkler_act = activation.t_sprinkler_act;
    reading.sprinkler.hrr_at_activation = activation.hrr_at_activation;
    return reading;
}

VariantReading read_variant(const Project& project, int column, Messages& messages) {
    return read_variant(project.rekengrid, project.ruimtegrid, column,
                        project.state.decimal_separator, messages);
}

// The rest of read_variant derives from what is read here, so a hash of these reads
// identifies the engine input; the derivations are left out because they cost more.
QByteArray input_fingerprint(const StringGrid& rekengrid, const StringGrid& ruimtegrid, int column,
                             QChar separator) {
    InputTrace trace;
    try {
        const ColumnReader cells(rekengrid, column, separator, &trace);
        VariantReading reading;
        read_variant_cells(cells, reading);
        if (!reading.scenario.fire_in_hall) {
            trace.add_mark("ruimte");
            if (!read_room(ruimtegrid, cells.text(row::fire_location), separator, reading.space,
                           &trace))
                trace.add_mark("niet gevonden");
        }
    } catch (const ConversionError& error) {
        trace.add_mark("geen getal");
        trace.add_text(0, error.offending_text());
    }
    return trace.result();
}

} // namespace quarvelix
