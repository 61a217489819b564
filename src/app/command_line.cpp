/*
 * Handles every start of the program whose first argument begins with two dashes. run_command_line
 * picks the action; --bereken goes through parse_bereken and run_bereken to calculate_and_write,
 * and the study commands go to run_study_command. One Project and one SeriesStore are passed along
 * by reference: the calculation fills them, and the tables, the saved project, the text export and
 * the PDF are then made from them, the PDF last. Results go to out, error lines and failures to
 * err. A failed output does not stop the ones after it, but it does change the exit status.
 */
#include "app/command_line.hpp"

#include "app/study_command.hpp"
#include "evacuation/escape_time.hpp"
#include "evacuation/evacuation_checks.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/messages.hpp"
#include "input/numbers.hpp"
#include "input/project.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "input/version.hpp"
#include "model/calculate.hpp"
#include "model/parallel.hpp"
#include "model/result_rows.hpp"
#include "model/variant_escape.hpp"
#include "reports/pdf_file.hpp"
#include "reports/report_assembly.hpp"
#include "reports/text_export.hpp"

#include <QDir>
#include <QFile>
#include <array>
#include <charconv>
#include <optional>

namespace quarvelix {

namespace {

// Parses the options after --bereken; nullopt (with a message) on a usage error.
std::optional<BerekenArguments> parse_bereken(const QStringList& arguments, QTextStream& err) {
    BerekenArguments parsed;
    // Takes the index by reference and moves it onto the value, so that the loop's own ++i then
    // steps past it. With --bereken --uitvoer map p.vul, i goes from 1 to 2, "map" is returned and
    // the loop goes on at 3. The value is taken as it stands, even when it starts with two dashes.
    const auto value_of = [&](int& i) -> std::optional<QString> {
        if (i + 1 >= arguments.size()) {
            err << QStringLiteral("Optie ") << arguments[i] << QStringLiteral(" mist een waarde\n");
            return std::nullopt;
        }
        return arguments[++i];
    };
    // Starts at 1 because run_command_line has already matched argument 0, --bereken.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        std::optional<QString> value;
        if (option == QStringLiteral("--stapbestand")) {
            parsed.step_file = true;
            continue;
        }
        // An option with a value has to be named both here and in the chain below. If it is only
        // here, its value ends up in the check on the decimal separator.
        if (option == QStringLiteral("--uitvoer") || option == QStringLiteral("--opslaan") ||
            option == QStringLiteral("--rapport") || option == QStringLiteral("--tekst") ||
            option == QStringLiteral("--decimaalteken")) {
            value = value_of(i);
            if (!value)
                return std::nullopt;
        } else if (option.startsWith(QStringLiteral("--")) || !parsed.project.isEmpty()) {
            // A second file name also lands here, because parsed.project is filled by then.
            err << QStringLiteral("Onbekende optie of extra argument: ") << option << '\n';
            return std::nullopt;
        } else {
            parsed.project = option;
            continue;
        }
        // The last two branches are reached only for --decimaalteken, since the other four options
        // are tested first. When an option is given twice, the later value replaces the earlier
        // one.
        if (option == QStringLiteral("--uitvoer"))
            parsed.output_folder = *value;
        else if (option == QStringLiteral("--opslaan"))
            parsed.save_as = *value;
        else if (option == QStringLiteral("--rapport"))
            parsed.report = *value;
        else if (option == QStringLiteral("--tekst"))
            parsed.text_export = *value;
        else if (*value == QStringLiteral(",") || *value == QStringLiteral("."))
            parsed.separator = value->at(0);
        else {
            err << QStringLiteral("Het decimaalteken moet , of . zijn, niet: ") << *value << '\n';
            return std::nullopt;
        }
    }
    // Can only be tested after the loop, because the project may stand before, between or after
    // the options.
    if (parsed.project.isEmpty()) {
        err << QStringLiteral("Geen projectbestand opgegeven\n");
        return std::nullopt;
    }
    return parsed;
}

// One field of a tab-separated line: tabs and line breaks become one blank each.
QString tsv_field(QString text) {
    // Each character is replaced one for one, so a CR LF pair becomes two blanks. The text is a
    // copy, so the caller's string keeps its line breaks.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The %.17g form with a point, whatever the locale.
void append_number(std::string& text, double value) {
    // At 17 significant digits a double takes at most 24 characters (sign, point, 17 digits and an
    // exponent such as e-308), so 40 is enough and the error code needs no test. Seventeen digits
    // also let a reader get back exactly the same double: 0.1 is written as 0.10000000000000001.
    std::array<char, 40> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 17);
    // to_chars writes no closing zero byte; result.ptr, one past the last character, marks the
    // end.
    text.append(buffer.data(), result.ptr);
}

// One line per named column. The values follow the order of shown_result_rows and then
// hidden_result_rows, so the header has to list the row numbers in that same order; a change to
// either list shifts the values under the wrong names.
QString results_table(const Project& project) {
    QString table = QStringLiteral("kolom\tnaam\trij31\trij32\trij33\trij34\trij35\trij45\trij50\t"
                                   "rij51\trij52\trij53\n");
    for (const int c : named_columns(project)) {
        const QString name = project.rekengrid.cell(c, row::variant_name);
        table += QString::number(c) + QLatin1Char('\t') + tsv_field(name);
        for (const int r : shown_result_rows)
            table += QLatin1Char('\t') + tsv_field(project.result_cell(c, r));
        // An event that did not happen in the calculated time has no time, not the engine's
        // far-away instant.
        for (const int r : hidden_result_rows)
            table +=
                QLatin1Char('\t') +
                (event_seconds(project, c, r) ? tsv_field(project.result_cell(c, r)) : QString());
        table += QLatin1Char('\n');
    }
    return table;
}

// The escape time in seconds with one decimal and a point; empty when there is none.
QString tenths(std::optional<double> seconds) {
    return seconds ? format_fixed(*seconds, 1, QLatin1Char('.')) : QString();
}

// The test is on presence, not on the value: 0 seconds gives "0", and only a missing time gives an
// empty field.
QString whole(std::optional<int> seconds) {
    return seconds ? QString::number(*seconds) : QString();
}

// One line of ontvluchting.tsv after kolom and naam. Unusable evacuation data gives only the
// variant's own times; a variant without results that belong to its inputs gives no RSET and
// no verdict.
QStringList escape_fields(const Project& project, int column,
                          const std::optional<evacuation::EscapeInputs>& inputs) {
    // There are two levels of absence: no times at all for the variant, or times in which
    // detection or ASET is missing. Both end as an empty field.
    const std::optional<evacuation::VariantTimes> times = variant_times(project, column);
    const std::optional<int> detection = times ? times->detection_s : std::nullopt;
    const std::optional<int> aset = times ? times->aset_s : std::nullopt;
    // Each return gives exactly 12 fields, matching the header of escape_table after kolom and
    // naam. Here that is detection, 7 empty ones, ASET and 3 empty ones.
    if (!inputs)
        return {whole(detection), {}, {}, {}, {}, {}, {}, {}, whole(aset), {}, {}, {}};
    // Depends on the evacuation data alone, so these times are the same for each variant and can
    // be written even when the variant has no results.
    const evacuation::Movement moved = evacuation::movement(*inputs);
    const QStringList movement_fields{tenths(inputs->alarm_delay_s),
                                      tenths(inputs->pre_movement_p1_s),
                                      tenths(inputs->pre_movement_p99_s),
                                      tenths(moved.first_s),
                                      tenths(moved.last_s),
                                      tenths(moved.door_s)};
    // 1 empty detection field, 6 movement fields and 5 empty ones: 12 again.
    if (!times)
        return QStringList{QString()} + movement_fields + QStringList(5, QString());
    // The governing part is written only when there is an RSET to govern, while the verdict is
    // written in either case.
    const evacuation::EscapeTime escape = evacuation::escape_time(*inputs, *times);
    return QStringList{whole(detection)} + movement_fields +
           QStringList{tenths(escape.rset_s), whole(aset), tenths(escape.margin_s),
                       escape.rset_s ? evacuation::governing_text(moved.governing) : QString(),
                       escape.passes ? QStringLiteral("ja") : QStringLiteral("nee")};
}

QString escape_table(const Project& project,
                     const std::optional<evacuation::EscapeInputs>& inputs) {
    // The 14 names are kolom, naam and the 12 fields of escape_fields, in the same order. A new
    // field needs a place here and in all three returns there.
    QString table = QStringLiteral(
        "kolom\tnaam\tdetectie_s\talarm_s\treactie_p1_s\treactie_p99_s\tlopen_eerste_s\t"
        "lopen_laatste_s\tdoorstroming_s\trset_s\taset_s\tmarge_s\tbepalend\tvoldoet\n");
    for (const int c : named_columns(project))
        table += QString::number(c) + QLatin1Char('\t') +
                 tsv_field(project.rekengrid.cell(c, row::variant_name)) + QLatin1Char('\t') +
                 escape_fields(project, c, inputs).join(QLatin1Char('\t')) + QLatin1Char('\n');
    return table;
}

// The project's evacuation data as the escape time uses it; what it cannot use becomes error
// lines of the evacuation data.
std::optional<evacuation::EscapeInputs> usable_evacuation(Project& project) {
    // Without evacuation data the result is empty and no error line is added. Otherwise the
    // problems go into project.errors, so this has to run before the error lines are printed or
    // written to a file.
    const std::optional<EvacuationData>& data = project.evacuation.data();
    if (!data)
        return std::nullopt;
    const evacuation::CheckedEvacuation checked = evacuation::check_evacuation(*data);
    for (const QString& problem : checked.problems)
        project.errors.add_evacuation_problem(problem);
    return checked.inputs;
}

// Gives the lines without a header, because err gets them bare; write_output_folder puts the
// header in front for fouten.tsv.
QString error_lines(const ErrorList& errors) {
    QString lines;
    for (const ErrorLine& line : errors.lines)
        lines += QString::number(line.column) + QLatin1Char('\t') + QString::number(line.row) +
                 QLatin1Char('\t') + tsv_field(line.message) + QLatin1Char('\t') +
                 grid_code(line.grid) + QLatin1Char('\n');
    return lines;
}

// Through tsv_field a message of several lines stays on one line, so the number of lines in the
// file equals the number of messages.
QString messages_text(const QStringList& messages) {
    QString text;
    for (const QString& message : messages)
        text += tsv_field(message) + QLatin1Char('\n');
    return text;
}

// Written byte by byte: a run writes millions of numbers.
QByteArray series_table(const Project& project, const SeriesStore& store, int column) {
    // After sample come 13 names, for slots 1 to 13. The inner loop writes slots 1 to kSlots - 1,
    // so the header has to change along with the number of slots. Slot 0 is not written.
    std::string table = "sample\ttijd_s\ttijd_min\tQ_MW\trookvrij_m\tTrook_C\tpluimdebiet_kg_s\t"
                        "Thom_K\tzicht_hom_m\tslot9\tRd_1_m\tRdD\tveilig_m\tTpluim_C\n";
    // The handle is kept in a local variable because samples refers to what it points to.
    const SharedSamples series = store.series(project, column);
    const Samples& samples = *series;
    // The smaller of the two counts, so the loop never reads past the end of the samples, even
    // when the store names a larger number for this variant.
    const int count =
        std::min<int>(store.samples_per_variant(project, column), static_cast<int>(samples.size()));
    // Only an estimate that avoids repeated growth, not a limit: the string still grows when the
    // numbers turn out longer.
    table.reserve(table.size() + static_cast<std::size_t>(count) * engine::kSlots * 24);
    for (int i = 0; i < count; ++i) {
        table += std::to_string(i);
        for (int slot = 1; slot < engine::kSlots; ++slot) {
            table += '\t';
            append_number(table,
                          samples[static_cast<std::size_t>(i)][static_cast<std::size_t>(slot)]);
        }
        table += '\n';
    }
    return QByteArray::fromStdString(table);
}

bool write_utf8(const QString& path, const QString& text) {
    return write_file_safely(path, text.toUtf8());
}

// Holds references, so it must not outlive the objects it is built from; both callers make it
// inside the call that uses it. It is filled by position, which fixes the order of the members.
// After a failed open the last two are left out and keep their defaults.
struct RunReport {
    const Project& project;
    const SeriesStore& store;
    const QStringList& messages;
    const std::vector<int>& series_columns;
    unsigned workers = 0;
    std::optional<evacuation::EscapeInputs> escape{}; // when the evacuation data is usable
};

// Returns true only when the folder exists and every file was written. If the folder cannot be
// made, nothing is tried; after that, each file is tried whatever happened to the others.
bool write_output_folder(const QString& folder, const RunReport& report, QTextStream& err) {
    if (!QDir().mkpath(folder)) {
        err << QStringLiteral("De uitvoermap kan niet worden aangemaakt: ") << folder << '\n';
        return false;
    }
    const QDir dir(folder);
    bool ok =
        write_utf8(dir.filePath(QStringLiteral("resultaten.tsv")), results_table(report.project));
    // The write stands before "&& ok" on purpose. The other way round, && would skip this file as
    // soon as an earlier one had failed. The same holds for the writes below.
    ok = write_utf8(dir.filePath(QStringLiteral("fouten.tsv")),
                    QStringLiteral("kolom\trij\tomschrijving\ttabel\n") +
                        error_lines(report.project.errors)) &&
         ok;
    ok =
        write_utf8(dir.filePath(QStringLiteral("meldingen.txt")), messages_text(report.messages)) &&
        ok;
    // The test is on the presence of data, not on its being usable. With unusable data
    // report.escape is empty and the file is still written, with only the variants' own times.
    if (report.project.evacuation.has_data())
        ok = write_utf8(dir.filePath(QStringLiteral("ontvluchting.tsv")),
                        escape_table(report.project, report.escape)) &&
             ok;
    // Formatting millions of numbers is the slow part: it runs on all cores, a batch of
    // columns at a time to bound the memory, and the files are written in order.
    const std::vector<int>& columns = report.series_columns;
    constexpr std::size_t batch = 32;
    for (std::size_t first = 0; first < columns.size(); first += batch) {
        // The last batch may be smaller: 70 columns go as 32, 32 and 6. With no columns the loop
        // does not run and no series file is written.
        const std::size_t count = std::min(batch, columns.size() - first);
        // Sized before the threads start, so that each one fills only its own element and the
        // vector never moves; no lock is needed for it.
        std::vector<QByteArray> tables(count);
        parallel_for(count, thread_count(count, report.workers), [&](std::size_t i) {
            tables[i] = series_table(report.project, report.store, columns[first + i]);
        });
        for (std::size_t i = 0; i < count; ++i)
            ok = write_file_safely(
                     dir.filePath(QStringLiteral("reeks_%1.tsv").arg(columns[first + i])),
                     tables[i]) &&
                 ok;
    }
    // One line for the whole folder, however many files failed.
    if (!ok)
        err << QStringLiteral("Het schrijven in de uitvoermap is mislukt: ") << folder << '\n';
    return ok;
}

// The overview and per-variant pages, as "pdf" builds them without figure files, each variant
// followed by its sections; the charts are drawn from the series, no chart page is made.
bool write_report(const QString& path, Project& project, SeriesStore& store, Messages& messages,
                  QChar separator) {
    ReportParts parts;
    parts.options = {true, true, false};
    parts.series = &store;
    try {
        // The PDF is built completely in memory before the file is touched, so a PdfError leaves
        // whatever was already at the path as it was.
        const QByteArray bytes =
            build_report(project, report_header_of(project.state, version_code), parts, messages,
                         {&store, separator});
        return write_file_safely(path, bytes);
    } catch (const PdfError&) {
        // Gives the same result as a failed write, so the caller reports both in one way.
        // Exceptions of another type pass through.
        return false;
    }
}

// The reason of a failed open or save on a line of its own: the line before stays the fixed
// text that scripts look for, and meldingen.txt keeps only the message itself.
void reason_line(QTextStream& err, FileProblem problem) {
    if (problem != FileProblem::none)
        err << QStringLiteral("Reden: ") << problem_text(problem) << '\n';
}

// Opens the project and hands it to calculate_and_write. A separator on the command line goes
// before the default one, and it is set before opening because Project takes it when it is made.
int run_bereken(const BerekenArguments& arguments, QChar default_separator, QTextStream& out,
                QTextStream& err, unsigned workers) {
    const QChar separator = arguments.separator.value_or(default_separator);
    Project project(separator);
    SeriesStore store;
    StderrMessages messages(&err);
    const std::vector<int> no_series;

    FileOutcome opened;
    if (!open_project_file(project, arguments.project, &opened)) {
        // A fresh project replaces the one that failed to open, so the tables below cannot show
        // anything that was read before the failure.
        project = Project(separator);
        messages.show_message(QStringLiteral("Het openen van bestand: ") + arguments.project +
                              QStringLiteral(" is mislukt"));
        reason_line(err, opened.problem);
        // Even now the results table is printed and the output folder is filled if one was asked
        // for, so a script finds its files. The exit status stays not_opened, whatever comes of
        // that writing.
        out << results_table(project);
        if (!arguments.output_folder.isEmpty())
            write_output_folder(arguments.output_folder,
                                {project, store, messages.shown, no_series}, err);
        return exit_status::not_opened;
    }
    // The project did open, but parts of it gave problems. The calculation goes on; each problem
    // is shown as a message, and a message keeps the exit status from being calculated.
    for (const QString& problem : opened.section_problems)
        messages.show_message(problem);
    return calculate_and_write(project, store, messages, arguments, out, err, workers);
}

} // namespace

