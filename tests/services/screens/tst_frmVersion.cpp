/*
 * Qt tests for the version box. They check that its labels show the product line and the build's
 * version string, that its background is painted as a blue gradient in bands two pixels tall, and
 * that the OK button hides and accepts the box.
 */
#include "services/screens/frmVersion.h"
#include "support/QtTestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_frmVersion : public QObject {
    Q_OBJECT
private slots:
    void shows_product_line_and_version() {
        frmVersion box;
        QStringList texts;
        for (QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Velvane")));
        QVERIFY(texts.contains(QStringLiteral("for SQL Server, MSDE")));
        // The labels are joined before searching, so the version text may sit inside a longer
        // label.
        QVERIFY(texts.join(QLatin1Char(' ')).contains(QStringLiteral(VELVANE_VERSION)));
    }

    void paints_two_pixel_bands_rising_from_100_to_255_blue() {
        frmVersion box;
        box.resize(box.size());
        // The image is grabbed at the box's own size, so the last row is the bottom edge of the
        // painted area.
        const QImage image = box.grab().toImage();
        const int x = 2;  // left margin, clear of the labels
        const int last = image.height() - 1;
        QCOMPARE(image.pixelColor(x, 0), QColor(0, 0, 100));
        QCOMPARE(image.pixelColor(x, 1), QColor(0, 0, 100));
        QCOMPARE(image.pixelColor(x, last).blue(), 255);
        int previous = 0;
        // Walks the bands from the top. Each band is two equal rows with no red, and blue never
        // falls from one band to the next.
        for (int y = 0; y + 1 < image.height(); y += 2) {
            const QColor top = image.pixelColor(x, y);
            QCOMPARE(image.pixelColor(x, y + 1), top);
            QCOMPARE(top.red(), 0);
            QVERIFY(top.blue() >= previous);
            previous = top.blue();
        }
    }

    void ok_closes_it() {
        frmVersion box;
        box.show();
        box.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

VELVANE_QTEST(tst_frmVersion)
#include "tst_frmVersion.moc"
