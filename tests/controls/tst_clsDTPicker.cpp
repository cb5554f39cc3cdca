// The date and time pickers of the date-time dialog.
#include "controls/clsDTPicker.h"
#include "support/QtTestRegistry.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QtTest>

class tst_clsDTPicker : public QObject {
    Q_OBJECT

private slots:
    // PictureBox is expected to strip the host's box frame and size it to one text line, which is
    // the font height plus 8 pixels.
    void sizes_the_host_to_one_text_line_and_removes_its_frame() {
        QFrame host;
        host.setFrameShape(QFrame::Box);
        clsDTPicker picker;
        picker.PictureBox(&host);
        QCOMPARE(host.frameShape(), QFrame::NoFrame);
        QCOMPARE(host.height(), QFontMetrics(host.font()).height() + 8);
    }

    void applies_the_stored_style_at_create() {
        QWidget host;
        clsDTPicker picker;
        // Create fails until a host has been given through PictureBox.
        QCOMPARE(picker.Create(), false);
        picker.PictureBox(&host);
        // Style is stored and applied at Create. Style 4 gives an HH:mm:ss editor without a
        // calendar popup, style 0 gives a date editor with a popup and a year section, and style 3
        // gives no popup.
        picker.Style(4);
        QVERIFY(picker.Create());
        QCOMPARE(picker.editor()->displayFormat(), QString("HH:mm:ss"));
        QCOMPARE(picker.editor()->calendarPopup(), false);
        picker.Style(0);
        QVERIFY(picker.Create());
        // Creating again reuses or replaces the editor, so the host still holds exactly one
        // QDateTimeEdit.
        QCOMPARE(host.findChildren<QDateTimeEdit*>().size(), 1);
        QCOMPARE(picker.editor()->calendarPopup(), true);
        QVERIFY(picker.editor()->displayedSections().testFlag(QDateTimeEdit::YearSection));
        picker.Style(3);
        QVERIFY(picker.Create());
        QCOMPARE(picker.editor()->calendarPopup(), false);
    }

    void keeps_the_whole_date_and_time_whatever_the_style_shows() {
        QWidget dateHost;
        QWidget timeHost;
        clsDTPicker date;
        clsDTPicker time;
        date.PictureBox(&dateHost);
        time.PictureBox(&timeHost);
        date.Style(0);
        time.Style(4);
        date.Create();
        time.Create();
        // The 500 ms part is dropped, so 14:07:09.500 reads back as 14:07:09. The time-only picker
        // (style 4) still returns the full date as well.
        const QDateTime value(QDate(2004, 3, 15), QTime(14, 7, 9, 500));
        date.Value(value);
        time.Value(value);
        const QDateTime expected(QDate(2004, 3, 15), QTime(14, 7, 9));
        QCOMPARE(date.Value(), expected);
        QCOMPARE(time.Value(), expected);
        // A value set before Create survives it.
        clsDTPicker later;
        QWidget laterHost;
        later.PictureBox(&laterHost);
        later.Value(value);
        later.Create();
        QCOMPARE(later.Value(), expected);
    }
};

VELVANE_QTEST(tst_clsDTPicker)
#include "tst_clsDTPicker.moc"
