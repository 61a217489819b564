/*
 * Builds the evacuation pages in two stages: escape_sheet turns the project into texts, tables and
 * timeline bars, and lay_out places these through a PageFlow, which holds the current baseline and
 * opens new pages. Counting and drawing run the same two stages, the count on a scratch document,
 * so both break pages by the same rules. When the evacuation data cannot be used the sheet stops
 * after its inputs, exits, method and problems, and lay_out prints the problems where the escape
 * table would stand.
 */
#include "reports/escape_pages.hpp"

#include "evacuation/escape_time.hpp"
#include "evacuation/evacuation_checks.hpp"
#include "evacuation/evacuation_keys.hpp"
#include "evacuation/exit_capacity.hpp"
#include "input/numbers.hpp"
#include "model/escape_rows.hpp"
#include "model/result_identity.hpp"
#include "reports/page_blocks.hpp"

#include <algorithm>

namespace quarvelix {

namespace {

using evacuation::EscapeInputs;

const QString page_title = QStringLiteral("Ontvluchting");
constexpr double left_margin = 10;
constexpr double text_width_mm = 275;
constexpr double heading_pitch = 6;
constexpr double block_gap = 3;
constexpr double text_points = 9;

// "Het aantal personen" as a label: "Aantal personen".
QString label_of(const evacuation::NumberKey& key) {
    QString label = key.label;
    // The space belongs to the article, so a word that merely begins with the same letters keeps
    // them. The first match ends the loop; a label without an article only gets its capital.
    for (const QString& article : {QStringLiteral("Het "), QStringLiteral("De ")})
        if (label.startsWith(article)) {
            label = label.mid(article.size());
            break;
        }
    return label.left(1).toUpper() + label.mid(1);
}

// A key without a unit gives the bare number, without a trailing space.
QString with_unit(const QString& number, const QString& unit) {
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString yes_no(bool yes) {
    return yes ? QStringLiteral("ja") : QStringLiteral("nee");
}

// The data as entered, also where the calculation cannot use it.
std::vector<QStringList> input_rows(const EvacuationData& data, QChar separator) {
    std::vector<QStringList> rows{
        {QStringLiteral("Methode"), evacuation::method_text(data.method)}};
    // A key without a value keeps its row and reads "ontbreekt", so a gap in the input shows on
    // the page.
    for (const evacuation::NumberKey& key : evacuation::number_keys()) {
        const std::optional<double> value = key.value(data);
        rows.push_back(
            {label_of(key), value ? with_unit(evacuation::number_text(*value, separator), key.unit)
                                  : QStringLiteral("ontbreekt")});
    }
    rows.push_back(
        {QStringLiteral("Grootste uitgang vervalt"), yes_no(data.largest_exit_unavailable)});
    return rows;
}

// The number of columns depends on the method: eight for hydraulisch, six otherwise. Each row must
// append its cells in the order of the header built here. Without exits only the header row comes
// back, which lay_out recognises by the size.
std::vector<QStringList> exit_rows(const EvacuationData& data, QChar separator) {
    const bool hydraulic = data.method == EvacuationMethod::hydraulisch;
    QStringList header{QStringLiteral("Uitgang"), QStringLiteral("Soort"),
                       QStringLiteral("Vrije breedte W (m)")};
    if (hydraulic)
        header << QStringLiteral("Randzone b (m)") << QStringLiteral("W - 2b (m)")
               << QStringLiteral("Fs (personen/s per m)");
    else
        header << QStringLiteral("f (personen/min per m)");
    header << QStringLiteral("Capaciteit C (personen/s)") << QStringLiteral("Beschikbaar");

    // When this is empty, the comparison i == left_out below is false for each exit, so each row
    // reads "ja".
    const std::optional<std::size_t> left_out = evacuation::unavailable_exit(data);
    std::vector<QStringList> rows{header};
    for (std::size_t i = 0; i < data.exits.size(); ++i) {
        const EvacuationExit& exit = data.exits[i];
        QStringList row{exit.name, evacuation::kind_text(exit.kind),
                        evacuation::number_text(exit.clear_width_m, separator)};
        if (hydraulic) {
            const double b = evacuation::boundary_layer(exit.kind);
            // The effective width stops at zero: with W 0.25 and b 0.15 the subtraction gives
            // -0.05, and the cell shows 0.00 instead of a negative width.
            row << format_fixed(b, 2, separator)
                << format_fixed(std::max(0.0, exit.clear_width_m - 2 * b), 2, separator)
                << evacuation::number_text(evacuation::maximum_specific_flow(exit.kind), separator);
        } else {
            // The factor 60 turns the capacity per second into the per-minute figure that the
            // header promises: 1.5 becomes 90.
            row << format_fixed(60 * evacuation::capacity_per_metre(exit.kind), 0, separator);
        }
        row << format_fixed(evacuation::exit_capacity(exit, data.method), 2, separator)
            << (i == left_out ? QStringLiteral("nee: de grootste uitgang vervalt")
                              : QStringLiteral("ja"));
        rows.push_back(row);
    }
    return rows;
}

// The part of RSET that every variant shares, worked out with the entered numbers.
QStringList capacity_lines(const EvacuationData& data, const EscapeInputs& inputs,
                           QChar separator) {
    // Worked-out values are rounded to one decimal, while entered numbers are written as in the
    // input table. Rounding is for display only, so a printed sum can seem a tenth off: 0 + 10.04
    // + 10.04 reads as 0 + 10.0 + 10.0 = 20.1.
    const auto tenths = [separator](double seconds) { return format_fixed(seconds, 1, separator); };
    const auto entered = [separator](double value) {
        return evacuation::number_text(value, separator);
    };
    const evacuation::Movement moved = evacuation::movement(inputs);
    QString capacity = QStringLiteral("Beschikbare capaciteit: ") +
                       format_fixed(inputs.available_capacity, 2, separator) +
                       QStringLiteral(" personen/s");
    // The index was found in this same data, so it can be used on data.exits directly.
    if (const std::optional<std::size_t> left_out = evacuation::unavailable_exit(data))
        capacity += QStringLiteral(" (zonder ") + data.exits[*left_out].name + QLatin1Char(')');
    capacity += QStringLiteral("; doorstroomtijd ") + QString::number(inputs.occupants) +
                QStringLiteral(" / ") + format_fixed(inputs.available_capacity, 2, separator) +
                QStringLiteral(" = ") + tenths(moved.door_s) + QStringLiteral(" s.");
    // Both bounds are written out as sums, and the larger one governs. With p1 30, first walk 10
    // and door time 60 the queue gives 100; with p99 90 and last walk 40 walking gives 130 and is
    // decisive. Detection differs per variant and therefore stays out of these sums.
    const QString bounds =
        QStringLiteral("Wachtrij: ") + entered(inputs.pre_movement_p1_s) + QStringLiteral(" + ") +
        tenths(moved.first_s) + QStringLiteral(" + ") + tenths(moved.door_s) +
        QStringLiteral(" = ") + tenths(moved.queue_bound_s) + QStringLiteral(" s; lopen: ") +
        entered(inputs.pre_movement_p99_s) + QStringLiteral(" + ") + tenths(moved.last_s) +
        QStringLiteral(" = ") + tenths(moved.walking_bound_s) + QStringLiteral(" s; bepalend: ") +
        evacuation::governing_text(moved.governing) +
        QStringLiteral(". Daar komen per variant de detectie en de alarmering (") +
        entered(inputs.alarm_delay_s) + QStringLiteral(" s) bij.");
    return {capacity, bounds};
}

// Uses the same factor and rounding as the f column of exit_rows, so the method text and the exits
// table show the same figures.
QString per_minute(ExitKind kind, QChar separator) {
    return format_fixed(60 * evacuation::capacity_per_metre(kind), 0, separator);
}

// Only the first paragraph depends on the method; the three after it are added for either one. The
// figures come from the functions that exit_rows uses too, so a changed constant reaches text and
// table together.
QStringList method_paragraphs(EvacuationMethod method, QChar separator) {
    QStringList paragraphs;
    if (method == EvacuationMethod::capaciteit) {
        paragraphs.append(
            QStringLiteral("Methode capaciteit, met de capaciteitscijfers van de Nederlandse "
                           "bouwregelgeving (Bouwbesluit 2012, artikel 2.108): per meter vrije "
                           "breedte gaan per minuut ") +
            per_minute(ExitKind::enkele_deur, separator) +
            QStringLiteral(" personen door een enkele deur, ") +
            per_minute(ExitKind::dubbele_deur, separator) +
            QStringLiteral(" door een dubbele deur, ") + per_minute(ExitKind::trap, separator) +
            QStringLiteral(" over een trap en ") + per_minute(ExitKind::doorgang, separator) +
            QStringLiteral(" door een andere doorgang. Capaciteit van een uitgang: C = W x f / 60 "
                           "personen per seconde, met W de vrije breedte in m en f het aantal "
                           "personen per minuut per meter."));
    } else {
        const auto figure = [separator](double value) {
            return evacuation::number_text(value, separator);
        };
        // The sentence groups exit kinds: the boundary layer of enkele_deur is printed for doors
        // and stairs alike, and its specific flow for everything but a stair. If kinds within such
        // a group ever get different values, the wording has to change as well.
        paragraphs.append(
            QStringLiteral("Methode hydraulisch, het hydraulische model uit het SFPE Handbook of "
                           "Fire Protection Engineering: van de vrije breedte W telt aan elke "
                           "zijde een randzone b niet mee (") +
            format_fixed(evacuation::boundary_layer(ExitKind::enkele_deur), 2, separator) +
            QStringLiteral(" m bij een deur of trap, ") +
            format_fixed(evacuation::boundary_layer(ExitKind::doorgang), 2, separator) +
            QStringLiteral(" m bij een doorgang). Door de effectieve breedte W - 2b stromen ten "
                           "hoogste Fs personen per seconde per meter, de maximale specifieke "
                           "doorstroming (") +
            figure(evacuation::maximum_specific_flow(ExitKind::enkele_deur)) +
            QStringLiteral("; op een trap ") +
            figure(evacuation::maximum_specific_flow(ExitKind::trap)) +
            QStringLiteral("). Capaciteit van een uitgang: C = max(0; W - 2b) x Fs personen per "
                           "seconde."));
    }
    paragraphs.append(QStringLiteral(
        "Als de grootste uitgang vervalt, telt de uitgang met de grootste capaciteit niet mee "
        "(bij gelijke capaciteit de eerste). Doorstroomtijd = aantal personen / som van C over de "
        "beschikbare uitgangen; eerste looptijd = kortste loopafstand / loopsnelheid; laatste "
        "looptijd = langste loopafstand / loopsnelheid."));
    paragraphs.append(QStringLiteral(
        "RSET = detectie + alarmering + max(reactie p1 + eerste looptijd + doorstroomtijd, "
        "reactie p99 + laatste looptijd). Bepalend is de grootste van de twee: wachtrij of "
        "lopen."));
    paragraphs.append(QStringLiteral(
        "Marge = detectie + ASET - RSET: de ASET telt vanaf de detectie, de RSET vanaf het begin "
        "van de brand. De variant voldoet als de marge ten minste de vereiste marge is, of als de "
        "ASET niet binnen de berekende tijd wordt bereikt; zonder detectie is er geen RSET en "
        "voldoet de variant niet."));
    return paragraphs;
}

// Position, counted from 0, of the RSET text in a row of the escape table. It has to move along
// when the columns of escape_column_titles and escape_row_texts change, because an empty cell here
// is what marks a variant without RSET.
constexpr int rset_column = 6;

QStringList escape_notes(const std::vector<QStringList>& table) {
    QStringList notes{QStringLiteral(
        "Reactie en Lopen zijn die van de bepalende grens: p1 en de kortste loopafstand bij "
        "wachtrij, p99 en de langste loopafstand bij lopen.")};
    // The search starts after the header row, so the table must hold at least that row;
    // escape_sheet puts it in first. With no variants the range is empty and the extra note stays
    // out.
    const bool without_rset =
        std::any_of(table.begin() + 1, table.end(),
                    [](const QStringList& row) { return row[rset_column].isEmpty(); });
    if (without_rset)
        notes.append(QStringLiteral(
            "Zonder RSET: de variant heeft geen resultaten die bij zijn huidige invoer horen, of "
            "de brand wordt niet gedetecteerd (dan voldoet de variant niet)."));
    return notes;
}

// Places the blocks of the sheet one below the other, starting a new page where the next one
// does not fit. y is the baseline of the next line.
class PageFlow {
public:
    // Construction already begins a titled page, so a flow has a valid baseline before the first
    // take.
    explicit PageFlow(ReportDocument& document) : document_(document) { new_page(); }

    ReportDocument& document() { return document_; }
    double y() const { return y_; }
    // place_table compares this before and after a take to find out whether a new page was begun.
    int page() const { return document_.page_counter; }

    // The baseline of a line `height` high; a new page first when less than `keep` (at least
    // the line itself) is left on this one.
    double take(double height, double keep = 0) {
        // Because y_ is a baseline, the last line of a block lies one pitch less than its height
        // further down: at a pitch of 5, three lines from baseline 180 end at 180 + 15 - 5 = 190.
        // The test is made once, so a block higher than a page simply starts at the top of a new
        // one.
        if (y_ + std::max(height, keep) - line_pitch > page_bottom)
            new_page();
        const double y = y_;
        y_ += height;
        return y;
    }
    // No check against the end of the page is needed here: the next take sees the lowered baseline
    // and opens a page if necessary.
    void gap() { y_ += block_gap; }
    void new_page() {
        begin_titled_page(document_, page_title);
        y_ = first_line_y;
    }

private:
    ReportDocument& document_;
    double y_ = first_line_y;
};

// `keep` is the height of what follows and must stay on the same page, so that a heading does not
// end up alone at the bottom. That room is only tested for; y moves on by heading_pitch alone.
// Bold is switched off again afterwards, but the text size stays as set here.
void place_heading(PageFlow& flow, const QString& text, double keep) {
    const double y = flow.take(heading_pitch, heading_pitch + keep);
    ReportDocument& document = flow.document();
    document.set_text_size(10);
    document.set_bold(true);
    document.text(left_margin, y, text);
    document.set_bold(false);
}

// The words of `text` in lines no wider than the text column.
QStringList wrapped(ReportDocument& document, const QString& text) {
    // The size has to be set before measuring, since text_width depends on it.
    document.set_text_size(text_points);
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The test for an empty line lets a word wider than the column stand on a line of its own,
        // unsplit; without it an empty line would be added before such a word.
        if (!line.isEmpty() && document.text_width(longer) > text_width_mm) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    // The loop only stores a line when the next word does not fit, so the last one is still
    // pending here. A text without words gives no lines at all.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// A paragraph is kept together on a page.
void place_paragraph(PageFlow& flow, const QString& text) {
    const QStringList lines = wrapped(flow.document(), text);
    // A height of 0 moves nothing: this call only opens a new page when the whole paragraph does
    // not fit. The lines below then each take their own pitch in the room thus secured.
    flow.take(0, line_pitch * static_cast<double>(lines.size()));
    for (const QString& line : lines)
        draw_lines(flow.document(), {line}, flow.take(line_pitch));
}

// The most a table keeps together: what fits on a page below its heading.
constexpr double page_of_rows = page_bottom - first_line_y - heading_pitch;

// The room a table asks to be kept together with what stands above it.
double table_keep(const std::vector<QStringList>& table) {
    // The cap lets a long table start right below its heading on a fresh page. Without it the full
    // height would never fit there, and place_table would open yet another page and leave the
    // heading behind on its own.
    return std::min(line_pitch * static_cast<double>(table.size()), page_of_rows);
}

// A table that fits on a page is kept together; a longer one continues on the next page, its
// header again at the top.
void place_table(PageFlow& flow, const std::vector<QStringList>& table,
                 const ColumnAligns& aligns) {
    ReportDocument& document = flow.document();
    // Measured once over the whole table, so the columns stay in the same place on each page it
    // runs over. The table needs at least one row, as the first is drawn as header.
    const std::vector<double> ends = column_ends(document, table);
    draw_table_row(document, table.front(), flow.take(line_pitch, table_keep(table)), ends, true,
                   aligns);
    // Read after the header has taken its line, because that take may itself open a page. Read
    // earlier, the first row would then get a second header.
    int page = flow.page();
    for (std::size_t r = 1; r < table.size(); ++r) {
        double y = flow.take(line_pitch);
        // The line just taken is the top one of the new page. The repeated header gets it, and the
        // row moves to the line below.
        if (flow.page() != page) {
            draw_table_row(document, table.front(), y, ends, true, aligns);
            y = flow.take(line_pitch);
            page = flow.page();
        }
        draw_table_row(document, table[r], y, ends, false, aligns);
    }
}

// Label and value, one pair a line.
void place_pairs(PageFlow& flow, const std::vector<QStringList>& pairs) {
    ReportDocument& document = flow.document();
    // One measurement lines up the values below each other. Pairs are not kept together: a long
    // list runs on to the next page without a repeated heading.
    const std::vector<double> ends = column_ends(document, pairs);
    for (const QStringList& pair : pairs)
        draw_table_row(document, pair, flow.take(line_pitch), ends, false,
                       {Align::left, Align::left});
}

// Name, kind and the last column, "Beschikbaar", are texts; the numbers in between align right.
// Counting from both ends suits the tables of six and of eight columns alike. At least two columns
// are needed.
ColumnAligns exit_aligns(std::size_t columns) {
    ColumnAligns aligns(columns, Align::right);
    aligns.front() = Align::left;
    aligns[1] = Align::left;
    aligns.back() = Align::left;
    return aligns;
}

// The width follows escape_column_titles, but the text columns are found by position, so a column
// added at the end shifts them.
ColumnAligns escape_aligns() {
    ColumnAligns aligns(static_cast<std::size_t>(escape_column_titles().size()), Align::right);
    aligns.front() = Align::left;
    aligns[aligns.size() - 2] = Align::left; // bepalend
    aligns.back() = Align::left;             // voldoet
    return aligns;
}

void place_timeline(PageFlow& flow, const EscapeSheet& sheet, QChar separator, bool paint) {
    // Asking for least_picture_height moves the heading to a new page when too little is left, as
    // the picture gets only the rest of the page it starts on.
    place_heading(flow, QStringLiteral("Tijdlijn per variant"),
                  sheet.bars.empty() ? line_pitch : least_picture_height);
    if (sheet.bars.empty()) {
        // Bars are missing for two reasons: the data cannot be used, or it can but no variant has
        // an RSET. The problems tell which.
        place_paragraph(flow, sheet.problems.isEmpty()
                                  ? QStringLiteral("Geen tijdlijn: geen enkele variant heeft een "
                                                   "RSET.")
                                  : QStringLiteral("Geen tijdlijn: de ontvluchtingsgegevens zijn "
                                                   "nog niet bruikbaar."));
        return;
    }
    // y is the baseline of a next line, so the free area begins one pitch above it.
    const double top = flow.y() - line_pitch;
    const double height = page_bottom - top;
    // The width is twice the height, up to 277: a height of 100 gives 200, a height of 150 gives
    // 277.
    const QRectF area(left_margin, top, std::min(277.0, 2 * height), height);
    // The room is claimed before the test on `paint`, so a count and a real drawing use the page
    // alike.
    flow.take(height);
    if (!paint)
        return;
    // The function handed to the document refers to this local, so it may only be called before
    // place_timeline returns.
    const TimelinePicture picture{sheet.bars, chart_pixels(area.size()), separator};
    flow.document().picture(
        [&picture](QPainter& painter, const QRectF& target) {
            paint_timeline_picture(picture, painter, target);
        },
        area);
}

// The sheet on pages of `document`; without `paint` the timeline only takes its room, which is
// all a count of the pages needs.
void lay_out(ReportDocument& document, const EscapeSheet& sheet, QChar separator, bool paint) {
    PageFlow flow(document);
    // Room for two lines is asked along with the heading; the rest of the list may continue on the
    // next page.
    place_heading(flow, QStringLiteral("Invoer"), 2 * line_pitch);
    place_pairs(flow, sheet.inputs);
    flow.gap();

    place_heading(flow, QStringLiteral("Uitgangen"), table_keep(sheet.exits));
    // The first row is the header, so one row means that there are no exits.
    if (sheet.exits.size() > 1)
        place_table(flow, sheet.exits,
                    exit_aligns(static_cast<std::size_t>(sheet.exits.front().size())));
    else
        place_paragraph(flow, QStringLiteral("Er is geen uitgang opgegeven."));
    for (const QString& line : sheet.capacity_lines)
        place_paragraph(flow, line);
    flow.gap();

    place_heading(flow, QStringLiteral("Methode"), 2 * line_pitch);
    for (const QString& paragraph : sheet.method_paragraphs)
        place_paragraph(flow, paragraph);
    flow.gap();

    // With usable data the heading moves along with the escape table, up to a page of it; with
    // problems it only needs the first two lines of the explanation.
    place_heading(flow, QStringLiteral("Benodigde vluchttijd (RSET) per variant"),
                  sheet.problems.isEmpty() ? table_keep(sheet.escape_table) : 2 * line_pitch);
    if (!sheet.problems.isEmpty()) {
        place_paragraph(flow, QStringLiteral("De ontvluchtingsgegevens zijn nog niet bruikbaar "
                                             "voor de berekening; daarom staat hier geen RSET:"));
        for (const QString& problem : sheet.problems)
            place_paragraph(flow, QStringLiteral("- ") + problem);
    } else {
        place_table(flow, sheet.escape_table, escape_aligns());
        for (const QString& note : sheet.escape_notes)
            place_paragraph(flow, note);
    }
    flow.gap();

    place_timeline(flow, sheet, separator, paint);
}

} // namespace

EscapeSheet escape_sheet(const Project& project) {
    EscapeSheet sheet;
    const std::optional<EvacuationData>& data = project.evacuation.data();
    // The empty sheet is for direct callers; escape_page_count and draw_escape_pages ask has_data
    // before they come here.
    if (!data)
        return sheet;
    const QChar separator = project.state.decimal_separator;
    const evacuation::CheckedEvacuation checked = evacuation::check_evacuation(*data);
    sheet.inputs = input_rows(*data, separator);
    sheet.exits = exit_rows(*data, separator);
    sheet.method_paragraphs = method_paragraphs(data->method, separator);
    sheet.problems = checked.problems;
    // What was entered is already in the sheet by now, so it is printed even when nothing can be
    // calculated. Missing inputs must come with at least one problem: lay_out goes by the problems
    // alone, and without any it would hand place_table an escape table that has no header row.
    if (!checked.inputs)
        return sheet;
    sheet.capacity_lines = capacity_lines(*data, *checked.inputs, separator);
    // One object answers for all variants, instead of a separate check per row.
    const BelongingResults belonging(project);
    const std::vector<EscapeRow> rows = escape_rows(project, belonging, checked.inputs);
    // The titles go in first: escape_notes skips this row and place_table repeats it on a
    // following page.
    sheet.escape_table.push_back(escape_column_titles());
    for (const EscapeRow& row : rows)
        sheet.escape_table.push_back(escape_row_texts(row, checked.inputs, separator));
    // The notes depend on empty RSET cells, so the table must be complete before this call.
    sheet.escape_notes = escape_notes(sheet.escape_table);
    sheet.bars = escape_timeline(rows, *checked.inputs);
    return sheet;
}

int escape_page_count(const Project& project) {
    if (!project.evacuation.has_data())
        return 0;
    // Nothing else draws on the scratch document, so its counter at the end is the number of pages
    // of this part. An empty header will do, since the document is thrown away.
    ReportDocument scratch{ReportHeader{}};
    lay_out(scratch, escape_sheet(project), project.state.decimal_separator, false);
    return scratch.page_counter;
}

// Adds to the pages the document already has: the PageFlow in lay_out begins with a new page.
void draw_escape_pages(ReportDocument& document, const Project& project) {
    if (!project.evacuation.has_data())
        return;
    lay_out(document, escape_sheet(project), project.state.decimal_separator, true);
}

} // namespace quarvelix
