// Spin buttons attached to the size boxes of the column dialog.
#include "controls/clsControl.h"
#include "controls/clsControlUpDown.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

// Each test creates controls with F_UpDownCreate(parent, text box, …, show error) and reaches the
// resulting spin widget through its returned handle. A handle of 0 means failure.
class tst_clsControl : public QObject {
    Q_OBJECT

private slots:
    void starts_at_the_default_and_wraps_at_both_ends() {
        QWidget form;
        auto* text = new QLineEdit(&form);
        text->resize(80, 22);
        clsControl control;
        // With the arguments 3, 1, 2, the box shows 2 at once and steps within 1..3 with
        // wrap-around: up from 3 gives 1, and down from 1 gives 3.
        const long handle = control.F_UpDownCreate(&form, text, 3, 1, 2, false);
        QVERIFY(handle != 0);
        QCOMPARE(text->text(), QString("2"));
        clsControlUpDown* upDown = control.upDown(handle);
        // The spin widget is a child of the text box, aligned 2 pixels inside its right edge.
        QCOMPARE(upDown->parentWidget(), text);
        QCOMPARE(upDown->geometry().right(), text->width() - 2);
        upDown->stepUp();
        QCOMPARE(text->text(), QString("3"));
        upDown->stepUp();
        QCOMPARE(text->text(), QString("1"));
        upDown->stepDown();
        QCOMPARE(text->text(), QString("3"));
    }

    void steps_from_the_number_typed_into_the_box() {
        QLineEdit text;
        text.resize(80, 22);
        clsControl control;
        const long handle = control.F_UpDownCreate(nullptr, &text, 8000, 1, 10, false);
        text.setText("250");
        // buttons[0] steps up (250 to 251) and buttons[1] steps down.
        QList<QToolButton*> buttons = control.upDown(handle)->findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 2);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(text.text(), QString("251"));
        // Text that is not a number in the range leaves the last position in force.
        text.setText("abc");
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        // "abc" is ignored, so stepping down starts from the last valid position, 251, and gives
        // 250.
        QCOMPARE(text.text(), QString("250"));
    }

    void destroy_removes_the_buttons_and_gives_back_the_text_margin() {
        QLineEdit text;
        const QMargins margins = text.textMargins();
        clsControl control;
        const long first = control.F_UpDownCreate(nullptr, &text, 10, 0, 0, false);
        // Destroying a handle deletes its buttons and restores the text margins saved at create
        // time.
        control.S_UpDownDestroy(first);
        QCOMPARE(text.findChildren<QToolButton*>().size(), 0);
        QCOMPARE(text.textMargins(), margins);
        // Handle 0 and the already destroyed handle are passed again, and the next create must
        // still return a new nonzero handle different from the first.
        control.S_UpDownDestroy(0);
        control.S_UpDownDestroy(first);
        const long second = control.F_UpDownCreate(nullptr, &text, 10, 0, 0, false);
        QVERIFY(second != 0 && second != first);
    }

    void fails_without_a_text_box_and_shows_the_error_only_when_asked() {
        // ScriptedDialogsGuard records dialog calls instead of showing them, so the test can count
        // the error messages.
        ScriptedDialogsGuard dialogs;
        clsControl control;
        QCOMPARE(control.F_UpDownCreate(nullptr, nullptr, 10, 0, 0, false), 0L);
        QCOMPARE(dialogs->calls().size(), size_t(0));
        // The final argument decides whether the failure is also reported in a message box. Both
        // calls fail with 0, and only this one adds a message.
        QCOMPARE(control.F_UpDownCreate(nullptr, nullptr, 10, 0, 0, true), 0L);
        QCOMPARE(dialogs->messageTexts().size(), 1);
    }
};

VELVANE_QTEST(tst_clsControl)
#include "tst_clsControl.moc"
