// Every action on an object whose name holds what a careless quoting gets
// wrong, on the stand-in: each table stands beside a decoy named as the name
// would come out with its brackets and quotes stripped or split at a dot.
// The action must reach its own table and leave the decoy as it was.
#include "basics/modIdentifiers.h"
#include "browser/modObjectOps.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "data/modMasterRecord.h"
#include "data/modMaster_S_Edit.h"
#include "data/modMaster_S_Where.h"
#include "output/modImportDate.h"
#include "output/modImportParse.h"
#include "output/modImportTable.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Text.h"
#include "schema/modAlter.h"
#include "schema/modCreateIDX.h"
#include "schema/modCreateVW.h"
#include "schema/modOutPut.h"
#include "support/NoticeRecorder.h"
#include "support/StandinSession.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each entry pairs a table name that needs careful quoting with the decoy table it would wrongly
// reach if quoted carelessly.
struct Hostile {
    QString name;
    QString decoy;  // what stripping or splitting would have named
};

// 100 + 1 + 27 gives 128 characters, the longest identifier the server accepts. The ] inside it
// must be doubled without pushing it past the limit.
const QString kLong = QString(100, u'長') + QStringLiteral("]") + QString(27, u'x');  // 128 characters

// Each decoy is what the name becomes with brackets or quotes stripped, cut at the dot, or cut
// where a comment would start.
const QList<Hostile> kNames{
    {QStringLiteral("x]y z"), QStringLiteral("xy z")},
    {QStringLiteral("[a]"), QStringLiteral("a")},
    {QStringLiteral("a\"b"), QStringLiteral("ab")},
    {QStringLiteral("dbo.x"), QStringLiteral("x")},
    {QStringLiteral("o'k"), QStringLiteral("ok")},
    {QStringLiteral("c*/--"), QStringLiteral("c")},
    {QStringLiteral("全型 テスト]表"), QStringLiteral("全型 テスト表")},
    {kLong, QString(kLong).remove(u']')},
};

// Written out by hand here, apart from the quoting under test.
QString bracketed(const QString& name) { return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']'; }

QStringList schema() {
    QStringList sql;
    int n = 0;
    for (const Hostile& h : kNames) {
        ++n;
        // The counter n makes each primary key constraint name unique across the database. Each
        // own table gets one 'own' row and each decoy two 'decoy' rows, so the row counts tell
        // them apart.
        sql << QStringLiteral("CREATE TABLE dbo.%1 (K int NOT NULL CONSTRAINT PK_H%2 PRIMARY KEY, V nvarchar(20) NULL)")
                   .arg(bracketed(h.name))
                   .arg(n)
            << QStringLiteral("INSERT INTO dbo.%1 VALUES (1, N'own')").arg(bracketed(h.name))
            << QStringLiteral("CREATE TABLE dbo.%1 (K int NOT NULL CONSTRAINT PK_D%2 PRIMARY KEY, V nvarchar(20) NULL)")
                   .arg(bracketed(h.decoy))
                   .arg(n)
            << QStringLiteral("INSERT INTO dbo.%1 VALUES (1, N'decoy') INSERT INTO dbo.%1 VALUES (2, N'decoy')")
                   .arg(bracketed(h.decoy));
    }
    // keyed's key column name holds text that would drop victim if pasted in unquoted. Its rows go
    // in as key 2 then key 1, so only an ORDER BY on the key puts V = 10 first.
    sql << QStringLiteral("CREATE TABLE dbo.victim (A int NULL)")
        << QStringLiteral(
               "CREATE TABLE dbo.keyed ([id]];DROP/**/TABLE/**/dbo.victim;--] int NOT NULL PRIMARY KEY,"
               " V int NULL)")
        << QStringLiteral("INSERT INTO dbo.keyed VALUES (2, 20) INSERT INTO dbo.keyed VALUES (1, 10)");
    return sql;
}

class HostileNames : public StandinSessionFixture {
protected:
    static void SetUpTestSuite() { startWith(schema()); }

    static ObjectName dbo(const QString& name) { return {QStringLiteral("dbo"), name}; }

    static QString scalar(const QString& sql) {
        AdoRecordset rs;
        rs.Open(sql, gstrConnect);
        return rs.IsEOF() ? QStringLiteral("<none>") : rs.Value(0).toString();
    }
    static int rows(const QString& name) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.") + bracketed(name)).toInt();
    }
    static bool exists(const QString& name) {
        // The name is passed as an N string with ' doubled. Exactly one matching object is
        // required, so a duplicate also fails.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE name = N'") +
                      QString(name).replace(u'\'', QStringLiteral("''")) + u'\'')
                   .toInt() == 1;
    }
    static void run(const QString& sql) { gcnDB->Execute(sql); }

    // The decoy has its two rows and nothing of its own was touched.
    static void expectDecoyUntouched(const Hostile& h) {
        // Both the count and the 'decoy' values are checked, so a stray update or delete that
        // reached the decoy shows up.
        EXPECT_EQ(rows(h.decoy), 2) << h.decoy.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.%1 WHERE V = N'decoy'").arg(bracketed(h.decoy))),
                  QStringLiteral("2"));
    }

    void readModel(const Hostile& h) {
        gblnIsTable = true;
        S_ReadTableInfo(dbo(h.name));
        // gintColumnMax is the highest column index, so 1 means the two columns K and V. model()
        // spans gintColumnMax + 1 entries of the shared gColumns.
        ASSERT_EQ(gintColumnMax, 1) << h.name.toStdString();
    }
    // Reads the global column array, so the span reflects the latest S_ReadTableInfo call.
    std::span<const typColumn> model() const { return {gColumns.data(), size_t(gintColumnMax + 1)}; }

    NoticeRecorder boxes;
};

