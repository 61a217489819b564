/*
 * Runs a study from the command line, or merges the parts of one, and turns the outcome into
 * tables, files and an exit status. run_study_command splits on the first argument: run_merge
 * reads parts back, while run_studie reads the study file and branches on its kind. Series, search
 * and map studies get their project from run_studie; an uncertainty study opens it itself after
 * its own option checks. The opened project travels along as a parameter, and a series or a saved
 * search answer changes it. Options, study and destinations are checked before anything is
 * calculated; results go to `out`, messages to `err`.
 */
#include "app/study_command.hpp"

#include "app/command_line.hpp"
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "input/numbers.hpp"
#include "input/text.hpp"
#include "input/text_file.hpp"
#include "input/version.hpp"
#include "reports/report_document.hpp"
#include "reports/uncertainty_pages.hpp"
#include "studies/design_map.hpp"
#include "studies/design_search.hpp"
#include "studies/study_checks.hpp"
#include "studies/study_file.hpp"
#include "studies/study_runner.hpp"
#include "studies/uncertainty_samples.hpp"
#include "studies/variant_series.hpp"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace quarvelix {

namespace {

// What follows --studie, as parse_studie read it. An empty string means the option was not given;
// `part` is an optional instead, so that an empty --deel can be told apart from a missing one.
struct StudyArguments {
    QString study;
    QString output_folder;
    QString save_as;
    QString report;
    // Kept as text but already checked by parse_studie, so later code may parse it again and use
    // the result without a test.
    std::optional<QString> part; // K/N
    QChar separator;
};

// The header of a study's report: the project as it was read for the study.
ReportHeader study_report_header(const Project& project) {
    return report_header_of(project.state, version_code);
}

// Reports a failure on `err` itself; a caller only has to work the false into its exit status.
bool write_pdf(const QString& path, const QByteArray& pdf, QTextStream& err) {
    if (write_file_safely(path, pdf))
        return true;
    err << QStringLiteral("Het rapport kan niet worden geschreven: ") << path << '\n';
    return false;
}

// An output folder and a report are checked before anything is calculated: a mistake there
// must not cost the whole run. Nothing is made yet, so a refused run leaves nothing behind.
// The folder a path would be made in: the path itself or its nearest existing ancestor.
QFileInfo nearest_existing(const QString& path) {
    // Made absolute first, so that a relative path also has a chain of parents to climb.
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    // Climbs one level at a time: for /data/uit/nieuw with only /data present it ends at /data.
    // The last condition stops the loop when a path is its own parent, which would otherwise
    // repeat for ever.
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return info;
}

// Returns the message for the user, or nullopt when both destinations can be used. An empty path
// means the option was not given and is skipped.
std::optional<QString> unusable_destination(const QString& output_folder, const QString& report) {
    if (!output_folder.isEmpty()) {
        const QFileInfo folder = nearest_existing(output_folder);
        // The nearest existing ancestor can be a plain file, and no folder can be made below a
        // file.
        if (!folder.isDir())
            return QStringLiteral("De uitvoermap %1 kan niet worden gemaakt: %2 is een bestand")
                .arg(output_folder, folder.absoluteFilePath());
        if (!folder.isWritable())
            return QStringLiteral("In de uitvoermap %1 kan niet worden geschreven")
                .arg(output_folder);
    }
    // Unlike the output folder, which is made when needed, the folder of the report must already
    // exist.
    if (!report.isEmpty()) {
        const QFileInfo file(report);
        if (!file.absoluteDir().exists())
            return QStringLiteral("De map van het rapport %1 bestaat niet").arg(report);
        if (file.isDir())
            return QStringLiteral("Het rapport %1 is een map").arg(report);
    }
    return std::nullopt;
}

// What a merge needs to make the report of a part's study: the study file as it ran and the
// project facts of the report's header.
const QString report_facts_file = QStringLiteral("deel_studie.json");

// Returns an empty string on success and the message otherwise, like the writers of the outputs.
// `study` is taken by value because its project path is changed before it is written.
QString write_report_facts(const QString& dir, StudyFile study, const QString& project_path,
                           const ProjectState& state) {
    // An absolute path still names the same project when the merge runs from another working
    // directory.
    study.project = QFileInfo(project_path).absoluteFilePath();
    // The study goes in as a nested object rather than as text, so the file stays one JSON
    // document. A file date that is not valid becomes an empty string, which reads back as a date
    // that is not valid.
    const QJsonObject facts{
        {QStringLiteral("studie"), QJsonDocument::fromJson(study_json(study)).object()},
        {QStringLiteral("projectnaam"), state.project_name},
        {QStringLiteral("omschrijving"), state.description},
        {QStringLiteral("bestandsdatum"),
         state.file_date.isValid() ? state.file_date.toString(Qt::ISODate) : QString()}};
    const QString path = QDir(dir).filePath(report_facts_file);
    if (!write_file_safely(path, QJsonDocument(facts).toJson()))
        return QStringLiteral("Het schrijven van bestand: %1 is mislukt").arg(path);
    return {};
}

// The counterpart of write_report_facts: what uncertainty_report needs besides the merged samples.
struct ReportFacts {
    StudyFile study;
    ReportHeader header;
};

// Gives nullopt when the file cannot be opened, when its study does not parse, or when that study
// is not an uncertainty study. run_merge has one message for all three cases.
std::optional<ReportFacts> read_report_facts(const QString& dir) {
    QFile file(QDir(dir).filePath(report_facts_file));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Text that is not JSON gives an empty object here, so a damaged file is left to parse_study
    // to judge.
    const QJsonObject facts = QJsonDocument::fromJson(file.readAll()).object();
    // parse_study takes the bytes of a study file, so the nested object is turned back into text
    // first.
    const StudyParse parse =
        parse_study(QJsonDocument(facts.value(QStringLiteral("studie")).toObject()).toJson());
    if (!parse.study || !parse.study->onzekerheid)
        return std::nullopt;
    ReportFacts read{*parse.study, {}};
    read.header.project_path = parse.study->project;
    // Must use the same ISO format as write_report_facts, or the date is lost.
    read.header.file_date =
        QDateTime::fromString(facts.value(QStringLiteral("bestandsdatum")).toString(), Qt::ISODate);
    // The version and the print date are those of the merging run, not of the run that calculated
    // the part.
    read.header.version_code = version_code;
    read.header.project_name = facts.value(QStringLiteral("projectnaam")).toString();
    read.header.description = facts.value(QStringLiteral("omschrijving")).toString();
    read.header.print_date = QDateTime::currentDateTime();
    return read;
}

// Turns the arguments into a StudyArguments, or writes one message and returns nullopt at the
// first mistake; run_study_command then adds the usage text. An option given twice keeps its last
// value, but a second study file is refused.
std::optional<StudyArguments> parse_studie(const QStringList& arguments, QChar default_separator,
                                           QTextStream& err) {
    StudyArguments parsed;
    parsed.separator = default_separator;
    // Argument 0 is the command word itself, so reading starts at 1.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const bool takes_value =
            option == QStringLiteral("--uitvoer") || option == QStringLiteral("--opslaan") ||
            option == QStringLiteral("--deel") || option == QStringLiteral("--rapport") ||
            option == QStringLiteral("--decimaalteken");
        if (!takes_value) {
            // An argument without a value is either the study file or a mistake: an unknown
            // option, or a second file once the first is filled in.
            if (option.startsWith(QStringLiteral("--")) || !parsed.study.isEmpty()) {
                err << QStringLiteral("Onbekende optie of extra argument: ") << option << '\n';
                return std::nullopt;
            }
            parsed.study = option;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            err << QStringLiteral("Optie ") << option << QStringLiteral(" mist een waarde\n");
            return std::nullopt;
        }
        // Steps over the value, so the loop does not take it for the study file in the next round.
        const QString value = arguments[++i];
        // The order of this chain matters at its end: the options with a free value come first, so
        // the last two branches are reached for --decimaalteken alone.
        if (option == QStringLiteral("--uitvoer"))
            parsed.output_folder = value;
        else if (option == QStringLiteral("--opslaan"))
            parsed.save_as = value;
        else if (option == QStringLiteral("--deel"))
            parsed.part = value;
        else if (option == QStringLiteral("--rapport"))
            parsed.report = value;
        else if (value == QStringLiteral(",") || value == QStringLiteral("."))
            parsed.separator = value.at(0);
        else {
            err << QStringLiteral("Het decimaalteken moet , of . zijn, niet: ") << value << '\n';
            return std::nullopt;
        }
    }
    if (parsed.study.isEmpty()) {
        err << QStringLiteral("Geen studiebestand opgegeven\n");
        return std::nullopt;
    }
    // An empty --deel is a mistake, not the whole study.
    if (parsed.part && !uncertainty::parse_part(parsed.part->toStdString())) {
        err << QStringLiteral("--deel moet de vorm K/N hebben met 1 <= K <= N, niet: \"")
            << *parsed.part << QStringLiteral("\"\n");
        return std::nullopt;
    }
    // From here on the study path is not empty and `part`, if present, has the form K/N with 1 <=
    // K <= N.
    return parsed;
}

