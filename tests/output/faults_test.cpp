// Long output and import runs when the server goes away or refuses half-way:
// the message says what happened and what reached the file or the table,
// and the file or the table holds exactly that.
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "output/modImportDate.h"
#include "output/modImportTable.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Excel.h"
#include "output/modOthers_S_Report.h"
#include "output/modOthers_S_Text.h"
#include "output/modOthers_S_Values.h"
#include "support/StandinFaults.h"
#include "support/StandinSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

namespace {

// Builds dbo.D with the digits 0 to 9 and cross-joins three copies of it into dbo.CNT as N = a*100
// + b*10 + c + 1. That gives 1000 rows numbered 1 to 1000, all named 'row'; for example a=2, b=3,
// c=4 gives N=235. It also creates an empty dbo.IMP as the import target, and T1 to T6 with 30
// rows each, IDs 1 to 30 named n1 to n30.
QStringList schema() {
    QStringList sql{"CREATE TABLE dbo.D (d int NOT NULL)"};
    for (int i = 0; i < 10; ++i) sql << QStringLiteral("INSERT INTO dbo.D VALUES (%1)").arg(i);
    sql << "CREATE TABLE dbo.CNT (N int NOT NULL PRIMARY KEY, NAME varchar(20) NULL)"
        << "INSERT INTO dbo.CNT SELECT a.d * 100 + b.d * 10 + c.d + 1, 'row' FROM dbo.D a, dbo.D b, dbo.D c"
        << "CREATE TABLE dbo.IMP (ID int NOT NULL PRIMARY KEY, NAME varchar(20) NULL)";
    for (int t = 1; t <= 6; ++t) {
        sql << QStringLiteral(
                   "CREATE TABLE dbo.T%1 (ID int NOT NULL PRIMARY KEY, NAME varchar(20) NULL, AT datetime NULL)")
                   .arg(t);
        for (int r = 1; r <= 30; ++r)
            sql << QStringLiteral("INSERT INTO dbo.T%1 VALUES (%2, 'n%2', NULL)").arg(t).arg(r);
    }
    return sql;
}

// The text that every message about a dropped link is checked to contain.
const QString kLost = QStringLiteral("との接続が切断されました");

// Returns the whole file decoded from CP932, or an empty string when the file cannot be opened. A
// missing file therefore reads as empty, and the line-count checks fail on it instead of crashing.
QString textOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? fromCp932(f.readAll()) : QString();
}

class Faults : public StandinSessionFixture {
protected:
    // One server serves the whole suite, started with faults enabled so that arm() can set them
    // between runs.
    static void SetUpTestSuite() {
        StandinOptions options;
        options.faults = true;
        startWith(schema(), options);
    }

    void SetUp() override {
        StandinSessionFixture::SetUp();
        // A fatal failure in the base SetUp ends this one before the temporary folder is checked.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        gblnNoMsg = false;
    }
    // Whatever a test armed and did not use up is cleared for the next.
    void TearDown() override {
        arm(QStringLiteral("none"));
        StandinSessionFixture::TearDown();
    }