TEST_F(HostileNames, the_search_and_the_record_editor_reach_their_own_table) {
    for (const Hostile& h : kNames) {
        SCOPED_TRACE(h.name.toStdString());
        readModel(h);
        EXPECT_EQ(gstrPKColumns, QStringLiteral("[K]"));
        const SearchSQL search = F_BuildSearchSQL(dbo(h.name), QString(), true, gstrPKColumns);
        // Both the count query and the list query must find exactly the one 'own' row. For the
        // list, the first column of the first row is key 1.
        EXPECT_EQ(scalar(search.strCount), QStringLiteral("1"));
        EXPECT_EQ(scalar(search.strList + QStringLiteral("\r\n")), QStringLiteral("1"));

        const std::vector<FieldValue> added{{QStringLiteral("5")}, {QStringLiteral("added")}};
        // By their effects on the row counts, the statements here insert, then update, then
        // delete. The insert adds key 5, bringing the own table to two rows.
        ASSERT_TRUE(F_RunRecordStatement(gcnDB.get(), F_RecordStatement({0, dbo(h.name), model(), added, {}, {}, {}})));
        EXPECT_EQ(rows(h.name), 2);
        const std::vector<FieldValue> changed{{QStringLiteral("5")}, {QStringLiteral("changed")}};
        // The row to change is found by a condition built from the values just added, and exactly
        // one row must be affected.
        const Outcome<long> updated = F_RunRecordStatement(
            gcnDB.get(),
            F_RecordStatement(
                {2, dbo(h.name), model(), changed, {false, true}, F_RowConditionOfFields(model(), added), {}}));
        ASSERT_TRUE(updated);
        EXPECT_EQ(updated.value(), 1);
        const std::vector<QVariant> loaded{5, QStringLiteral("changed")};
        // The delete locates the row by the values as loaded, 5 and 'changed', which leaves only
        // the original row.
        const Outcome<long> deleted =
            F_RunRecordStatement(gcnDB.get(), F_RecordStatement({3, dbo(h.name), model(), {}, {}, {}, loaded}));
        ASSERT_TRUE(deleted);
        EXPECT_EQ(deleted.value(), 1);
        EXPECT_EQ(rows(h.name), 1);
        expectDecoyUntouched(h);
    }
    EXPECT_TRUE(boxes->messageTexts().isEmpty()) << boxes->messageTexts().join(u'\n').toStdString();
}

TEST_F(HostileNames, a_key_column_name_stays_a_name_in_the_search_order) {
    gblnIsTable = true;
    S_ReadTableInfo(dbo(QStringLiteral("keyed")));
    // The ] inside the column name is doubled within brackets, so the whole text stays one
    // identifier.
    EXPECT_EQ(gstrPKColumns, QStringLiteral("[id]];DROP/**/TABLE/**/dbo.victim;--]"));
    const SearchSQL search = F_BuildSearchSQL(dbo(QStringLiteral("keyed")), QString(), true, gstrPKColumns);
    AdoRecordset rs;
    rs.Open(search.strList, gstrConnect);
    ASSERT_FALSE(rs.IsEOF());
    // Column 1 is V, and 10 belongs to id 1, so the list is ordered by the key ascending. victim
    // still existing shows the column name was never run as SQL.
    EXPECT_EQ(rs.Value(1).toInt(), 10) << "ordered by the key";
    rs.Close();
    EXPECT_TRUE(exists(QStringLiteral("victim")));
}