// The project of a study, opened, with its base variant found and checked.
struct OpenedStudy {
    Project project;
    // Column 0 is no variant; it stands for "not found".
    int base_column = 0;
};

// nullopt with the exit status when the study cannot go on.
std::optional<OpenedStudy> open_study_project(const QString& study_path, const StudyFile& study,
                                              QChar separator, QTextStream& err, int& status) {
    // The project gets the separator before the file is opened, so it is in place while the
    // contents are read.
    OpenedStudy opened{Project(separator), 0};
    // The study names its project; the path of the study file goes along to work out where that
    // is.
    const QString path = project_path_of(study_path, study);
    if (!open_project_file(opened.project, path)) {
        err << QStringLiteral("Het openen van bestand: ") << path
            << QStringLiteral(" is mislukt\n");
        status = exit_status::not_opened;
        return std::nullopt;
    }
    // The checks below need the base column, so the variant is looked up first. Each check that
    // fails sets `status` and returns; on success `status` is left as the caller set it.
    opened.base_column = find_variant(opened.project.rekengrid, study.variant);
    if (opened.base_column == 0) {
        err << QStringLiteral("Het studiebestand %1 is onleesbaar: de variant \"%2\" staat niet "
                              "in het project %3\n")
                   .arg(study_path, study.variant, path);
        status = exit_status::not_opened;
        return std::nullopt;
    }
    // Errors in the base variant give the status `errors`, as in a normal calculation. The other
    // refusals here give `not_opened`, because the study or its project cannot be used as it is.
    const BaseCheck check = check_base_variant(opened.project, opened.base_column);
    if (!check.passed()) {
        for (const QString& message : check.messages)
            err << message << '\n';
        // The error lines take the same tab-separated form as those of --bereken.
        err << error_lines_text(check.errors);
        err << QStringLiteral("De variant \"%1\" heeft fouten; de studie is niet uitgevoerd\n")
                   .arg(study.variant);
        status = exit_status::errors;
        return std::nullopt;
    }
    // These checks need the opened project, since they compare the study with its grids; reading
    // the study file alone cannot find such a problem.
    if (const QString refused =
            study_value_problem(study, opened.project.rekengrid, opened.project.ruimtegrid,
                                opened.base_column, separator);
        !refused.isEmpty()) {
        err << QStringLiteral("Het studiebestand %1 is onleesbaar: %2\n").arg(study_path, refused);
        status = exit_status::not_opened;
        return std::nullopt;
    }
    if (const QString refused = study_evacuation_problem(study, opened.project.evacuation.data());
        !refused.isEmpty()) {
        err << QStringLiteral("Het studiebestand %1 is onleesbaar: %2\n").arg(study_path, refused);
        status = exit_status::not_opened;
        return std::nullopt;
    }
    return opened;
}