int calculate_and_write(Project& project, SeriesStore& store, StderrMessages& messages,
                        const BerekenArguments& arguments, QTextStream& out, QTextStream& err,
                        unsigned workers) {
    // Comes before the calculation, so that no variant is passed over on the strength of results
    // it already had.
    mark_all_for_recalculation(project);
    CalculateOptions options;
    options.write_step_file = arguments.step_file;
    options.threads = workers;
    const CalculateOutcome outcome = calculate_all_variants(project, store, messages, options);
    // Has to come before the error lines are written below, because it adds its own lines to
    // project.errors.
    const std::optional<evacuation::EscapeInputs> escape = usable_evacuation(project);

    out << results_table(project);
    // The table is flushed before the error lines are sent, so that the two do not mix when both
    // streams end up in the same place.
    out.flush();
    err << error_lines(project.errors);
    err.flush();

    bool failed_output = false;
    // Series files are written only for the columns that this run calculated, whereas
    // results_table lists each named column.
    if (!arguments.output_folder.isEmpty())
        failed_output = !write_output_folder(
            arguments.output_folder,
            {project, store, messages.shown, outcome.calculated_columns, workers, escape}, err);

    bool failed_save = false;
    FileOutcome saved;
    // The save is tried only when a path was given. When it fails, the text export and the report
    // are still made.
    if (!arguments.save_as.isEmpty() && !save_project_file(project, arguments.save_as, &saved)) {
        err << QStringLiteral("Het opslaan van bestand: ") << arguments.save_as
            << QStringLiteral(" is mislukt\n");
        reason_line(err, saved.problem);
        failed_save = true;
    }
    // The text export first: the report's per-variant pages clear the calculated flags.
    const auto failed = [&](const QString& path) {
        // The writers return only true or false, so the reason is looked up afterwards from the
        // path. The result is always true and is assigned only after a failure, so a later success
        // cannot clear failed_save.
        err << QStringLiteral("Het opslaan van bestand: ") << path
            << QStringLiteral(" is mislukt\n");
        reason_line(err, save_problem(path, false));
        return true;
    };
    RecordingMessages write_failures; // reported as one line each below, not as messages
    if (!arguments.text_export.isEmpty() &&
        !write_text_export(arguments.text_export, project, store, write_failures))
        failed_save = failed(arguments.text_export);
    // Unlike the text export, the report gets the run's own messages, so anything it shows there
    // counts in the test below.
    if (!arguments.report.isEmpty() &&
        !write_report(arguments.report, project, store, messages, project.state.decimal_separator))
        failed_save = failed(arguments.report);

    // Worked out last, because the evacuation check and the report can still add to these lists.
    // One unusable evacuation value is enough for exit status 1, even when every file was written.
    const bool clean = project.errors.empty() && messages.shown.isEmpty();
    return clean && !failed_save && !failed_output ? exit_status::calculated : exit_status::errors;
}

