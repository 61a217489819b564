/*
 * Builds the path and the text lines of a variant's tab-separated step file, without writing the
 * file itself. step_file_lines puts the header first and adds one line for each step whose values
 * are all finite.
 */
#include "model/step_file.hpp"

#include "input/numbers.hpp"
#include "input/paths.hpp"
#include "input/text.hpp"

#include <cmath>

namespace quarvelix {

namespace {
// The labels stand in the order of the values in a step line; moving one puts it above the wrong
// column. Their uneven spaces go into the file as they are.
const QStringList header_labels{
    QStringLiteral("#tijd [min]"),     QStringLiteral("Qbrand [MW] "),
    QStringLiteral("rookvrij [m]"),    QStringLiteral("Rtemp [ºC]"),
    QStringLiteral("RD1.7 []    "),    QStringLiteral("RDdrl10 []  "),
    QStringLiteral("Rookdh [1/m]"),    QStringLiteral("Dveilig [m]"),
    QStringLiteral("Homotemp [ºC]"),   QStringLiteral(" Homodh [1/m]"),
    QStringLiteral("Rdebiet [kg/s]"),  QStringLiteral("Rmassa [kg]     "),
    QStringLiteral("Erook [MJ]"),      QStringLiteral("Qwand [MJ]"),
    QStringLiteral("Maxflux [kW/m2]"), QStringLiteral("Ahelp []"),
    QStringLiteral("Mnarot [kg/s]"),   QStringLiteral("Gevlrdeb [kg/s]"),
    QStringLiteral("Tpluim [C]"),
};
// A variant name comes from the project file: separators and control characters in it must
// not move the file out of the project's folder or give it an unusable name.
QString file_name_part(const QString& text) {
    // Replaces character by character, so the length stays the same: "a/b\c" becomes "a_b_c".
    QString part = text;
    for (QChar& ch : part) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') ||
            ch.category() == QChar::Other_Control)
            ch = QLatin1Char('_');
    }
    return part;
}
} // namespace

QString step_file_path(const QString& last_project_folder, const QString& project_path,
                       const std::string& variant_name) {
    const QString project_name =
        project_path.isEmpty() ? QString() : before_first_dot(file_name_of(project_path));
    // Nothing is put between folder and name, so the folder has to end in its own separator.
    // Without a project path the file name starts with '_'.
    return last_project_folder + project_name + QLatin1Char('_') +
           file_name_part(trim_white(QString::fromStdString(variant_name))) +
           QStringLiteral(".txt");
}

// The last label is followed by a tab too, just as the last value of each line is.
QString step_file_header() {
    QString header;
    for (const QString& label : header_labels)
        header += label + QLatin1Char('\t');
    return header;
}

QString step_file_line(const engine::StepLine& line, QChar separator) {
    QString text;
    for (const double value : line.values) {
        // One value that is not finite drops the whole line, as a gap would shift the later values
        // under other labels.
        if (!std::isfinite(value))
            return {};
        text += format_fixed(value, 3, separator) + QLatin1Char('\t');
    }
    return text;
}

QStringList step_file_lines(const std::vector<engine::StepLine>& lines, QChar separator) {
    // The header makes the result at least one line long. Since steps can be dropped, a line's
    // place in the list does not give its step number.
    QStringList text{step_file_header()};
    for (const engine::StepLine& line : lines) {
        const QString formatted = step_file_line(line, separator);
        if (!formatted.isEmpty())
            text.append(formatted);
    }
    return text;
}

} // namespace quarvelix