// Adds a variant for the values of the series and then hands the whole project to the calculation
// of --bereken. The variants that were already in the project are therefore calculated and written
// too.
int run_series(OpenedStudy& opened, const SeriesStudy& series, const StudyArguments& arguments,
               QTextStream& out, QTextStream& err) {
    const AddedColumns added =
        add_series(opened.project, opened.base_column, series.target.row, series_values(series),
                   opened.project.state.decimal_separator);
    // When the columns are refused, the run stops before anything is calculated or saved.
    if (!added.refused.isEmpty()) {
        err << added.refused << '\n';
        return exit_status::errors;
    }
    // The fields not set here keep their defaults; `project` can stay empty because the project is
    // already open.
    BerekenArguments bereken;
    bereken.output_folder = arguments.output_folder;
    bereken.save_as = arguments.save_as;
    bereken.report = arguments.report;
    SeriesStore store;
    StderrMessages messages(&err);
    return calculate_and_write(opened.project, store, messages, bereken, out, err);
}

// Adds the answer as the variant "<base> (minimaal)" (or maximaal) and saves the project. An
// answer in evacuation data belongs to the whole project: its data takes the answer, and a
// variant is added only for rows the answer writes.
bool save_answer(OpenedStudy& opened, const SearchStudy& search, double answer, const QString& path,
                 QTextStream& err) {
    // Trimmed, so that the suffix follows the name directly and not after trailing spaces.
    const QString base =
        trim_spaces(opened.project.rekengrid.cell(opened.base_column, row::variant_name));
    // Splits the answer into grid cells and evacuation values; either can be empty, and the two
    // steps below each handle one of them.
    const StudyVariation variation =
        search_variation(search, answer, opened.project.state.decimal_separator);
    if (!variation.evacuation.empty() && opened.project.evacuation.has_data())
        opened.project.evacuation.set(
            with_evacuation_values(*opened.project.evacuation.data(), variation.evacuation));
    // Without cells there is no column to add; an empty AddedColumns has no refusal, so the
    // project is still saved with its new evacuation data.
    const AddedColumns added =
        variation.cells.empty()
            ? AddedColumns{}
            : add_variant_columns(opened.project, opened.base_column, {variation.cells},
                                  {base + answer_variant_suffix(search.richting)});
    if (!added.refused.isEmpty())
        err << added.refused << '\n';
    // A refusal skips the save, so no file is written without the variant it was asked for. The
    // user then sees the reason first and the failed save after it.
    if (!added.refused.isEmpty() || !save_project_file(opened.project, path)) {
        err << QStringLiteral("Het opslaan van bestand: ") << path
            << QStringLiteral(" is mislukt\n");
        return false;
    }
    return true;
}

