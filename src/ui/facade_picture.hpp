#pragma once

#include <QWidget>

namespace quarvelix {

// How several facade openings of an adjacent room become the one opening of the room grid
// (wg, hg, Ag), and where the opening's top (yg) and a balcony (db, dy) are measured. Drawn
// as vectors on a 441 by 345 canvas that scales with the widget, keeping its proportions.
class FacadeOpeningsPicture : public QWidget {
    Q_OBJECT
public:
    explicit FacadeOpeningsPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quarvelix
