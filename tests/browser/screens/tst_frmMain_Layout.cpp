// Renders the main screen over the demo database, one kind at a time, and
// checks that no caption is cut and no control overlaps another. With
// VELVANE_SHOT_DIR set, each rendering is also written there as a PNG file.
#include "basics/modCommon.h"
#include "browser/screens/frmMain.h"
#include "connection/AdoConnection.h"
#include "controls/clsListViewEX.h"
#include "services/modSession.h"
#include "support/LayoutCheck.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QtTest>

class tst_frmMain_Layout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9)); }

    void every_kind_of_the_demo_database_fits_the_screen() {
        QtStandinSession session;
        QVERIFY2(session.start(QStringLiteral("demo"), StandinOptions{true}), qPrintable(session.errorText()));
        gblnTrace = false;
        ScriptedDialogsGuard dialogs;
        gblnSavePos = false;
        frmMain screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto* kind = screen.findChild<QComboBox*>(QStringLiteral("cboKind"));
        for (int k = 0; k < kind->count(); ++k) {
            kind->setCurrentIndex(k);
            QCoreApplication::processEvents();
            VERIFY_LAYOUT(screen.centralWidget());
            S_SaveShot(&screen, QStringLiteral("frmMain_%1").arg(k));
        }
        kind->setCurrentIndex(0);
        screen.findChild<QComboBox*>(QStringLiteral("cboUser"))->setCurrentIndex(0);
        screen.resize(900, 520);
        QCoreApplication::processEvents();
        VERIFY_LAYOUT(screen.centralWidget());
        S_SaveShot(&screen, QStringLiteral("frmMain_all_owners_larger"));
        // Only the two package kinds speak.
        QCOMPARE(dialogs->calls().size(), size_t(2));
        screen.close();
    }
};

VELVANE_QTEST(tst_frmMain_Layout)
#include "tst_frmMain_Layout.moc"