// Searches for the value that meets the requirement, then writes table, answer, files and report.
// A problem on the way does not stop the run: it clears `clean`, and the steps after it still go
// on.
int run_search(OpenedStudy& opened, const StudyFile& study, const StudyArguments& arguments,
               QTextStream& out, QTextStream& err) {
    // run_studie comes here for a search study, so `zoeken` is filled.
    const SearchStudy& search = *study.zoeken;
    const VariantRunner runner(opened.project, opened.base_column);
    const SearchOutcome outcome =
        design_search(runner, search, opened.project.state.decimal_separator);
    bool clean = true;
    // Points that could not be calculated are named one by one. They make the exit status 1, even
    // when an answer was found from the others.
    for (const SearchPoint& point : outcome.evaluated) {
        if (point.result.valid)
            continue;
        // Values in messages and in the answer line have a point, whatever separator the project
        // uses, so scripts can read them.
        err << QStringLiteral("Waarde ") << value_text(point.value, QLatin1Char('.'))
            << QStringLiteral(": ") << point.result.problem << '\n';
        clean = false;
    }
    // Made once, so standard output and zoeken.tsv hold the same text.
    const QString table = search_tsv(outcome);
    out << table;
    // The answer line is printed without an answer too, with "-" in its place, so the output keeps
    // its shape.
    out << answer_key(search.richting) << '\t'
        << (outcome.answer ? value_text(*outcome.answer, QLatin1Char('.')) : QStringLiteral("-"))
        << '\n';
    // Flushed before the messages below, so the table comes first when both streams go to one
    // terminal.
    out.flush();
    // An unsteady outcome gets its own message even if it also lacks an answer; "not reached" is
    // said of steady outcomes alone.
    if (!outcome.steady) {
        err << unsteady_message(outcome) << '\n';
        clean = false;
    } else if (!outcome.answer) {
        err << not_reached_message(search) << '\n';
        clean = false;
    }
    if (!arguments.output_folder.isEmpty()) {
        const QDir dir(arguments.output_folder);
        // The folder is made first; if that fails, the file is not tried.
        if (!QDir().mkpath(arguments.output_folder) ||
            !write_file_safely(dir.filePath(QStringLiteral("zoeken.tsv")), table.toUtf8())) {
            err << QStringLiteral("Het schrijven in de uitvoermap is mislukt: ")
                << arguments.output_folder << '\n';
            clean = false;
        }
    }
    if (!arguments.report.isEmpty()) {
        // A copy, so the report can name the project file that was opened instead of the path as
        // the study wrote it.
        StudyFile ran = study;
        ran.project = opened.project.state.project_path;
        // write_pdf stands before `clean` in the &&. The other way round, an earlier problem would
        // skip the report.
        clean = write_pdf(arguments.report,
                          search_report(study_report_header(opened.project), ran, outcome,
                                        opened.project.state.decimal_separator),
                          err) &&
                clean;
    }
    // Saving comes last because save_answer changes the opened project, while the report should
    // describe it as it was read.
    if (!arguments.save_as.isEmpty()) {
        // Without an answer there is nothing to save. `clean` needs no change in that case: one of
        // the two messages above has already cleared it.
        if (outcome.answer)
            clean = save_answer(opened, search, *outcome.answer, arguments.save_as, err) && clean;
        else
            err << QStringLiteral("Zonder antwoord is ") << arguments.save_as
                << QStringLiteral(" niet geschreven\n");
    }
    return clean ? exit_status::calculated : exit_status::errors;
}

