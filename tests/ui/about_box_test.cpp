/*
 * Checks the texts, size and closing behaviour of the about box by sending it mouse and key
 * events. Labels are looked up by their exact text or by having a picture, so the tests do not
 * depend on object names. A close only hides the box, which lets one instance be shown again for
 * the next event.
 */
#include "ui/about_box.hpp"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace quarvelix {
namespace {

QLabel* label_with_text(const AboutBox& box, const QString& text) {
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

TEST(AboutBox, TextsAndSize) {
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Over Quarvelix"));
    EXPECT_EQ(box.size(), QSize(767, 528));
    QLabel* version = label_with_text(box, QStringLiteral("Versie : R27c"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->font().pointSize(), 12);
    EXPECT_NE(label_with_text(box, QStringLiteral("Quarvelix")), nullptr);
}

TEST(AboutBox, ClosesOnTextsPicturesAndKeysButNotOnTheBackground) {
    AboutBox box;
    box.show();
    // The point lies inside the 767 x 528 box; a click there has to leave it open.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(700, 500)); // white background
    EXPECT_TRUE(box.isVisible());

    QTest::mouseClick(label_with_text(box, QStringLiteral("Quarvelix")), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);

    box.show();
    QTest::keyClick(&box, Qt::Key_A);
    EXPECT_FALSE(box.isVisible());

    int pictures = 0;
    // Text labels have a null pixmap and are skipped. The final count keeps the loop from passing
    // without having clicked a picture.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->pixmap().isNull())
            continue;
        ++pictures;
        box.show();
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_FALSE(box.isVisible()) << "picture " << pictures;
    }
    EXPECT_EQ(pictures, 2) << "the banner and the flame";
}

} // namespace
} // namespace quarvelix
