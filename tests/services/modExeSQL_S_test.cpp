/*
 * Tests trace and error logging along with statement running. F_TraceRecord and F_ErrorRecord
 * build text records from a fixed time. S_AppendTraceRecord, S_WriteTrace and S_WriteErrorLog
 * write records in code page 932 to a day file under a folder named after gstrServerDB, and
 * F_RunSQL and F_RunUse run statements on gcnDB. The TraceFile fixture saves the globals
 * gstrAppPath, gstrPathC, gstrServerDB and gblnTrace before it overwrites them, restores them
 * afterwards, and installs a failure handler that records reports instead of showing them.
 * Executor builds on that fixture and opens a SQLite connection first.
 */
#include "services/modExeSQL_S.h"

#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "services/modSession.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// A fixed time makes both the record text and the day file name the same on every run.
const QDateTime kWhen(QDate(2009, 11, 4), QTime(14, 5, 9));

// Returns an empty array for a file that does not exist or cannot be read.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TraceRecord, statement_record_has_the_exact_layout_with_blank_lines_collapsed_twice) {
    const QString sql =
        QStringLiteral("SELECT *\r\n\r\n  FROM T\r\n\r\n\r\n\r\n WHERE A = 1\r\n\r\n\r\n\r\n\r\nORDER BY A");
    // Blank-line runs are shortened by two passes that each turn CRLF CRLF into one CRLF. For
    // example, 5 line ends become 3 and then 2, leaving one empty line; 4 become 2 and then 1; and
    // 2 become 1. A CRLF is also added after the statement, ahead of the closing star line.
    const QString expected = QString(50, u'*') + "\r\n" + QStringLiteral("実行日時　2009/11/04 14:05:09\r\n") +
                             QStringLiteral("実行場所　メイン画面\r\n") + QString(50, u'-') + "\r\n" +
                             "SELECT *\r\n  FROM T\r\n WHERE A = 1\r\n\r\nORDER BY A\r\n" + QString(50, u'*') + "\r\n";
    EXPECT_EQ(F_TraceRecord(sql, QStringLiteral("メイン画面"), kWhen), expected);
}

// LF-only text and mixed line ends must produce exactly the same record as the CRLF text.
TEST(TraceRecord, lf_line_ends_from_an_editor_are_written_as_crlf_and_collapsed_alike) {
    const QString crlf =
        QStringLiteral("SELECT *\r\n\r\n  FROM T\r\n\r\n\r\n\r\n WHERE A = 1\r\n\r\n\r\n\r\n\r\nORDER BY A");
    QString lf = crlf;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString mixed = crlf;
    // Only the first blank run is changed, to LF followed by CRLF.
    mixed.replace(QStringLiteral("\r\n\r\n  FROM"), QStringLiteral("\n\r\n  FROM"));
    const QString expected = F_TraceRecord(crlf, QStringLiteral("SQL文実行画面"), kWhen);
    EXPECT_EQ(F_TraceRecord(lf, QStringLiteral("SQL文実行画面"), kWhen), expected);
    EXPECT_EQ(F_TraceRecord(mixed, QStringLiteral("SQL文実行画面"), kWhen), expected);
    // No LF may appear without a CR before it anywhere in the record.
    EXPECT_FALSE(expected.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_EQ(F_ErrorRecord(QStringLiteral("-1"), QStringLiteral("a\n\nb"), kWhen),
              F_ErrorRecord(QStringLiteral("-1"), QStringLiteral("a\r\n\r\nb"), kWhen));
}

// An error record uses a single pass, so 4 line ends become 2 and leave one empty line. It also
// has an empty value after the content label and closes with a dash line instead of a star line.
TEST(TraceRecord, error_record_has_the_exact_layout_with_blank_lines_collapsed_once) {
    const QString expected = QString(50, u'*') + "\r\n" + QStringLiteral("エラー日時　2009/11/04 14:05:09\r\n") +
                             QStringLiteral("エラー番号　-2147217865\r\n") + QStringLiteral("エラー内容　\r\n") +
                             QString(50, u'-') + "\r\n" + "line1\r\n\r\nline2\r\n" + QString(50, u'-') + "\r\n";
    EXPECT_EQ(F_ErrorRecord(QStringLiteral("-2147217865"), QStringLiteral("line1\r\n\r\n\r\n\r\nline2"), kWhen),
              expected);
}

class TraceFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.isValid());
        // The globals are saved before SetUp changes them, and TearDown puts them back.
        saved = {gstrAppPath, gstrPathC, gstrServerDB, gblnTrace};
        gstrAppPath = app.path() + u'/';
        // An empty option folder sends files to the program folder.
        gstrPathC = QString();
        gstrServerDB = QStringLiteral("SV01.SALES");
        gblnTrace = true;
        // The handler captures this, so TearDown clears it before the fixture goes away.
        S_SetTraceFailureHandler([this](const Failure& failure) { noticed.push_back(failure); });
    }
    void TearDown() override {
        S_SetTraceFailureHandler(nullptr);
        gstrAppPath = saved.app;
        gstrPathC = saved.pathC;
        gstrServerDB = saved.serverDB;
        gblnTrace = saved.trace;
        // Executor sets gcnDB in its own SetUp, and the connection is released here.
        gcnDB.reset();
    }
    // Builds the expected day file path: the base, the server-database folder, "SQLS", the day as
    // an eight-digit year-month-day, then ".log". By default the day is today's, because
    // S_WriteTrace takes no time argument.
    QString dayFile(const QString& base, const QDate& day = QDate::currentDate()) const {
        return base + QStringLiteral("SV01.SALES/SQLS") + day.toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".log");
    }

    struct Saved {
        QString app, pathC, serverDB;
        bool trace;
    } saved;
    // Serves as the program folder; gstrAppPath points into it.
    QTemporaryDir app;
    std::vector<Failure> noticed;  // what the trace failure handler was told
};