// Writes name and text pairs into the folder, making it if needed. After the first failure the
// remaining files are skipped, while those already written stay.
bool write_output_files(const QString& folder,
                        const std::vector<std::pair<QString, QString>>& files, QTextStream& err) {
    const QDir dir(folder);
    bool written = QDir().mkpath(folder);
    for (const auto& [name, text] : files)
        written = written && write_file_safely(dir.filePath(name), text.toUtf8());
    if (!written)
        err << QStringLiteral("Het schrijven in de uitvoermap is mislukt: ") << folder << '\n';
    return written;
}

// Calculates a grid of points and derives the boundary where the requirement is met. As in
// run_search, problems clear `clean` without ending the run.
int run_map(OpenedStudy& opened, const StudyFile& study, const StudyArguments& arguments,
            QTextStream& out, QTextStream& err) {
    const MapStudy& map = *study.kaart;
    const VariantRunner runner(opened.project, opened.base_column);
    const MapOutcome outcome = design_map(runner, map, opened.project.state.decimal_separator);
    bool clean = true;
    for (const MapPoint& point : outcome.points) {
        if (point.result.valid)
            continue;
        err << QStringLiteral("Punt x = ") << value_text(point.x, QLatin1Char('.'))
            << QStringLiteral(", y = ") << value_text(point.y, QLatin1Char('.'))
            << QStringLiteral(": ") << point.result.problem << '\n';
        clean = false;
    }
    // Standard output gets the boundary alone; the full map goes to kaart.tsv in the output
    // folder.
    const std::vector<BoundaryPoint> boundary = map_boundary(outcome, map.richting);
    const QString boundary_table = boundary_tsv(boundary);
    out << boundary_table;
    out.flush();
    // True for a map without points as well, so an empty map is also reported as not meeting the
    // requirement.
    if (std::none_of(outcome.points.begin(), outcome.points.end(),
                     [](const MapPoint& point) { return point.meets; })) {
        err << QStringLiteral("De eis wordt op de kaart nergens gehaald\n");
        clean = false;
    }
    // The call stands before `clean`, so the files are written even when some points were invalid.
    if (!arguments.output_folder.isEmpty())
        clean = write_output_files(arguments.output_folder,
                                   {{QStringLiteral("kaart.tsv"), map_tsv(outcome)},
                                    {QStringLiteral("grens.tsv"), boundary_table}},
                                   err) &&
                clean;
    if (!arguments.report.isEmpty()) {
        StudyFile ran = study;
        ran.project = opened.project.state.project_path;
        clean = write_pdf(arguments.report,
                          map_report(study_report_header(opened.project), ran, outcome,
                                     opened.project.state.decimal_separator),
                          err) &&
                clean;
    }
    return clean ? exit_status::calculated : exit_status::errors;
}

