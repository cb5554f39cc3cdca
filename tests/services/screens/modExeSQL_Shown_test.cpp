/*
 * Tests the on-screen side of running SQL and of tracing it. The ShownTraceFile fixture points the
 * program path at a temporary folder, names the server database, turns tracing on and installs the
 * failure boxes. When each test ends it restores the saved globals and drops the connection.
 * ShownExecutor adds a connection to a SQLite file in the same folder, so F_ExecuteSQL runs real
 * statements. The tests check which boxes appear, with which icon, and what the daily trace log
 * holds, read back through the CP932 decoder.
 */
#include "services/screens/modExeSQL_Shown.h"

#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "services/modExeSQL_S.h"
#include "services/modSession.h"
#include "services/screens/modFailureBoxes.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns an empty array when the file cannot be opened, so a log that was never written reads as
// empty text instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShownTraceFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.isValid());
        // The globals are saved before any change, so TearDown can restore them even when a test
        // moves gstrAppPath somewhere else.
        saved = {gstrAppPath, gstrPathC, gstrServerDB, gblnTrace};
        gstrAppPath = app.path() + u'/';
        // With gstrPathC empty, these tests expect the trace under gstrAppPath, which is where
        // dayFile looks.
        gstrPathC = QString();
        gstrServerDB = QStringLiteral("SV01.SALES");
        gblnTrace = true;
        S_InstallFailureBoxes();
    }
    void TearDown() override {
        gstrAppPath = saved.app;
        gstrPathC = saved.pathC;
        gstrServerDB = saved.serverDB;
        gblnTrace = saved.trace;
        gcnDB.reset();
    }
    // Builds the expected daily log path: the base, the server database name as a folder, then
    // SQLS, the day as eight digits yyyyMMdd, and .log.
    QString dayFile(const QString& base, const QDate& day = QDate::currentDate()) const {
        return base + QStringLiteral("SV01.SALES/SQLS") + day.toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".log");
    }

    struct Saved {
        QString app, pathC, serverDB;
        bool trace;
    } saved;
    // The log files and the database file live here, so they go away with the fixture.
    QTemporaryDir app;
    // Message boxes are captured here instead of shown; tests read them through messageTexts and
    // calls.
    ScriptedDialogsGuard dialogs;
};

TEST_F(ShownTraceFile, missing_program_folder_is_reported_and_nothing_written) {
    // The program folder does not exist. The trace must report it in an exclamation box and must
    // not create the folder.
    gstrAppPath = app.path() + QStringLiteral("/gone/");
    S_WriteTrace(QStringLiteral("SELECT 1"), QStringLiteral("SQL文実行画面"));
    ASSERT_EQ(dialogs->messageTexts(),
              QStringList{QStringLiteral("Trace ファイル出力先フォルダ[") + gstrAppPath +
                          QStringLiteral("]が見つかりません。\r\nオプション画面で設定を見直して下さい！")});
    EXPECT_EQ(dialogs->calls().front().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(QDir(gstrAppPath).exists());
}

class ShownExecutor : public ShownTraceFile {
protected:
    void SetUp() override {
        ShownTraceFile::SetUp();
        gcnDB = std::make_shared<AdoConnection>();
        // The database file sits in the temporary folder and is removed with it.
        gcnDB->Open(QStringLiteral("DRIVER=SQLite3;Database=") + app.filePath(QStringLiteral("x.db")));
    }
};

TEST_F(ShownExecutor, success_reports_the_count_and_writes_nothing) {
    QString err;
    // Starts at -5 so the check below proves that F_ExecuteSQL wrote the count and did not just
    // leave the old value.
    long records = -5;
    ASSERT_TRUE(F_ExecuteSQL(QStringLiteral("CREATE TABLE t (a int)"), err, false, records));
    ASSERT_TRUE(F_ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (1)"), err, false, records));
    EXPECT_EQ(records, 1);
    EXPECT_TRUE(err.isEmpty());
    // No server-database folder was created, so successful statements produced no trace file.
    EXPECT_FALSE(QDir(gstrAppPath + QStringLiteral("SV01.SALES")).exists());
}

TEST_F(ShownExecutor, failing_drop_shows_the_box_and_leaves_statement_then_error_record) {
    const QString sql = QStringLiteral("DROP TABLE missing");
    // The statement is traced first, so the log should show it ahead of the error record that the
    // failed run appends.
    S_WriteTrace(sql, QStringLiteral("メイン画面"));
    QString err;
    long records = 0;
    EXPECT_FALSE(F_ExecuteSQL(sql, err, false, records));
    // The error text is the error number, a CRLF, then further text; here the number is negative.
    const QStringList parts = err.split(QStringLiteral("\r\n"));
    ASSERT_GE(parts.size(), 2);
    EXPECT_LT(parts[0].toLong(), 0);
    // The box shows the error text, a blank line, then the statement.
    ASSERT_EQ(dialogs->messageTexts(), QStringList{err + QStringLiteral("\r\n\r\n") + sql});
    EXPECT_EQ(dialogs->calls().front().icon, MsgIcon::Exclamation);

    const QString log = fromCp932(readAll(dayFile(gstrAppPath)));
    const qsizetype statementAt = log.indexOf(QStringLiteral("実行場所　メイン画面"));
    const qsizetype errorAt = log.indexOf(QStringLiteral("エラー番号　") + parts[0] + QStringLiteral("\r\n"));
    EXPECT_GE(statementAt, 0);
    EXPECT_GT(errorAt, statementAt);
}

TEST_F(ShownExecutor, quiet_failure_shows_nothing_but_still_logs) {
    QString err;
    long records = 0;
    // Passing true suppresses the box; the error text and the log entry are still produced.
    EXPECT_FALSE(F_ExecuteSQL(QStringLiteral("SELEC nonsense"), err, true, records));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(dialogs->calls().empty());
    EXPECT_TRUE(fromCp932(readAll(dayFile(gstrAppPath))).contains(QStringLiteral("エラー内容　")));
}

TEST_F(ShownExecutor, use_of_a_missing_database_shows_the_standard_box) {
    // With no connection S_ExecuteUse fails, and its single message starts with a minus sign, as a
    // negative error number would.
    gcnDB.reset();
    EXPECT_FALSE(S_ExecuteUse(QStringLiteral("nowhere")));
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_TRUE(dialogs->messageTexts().front().startsWith(QStringLiteral("-")));
}

}  // namespace