    // Asks the server to take a fault spec such as "drop-after-rows=600" or "none". An empty reply
    // means it was accepted; anything else is the refusal text. Because this is a helper, a failed
    // ASSERT returns only from arm and not from the calling test.
    static void arm(const QString& fault) {
        const QString refused = armStandinFault(*server_, fault);
        ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
    }
    // Opens its own recordset on connectString() and returns the first column of the first row, so
    // counts are read apart from gcnDB.
    static long scalar(const QString& sql) {
        AdoRecordset rs;
        rs.Open(sql, connectString());
        return rs.Value(0).toLongLong();
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// The lines of a CSV data file written with its heading, the heading left out.
QStringList dataLines(const QString& file) {
    // Splits on CRLF and drops the empty piece left by the final CRLF, then the heading; e.g.
    // "h\r\n1\r\n2\r\n" gives ["h","1","2",""] and then ["1","2"].
    QStringList lines = textOf(file).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
}

TEST_F(Faults, a_data_file_cut_short_holds_exactly_the_rows_its_message_counts) {
    struct Case {
        const char* fault;
        bool insert;
    } const cases[] = {{"drop-after-rows=600", false}, {"drop-after-rows=600", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.insert ? " insert" : " data"));
        const QString file = path(QStringLiteral("cut.%1").arg(c.insert ? "sql" : "csv"));
        arm(QString::fromLatin1(c.fault));
        const QString sql = QStringLiteral("SELECT N, NAME FROM dbo.CNT ORDER BY N");
        const OutputResult result = c.insert ? F_WriteInsertFile(sql, file, ObjectName{"dbo", "CNT"}, {})
                                             : F_WriteDataFile(sql, file, true, u',', {});
        // A link dropped during the fetch must end as QueryFailed and carry the ConnectionFailed
        // number, not a generic error.
        ASSERT_EQ(result.end, OutputEnd::QueryFailed);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->number, AdoErrorNumber::ConnectionFailed);
        const QString text = F_OutputResultText(result);
        EXPECT_TRUE(text.contains(kLost)) << text.toStdString();
        EXPECT_FALSE(text.contains(kOutputDone)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("出力は完了していません"))) << text.toStdString();
        // At least one row must have reached the file, and no more than the 600 the fault lets
        // through.
        ASSERT_GT(result.lngRows, 0);
        EXPECT_LE(result.lngRows, 600);
        EXPECT_TRUE(text.contains(QStringLiteral("ファイルには%1行まで出力されています").arg(result.lngRows)))
            << text.toStdString();
        // INSERT files have no heading, so they are only split; CSV lines go through dataLines to
        // lose the heading.
        QStringList lines = c.insert ? textOf(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts) : dataLines(file);
        ASSERT_EQ(lines.size(), result.lngRows);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString n = QString::number(i + 1);
            const QString expected = c.insert ? QStringLiteral("INSERT INTO [dbo].[CNT] VALUES(%1, 'row');").arg(n)
                                              : QStringLiteral("\"%1\",\"row\"").arg(n);
            ASSERT_EQ(lines[i], expected) << "line " << i + 1;
        }
    }
}

// A workbook cut short must leave neither the target nor a file with its name plus ".part".
TEST_F(Faults, a_workbook_cut_short_is_not_made_and_says_so) {
    const QString file = path(QStringLiteral("cut.xlsx"));
    arm(QStringLiteral("drop-after-rows=600"));
    const OutputResult result =
        F_WriteExcelData(QStringLiteral("SELECT N, NAME FROM dbo.CNT ORDER BY N"), file, true, false, "CNT", {});
    ASSERT_EQ(result.end, OutputEnd::QueryFailed);
    const QString text = F_OutputResultText(result);
    EXPECT_TRUE(text.contains(kLost)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("出力は完了していません。ファイルは作成も上書きもしていません。")))
        << text.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
}