// Prints the odds and the invalid samples; exit 1 when a sample was invalid.
int report_uncertainty(const uncertainty::UncertaintyResults& study, QChar separator,
                       QTextStream& out, QTextStream& err) {
    // The odds and the sentence on invalid samples come from the same count, so the two cannot
    // disagree.
    const RequirementOdds odds = requirement_odds(study);
    out << odds_sentence(odds, separator) << '\n';
    out.flush();
    const QString invalid = invalid_samples_sentence(odds);
    if (invalid.isEmpty())
        return exit_status::calculated;
    err << invalid << '\n';
    return exit_status::errors;
}

// Calculates the whole study or one part of it. A part is written for a later merge without odds
// or report; a whole study ends with both.
int run_uncertainty_study(const StudyFile& study, const StudyArguments& arguments, QTextStream& out,
                          QTextStream& err) {
    // The option checks stand before the project is opened, so a wrong combination costs no time
    // and has the status `usage`. A study of many samples has no single answer to save.
    if (!arguments.save_as.isEmpty()) {
        err << QStringLiteral("--opslaan hoort niet bij een onzekerheidsstudie\n");
        return exit_status::usage;
    }
    // The dereference relies on parse_studie, which has refused any text that does not parse.
    // Without --deel the default Part is used.
    const uncertainty::Part part = arguments.part
                                       ? *uncertainty::parse_part(arguments.part->toStdString())
                                       : uncertainty::Part{};
    if (arguments.part && arguments.output_folder.isEmpty()) {
        err << QStringLiteral("--deel vraagt --uitvoer MAP voor het deel\n");
        return exit_status::usage;
    }
    // A part holds a share of the samples, and a report on those alone would give the wrong
    // picture of the study.
    if (arguments.part && !arguments.report.isEmpty()) {
        err << QStringLiteral("--rapport hoort niet bij --deel: het rapport komt van "
                              "--samenvoegen\n");
        return exit_status::usage;
    }
    int status = exit_status::calculated;
    const std::optional<OpenedStudy> opened =
        open_study_project(arguments.study, study, arguments.separator, err, status);
    if (!opened)
        return status;
    const uncertainty::UncertaintyPlan plan =
        uncertainty_plan(study, opened->project, opened->base_column);
    // Built in the order of plan.study.invoer. The sampled values arrive as bare numbers, so their
    // position is what ties each one to its target.
    std::vector<StudyTarget> targets;
    for (const UncertainInput& input : plan.study.invoer)
        targets.push_back(input.target);
    const SampleEvaluator evaluator(opened->project, opened->base_column, targets,
                                    arguments.separator);
    const uncertainty::UncertaintyResults outcome = uncertainty::run_uncertainty(
        plan, [&](const std::vector<double>& values) { return evaluator(values); }, 0, part);
    const bool whole = !arguments.part.has_value();
    if (!arguments.output_folder.isEmpty()) {
        // Both writers return an empty string on success, so one test below serves them and
        // write_report_facts.
        QString error =
            whole ? uncertainty::write_uncertainty_outputs(arguments.output_folder, outcome)
                  : uncertainty::write_part(arguments.output_folder, outcome);
        // Written after the part itself, and not at all if that failed. The merge reads this file
        // to make a report.
        if (error.isEmpty() && !whole)
            error = write_report_facts(arguments.output_folder, study,
                                       opened->project.state.project_path, opened->project.state);
        if (!error.isEmpty()) {
            err << error << '\n';
            return exit_status::errors;
        }
    }
    // A part ends here with the status `calculated`, even if some of its samples were invalid: the
    // merge counts and reports those over the whole study.
    if (!whole) {
        out << QStringLiteral("Deel %1/%2: %3 monsters gerekend, geschreven in %4\n")
                   .arg(part.index)
                   .arg(part.count)
                   .arg(outcome.records.size())
                   .arg(arguments.output_folder);
        out.flush();
        return exit_status::calculated;
    }
    // The odds are printed before the PDF is made, so a report that cannot be written does not
    // cost the user the result.
    const int reported = report_uncertainty(outcome, arguments.separator, out, err);
    if (arguments.report.isEmpty())
        return reported;
    StudyFile ran = study;
    ran.project = opened->project.state.project_path;
    // A failed report turns the status into `errors`; otherwise the status from the odds stands,
    // which can itself be `errors` because of invalid samples.
    return write_pdf(arguments.report,
                     uncertainty_report(study_report_header(opened->project), ran, outcome,
                                        arguments.separator),
                     err)
               ? reported
               : exit_status::errors;
}