// Each appended record is followed by one extra CRLF, and both records go into the same day file
// in call order.
TEST_F(TraceFile, appends_records_in_code_page_932_with_an_empty_line_after_each) {
    S_AppendTraceRecord(F_TraceRecord(QStringLiteral("DROP TABLE [dbo].[顧客]"), QStringLiteral("メイン画面"), kWhen),
                        kWhen);
    S_AppendTraceRecord(F_ErrorRecord(QStringLiteral("-1"), QStringLiteral("x"), kWhen), kWhen);
    const QByteArray expected =
        toCp932(F_TraceRecord(QStringLiteral("DROP TABLE [dbo].[顧客]"), QStringLiteral("メイン画面"), kWhen) + "\r\n" +
                F_ErrorRecord(QStringLiteral("-1"), QStringLiteral("x"), kWhen) + "\r\n");
    EXPECT_EQ(readAll(dayFile(gstrAppPath, kWhen.date())), expected);
    EXPECT_TRUE(noticed.empty());
}

// The file is picked from the time passed with the record, not from the clock, so a record built
// one second before midnight stays in that day's file.
TEST_F(TraceFile, record_goes_to_the_file_of_the_day_it_was_built) {
    const QDateTime lastSecond(QDate(2009, 11, 4), QTime(23, 59, 59));
    S_AppendTraceRecord(F_TraceRecord(QStringLiteral("SELECT 1"), QStringLiteral("SQL文実行画面"), lastSecond),
                        lastSecond);
    EXPECT_TRUE(QFile::exists(gstrAppPath + QStringLiteral("SV01.SALES/SQLS20091104.log")));
    EXPECT_FALSE(QFile::exists(gstrAppPath + QStringLiteral("SV01.SALES/SQLS20091105.log")));
}

// With tracing off, neither the statement trace nor the error log creates the server folder.
TEST_F(TraceFile, trace_off_creates_no_folder_or_file) {
    gblnTrace = false;
    S_WriteTrace(QStringLiteral("SELECT 1"), QStringLiteral("SQL文実行画面"));
    S_WriteErrorLog(QStringLiteral("-1"), QStringLiteral("x"));
    EXPECT_FALSE(QDir(gstrAppPath + QStringLiteral("SV01.SALES")).exists());
}

// Files go to the option folder while it exists. If it is missing, the program folder is used and
// no failure is reported.
TEST_F(TraceFile, option_folder_is_used_and_a_removed_one_falls_back_silently) {
    QTemporaryDir option;
    gstrPathC = option.path() + u'/';
    S_WriteTrace(QStringLiteral("SELECT 1"), QStringLiteral("SQL文実行画面"));
    EXPECT_TRUE(QFile::exists(dayFile(gstrPathC)));

    gstrPathC = gstrAppPath + QStringLiteral("removed/");
    S_WriteTrace(QStringLiteral("SELECT 2"), QStringLiteral("SQL文実行画面"));
    EXPECT_TRUE(QFile::exists(dayFile(gstrAppPath)));
    EXPECT_TRUE(noticed.empty());
}

// S_AppendTraceRecord only returns the failure, with number 0 and the full message, and does not
// call the handler. S_WriteTrace passes the same failure to the handler once. The missing folder
// is never created.
TEST_F(TraceFile, missing_program_folder_is_reported_and_nothing_written) {
    gstrAppPath = app.path() + QStringLiteral("/gone/");
    const QString expected = QStringLiteral("Trace ファイル出力先フォルダ[") + gstrAppPath +
                             QStringLiteral("]が見つかりません。\r\nオプション画面で設定を見直して下さい！");
    const MaybeFailure failure = S_AppendTraceRecord(QStringLiteral("x"), kWhen);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, 0);
    EXPECT_EQ(failure->description, expected);
    EXPECT_TRUE(noticed.empty()) << "the caller of the append decides";
    S_WriteTrace(QStringLiteral("SELECT 1"), QStringLiteral("SQL文実行画面"));
    ASSERT_EQ(noticed.size(), 1u);
    EXPECT_EQ(noticed.front().description, expected);
    EXPECT_FALSE(QDir(gstrAppPath).exists());
}