// Gives code outside this file the same lines that --bereken prints, since error_lines itself is
// local to it.
QString error_lines_text(const ErrorList& errors) {
    return error_lines(errors);
}

// Goes to out for --help and to err after a usage error. The options of --bereken are listed here
// by hand, so a change in parse_bereken needs one here as well.
QString usage_text() {
    return QStringLiteral(
        "Gebruik:\n"
        "  quarvelix [PROJECT.vul]                    het programma met venster\n"
        "  quarvelix --bereken PROJECT.vul [opties]   berekenen zonder venster\n"
        "      --uitvoer MAP          schrijf resultaten.tsv, fouten.tsv, meldingen.txt en\n"
        "                             reeks_<kolom>.tsv in MAP (met ontvluchtingsgegevens\n"
        "                             ook ontvluchting.tsv)\n"
        "      --opslaan UIT.vul      sla het project daarna op in UIT.vul (versie 1.2)\n"
        "      --stapbestand          schrijf per variant het tijdreeksbestand (naast het "
        "project)\n"
        "      --rapport RAPPORT.pdf  schrijf daarna het PDF-rapport (overzicht en een blad per\n"
        "                             variant)\n"
        "      --tekst UIT.txt        schrijf daarna de tekstuitvoer voor spreadsheets\n"
        "                             (Windows-1252, CR LF)\n"
        "      --decimaalteken , | .  decimaalteken voor deze berekening (standaard: dat van\n"
        "                             de systeeminstellingen)\n"
        "  quarvelix --studie STUDIE.json [opties]    een studie op een basisvariant (JSON)\n"
        "      soort \"reeks\": nieuwe varianten na de laatste kolom, daarna als --bereken\n"
        "      soort \"zoeken\": de kleinste waarde die de eis haalt; zoeken.tsv en op de\n"
        "                             laatste regel: minimum<tab>waarde (of - als de eis\n"
        "                             nergens wordt gehaald, afsluitcode 1)\n"
        "      soort \"onzekerheid\": monsters uit een Latin hypercube; in MAP monsters.tsv,\n"
        "                             samenvatting.tsv, kans.tsv, gevoeligheid.tsv en\n"
        "                             banden.tsv (banden op 1 cm en 0,1 graad C); op de\n"
        "                             standaarduitvoer de kans dat de eis wordt gehaald\n"
        "                             met het 95 %-interval\n"
        "      --uitvoer MAP          schrijf de uitvoerbestanden in MAP\n"
        "      --opslaan UIT.vul      sla het project met de nieuwe varianten op in UIT.vul\n"
        "      --deel K/N             (onzekerheid) reken alleen deel K van N (1 <= K <= N)\n"
        "                             en schrijf in MAP wat het samenvoegen nodig heeft\n"
        "      --rapport R.pdf        schrijf het rapport van de studie (reeks: het\n"
        "                             projectrapport van het gegroeide project)\n"
        "      --decimaalteken , | .  decimaalteken voor de geschreven celwaarden\n"
        "  quarvelix --samenvoegen MAP [MAP ...] --uitvoer MAP [--rapport R.pdf]\n"
        "                             voeg de delen van een onzekerheidsstudie samen tot\n"
        "                             dezelfde vijf bestanden (en hetzelfde rapport) als\n"
        "                             een volledige run\n"
        "  quarvelix --help | --versie\n"
        "\n"
        "Afsluitcodes: 0 = berekend zonder fouten of meldingen, 1 = foutregels of meldingen\n"
        "(bij zoeken ook: eis niet gehaald; bij onzekerheid: ongeldige monsters), 2 = het\n"
        "project, het studiebestand of een deel kon niet worden gelezen (bij samenvoegen ook:\n"
        "een deel ontbreekt, staat er dubbel of hoort bij een andere studie), 64 = onjuist\n"
        "gebruik. Een rapport of tekstuitvoer die niet kan worden\n"
        "geschreven geeft een melding en afsluitcode 1.\n");
}

