// Window order and the search for loaded screens.
#include "controls/clsForm.h"
#include "support/QtTestRegistry.h"

#include <QtTest>

class tst_clsForm : public QObject {
    Q_OBJECT

private slots:
    // F_SetFormTop with mode 0 sets the stay-on-top flag and mode 1 clears it, each returning
    // nonzero. Changing window flags in Qt hides a widget, so the checks confirm the window is
    // visible again at its old geometry.
    void keeps_a_window_on_top_and_back_without_moving_it() {
        QWidget window;
        window.setGeometry(100, 120, 300, 200);
        window.show();
        // Waiting for exposure makes the geometry read next reflect the shown window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect before = window.geometry();
        clsForm form;
        QVERIFY(form.F_SetFormTop(&window, 0) != 0);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), before);
        QVERIFY(form.F_SetFormTop(&window, 1) != 0);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), before);
    }

    // Modes other than 0 and 1, and a null window, return 0 without touching the flags or showing
    // the window.
    void another_mode_changes_nothing() {
        QWidget window;
        window.setGeometry(100, 120, 300, 200);
        clsForm form;
        const Qt::WindowFlags flags = window.windowFlags();
        QCOMPARE(form.F_SetFormTop(&window, 2), 0);
        QCOMPARE(form.F_SetFormTop(&window, -1), 0);
        QCOMPARE(form.F_SetFormTop(nullptr, 0), 0);
        QCOMPARE(window.windowFlags(), flags);
        QVERIFY(!window.isVisible());
    }

    // F_CheckDispForm is expected to find an existing widget by its object name. The inner block
    // destroys the widget, after which the name is no longer found, and an empty name never
    // matches.
    void finds_a_loaded_screen_by_its_name() {
        clsForm form;
        QCOMPARE(form.F_CheckDispForm("frmTextCopy"), false);
        {
            QWidget screen;
            screen.setObjectName("frmTextCopy");
            QCOMPARE(form.F_CheckDispForm("frmTextCopy"), true);
            QCOMPARE(form.F_CheckDispForm("frmHistory"), false);
        }
        QCOMPARE(form.F_CheckDispForm("frmTextCopy"), false);
        QCOMPARE(form.F_CheckDispForm(""), false);
    }
};

VELVANE_QTEST(tst_clsForm)
#include "tst_clsForm.moc"
