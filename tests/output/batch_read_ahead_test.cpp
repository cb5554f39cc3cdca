// The batch output reads its objects ahead, many at once; its files must be
// what reading each object on its own gives.
#include "catalogue/modDBInfo_S.h"
#include "output/OutputStandin.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Design.h"
#include "schema/modOutPut.h"

namespace {

// These are the kind codes placed in lstKinds. aloneText treats every kind up to View as a table
// or view, and the rest as modules.
enum Kind { Table = 0, View = 1, Procedure = 3, Function = 4, Trigger = 7 };

struct Item {
    ObjectName name;
    int kind;
};

// Order matters, because both the batch file and the expected text follow it; the objects come
// from two schemas.
const QList<Item> kItems{
    {{"dbo", "顧客"}, Table},           {{"dbo", "受注"}, Table},           {{"dbo", "受注一覧"}, View},
    {{"dbo", "受注明細"}, Table},       {{"dbo", "顧客別売上"}, Procedure}, {{"dbo", "税込金額"}, Function},
    {{"dbo", "TR_商品_廃番"}, Trigger}, {{"dbo", "型見本"}, Table},         {{"sales", "見積一覧"}, View},
    {{"sales", "見積登録"}, Procedure}, {{"dbo", "商品"}, Table},
};

// The text one object adds to the one file, read on its own.
QString aloneText(const Item& item, int intContent) {
    // Tables and views go through the shared table model. gblnIsTable is set first because it is
    // global state for that read.
    if (item.kind <= View) {
        gblnIsTable = item.kind == Table;
        S_ReadTableInfo(item.name);
        if (intContent == DesignCsv)
            return item.name.F_Display() + QStringLiteral("\r\n") + F_DesignDocument(true, u',') +
                   QStringLiteral("\r\n");
        if (item.kind == Table) return F_CreateTableSQL(item.name) + QStringLiteral("\r\n\r\n");
        S_GetViewSource(item.name);
        return F_CreateViewSQL(item.name) + QStringLiteral("\r\n\r\n");
    }
    // Module source is fetched with a type word chosen by kind, and every module text gets ';' and
    // a blank line.
    const char* word = item.kind == Procedure ? "P" : item.kind == Trigger ? "T" : "FUNCT";
    return F_GetSourceText(item.name, QString::fromLatin1(word)) + QStringLiteral(";\r\n\r\n");
}

class BatchReadAhead : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer({}); }

    QString runBatch(int intContent) {
        BatchRequest r;
        r.intContent = intContent;
        r.blnSepFile = false;
        r.strPath = path(QStringLiteral("batch%1.txt").arg(intContent));
        for (const Item& item : kItems) {
            // The design CSV covers only tables and views.
            if (intContent == DesignCsv && item.kind > View) continue;
            r.lstObjects << ListObject{item.name, {}, {}};
            r.lstKinds << item.kind;
        }
        // intKind takes the first object's kind, or 0 if the list is empty.
        r.intKind = r.lstKinds.value(0);
        const BatchResult result = F_RunBatch(r);
        EXPECT_TRUE(result.strFailed.isEmpty()) << result.strFailed.toStdString();
        EXPECT_EQ(result.intDone, r.lstObjects.size());
        return textOf(r.strPath);
    }

    static QString expected(int intContent) {
        QString text;
        for (const Item& item : kItems)
            if (intContent != DesignCsv || item.kind <= View) text += aloneText(item, intContent);
        // In the single SQL file, a ';' that follows a line end joins the end of the line before
        // it, so 'END\r\n;\r\n' becomes 'END;\r\n\r\n'.
        if (intContent == CreateSql) text.replace(QStringLiteral("\r\n;"), QStringLiteral(";\r\n"));
        while (text.endsWith(QStringLiteral("\r\n\r\n"))) text.chop(2);
        return text;
    }
};

TEST_F(BatchReadAhead, create_texts_of_tables_views_and_modules_equal_those_read_one_by_one) {
    const QString alone = expected(CreateSql);
    // Guards that the seeded table and the sales procedure are in the expected text, so that two
    // empty texts cannot pass the comparison.
    ASSERT_TRUE(alone.contains(QStringLiteral("CREATE TABLE [dbo].[型見本]")));
    ASSERT_TRUE(alone.contains(QStringLiteral("CREATE PROCEDURE sales.見積登録")));
    EXPECT_EQ(runBatch(CreateSql), alone);
}

TEST_F(BatchReadAhead, design_documents_equal_those_read_one_by_one) {
    const QString alone = expected(DesignCsv);
    ASSERT_TRUE(alone.contains(QStringLiteral("dbo.型見本\r\n")));
    EXPECT_EQ(runBatch(DesignCsv), alone);
}

}  // namespace