// The batch, cut at many points: whatever it says it wrote is there whole,
// nothing else is, and it never says it completed.
TEST_F(Faults, a_batch_cut_short_names_the_object_and_counts_the_files_it_left) {
    // Listed in object order, so index intDone names the object at which a separate-file run
    // stopped.
    const QStringList tables{"dbo.T1", "dbo.T2", "dbo.T3", "dbo.T4", "dbo.T5", "dbo.T6"};  // as shown
    QList<ListObject> objects;
    for (int i = 1; i <= 6; ++i) objects << ListObject{{"dbo", QStringLiteral("T%1").arg(i)}, {}, {}};
    // Each of the 12 cases runs in both separate-file and single-file mode, 24 runs in all.
    struct Case {
        int content;
        const char* fault;
    } const cases[] = {{DesignCsv, "drop-after-rows=0"},       {DesignCsv, "drop-after-rows=20"},
                       {DesignCsv, "drop-after-rows=40"},      {DesignCsv, "drop-after-rows=60"},
                       {DesignCsv, "drop-after-rows=90"},      {DesignCsv, "drop-after-statements=3"},
                       {DesignCsv, "drop-after-statements=6"}, {DataExcel, "drop-after-rows=45"},
                       {DataExcel, "drop-after-rows=100"},     {DataExcel, "drop-after-statements=4"},
                       {CreateSql, "drop-after-statements=2"}, {CreateSql, "drop-after-rows=30"}};
    // What each object's file holds when nothing goes wrong.
    QMap<QString, QByteArray> whole;
    // Fault-free reference output for the design and CREATE kinds, keyed by content number
    // followed by file name. No workbook reference is taken, because its bytes vary.
    for (int content : {int(DesignCsv), int(CreateSql)}) {
        QTemporaryDir clean;
        BatchRequest r;
        r.intContent = content;
        r.strPath = clean.path();
        r.lstObjects = objects;
        const BatchResult result = F_RunBatch(r);
        ASSERT_TRUE(result.strFailed.isEmpty()) << result.strFailed.toStdString();
        const Outcome<QStringList> files = F_BatchTargetFiles(r);
        ASSERT_TRUE(files);
        for (const QString& file : files.value()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            whole[QString::number(content) + QFileInfo(file).fileName()] = f.readAll();
        }
    }
    // Counts the runs that actually failed, as opposed to those a fresh link survived.
    int cut = 0;
    for (const Case& c : cases) {
        for (bool sepFile : {true, false}) {
            SCOPED_TRACE(std::string(c.fault) + " content " + std::to_string(c.content) +
                         (sepFile ? " one file each" : " one file"));
            QTemporaryDir out;
            BatchRequest r;
            r.intContent = c.content;
            r.blnSepFile = sepFile;
            r.strPath = sepFile ? out.path() : out.filePath(QStringLiteral("all") + F_BatchExtension(c.content));
            r.lstObjects = objects;
            arm(QString::fromLatin1(c.fault));
            const BatchResult result = F_RunBatch(r);
            // Disarmed at once, so a fault the run did not use up cannot fire on anything later in
            // this iteration.
            arm(QStringLiteral("none"));
            const QString text = F_BatchClosingText(r, result, false);
            // In single-file mode the combined file would also show up here.
            const QStringList left = QDir(out.path()).entryList(QDir::Files);
            if (result.strFailed.isEmpty()) {
                // The drop fell where the link is tried before use: a new one
                // took its place and every object is whole.
                EXPECT_EQ(result.intDone, tables.size());
                if (sepFile) { EXPECT_EQ(left.size(), tables.size()); }
                if (sepFile && c.content != DataExcel) {
                    for (const QString& name : left) {
                        QFile f(out.filePath(name));
                        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                        EXPECT_EQ(f.readAll(), whole.value(QString::number(c.content) + name)) << name.toStdString();
                    }
                }
                continue;
            }
            ++cut;
            // The message must carry no completion word, must name the object it stopped at, and
            // must report the lost link.
            EXPECT_FALSE(text.contains(QStringLiteral("完了"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("[%1]の出力で処理を中止しました。").arg(result.strFailed)))
                << text.toStdString();
            EXPECT_TRUE(text.contains(kLost)) << text.toStdString();
            // The single file is all or nothing: a cut run leaves nothing in the folder.
            if (!sepFile) {
                EXPECT_TRUE(text.contains(QStringLiteral("(ファイルは出力されていません)"))) << text.toStdString();
                EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
                continue;
            }
            // Objects are written in list order, so intDone = 2 means T1 and T2 are done and
            // dbo.T3 failed.
            EXPECT_EQ(result.strFailed, tables.value(result.intDone));
            EXPECT_TRUE(text.contains(result.intDone > 0
                                          ? QStringLiteral("(それまでの%1件は出力されています)").arg(result.intDone)
                                          : QStringLiteral("(ファイルは出力されていません)")))
                << text.toStdString();
            const Outcome<QStringList> targets = F_BatchTargetFiles(r);
            ASSERT_TRUE(targets);
            // The files left must be exactly the first intDone targets. Comparing with entryList's
            // name order relies on the targets sorting as the objects do, which T1 to T6 do.
            const QStringList written = targets.value().mid(0, result.intDone);
            QStringList expected;
            for (const QString& file : written) expected << QFileInfo(file).fileName();
            EXPECT_EQ(left, expected);
            if (c.content == DataExcel) continue;  // a workbook's bytes differ run to run
            for (const QString& name : left) {
                QFile f(out.filePath(name));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), whole.value(QString::number(c.content) + name)) << name.toStdString();
            }
        }
    }
    // The design and CREATE runs read each definition anew when a slice read
    // ahead fails, so their drops are survived; the data sheets' are not.
    EXPECT_GE(cut, 4);
}

