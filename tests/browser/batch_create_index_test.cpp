// CREATE INDEX texts of the batch output and of the main screen, run on the
// stand-in: they name the index without owner, keep each column's direction
// and leave heaps out.
#include "output/OutputStandin.h"

#include "browser/modObjectOps.h"
#include "output/modOthers_S_Batch.h"
#include "services/modSession.h"
#include "support/NoticeRecorder.h"

namespace {

// The table names are non-ASCII. Index BA lists B descending before A, so the output must keep
// both column order and each column's direction. The table 山積み has no index.
const QStringList kSchema{
    "CREATE TABLE dbo.索引表 (A int NOT NULL, B varchar(10) NULL, C datetime NULL)",
    "CREATE UNIQUE INDEX IX_索引表_BA ON dbo.索引表 (B DESC, A)",
    "CREATE CLUSTERED INDEX IX_索引表_C ON dbo.索引表 (C DESC)",
    "CREATE TABLE dbo.山積み (X int NULL)",
};

// The list texts of the batch screen's index list.
const ListObject kUnique{{"dbo", "IX_索引表_BA"}, {"dbo", "索引表"}, "--/UQ"};
// The tests pair "--/UQ" with a CREATE UNIQUE text and "--/--" with plain CREATE INDEX text.
const ListObject kClustered{{"dbo", "IX_索引表_C"}, {"dbo", "索引表"}, "--/--"};
// The heap's entry names the table in both places. No text and no file may come of it.
const ListObject kHeap{{"dbo", "山積み"}, {"dbo", "山積み"}, "--/--"};

class BatchCreateIndex : public OutputSuite {
protected:
    // The schema is made once for the suite and shared by both tests. That is why the first test
    // rebuilds the indexes it drops by running the generated text.
    static void SetUpTestSuite() { startOutputServer(kSchema); }
    // Records any message boxes shown; the first test requires none.
    NoticeRecorder boxes;

    BatchResult run(bool blnSepFile, const QString& strPath) {
        BatchRequest r;
        r.intKind = 2;
        r.intContent = CreateSql;
        // With true, one file per object is written into the strPath folder, named
        // owner.index.sql, as the second test checks. With false, all the text goes into the
        // single file strPath.
        r.blnSepFile = blnSepFile;
        r.strPath = strPath;
        // The heap sits between the two indexes, so skipping it must not stop the clustered index
        // after it from being written.
        r.lstObjects = {kUnique, kHeap, kClustered};
        return F_RunBatch(r);
    }
};

TEST_F(BatchCreateIndex, texts_run_on_the_server_and_give_back_each_direction) {
    const QString file = path(QStringLiteral("idx.sql"));
    const BatchResult result = run(false, file);
    ASSERT_TRUE(result.strFailed.isEmpty()) << result.strFailed.toStdString();
    const QString text = textOf(file);
    // The expected form is: the bracketed index name with no owner, CRLF, ON with the owner and
    // table, the columns with an explicit ASC or DESC each, and a semicolon.
    EXPECT_TRUE(
        text.contains(QStringLiteral("CREATE UNIQUE INDEX [IX_索引表_BA]\r\nON [dbo].[索引表]([B] DESC, [A] ASC);")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CREATE CLUSTERED INDEX [IX_索引表_C]\r\nON [dbo].[索引表]([C] DESC);")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("山積み"))) << text.toStdString();

    // Both indexes are dropped and the whole output text is run. This proves the text is valid SQL
    // that rebuilds them.
    gcnDB->Execute(QStringLiteral("DROP INDEX dbo.索引表.IX_索引表_BA"));
    gcnDB->Execute(QStringLiteral("DROP INDEX dbo.索引表.IX_索引表_C"));
    gcnDB->Execute(text);
    const typIndexKeys unique = F_GetIndexKeys(ObjectName{"dbo", "IX_索引表_BA"}, ObjectName{"dbo", "索引表"});
    // The keys come back in index order with their directions, matching the original definition.
    EXPECT_EQ(unique.keys, (QStringList{QStringLiteral("[B] DESC"), QStringLiteral("[A] ASC")}));
    EXPECT_FALSE(unique.blnClustered);
    EXPECT_TRUE(F_GetIndexKeys(ObjectName{"dbo", "IX_索引表_C"}, ObjectName{"dbo", "索引表"}).blnClustered);
    EXPECT_TRUE(boxes->messageTexts().isEmpty()) << boxes->messageTexts().join('\n').toStdString();
}

TEST_F(BatchCreateIndex, a_heap_gets_no_file_and_no_text_on_the_main_screen) {
    const BatchResult result = run(true, dir_.path());
    ASSERT_TRUE(result.strFailed.isEmpty()) << result.strFailed.toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dbo.IX_索引表_BA.sql"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dbo.山積み.sql"))));

    // The heap gives an empty text, which matches its absence from both the single file and the
    // per-object files.
    EXPECT_EQ(F_IndexCreateSQL(ObjectName{"dbo", "山積み"}, QStringLiteral("--/--"), ObjectName{"dbo", "山積み"},
                               F_GetIndexKeys(ObjectName{"dbo", "山積み"}, ObjectName{"dbo", "山積み"})),
              QString());
    EXPECT_EQ(F_IndexCreateSQL(ObjectName{"dbo", "IX_索引表_BA"}, QStringLiteral("--/UQ"), ObjectName{"dbo", "索引表"},
                               F_GetIndexKeys(ObjectName{"dbo", "IX_索引表_BA"}, ObjectName{"dbo", "索引表"})),
              QStringLiteral("CREATE UNIQUE INDEX [IX_索引表_BA]\r\nON [dbo].[索引表]([B] DESC, [A] ASC);"));
}

}  // namespace
