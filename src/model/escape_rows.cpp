/*
 * Builds the escape table in two steps: rows of values first, then the texts of one row.
 * escape_rows pairs the named variants with their times and, given evacuation data, an escape
 * time. escape_row_texts then fills a list as long as escape_column_titles, by fixed index, so a
 * change in the order of the titles must be made in its indices too. Pass both functions the same
 * inputs: a row keeps the calculated result, not the delays shown beside it.
 */
#include "model/escape_rows.hpp"

#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "model/result_identity.hpp"
#include "model/result_rows.hpp"
#include "model/variant_escape.hpp"

namespace quarvelix {

namespace {

// Only a missing value gives an empty text; 0 is a value and is printed.
QString tenths(std::optional<double> seconds, QChar separator) {
    return seconds ? format_fixed(*seconds, 1, separator) : QString();
}

QString whole(std::optional<int> seconds) {
    return seconds ? QString::number(*seconds) : QString();
}

} // namespace

std::vector<EscapeRow> escape_rows(const Project& project, const BelongingResults& belonging,
                                   const std::optional<evacuation::EscapeInputs>& inputs) {
    std::vector<EscapeRow> rows;
    for (const int column : named_columns(project)) {
        // The variable row does not hide the namespace in row::variant_name, because a name before
        // :: is never looked up as a variable.
        EscapeRow row{column, project.rekengrid.cell(column, row::variant_name).trimmed(),
                      variant_times(project, column, belonging), std::nullopt};
        if (row.times && inputs)
            row.escape = evacuation::escape_time(*inputs, *row.times);
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList escape_column_titles() {
    return {QStringLiteral("Variant"),   QStringLiteral("Detectie (s)"),
            QStringLiteral("Alarm (s)"), QStringLiteral("Reactie (s)"),
            QStringLiteral("Lopen (s)"), QStringLiteral("Doorstroming (s)"),
            QStringLiteral("RSET (s)"),  QStringLiteral("ASET (s)"),
            QStringLiteral("Marge (s)"), QStringLiteral("Bepalend"),
            QStringLiteral("Voldoet")};
}

QStringList escape_row_texts(const EscapeRow& row,
                             const std::optional<evacuation::EscapeInputs>& inputs,
                             QChar separator) {
    // Every text starts empty, so each early return below leaves the remaining columns blank.
    QStringList texts(escape_column_titles().size(), QString());
    texts[0] = row.name;
    if (!row.times)
        return texts;
    texts[1] = whole(row.times->detection_s);
    texts[7] = whole(row.times->aset_s);
    if (!inputs || !row.escape)
        return texts;
    const evacuation::Movement& moved = row.escape->movement;
    // Chooses texts 3 and 4 together, so that both belong to the same bound.
    const bool queue = moved.governing == evacuation::Governing::wachtrij;
    texts[2] = tenths(inputs->alarm_delay_s, separator);
    texts[3] = tenths(queue ? inputs->pre_movement_p1_s : inputs->pre_movement_p99_s, separator);
    texts[4] = tenths(queue ? moved.first_s : moved.last_s, separator);
    texts[5] = tenths(moved.door_s, separator);
    texts[6] = tenths(row.escape->rset_s, separator);
    texts[8] = tenths(row.escape->margin_s, separator);
    texts[9] = row.escape->rset_s ? evacuation::governing_text(moved.governing) : QString();
    texts[10] = row.escape->passes ? QStringLiteral("ja") : QStringLiteral("nee");
    return texts;
}

} // namespace quarvelix
