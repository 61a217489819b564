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
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The pictures are loaded from the manual's folder and scaled to fit the text width, as
// screenshots are wider than the page.
void fit_pictures(QTextDocument& manual, const QString& folder, double text_width) {
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures;
    for (QTextBlock block = manual.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.push_back({fragment.position(), fragment.length(),
                                    fragment.charFormat().toImageFormat()});
        }
    }
    for (Picture& picture : pictures) {
        const QImage image(folder + QLatin1Char('/') + picture.format.name());
        if (image.isNull())
            continue;
        manual.addResource(QTextDocument::ImageResource, QUrl(picture.format.name()), image);
        const QSize size = image.size();
        const double width = std::min<double>(size.width(), text_width);
        picture.format.setWidth(width);
        picture.format.setHeight(width * size.height() / size.width());
        QTextCursor cursor(&manual);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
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
    // Pictures are named relative to the manual's own folder.
    const QString folder = QFileInfo(source.fileName()).absolutePath();
    manual.setMarkdown(QString::fromUtf8(source.readAll()));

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
        // 170 mm of text width at the writer's 96 dots per inch, less a little for the margins
        // QTextDocument keeps itself.
        fit_pictures(manual, folder, 170.0 / 25.4 * 96 - 20);
        manual.print(&writer);
    }
    if (!target.commit()) {
        std::fprintf(stderr, "kan %s niet schrijven\n", argv[2]);
        return 1;
    }
    return 0;
}