// The import, cut or refused at many points: the message gives the line and
// the count stored, and the table holds exactly the records before that line.
TEST_F(Faults, an_import_cut_short_names_the_line_and_keeps_exactly_the_rows_before_it) {
    // Enough records for several statements, as the import sends them in batches.
    QString csv;
    // 5000 records with ID equal to line number, no heading, so a stored prefix is exactly IDs 1
    // to intStored.
    for (int i = 1; i <= 5000; ++i) csv += QStringLiteral("%1,name%1\r\n").arg(i);
    const auto parsed = F_ParseDelimited(csv, u',', 2, false);
    ASSERT_EQ(parsed.status, ImportParseResult::Status::Parsed);
    // "WHERE 1 = 0" returns dbo.IMP's columns without rows, and F_FieldColumn turns each into the
    // import's column model.
    std::vector<typColumn> model;
    {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM dbo.IMP WHERE 1 = 0"), connectString());
        for (int i = 0; i < rs.FieldCount(); ++i) model.push_back(F_FieldColumn(rs.FieldInfo(i)));
    }
    const char* const faults[] = {
        "drop-after-statements=0",   "drop-after-statements=3",   "drop-after-statements=6",
        "drop-after-statements=8",   "drop-after-statements=10",  "refuse-after-statements=1",
        "refuse-after-statements=5", "refuse-after-statements=7", "refuse-after-statements=9"};
    int cut = 0;
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        // Emptied on every pass, so the count reflects this run alone.
        gcnDB->Execute(QStringLiteral("DELETE FROM dbo.IMP"));
        arm(QString::fromLatin1(fault));
        const Outcome<ImportOutcome> run =
            F_ImportIntoTable(gcnDB.get(), ObjectName{"dbo", "IMP"}, model, parsed.records, F_ReadImportDate, {});
        // Disarmed before the counts, so the counting query cannot meet the fault.
        arm(QStringLiteral("none"));
        const long stored = scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.IMP"));
        if (!run.ok()) {
            // Failed before any record was tried.
            EXPECT_EQ(stored, 0);
            continue;
        }
        const ImportOutcome& outcome = run.value();
        if (outcome.status == ImportOutcome::Status::Completed) {
            // The drop fell where the link is tried before use: a new one took its place.
            EXPECT_EQ(stored, 5000);
            continue;
        }
        ASSERT_EQ(outcome.status, ImportOutcome::Status::Failed);
        // Counts only failures that came after some records were stored.
        cut += outcome.intStored > 0 ? 1 : 0;
        EXPECT_EQ(stored, outcome.intStored);
        // The stored rows must be exactly IDs 1 to intStored: the total and the count at or below
        // intStored both equal it.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.IMP WHERE ID <= %1").arg(outcome.intStored)),
                  outcome.intStored);
        EXPECT_EQ(outcome.intFailedLine, outcome.intStored + 1);
        const QString text = F_ImportOutcomeText(outcome);
        EXPECT_TRUE(text.startsWith(QStringLiteral("%1行目でエラー").arg(outcome.intFailedLine))) << text.toStdString();
        EXPECT_TRUE(
            text.endsWith(outcome.intStored > 0
                              ? QStringLiteral("この行より前の%1件はインポートされています。").arg(outcome.intStored)
                              : QStringLiteral("インポートされたデータはありません。")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("完了"))) << text.toStdString();
        // Drops report the lost link, and refusals carry the server's own text.
        EXPECT_TRUE(text.contains(QString::fromLatin1(fault).startsWith(QStringLiteral("drop"))
                                      ? kLost
                                      : QStringLiteral("a fault on purpose")))
            << text.toStdString();
        // The session is usable again for the next run.
        gcnDB = openSession();
    }
    EXPECT_GE(cut, 2);  // some points fall half-way through the records
}

}  // namespace
