// Object names become file names of the chosen folder and nothing else: the
// batch output on tables whose names look like paths.
#include "output/OutputStandin.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Path.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Turns a UTF-8 literal into a QString, so the Japanese and fullwidth names stay exact.
QString u(const char* text) { return QString::fromUtf8(text); }

// Tables named like paths, a hidden file, a control character and Japanese.
const QStringList kNames = {u("../../x"), u("/tmp/x"), u("a/b"), u(".hidden"), u("a\tb"), u("受注/明細")};

// One dbo table per name, bracketed so that the path-like names are legal identifiers.
QStringList schema() {
    QStringList statements;
    for (const QString& name : kNames) statements << u("CREATE TABLE dbo.[%1] (A int NULL)").arg(name);
    return statements;
}

// The entries of /tmp that an escaping x.csv, x.sql... would have added.
QStringList tmpX() { return QDir(QDir::tempPath()).entryList({u("x.*"), u("*x.*")}, QDir::AllEntries | QDir::Hidden); }

}  // namespace

// The server is started once per suite with the kNames tables. Each test writes into "out" under
// its own folder.
class FileNames : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer(schema()); }

    // The chosen folder, one level below the test's own, so that a file
    // written beside it shows up in the test's folder.
    QString chosen() const { return path(u("out")); }
    void SetUp() override {
        OutputSuite::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QDir(dir_.path()).mkdir(u("out")));
        gblnNoMsg = true;
    }
    // Every file under the test's folder, relative to it, hidden ones too.
    QStringList filesBelow() const {
        QStringList files;
        QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(dir_.path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }
};

// The expected names show the mapping: '/' becomes fullwidth '／', a leading '.' becomes '．', and a
// tab becomes '_'. With the schema kept, "dbo." + ".hidden" gives "dbo..hidden", because that dot
// is no longer leading. "../../x" becomes "．.／..／x", where only the first character is changed.
TEST_F(FileNames, every_object_gets_a_file_of_the_chosen_folder_and_nothing_lands_outside) {
    const QStringList before = tmpX();
    struct Case {
        bool noSchema;
        int content;
        QStringList files;
    } const cases[] = {
        {true,
         CreateSql,
         {u("out/．.／..／x.sql"), u("out/／tmp／x.sql"), u("out/a／b.sql"), u("out/．hidden.sql"), u("out/a_b.sql"),
          u("out/受注／明細.sql")}},
        {false,
         DesignCsv,
         {u("out/dbo...／..／x.csv"), u("out/dbo.／tmp／x.csv"), u("out/dbo.a／b.csv"), u("out/dbo..hidden.csv"),
          u("out/dbo.a_b.csv"), u("out/dbo.受注／明細.csv")}},
        {true,
         DesignExcel,
         {u("out/．.／..／x.xlsx"), u("out/／tmp／x.xlsx"), u("out/a／b.xlsx"), u("out/．hidden.xlsx"),
          u("out/a_b.xlsx"), u("out/受注／明細.xlsx")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The chosen folder is emptied between cases, so filesBelow sees only this case's output.
        for (const QString& file : QDir(chosen()).entryList(QDir::Files | QDir::Hidden)) QDir(chosen()).remove(file);
        BatchRequest r;
        r.intContent = c.content;
        r.blnNoSchema = c.noSchema;
        r.strPath = chosen();
        for (const QString& name : kNames) r.lstObjects << ListObject{{u("dbo"), name}, {}, {}};
        const BatchResult result = F_RunBatch(r);
        EXPECT_TRUE(result.strFailed.isEmpty()) << F_BatchClosingText(r, result, true).toStdString();
        EXPECT_EQ(result.intDone, kNames.size());
        QStringList expected = c.files;
        expected.sort();
        // filesBelow covers the test's whole folder, so a file that escaped beside "out" would
        // break the equality.
        EXPECT_EQ(filesBelow(), expected);
    }
    // The absolute name /tmp/x must not have added anything to the temp folder.
    EXPECT_EQ(tmpX(), before);
}

// "a/b" and "a／b" both map to "a／b", so F_BatchTargetFiles refuses the pair, naming both objects
// and the shared file. F_RunBatch then writes nothing and counts 0.
TEST_F(FileNames, two_objects_that_would_share_a_file_are_refused_before_anything_is_written) {
    BatchRequest r;
    r.intContent = CreateSql;
    r.strPath = chosen();
    r.lstObjects = {ListObject{{u("dbo"), u("a/b")}, {}, {}}, ListObject{{u("dbo"), u("受注/明細")}, {}, {}},
                    ListObject{{u("dbo"), u("a／b")}, {}, {}}};
    const Outcome<QStringList> files = F_BatchTargetFiles(r);
    ASSERT_FALSE(files);
    const QString refusal = u("[dbo.a/b]と[dbo.a／b]は同じファイル名[dbo.a／b.sql]になるため出力しません。");
    EXPECT_TRUE(files.failure().description.startsWith(refusal)) << files.failure().description.toStdString();
    const BatchResult result = F_RunBatch(r);
    EXPECT_EQ(result.intDone, 0);
    const QString closing = F_BatchClosingText(r, result, false);
    EXPECT_TRUE(closing.contains(u("(ファイルは出力されていません)")) && closing.contains(refusal))
        << closing.toStdString();
    EXPECT_TRUE(filesBelow().isEmpty()) << filesBelow().join(u' ').toStdString();

    // One file for all holds both.
    r.blnSepFile = false;
    // With one file for all there is a single target, so there is no collision to refuse.
    r.strPath = QDir(chosen()).filePath(u("all.sql"));
    EXPECT_TRUE(F_RunBatch(r).strFailed.isEmpty());
    EXPECT_EQ(filesBelow(), QStringList{u("out/all.sql")});
}

// Quotes around parts are dropped, so "dbo"."T1" gives dbo.T1.csv, and a space is kept. The last
// check holds the offered file's parent to exactly the chosen folder.
TEST_F(FileNames, the_single_table_output_offers_a_file_of_its_folder) {
    struct Case {
        const char* table;
        const char* file;
    } const cases[] = {
        {"dbo.T1", "dbo.T1.csv"},      {"\"dbo\".\"T1\"", "dbo.T1.csv"}, {"/tmp/x", "／tmp／x.csv"},
        {"../../x", "．.／..／x.csv"}, {".hidden", "．hidden.csv"},      {"dbo.受注 明細", "dbo.受注 明細.csv"},
    };
    for (const Case& c : cases) {
        const Outcome<QString> offered = F_DefaultOutputPath(chosen(), u(c.table));
        ASSERT_TRUE(offered) << c.table;
        EXPECT_EQ(offered.value(), QDir(chosen()).filePath(u(c.file)));
        EXPECT_EQ(QFileInfo(offered.value()).absolutePath(), QFileInfo(chosen()).absoluteFilePath());
    }
}
