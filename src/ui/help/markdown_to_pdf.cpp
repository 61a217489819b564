// Build tool: turns the user manual (Markdown) into the PDF help document that the program
// opens. Usage: quarvelix_help_tool HANDLEIDING.md UIT.pdf
#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>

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
        manual.print(&writer);
    }
    if (!target.commit()) {
        std::fprintf(stderr, "kan %s niet schrijven\n", argv[2]);
        return 1;
    }
    return 0;
}
