// Renders the console, the history picker and the input assistant over the
// demo database to PNG files in VELVANE_RENDER_DIR, for a person to look at.
// Skipped when the variable is not set.
#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "console/modHistory.h"
#include "console/screens/frmExeSQL.h"
#include "console/screens/frmHistory.h"
#include "console/screens/frmTextCopy.h"
#include "services/modSession.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Each screen is driven just far enough to show real content, then grabbed to a file; nothing
// checks what the pictures hold.
class tst_console_render : public QObject {
    Q_OBJECT

    QtStandinSession session;
    QString dir;

    // processEvents lets pending layout and paint work happen before grab. A failed PNG write
    // fails the slot through QVERIFY.
    void save(QWidget& w, const QString& name) {
        QApplication::processEvents();
        QVERIFY(w.grab().save(QDir(dir).filePath(name)));
    }

private slots:
    void initTestCase() {
        dir = qEnvironmentVariable("VELVANE_RENDER_DIR");
        // Without the variable, the whole class is skipped before any session starts, so
        // cleanupTestCase has nothing to end.
        if (dir.isEmpty()) QSKIP("VELVANE_RENDER_DIR not set");
        QVERIFY2(session.start(QStringLiteral("demo"), StandinOptions{true}), qPrintable(session.errorText()));
        gblnTrace = false;
    }
    void cleanupTestCase() { session.end(); }

    void renders_the_screens() {
        ScriptedDialogsGuard dialogs;
        frmExeSQL console;
        console.show();
        auto* box = console.findChild<QPlainTextEdit*>(QStringLiteral("txtSQL"));
        box->setPlainText(
            QStringLiteral("SELECT TOP 12 顧客コード, 顧客名, 都道府県, 住所\n  FROM 顧客\n ORDER BY 顧客コード"));
        console.findChild<QPushButton*>(QStringLiteral("cmdExe2"))->click();
        // cmdExe2 starts the run on a worker. S_WaitRun blocks until it ends, so the picture shows
        // the rows and not a running state.
        console.S_WaitRun();
        save(console, QStringLiteral("frmExeSQL.png"));

        S_AddHistory(QStringLiteral("SELECT * FROM 社員"));
        S_AddHistory(QStringLiteral("UPDATE 商品 SET 単価 = 単価\r\n WHERE 商品コード = 'P001'"));
        // The box holds \n line ends. They become CRLF before adding, matching the other entries'
        // line ends.
        S_AddHistory(box->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        frmHistory picker;
        picker.S_Fill(QString());
        picker.show();
        save(picker, QStringLiteral("frmHistory.png"));

        auto* assist = new frmTextCopy;
        assist->S_ShowForm(box);
        save(*assist, QStringLiteral("frmTextCopy.png"));
        assist->close();
    }
};

VELVANE_QTEST(tst_console_render)
#include "tst_console_render.moc"
