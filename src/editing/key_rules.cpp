/*
 * Decides from the row and the typed character whether a grid cell takes the character, opens a
 * list or the assistant, or refuses with a message. The functions change nothing themselves;
 * acting on the returned rule is left to the caller. A default rule lets the character through.
 */
#include "editing/key_rules.hpp"

#include "input/catalogue.hpp"

namespace quarvelix {

namespace {

RowRule open_list(PickKind kind, bool start_on_cell_text) {
    RowRule rule;
    rule.action = RowRule::Action::pick_list;
    rule.list_kind = kind;
    rule.start_on_cell_text = start_on_cell_text;
    // The character only opens the list; it must not also end up in the cell.
    rule.discard = true;
    return rule;
}

RowRule refuse(const QString& message) {
    RowRule rule;
    rule.action = RowRule::Action::message;
    rule.message = message;
    rule.discard = true;
    return rule;
}

} // namespace

RowRule rekengrid_row_rule(const StringGrid& grid, int col, int row, char16_t ch) {
    const bool enter = ch == key_char::enter;
    switch (row) {
    case row::wall_material:
        return open_list(PickKind::wall_material, enter);
    case row::exhaust_control:
        // Unlike the other lists, this one does not start on the cell text, even for Enter.
        return open_list(PickKind::exhaust_control, false);
    case row::fire_location:
        return open_list(PickKind::fire_location, enter);
    case row::fire_type: {
        RowRule rule;
        rule.action = RowRule::Action::fire_type_assistant;
        rule.discard = true;
        return rule;
    }
    case row::b_factor:
        if (!grid.cell(col, row::wall_material).isEmpty())
            return refuse(QStringLiteral("U kunt de waarde voor de b-factor in deze cel alleen "
                                         "invullen als geen wandmateriaal is gekozen!"));
        return {};
    case row::description:
        // Refused even when no fire type is set, whereas the two rows below open up once both fire
        // type and description are empty.
        return refuse(
            QStringLiteral("U kunt deze cel alleen wijzigen door een ander brandtype te kiezen"));
    case row::growth_time:
    case row::power_density:
        if (!grid.cell(col, row::fire_type).isEmpty() ||
            !grid.cell(col, row::description).isEmpty())
            return refuse(QStringLiteral("U kunt de waarde in deze cel alleen wijzigen als geen "
                                         "brandtype/omschrijving is ingevuld!"));
        return {};
    default:
        return {};
    }
}

RowRule ruimtegrid_row_rule(int row, char16_t ch) {
    // Ctrl+C and Ctrl+V pass, so that copying and pasting on the type row does not open the list.
    if (row != room_row::type || ch == key_char::ctrl_c || ch == key_char::ctrl_v)
        return {};
    return open_list(PickKind::room_type, ch == key_char::enter);
}

bool rekengrid_release_changes(GridKey key) {
    return key == GridKey::delete_key || key == GridKey::other;
}

bool ruimtegrid_key_down_changes(GridKey key) {
    // Home, End and the page keys count as a change here, but not in rekengrid_release_changes.
    return key != GridKey::arrow && key != GridKey::tab && key != GridKey::escape;
}

} // namespace quarvelix