TEST_F(HostileNames, the_insert_file_and_the_import_write_into_their_own_table) {
    QTemporaryDir dir;
    for (const Hostile& h : kNames) {
        SCOPED_TRACE(h.name.toStdString());
        readModel(h);
        const QString file = dir.filePath(QStringLiteral("insert.sql"));
        OutputRun utf8;
        utf8.encoding = TextEncoding(TextEncoding::Kind::Utf8);
        // The insert file is written as UTF-8 so non-ASCII names survive. The table is emptied and
        // the file is run, which must restore exactly the one row.
        const OutputResult written = F_WriteInsertFile(
            F_BuildSearchSQL(dbo(h.name), QString(), true, gstrPKColumns).strList, file, dbo(h.name), utf8);
        ASSERT_EQ(written.end, OutputEnd::Written);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        run(QStringLiteral("DELETE FROM dbo.") + bracketed(h.name));
        run(text);
        EXPECT_EQ(rows(h.name), 1);

        // One record of two fields, key 7 and "imported". After the import it is deleted, so the
        // next steps again start from one row.
        const ImportParseResult parsed = F_ParseDelimited(QStringLiteral("7,imported\r\n"), u',', 2, false);
        ASSERT_EQ(parsed.status, ImportParseResult::Status::Parsed);
        const Outcome<ImportOutcome> imported =
            F_ImportIntoTable(gcnDB.get(), dbo(h.name), model(), parsed.records, F_ReadImportDate, {});
        ASSERT_TRUE(imported) << imported.failure().text().toStdString();
        EXPECT_EQ(rows(h.name), 2);
        run(QStringLiteral("DELETE FROM dbo.%1 WHERE K = 7").arg(bracketed(h.name)));
        expectDecoyUntouched(h);
    }
}

TEST_F(HostileNames, indexes_columns_views_and_the_create_text_name_their_own_objects) {
    for (const Hostile& h : kNames) {
        SCOPED_TRACE(h.name.toStdString());
        const ObjectName table = dbo(h.name);
        // An index and a column named like the table itself.
        const QString index = h.name.left(120);
        run(F_CreateIndexSQL(index, table, {QStringLiteral("降順　V")}, false));
        const typIndexKeys keys = F_GetIndexKeys(dbo(index), table);
        // The expected single key is [V] DESC, so the column spec given above must produce V in
        // descending order.
        EXPECT_EQ(keys.keys, QStringList{QStringLiteral("[V] DESC")});
        EXPECT_TRUE(F_IndexCreateSQL(dbo(index), QStringLiteral("--/--"), table, keys)
                        .startsWith(QStringLiteral("CREATE INDEX ") + bracketed(index)));
        run(F_DropIndexSQL(dbo(index), table));
        EXPECT_TRUE(F_GetIndexKeys(dbo(index), table).keys.isEmpty());

        typAlterRow added;
        // The new column is named after the table, cut to 100 characters. The one existing row
        // holds NULL in it, so the count is 1.
        added[1] = h.name.left(100);
        added[2] = QStringLiteral("int");
        run(F_AddColumnSQL(table, added));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.%1 WHERE %2 IS NULL")
                             .arg(bracketed(h.name), bracketed(added[1]))),
                  QStringLiteral("1"));
        run(F_DropColumnSQL(table, added[1]));

        const QString view = QStringLiteral("v") + h.name.left(120);
        run(F_CreateViewHead(view) + QStringLiteral(" SELECT * FROM ") + F_AddOwnerBracket(table));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.") + bracketed(view)), QStringLiteral("1"));
        run(F_DropSQL(dbo(view), QStringLiteral("VIEW")));
        EXPECT_FALSE(exists(view));

        // The CREATE text made from the model builds the same table again.
        readModel(h);
        // The CREATE text is built from the model that readModel just read. Dropping the table and
        // running the text must give back a table whose key is still [K].
        const QString create = F_CreateTableSQL(table, false);
        ASSERT_TRUE(create.startsWith(QStringLiteral("CREATE TABLE [dbo].") + bracketed(h.name)))
            << create.toStdString();
        run(QStringLiteral("DROP TABLE dbo.") + bracketed(h.name));
        run(create);
        run(QStringLiteral("INSERT INTO dbo.%1 VALUES (1, N'own')").arg(bracketed(h.name)));
        readModel(h);
        EXPECT_EQ(gstrPKColumns, QStringLiteral("[K]"));
        expectDecoyUntouched(h);
    }
    EXPECT_EQ(F_CreateTableFailure(dbo(QStringLiteral("c*/--"))).count(QStringLiteral("*/")), 1);
}

TEST_F(HostileNames, rename_truncate_and_drop_reach_their_own_table_only) {
    for (const Hostile& h : kNames) {
        SCOPED_TRACE(h.name.toStdString());
        // The renamed name adds a quote and a ] to the original. The table is renamed back, so
        // later steps and tests find it under its own name.
        const QString renamed = h.name.left(120) + QStringLiteral("'2]");
        run(F_RenameSQL(dbo(h.name), renamed));
        EXPECT_TRUE(exists(renamed));
        EXPECT_FALSE(exists(h.name));
        run(F_RenameSQL(dbo(renamed), h.name));
        EXPECT_TRUE(exists(h.name));

        // The decoy is checked both after the truncate and after the drop, since either could
        // reach it through bad quoting.
        run(F_TruncateSQL(dbo(h.name)));
        EXPECT_EQ(rows(h.name), 0);
        expectDecoyUntouched(h);
        run(F_DropSQL(dbo(h.name), QStringLiteral("TABLE")));
        EXPECT_FALSE(exists(h.name));
        expectDecoyUntouched(h);
    }
}

}  // namespace
