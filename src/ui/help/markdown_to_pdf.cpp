// Build tool: turns the user manual (Markdown) into the PDF help document that the program
// opens. Usage: quarvelix_help_tool HANDLEIDING.md UIT.pdf
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Pictures are named relative to the manual's folder. Printing works on a copy of the
// document that does not keep that folder, so each picture gets its full file name. Pictures
// are drawn at their own size in layout pixels; a wide one (a figure drawn at high resolution)
// is scaled down to the text width, keeping its shape and all of its pixels.
void prepare_images(QTextDocument& manual, const QUrl& folder, double text_width) {
    std::vector<std::pair<QTextFragment, QTextImageFormat>> images;
    for (QTextBlock block = manual.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (format.isValid())
                images.emplace_back(it.fragment(), format);
        }
    }
    for (auto& [fragment, format] : images) {
        const QUrl file = folder.resolved(QUrl(format.name()));
        format.setName(file.toString());
        const QSize size = QImage(file.toLocalFile()).size();
        if (!size.isEmpty() && size.width() > text_width) {
            format.setWidth(text_width);
            format.setHeight(text_width * size.height() / size.width());
        }
        QTextCursor cursor(&manual);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

// Printing an unpaginated document keeps 2 cm inside the page's paint area on each side.
double text_width(const QPdfWriter& writer) {
    const int print_margin = static_cast<int>(2 / 2.54 * writer.resolution());
    return writer.pageLayout().paintRectPixels(writer.resolution()).width() - 2 * print_margin - 2;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts need a GUI application
    if (argc != 3) {
        std::fputs("gebruik: quarvelix_help_tool HANDLEIDING.md UIT.pdf\n", stderr);
        return 64;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kan %s niet lezen\n", argv[1]);
        return 1;
    }
    QTextDocument manual;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(10);
    manual.setDefaultFont(font);
    // Without HTML: a placeholder such as reeks_<kolom>.tsv is text, not a tag that swallows
    // the rest of the manual.
    manual.setMarkdown(QString::fromUtf8(source.readAll()),
                       QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                       QTextDocument::MarkdownNoHTML));

    // Written through a temporary file, so a failed run leaves no half document behind.
    QSaveFile target(QString::fromLocal8Bit(argv[2]));
    if (!target.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "kan %s niet schrijven\n", argv[2]);
        return 1;
    }
    {
        QPdfWriter writer(&target);
        writer.setTitle(QStringLiteral("Quarvelix - handleiding"));
        writer.setCreator(QStringLiteral("Quarvelix"));
        writer.setResolution(96); // the layout resolution of the text document
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        prepare_images(manual,
                       QUrl::fromLocalFile(QFileInfo(source.fileName()).absolutePath() + '/'),
                       text_width(writer));
        manual.print(&writer);
    }
    if (!target.commit()) {
        std::fprintf(stderr, "kan %s niet schrijven\n", argv[2]);
        return 1;
    }
    return 0;
}