// A read-only day file is left unchanged and no failure is reported.
TEST_F(TraceFile, read_only_file_is_skipped_without_a_message) {
    S_WriteTrace(QStringLiteral("SELECT 1"), QStringLiteral("SQL文実行画面"));
    const QString path = dayFile(gstrAppPath);
    const QByteArray before = readAll(path);
    ASSERT_FALSE(before.isEmpty());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    S_WriteTrace(QStringLiteral("SELECT 2"), QStringLiteral("SQL文実行画面"));
    EXPECT_EQ(readAll(path), before);
    EXPECT_TRUE(noticed.empty());
    // Makes the file writable again so the temporary folder can remove it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The quoted literals after PASSWORD and OLD_PASSWORD become eight asterisks, including the N
// prefix and the doubled quote in 'o''ld'. The literal after the -- comment marker is left as
// written.
TEST_F(TraceFile, a_statement_is_traced_with_its_passwords_masked) {
    S_WriteTrace(QStringLiteral("ALTER LOGIN [sa] WITH PASSWORD = N'鍵 new' OLD_PASSWORD = 'o''ld' -- PASSWORD = 'x'"),
                 QStringLiteral("SQL文実行画面"));
    const QString text = fromCp932(readAll(dayFile(gstrAppPath)));
    EXPECT_TRUE(text.contains(
        QStringLiteral("ALTER LOGIN [sa] WITH PASSWORD = ******** OLD_PASSWORD = ******** -- PASSWORD = 'x'\r\n")))
        << text.toStdString();
    // The kanji that was inside the password must not appear anywhere in the file.
    EXPECT_FALSE(text.contains(QStringLiteral("鍵")));
}

#ifndef _WIN32
// With umask 022 the default modes would be 0755 and 0644. The trace folder still gets 0700 and
// the file 0600, and a file loosened to 0644 is set back to 0600 by the next write without losing
// its contents.
TEST_F(TraceFile, the_folder_and_file_are_the_owners_alone_and_an_old_file_is_tightened) {
    const mode_t oldMask = ::umask(022);
    const auto modeOf = [](const QString& path) {
        // Returns the permission bits, or -1 if stat fails.
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    S_WriteTrace(QStringLiteral("SELECT 1"), QStringLiteral("SQL文実行画面"));
    EXPECT_EQ(modeOf(gstrAppPath + QStringLiteral("SV01.SALES")), 0700);
    const QString path = dayFile(gstrAppPath);
    EXPECT_EQ(modeOf(path), 0600);

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    S_WriteErrorLog(QStringLiteral("-1"), QStringLiteral("x"));
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_TRUE(readAll(path).contains("SELECT 1"));
    ::umask(oldMask);
}
#endif

// Connects gcnDB to a SQLite file in the fixture's temporary folder. The base TearDown releases
// it.
class Executor : public TraceFile {
protected:
    void SetUp() override {
        TraceFile::SetUp();
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(QStringLiteral("DRIVER=SQLite3;Database=") + app.filePath(QStringLiteral("x.db")));
    }
};

// A successful run returns the number of rows affected, here 1 for a single insert. Nothing is
// traced even though gblnTrace is on, so the trace folder never appears.
TEST_F(Executor, success_gives_the_count_and_writes_nothing) {
    ASSERT_TRUE(F_RunSQL(QStringLiteral("CREATE TABLE t (a int)")));
    const Outcome<long> insert = F_RunSQL(QStringLiteral("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert.value(), 1);
    EXPECT_FALSE(QDir(gstrAppPath + QStringLiteral("SV01.SALES")).exists());
}

// A failure comes back with a negative number and a non-empty description. It creates no trace
// folder and does not call the handler.
TEST_F(Executor, a_failure_comes_back_with_its_number_and_is_neither_shown_nor_traced) {
    const Outcome<long> run = F_RunSQL(QStringLiteral("DROP TABLE missing"));
    ASSERT_FALSE(run);
    EXPECT_LT(run.failure().number, 0);
    EXPECT_FALSE(run.failure().description.isEmpty());
    EXPECT_FALSE(QDir(gstrAppPath + QStringLiteral("SV01.SALES")).exists());
    EXPECT_TRUE(noticed.empty());
}

TEST(UseStatement, quotes_the_database_name_as_every_object_name_is_quoted) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // The last one needs the identifier quoting that doubles "]".
    const Case cases[] = {{"master", "USE [master]"}, {"Sales-2024", "USE [Sales-2024]"}, {"my db", "USE [my db]"},
                          {"2024db", "USE [2024db]"}, {"o'brien", "USE [o'brien]"},       {"a]b", "USE [a]]b]"}};
    // The name is printed on failure so the failing case can be found.
    for (const Case& c : cases) EXPECT_EQ(F_UseSQL(QString::fromUtf8(c.name)), QString::fromUtf8(c.sql)) << c.name;
}

// With gcnDB empty, F_RunUse returns a failure with a negative number.
TEST_F(Executor, use_without_a_connection_is_a_failure) {
    gcnDB.reset();
    const MaybeFailure failure = F_RunUse(QStringLiteral("nowhere"));
    ASSERT_TRUE(failure);
    EXPECT_LT(failure->number, 0);
}

}  // namespace
