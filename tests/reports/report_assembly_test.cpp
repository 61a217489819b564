// The assembled report: merged figure files with their footers, numbering, the document
// information, the dialog's figure list and "Ok".
#include "input/catalogue.hpp"
#include "reports/figure_files.hpp"
#include "reports/report_assembly.hpp"
#include "reports/report_support.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace quarvelix {
namespace {

using testing::page_text;
using testing::set_variant;

// Each test gets its own temporary folder holding an empty hal.vul whose modification time is
// fixed, so a figure counts as newer or older purely by the time set on its file. build() reads
// the figure files first and hands the result to build_report; both report into the same recorder,
// and the PDF bytes that come back are then read by the test. SetUp must have run before header()
// is used, because the project path and the file's age are set there.
class Assembly : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        project.state.project_path = path(QStringLiteral("hal.vul"));
        project.state.project_name = QStringLiteral("Hal");
        QFile file(project.state.project_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        set_age(project.state.project_path, project_time);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    ReportHeader header() const { return report_header_of(project.state, QStringLiteral("R27c")); }
    // A failed ASSERT returns only from this helper, so the calling test goes on and fails later
    // on its own checks.
    static void set_age(const QString& file, const QDateTime& time) {
        QFile f(file);
        // ReadWrite keeps the content; WriteOnly alone would truncate the file and leave a figure
        // without its PDF.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // A figure file written as the chart page writes it, with the given age.
    QString figure(const QDateTime& time) {
        // Messages from writing the figure go into a throwaway recorder, so a test that compares
        // the fixture's messages sees only those of the report.
        RecordingMessages none;
        // The file name is not chosen here: successive calls in one test give hal_0001.pdf,
        // hal_0002.pdf and so on beside the project.
        const QString written = write_figure_file(testing::titled_chart(QStringLiteral("Figuur")),
                                                  header(), none, {}, false);
        // The age is set last, since writing the file would stamp it with the current time.
        set_age(written, time);
        return written;
    }
    // Variant columns count from 1, so count = 2 fills columns 1 and 2 with the names V1 and V2.
    void add_variants(int count) {
        for (int c = 1; c <= count; ++c)
            set_variant(project, c, QStringLiteral("V%1").arg(c));
    }
    QByteArray build(const ReportOptions& options, const QStringList& figures) {
        // The null series means no charts, and the empty last member means no status texts. The
        // header is made anew on each build, so a change to project.state between two builds shows
        // in the second.
        ReportParts parts{options, read_figure_files(figures, messages), nullptr, {}};
        return build_report(project, header(), parts, messages);
    }

    QTemporaryDir dir;
    Project project;
    RecordingMessages messages;
    // The three times lie one day apart, far beyond any rounding of file times, with the project
    // in the middle.
    const QDateTime project_time{QDate(2026, 5, 1), QTime(12, 0)};
    const QDateTime newer{QDate(2026, 5, 2), QTime(12, 0)};
    const QDateTime older{QDate(2026, 4, 30), QTime(12, 0)};
};

TEST_F(Assembly, OnlyTwoFiguresGiveTwoPagesWithoutABlankOne) {
    const QString first = figure(newer);
    const QString second = figure(newer);
    // The options are, in order, overview pages, variant pages and figures. With the first two off
    // nothing is drawn before the merge, and a leftover empty page would make the count 3.
    const QByteArray pdf = build({false, false, true}, {first, second});
    ASSERT_EQ(testing::page_count(pdf), 2);
    const QString one = page_text(pdf, 0);
    const QString two = page_text(pdf, 1);
    EXPECT_TRUE(one.contains(QStringLiteral("Pag: 1/2")));
    EXPECT_TRUE(one.contains(QStringLiteral("Grafiekbestand : ") + first)) << one.toStdString();
    EXPECT_TRUE(two.contains(QStringLiteral("Pag: 2/2")));
    EXPECT_TRUE(two.contains(QStringLiteral("Grafiekbestand : ") + second));
    // The figure's own picture is still there under the footer.
    EXPECT_TRUE(one.contains(QStringLiteral("Figuur"))) << one.toStdString();
    // Both figures are a day newer than the project file, so the age warning must stay away.
    EXPECT_FALSE(one.contains(QStringLiteral("Pas op")));
    const auto words = testing::pdf_words(pdf, 0);
    // The last argument is the height on the page in millimetres, which keeps the same text
    // elsewhere on the page from matching. Boxes are in millimetres too.
    const auto number = testing::find_word(words, QStringLiteral("1/2"), 205);
    ASSERT_TRUE(number);
    // The page number is aligned on its right end, as on the drawn pages, so its left edge shifts
    // with the number of digits.
    EXPECT_NEAR(number->box.right(), 285, 0.3);
    const auto footer = testing::find_word(words, QStringLiteral("Grafiekbestand"), 205);
    ASSERT_TRUE(footer);
    EXPECT_NEAR(footer->box.left(), 10, 0.3);
}

TEST_F(Assembly, FiguresFollowTheDrawnPagesInOneNumbering) {
    // Five variants fit on a single overview page, which holds nine, so the figure becomes page 2.
    add_variants(5);
    const QString old_figure = figure(older);
    const QByteArray pdf = build({true, false, true}, {old_figure});
    ASSERT_EQ(testing::page_count(pdf), 2);
    // The drawn page already counts the merged page in its total.
    EXPECT_TRUE(page_text(pdf, 0).contains(QStringLiteral("Pag: 1/2")));
    const QString two = page_text(pdf, 1);
    EXPECT_TRUE(two.contains(QStringLiteral("Pag: 2/2")));
    // The figure dates from 30 April and the project file from 1 May, so the warning is due.
    EXPECT_TRUE(two.contains(QStringLiteral("Pas op: Grafiekbestand is ouder dan invoerbestand!")));
    const auto warning = testing::find_word(testing::pdf_words(pdf, 1), QStringLiteral("Pas"), 15);
    ASSERT_TRUE(warning);
    EXPECT_NEAR(warning->box.left(), 10, 0.3);
}

TEST_F(Assembly, MergedFigurePagesSayWhenTheProjectHasUnsavedChanges) {
    const QString fig = figure(newer); // written while the project was as saved
    EXPECT_FALSE(page_text(build({false, false, true}, {fig}), 0).contains(QStringLiteral("Niet")));
    // The figure file is the same in both builds; only this flag differs. The notice is therefore
    // put on the page during the merge and is not part of the figure.
    project.state.project_modified = true;
    const QByteArray pdf = build({false, false, true}, {fig});
    const auto notice =
        testing::find_word(testing::pdf_words(pdf, 0), QStringLiteral("wijzigingen"), 205);
    ASSERT_TRUE(notice);
    // The notice ends 20 mm left of the page number, which ends at 285 on the same line.
    EXPECT_NEAR(notice->box.right(), 265, 0.3);
}

TEST_F(Assembly, AnUnreadableFigureIsLeftOutWithAMessage) {
    const QString broken = path(QStringLiteral("hal_0007.pdf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text instead of a PDF makes reading fail, while the file itself exists and can be
    // opened.
    file.write("geen pdf");
    file.close();
    const QByteArray pdf = build({true, false, true}, {broken});
    // The overview gives one page even without variants. The dropped figure takes no page and does
    // not count in the total either, hence 1/1 and not 1/2.
    EXPECT_EQ(testing::page_count(pdf), 1);
    EXPECT_TRUE(page_text(pdf, 0).contains(QStringLiteral("Pag: 1/1")));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Grafiekbestand: ") + broken +
                                          QStringLiteral(" kan niet worden gelezen")});
}

TEST_F(Assembly, DocumentInformationOpenActionAndEmbeddedFonts) {
    add_variants(1);
    const QByteArray pdf = build({true, true, false}, {});
    const auto document = testing::pdf_document(pdf);
    ASSERT_TRUE(document);
    const std::vector<std::pair<QString, QString>> fields = {
        {QStringLiteral("Subject"), QStringLiteral("Berekening quarvelix")},
        {QStringLiteral("Keywords"), QStringLiteral("Quarvelix")},
        {QStringLiteral("Creator"), QStringLiteral("Veltrano bv")},
        {QStringLiteral("Producer"), QStringLiteral("Veltrano bv")},
        {QStringLiteral("Title"), QString()},
        {QStringLiteral("Author"), QString()},
    };
    // Comparing with QString() accepts a null as well as an empty string, so Title and Author may
    // be absent or blank.
    for (const auto& [key, value] : fields)
        EXPECT_EQ(document->info(key), value) << key.toStdString();

    QStringList fonts;
    // An embedded font makes the report look the same on a machine that lacks it.
    for (const Poppler::FontInfo& font : document->fonts()) {
        EXPECT_TRUE(font.isEmbedded()) << font.name().toStdString();
        fonts.append(font.name());
    }
    EXPECT_TRUE(fonts.join(' ').contains(QStringLiteral("LiberationSans-Bold")));
    EXPECT_TRUE(fonts.join(' ').contains(QStringLiteral("LiberationSans")));

    QPDF reader;
    // qpdf does not copy this buffer, so pdf must outlive reader.
    reader.processMemoryFile("rapport", pdf.constData(), static_cast<size_t>(pdf.size()));
    QPDFObjectHandle action = reader.getRoot().getKey("/OpenAction");
    ASSERT_TRUE(action.isArray());
    ASSERT_EQ(action.getArrayNItems(), 2);
    // The target must be the very page object: object number and generation are compared, not the
    // content.
    EXPECT_EQ(action.getArrayItem(0).getObjGen(),
              QPDFPageDocumentHelper(reader).getAllPages().front().getObjectHandle().getObjGen());
    EXPECT_EQ(action.getArrayItem(1).getName(), "/Fit");
    QPDFObjectHandle box =
        QPDFPageDocumentHelper(reader).getAllPages().front().getObjectHandle().getKey("/MediaBox");
    // PDF sizes are in points, 72 to the inch: 297 / 25.4 * 72 is about 841.9 and 210 / 25.4 * 72
    // about 595.3, so this is A4 landscape.
    EXPECT_NEAR(box.getArrayAsRectangle().urx, 297 / 25.4 * 72, 1);
    EXPECT_NEAR(box.getArrayAsRectangle().ury, 210 / 25.4 * 72, 1);
}

TEST_F(Assembly, FigureListKeepsOnlyCurrentFiguresWhenAsked) {
    // The order of these calls fixes the numbers: 0001 is older than the project, 0002 newer, and
    // 0003 has exactly its time.
    figure(older);
    const QString new_figure = figure(newer);
    figure(project_time);
    // This copy has the content of a good figure but another project's prefix, so it must stay out
    // of both lists.
    QFile::copy(new_figure, path(QStringLiteral("ander_0001.pdf")));
    // Only 0002 remains: a figure must be strictly newer than the project file, and equal time, as
    // with 0003, is not enough.
    EXPECT_EQ(figure_list(project.state.project_path, true),
              QStringList{QStringLiteral("hal_0002.pdf")});
    EXPECT_EQ(figure_list(project.state.project_path, false),
              (QStringList{QStringLiteral("hal_0001.pdf"), QStringLiteral("hal_0002.pdf"),
                           QStringLiteral("hal_0003.pdf")}));
}

// The dialog's list is empty for one of three reasons, and says which.
TEST_F(Assembly, AnEmptyFigureListSaysWhy) {
    const QString& project_path = project.state.project_path;
    // No figure has been written yet, so the filter cannot be the reason.
    EXPECT_TRUE(empty_figure_list_note(project_path, true).contains(QStringLiteral("nog geen")));
    EXPECT_TRUE(empty_figure_list_note(QString(), true).contains(QStringLiteral("opgeslagen")));
    // From here the folder holds one outdated figure. With the filter on the list is still empty
    // and the note names the filter; with it off the list has an entry and no note is needed.
    figure(older);
    EXPECT_TRUE(empty_figure_list_note(project_path, true)
                    .contains(QStringLiteral("Alleen actuele figuren")));
    EXPECT_EQ(empty_figure_list_note(project_path, false), QString());
}

TEST(FigureChecks, SelectAllTogglesFromTheFirstEntry) {
    std::vector<bool> none;
    // An empty list has no first entry to look at, and false tells that nothing was toggled.
    EXPECT_FALSE(toggle_all(none));
    std::vector<bool> checks{false, true, false};
    // The opposite of the first entry goes to all of them: the first is false, so all become true,
    // the second staying as it was. The next call starts from true and clears them. The return
    // value is true both times, so it is not the new state.
    EXPECT_TRUE(toggle_all(checks));
    EXPECT_EQ(checks, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(toggle_all(checks));
    EXPECT_EQ(checks, (std::vector<bool>{false, false, false}));
}

TEST(ReportPath, ChosenNameGetsTheExtensionPdf) {
    // Only what follows the last dot of the file name is replaced: hal.v2.txt keeps its .v2, and
    // the dot in the folder /d.x is not taken for an extension. Capitals in the extension become
    // small letters.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("/d/rapport.PDF"), QStringLiteral("/d/rapport.pdf")},
        {QStringLiteral("/d/rapport.pdf"), QStringLiteral("/d/rapport.pdf")},
        {QStringLiteral("/d/rapport"), QStringLiteral("/d/rapport.pdf")},
        {QStringLiteral("/d.x/rapport"), QStringLiteral("/d.x/rapport.pdf")},
        {QStringLiteral("/d/hal.v2.txt"), QStringLiteral("/d/hal.v2.pdf")},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(report_path_of(chosen), expected);
}

// What one call of print_report did, as seen from outside: the path it handed back, and which
// hooks it called with what.
struct OkRun {
    QString written;
    QStringList status;
    QStringList panel;
    int calculated = 0;
    QString proposed;
};

class PrintCommand : public Assembly {
protected:
    // The hooks hold references to run and chosen, which live only as long as this call. That
    // works because the calculate hook continues at once, so the whole chain has finished before
    // run is returned.
    OkRun ok(const QString& chosen, const QStringList& figures = {}) {
        OkRun run;
        PrintHooks hooks;
        hooks.choose_file = [&](const QString& folder, const QString& file) {
            // Folder and file are joined with a bar, so a single comparison checks both.
            run.proposed = folder + QLatin1Char('|') + file;
            return chosen;
        };
        hooks.calculate = [&](std::function<void()> then) {
            ++run.calculated;
            then();
        };
        hooks.show_panel = [&](bool shown) {
            run.panel.append(shown ? QStringLiteral("toon") : QStringLiteral("verberg"));
        };
        hooks.status = [&](const QString& text) { run.status.append(text); };
        // This text differs from an empty path, so a test that finds written empty also knows that
        // the callback was called.
        run.written = QStringLiteral("(nog niet)");
        print_report(project, header(), {true, true, true}, figures, nullptr, messages, hooks,
                     [&](const QString& written) { run.written = written; });
        return run;
    }
};

TEST_F(PrintCommand, CancelledOrNotOverwrittenBuildsNothing) {
    add_variants(1);
    const OkRun cancelled = ok(QString());
    EXPECT_TRUE(cancelled.written.isEmpty());
    // The folder is proposed with a closing slash, and the file as a full path, not as a bare
    // name.
    EXPECT_EQ(cancelled.proposed,
              dir.path() + QStringLiteral("/|") + path(QStringLiteral("hal.pdf")));
    // The panel comes back even though it had not been hidden: the run ended before that step.
    EXPECT_EQ(cancelled.panel, QStringList{QStringLiteral("toon")});
    EXPECT_EQ(cancelled.calculated, 0);

    const QString existing = path(QStringLiteral("rapport.pdf"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("oud");
    file.close();
    messages.yes_no_answer = false;
    // The file on disk ends in .pdf and the chosen name in .PDF, so the question can only come if
    // the extension is adjusted before looking for an existing file.
    const OkRun refused = ok(path(QStringLiteral("rapport.PDF")));
    EXPECT_TRUE(refused.written.isEmpty());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Bestand overschrijven ?")});
    EXPECT_EQ(messages.yes_cancel_questions, messages.shown) << "Yes and Cancel, no No";
    EXPECT_EQ(refused.calculated, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("oud"));
}

TEST_F(PrintCommand, AFileInUseIsNotTouched) {
    // A name we cannot open for writing counts as held by another program.
    const QString held = path(QStringLiteral("vast.pdf"));
    // A folder under the chosen name cannot be opened as a file, whatever rights the user running
    // the tests has.
    ASSERT_TRUE(QDir().mkpath(held));
    messages.yes_no_answer = true;
    const OkRun run = ok(held);
    EXPECT_TRUE(run.written.isEmpty());
    EXPECT_EQ(messages.shown.last(),
              QStringLiteral("bestand: ") + held + QStringLiteral(" is in gebruik."));
    // The file is tried before the calculation, so the user does not wait for a result that cannot
    // be saved.
    EXPECT_EQ(run.calculated, 0);
    EXPECT_EQ(run.panel, (QStringList{QStringLiteral("verberg"), QStringLiteral("toon")}));
}

TEST_F(PrintCommand, CalculatesBuildsSavesAndReportsEachStep) {
    add_variants(2);
    for (const int c : {1, 2})
        project.set_result_cell(c, row::aset_result, QStringLiteral("20' 0''"));
    const QString fig = figure(newer);
    // Figures are passed here as bare file names, in the form figure_list gives them, whereas
    // build() takes full paths.
    const OkRun run = ok(path(QStringLiteral("rapport.PDF")), {QFileInfo(fig).fileName()});
    const QString target = path(QStringLiteral("rapport.pdf"));
    EXPECT_EQ(run.written, target);
    EXPECT_EQ(run.calculated, 1);
    EXPECT_EQ(messages.shown, // no chart: said once for the report
              QStringList{QStringLiteral(
                  "Grafieken nog niet gevuld. Zitter er nog fouten in het model ?")});
    // Only the end of the status list is fixed here. The total of 4 is one overview page, two
    // variant pages and one figure.
    EXPECT_EQ(run.status.mid(run.status.size() - 3),
              (QStringList{QStringLiteral("merge figuurblad: 4/4"),
                           QStringLiteral("opslaan pdf bestand: ") + target,
                           QStringLiteral("pdf bestand openen: ") + target}));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    ASSERT_EQ(testing::page_count(pdf), 4);
    EXPECT_TRUE(page_text(pdf, 3).contains(QStringLiteral("Pag: 4/4")));
    // Neither a file with the extension as typed nor a temporary one may remain beside the report.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("rapport")),
              QStringList{QStringLiteral("rapport.pdf")});
}

TEST_F(PrintCommand, AReportThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    add_variants(1);
    // The folder weg does not exist. That must be reported as a failed save with its reason, not
    // as a file in use.
    const QString target = path(QStringLiteral("weg/rapport.pdf"));
    const OkRun run = ok(target);
    EXPECT_TRUE(run.written.isEmpty());
    EXPECT_EQ(messages.shown.last(), QStringLiteral("Het opslaan van bestand: ") + target +
                                         QStringLiteral(" is mislukt\nReden: map bestaat niet"));
    EXPECT_FALSE(run.status.last().startsWith(QStringLiteral("pdf bestand openen")));
    EXPECT_FALSE(QFile::exists(target));
    // The listing also shows that no half-written file was left next to the project.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("hal.vul")});
}

TEST_F(PrintCommand, FileContentsNeverChooseWhereFilesGo) {
    // Names that look like paths, in the variant and the project block.
    set_variant(project, 1, QStringLiteral("../../boos/rapport"));
    project.state.project_name = QStringLiteral("/tmp/boos.pdf");
    // Cancelling is enough here, as the proposed name is made before the user answers.
    const OkRun run = ok(QString());
    // The proposal follows the path of the project file alone; neither the variant name nor the
    // project name has a part in it.
    EXPECT_EQ(run.proposed, dir.path() + QStringLiteral("/|") + path(QStringLiteral("hal.pdf")));
    EXPECT_EQ(next_figure_path(project.state.project_path), path(QStringLiteral("hal_0001.pdf")));
}

TEST_F(Assembly, AnEncryptedFigureIsMergedAndPreviewedWithoutItsEncryption) {
    // As a PDF tool may leave it: encrypted with an owner password only.
    const QString plain = figure(newer);
    // The name fits the project's own numbering, where the plain figure took 0001.
    const QString locked = path(QStringLiteral("hal_0002.pdf"));
    {
        const std::string from = plain.toStdString();
        const std::string to = locked.toStdString();
        // The block closes the written file before its age is set and the report reads it. The
        // writer still reads from source while writing, so source is declared first and the two
        // files must differ.
        QPDF source;
        source.processFile(from.c_str());
        QPDFWriter writer(source, to.c_str());
        writer.setR6EncryptionParameters("", "eigenaar", true, false, false, false, false, false,
                                         qpdf_r3p_full, true);
        writer.write();
    }
    set_age(locked, newer);
    const QByteArray pdf = build({false, false, true}, {locked});
    ASSERT_EQ(testing::page_count(pdf), 1);
    EXPECT_TRUE(page_text(pdf, 0).contains(QStringLiteral("Figuur")));
    EXPECT_TRUE(page_text(pdf, 0).contains(QStringLiteral("Pag: 1/1")));
    // The key would stand uncompressed in the trailer, so searching the raw bytes is enough to
    // find it.
    EXPECT_FALSE(pdf.contains("/Encrypt"));
    FigurePreview preview;
    EXPECT_TRUE(preview.click(locked).has_value());
}

TEST_F(Assembly, PreviewRendersAFileOnceAndKeepsThePictureOfAnUnreadableOne) {
    const QString fig = figure(newer);
    FigurePreview preview;
    const std::optional<QImage> image = preview.click(fig);
    ASSERT_TRUE(image.has_value());
    // A4 landscape at 150 dots per inch.
    EXPECT_NEAR(image->width(), 297 / 25.4 * 150, 2);
    EXPECT_NEAR(image->height(), 210 / 25.4 * 150, 2);
    // An empty result means there is no new picture, and the caller keeps the one it shows. A
    // second click on the same file and a click on an absent one answer alike.
    EXPECT_FALSE(preview.click(fig).has_value());
    EXPECT_EQ(preview.renders, 1);
    EXPECT_FALSE(preview.click(path(QStringLiteral("hal_0099.pdf"))).has_value());
}

} // namespace
} // namespace quarvelix
