#pragma once

class QTranslator;

namespace quarvelix {

// Installs Qt's own Dutch texts (dialog buttons, file dialogs, edit menus) in the running
// application. Returns the installed translator, owned by the application, or null when the
// translation files are missing; the program then shows Qt's English texts.
QTranslator* install_dutch_qt_texts();

} // namespace quarvelix