// --samenvoegen MAP [MAP ...] --uitvoer MAP
int run_merge(const QStringList& arguments, QChar separator, QTextStream& out, QTextStream& err) {
    // Kept in the order given, since the report facts are read from the first folder.
    QStringList parts;
    QString output_folder;
    QString report;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--uitvoer")) {
            // A second --uitvoer is refused here, whereas parse_studie keeps the last one: among a
            // row of folders, a repeat is more likely a slip.
            if (i + 1 >= arguments.size() || !output_folder.isEmpty()) {
                err << QStringLiteral("--uitvoer vraagt precies een map\n");
                return exit_status::usage;
            }
            output_folder = arguments[++i];
        } else if (arguments[i] == QStringLiteral("--rapport")) {
            if (i + 1 >= arguments.size() || !report.isEmpty()) {
                err << QStringLiteral("--rapport vraagt precies een bestand\n");
                return exit_status::usage;
            }
            report = arguments[++i];
        } else if (arguments[i].startsWith(QStringLiteral("--"))) {
            err << QStringLiteral("Onbekende optie of extra argument: ") << arguments[i] << '\n';
            return exit_status::usage;
        } else {
            parts.append(arguments[i]);
        }
    }
    if (parts.isEmpty() || output_folder.isEmpty()) {
        err << QStringLiteral("--samenvoegen vraagt de mappen van de delen en --uitvoer MAP\n");
        return exit_status::usage;
    }
    // Checked before the parts are read, with the same rules as for a study.
    if (const auto unusable = unusable_destination(output_folder, report)) {
        err << *unusable << '\n';
        return exit_status::not_opened;
    }
    const uncertainty::MergeResult merged = uncertainty::read_parts(parts);
    if (!merged.study) {
        err << merged.error << '\n';
        return exit_status::not_opened;
    }
    std::optional<ReportFacts> facts;
    if (!report.isEmpty()) {
        // Read before any output is written, so a part without these facts leaves no half-finished
        // result behind. The facts are needed for a report alone; a merge without --rapport does
        // not look at them.
        facts = read_report_facts(parts.front());
        if (!facts) {
            err << QStringLiteral("In %1 staat niet welke studie het deel rekende; zonder dat "
                                  "kan er geen rapport worden gemaakt\n")
                       .arg(parts.front());
            return exit_status::not_opened;
        }
    }
    if (const QString error = uncertainty::write_uncertainty_outputs(output_folder, *merged.study);
        !error.isEmpty()) {
        err << error << '\n';
        return exit_status::errors;
    }
    const int status = report_uncertainty(*merged.study, separator, out, err);
    // `facts` is empty here exactly when no report was asked for, so it serves as the test for
    // that too.
    if (!facts)
        return status;
    return write_pdf(report,
                     uncertainty_report(facts->header, facts->study, *merged.study, separator), err)
               ? status
               : exit_status::errors;
}

