#pragma once

#include <QDialog>

namespace quarvelix {

// The about box: two pictures and the program's name and version on white. A click on a
// picture or a text, or any key, closes it; a click on the background does not.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The pictures, drawn rather than stored: a hall filling with smoke, and a small flame.
QPixmap banner_picture();
QPixmap flame_picture();

} // namespace quarvelix
