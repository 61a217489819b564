#include "ui/dutch_texts.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace quarvelix {

QTranslator* install_dutch_qt_texts() {
    auto translator = std::make_unique<QTranslator>();
    // Dutch whatever the user's locale: every text of the program itself is Dutch.
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    if (!translator->load(dutch, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    translator->setParent(QCoreApplication::instance());
    return translator.release();
}

} // namespace quarvelix