// Goes from cheap checks to costly ones: the study file, the destinations, the options that do not
// suit its kind, and then the project.
int run_studie(const StudyArguments& arguments, QTextStream& out, QTextStream& err) {
    const StudyParse parse = read_study_file(arguments.study);
    if (!parse.study) {
        err << parse.problem << '\n';
        return exit_status::not_opened;
    }
    // Refers into `parse`, which lives until the end of this method and so outlasts the calls
    // below.
    const StudyFile& study = *parse.study;
    if (const auto unusable = unusable_destination(arguments.output_folder, arguments.report)) {
        err << *unusable << '\n';
        return exit_status::not_opened;
    }
    // Branches off before the --deel check because this kind accepts that option. It also opens
    // the project itself, after its own option checks.
    if (study.soort == StudyKind::onzekerheid)
        return run_uncertainty_study(study, arguments, out, err);
    if (arguments.part) {
        err << QStringLiteral("--deel hoort alleen bij een onzekerheidsstudie\n");
        return exit_status::usage;
    }
    // A map has many points and no single answer, so there is no variant to save without a choice
    // by the user.
    if (study.soort == StudyKind::kaart && !arguments.save_as.isEmpty()) {
        err << QStringLiteral("--opslaan hoort niet bij een ontwerpkaart; kies een punt in het "
                              "venster om het als variant toe te voegen\n");
        return exit_status::usage;
    }
    // Replaced by open_study_project when it refuses; the value set here is not returned.
    int status = exit_status::calculated;
    std::optional<OpenedStudy> opened =
        open_study_project(arguments.study, study, arguments.separator, err, status);
    if (!opened)
        return status;
    if (study.soort == StudyKind::reeks)
        return run_series(*opened, *study.reeks, arguments, out, err);
    if (study.soort == StudyKind::kaart)
        return run_map(*opened, study, arguments, out, err);
    // The other kinds have returned by now, so this is a search study.
    return run_search(*opened, study, arguments, out, err);
}

} // namespace

int run_study_command(const QStringList& arguments, QChar default_separator, QTextStream& out,
                      QTextStream& err) {
    // value(0) gives an empty string for an empty list, where operator[] would need an element. An
    // empty list thus goes on to parse_studie, which asks for a study file.
    if (arguments.value(0) == QStringLiteral("--samenvoegen")) {
        const int status = run_merge(arguments, default_separator, out, err);
        // run_merge has already written what was wrong; the usage text follows for mistakes in the
        // arguments and not for failed files.
        if (status == exit_status::usage)
            err << usage_text();
        return status;
    }
    const std::optional<StudyArguments> parsed = parse_studie(arguments, default_separator, err);
    if (!parsed) {
        err << usage_text();
        return exit_status::usage;
    }
    return run_studie(*parsed, out, err);
}

} // namespace quarvelix