QString version_text() {
    return QStringLiteral("Quarvelix R27c\n");
}

// Looks at all arguments, not only the first, because --rapport may stand anywhere. The
// calculation itself does not need the GUI; the report draws charts.
bool needs_gui_for_run(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--rapport"));
}

// Two dashes are enough, known option or not: --foo is a command line run and ends in the usage
// text, while groot.vul or an option with a single dash is not.
bool is_command_line_run(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.first().startsWith(QStringLiteral("--"));
}

int run_command_line(const QStringList& arguments, QChar default_separator, QTextStream& out,
                     QTextStream& err, unsigned workers) {
    // value(0) gives an empty string for an empty list, where first() may not be called. That
    // empty string then ends up at the unknown option.
    const QString first = arguments.value(0);
    if (first == QStringLiteral("--help")) {
        out << usage_text();
        return exit_status::calculated;
    }
    if (first == QStringLiteral("--versie")) {
        out << version_text();
        return exit_status::calculated;
    }
    if (first == QStringLiteral("--bereken")) {
        const std::optional<BerekenArguments> parsed = parse_bereken(arguments, err);
        if (!parsed) {
            // parse_bereken has already written what was wrong; the usage text follows it.
            err << usage_text();
            return exit_status::usage;
        }
        return run_bereken(*parsed, default_separator, out, err, workers);
    }
    if (first == QStringLiteral("--studie") || first == QStringLiteral("--samenvoegen"))
        return run_study_command(arguments, default_separator, out, err);
    err << QStringLiteral("Onbekende optie: ") << first << '\n' << usage_text();
    return exit_status::usage;
}

} // namespace quarvelix
