// The one-part status bar of the record editor.
#include "controls/clsStatusBar.h"
#include "support/QtTestRegistry.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>

class tst_clsStatusBar : public QObject {
    Q_OBJECT

private slots:
    void is_created_once_per_instance() {
        QWidget form;
        form.resize(300, 200);
        clsStatusBar status;
        // A null parent is refused. The first create on a form succeeds, and a second call on the
        // same instance returns false even with the other grip flag, adding no second QStatusBar.
        QCOMPARE(status.F_CreateStatusBar(nullptr, true), false);
        QCOMPARE(status.F_CreateStatusBar(&form, true), true);
        QCOMPARE(status.F_CreateStatusBar(&form, false), false);
        QCOMPARE(form.findChildren<QStatusBar*>().size(), 1);
        // The size grip follows the flag of the call that succeeded, true here. The refused call
        // with false did not change it.
        QCOMPARE(status.bar()->isSizeGripEnabled(), true);
    }

    void sits_at_the_bottom_of_a_form_and_goes_back_there_after_a_resize() {
        QWidget form;
        form.resize(300, 200);
        clsStatusBar status;
        status.F_CreateStatusBar(&form, false);
        QCOMPARE(status.bar()->isSizeGripEnabled(), false);
        // On a plain QWidget the bar is placed with its bottom on the form's bottom edge, at the
        // form's full width of 300.
        QCOMPARE(status.bar()->geometry().bottom(), form.rect().bottom());
        QCOMPARE(status.bar()->width(), 300);
        form.resize(400, 260);
        // After the form is resized to 400 by 260, S_ReSizeStatusBar is what puts the bar back at
        // the bottom at the new width of 400.
        status.S_ReSizeStatusBar(&form);
        QCOMPARE(status.bar()->geometry().bottom(), form.rect().bottom());
        QCOMPARE(status.bar()->width(), 400);
    }

    void shows_its_text_on_main_windows_and_laid_out_forms() {
        QMainWindow window;
        clsStatusBar onWindow;
        QVERIFY(onWindow.F_CreateStatusBar(&window, true));
        // On a QMainWindow the wrapper uses the window's own statusBar(), and the text set
        // afterwards shows in a QLabel child of that bar.
        QCOMPARE(window.statusBar(), onWindow.bar());
        onWindow.S_SetTextStatusBar("3 / 10");
        QCOMPARE(onWindow.bar()->findChild<QLabel*>()->text(), QString("3 / 10"));

        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(new QLabel("body"));
        clsStatusBar onForm;
        QVERIFY(onForm.F_CreateStatusBar(&form, false));
        // On a form with a layout, the bar is added as the layout's last item, below the body
        // label.
        QCOMPARE(layout->itemAt(layout->count() - 1)->widget(), onForm.bar());
    }
};

VELVANE_QTEST(tst_clsStatusBar)
#include "tst_clsStatusBar.moc"
