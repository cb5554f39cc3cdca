// The data search's and the record editor's reads and writes, called as the
// screens call them but without a window, against the stand-in.
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoCancel.h"
#include "data/modMasterRecord.h"
#include "data/modMasterSearch.h"
#include "data/modMaster_S_Edit.h"
#include "data/modMaster_S_Where.h"
#include "services/modSession.h"
#include "support/StandinFixture.h"

namespace {

// Fixture for the data tests. The schema and rows below are created once for the whole suite, and
// SetUp re-seeds only table P before each test.
class MasterDatabase : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        // P has one key column, ID, and an image column, PIC. DUP has no key and holds two equal
        // rows, which the "more than one row" cases rely on. DUP is never re-seeded, so each test
        // must leave it at two rows, and the assertions check that it does.
        startWith(
            {"CREATE TABLE dbo.P (ID int NOT NULL PRIMARY KEY, NAME varchar(20) NULL, F float NULL,"
             " AT datetime NULL, PIC image NULL)",
             "CREATE TABLE dbo.DUP (A int NULL, B varchar(10) NULL)", "INSERT INTO dbo.DUP VALUES (1, 'x')",
             "INSERT INTO dbo.DUP VALUES (1, 'x')"});
    }
    static void TearDownTestSuite() { stop(); }

    // Each test gets the global connect string, a newly opened session and the default owner. P is
    // then emptied and refilled with three rows: row 1 has a datetime ending in 997 milliseconds,
    // row 2 is all NULL apart from its key, and row 3 holds the largest double.
    void SetUp() override {
        StandinSuite::SetUp();
        gstrConnect = connectString();
        gcnDB = openSession();
        gstrDefaultOwner = QStringLiteral("dbo");
        gcnDB->Execute(QStringLiteral("DELETE FROM dbo.P"));
        gcnDB->Execute(
            QStringLiteral("INSERT INTO dbo.P VALUES (1, 'one', 0.1, '2024-01-05 09:30:00.997', 0x01),"
                           " (2, NULL, NULL, NULL, NULL), (3, 'three', 1.7976931348623157E+308, NULL, NULL)"));
    }
    // Drops the session, so the next SetUp starts from a newly opened one.
    void TearDown() override { gcnDB.reset(); }

    // The model the screens read before they list or edit.
    static std::vector<typColumn> model(const ObjectName& table) {
        // S_ReadTableInfo fills the global column array, and gintColumnMax is the index of its
        // last entry, so the count is gintColumnMax + 1. For P that is 4, giving 5 columns. A
        // negative value means no columns were read and gives an empty vector.
        gblnIsTable = true;
        S_ReadTableInfo(table);
        return gintColumnMax < 0 ? std::vector<typColumn>{}
                                 : std::vector<typColumn>(gColumns.begin(), gColumns.begin() + gintColumnMax + 1);
    }

    static QString scalar(const QString& sql) {
        auto rs = query(sql);
        return rs->IsEOF() ? QStringLiteral("<none>") : rs->Value(0).toString();
    }
    // On the session itself: what its open transaction holds.
    static int sessionNumber(const QString& sql) {
        AdoRecordset rs;
        // Reads through gcnDB itself, so the result includes rows the session's open transaction
        // has added and reports that session's @@TRANCOUNT.
        rs.Open(sql, *gcnDB);
        return rs.Value(0).toInt();
    }
};

}  // namespace

TEST_F(MasterDatabase, a_search_counts_then_lists_its_rows_with_cell_texts_and_exact_values) {
    const std::vector<typColumn> cols = model(ObjectName{"dbo", "P"});
    ASSERT_EQ(cols.size(), 5u);
    // The condition text can carry an ORDER BY after a line break. With row 2 excluded, the count
    // is 2 (rows 1 and 3), and the list comes back in descending ID order, so row 3 is first.
    const SearchSQL sql =
        F_BuildSearchSQL(ObjectName{"dbo", "P"}, QStringLiteral("ID <> 2\r\nORDER BY ID DESC"), true, gstrPKColumns);

    const Outcome<long> count = F_CountSearchRows(sql.strCount, gstrConnect);
    ASSERT_TRUE(count) << count.failure().text().toStdString();
    EXPECT_EQ(count.value(), 2);

    const auto rows = F_ReadListRows(sql.strList, gstrConnect, cols, 0);
    ASSERT_TRUE(rows) << rows.failure().text().toStdString();
    ASSERT_EQ(rows.value().size(), 2u);
    const ListedRow& three = rows.value()[0];
    ASSERT_EQ(three.cells.size(), 5);
    EXPECT_EQ(three.cells[0], "3");
    EXPECT_EQ(three.cells[1], "three");
    EXPECT_EQ(three.cells[3], "NULL");
    EXPECT_EQ(three.cells[4], QStringLiteral("未対応"));
    // values holds the number exactly as read, so the largest double survives even where its cell
    // text might be formatted differently.
    EXPECT_EQ(three.values[2].toDouble(), 1.7976931348623157E+308) << "the value as read, not its cell text";
    EXPECT_FALSE(three.values[4].isValid()) << "a column of an unsupported type keeps no value";
    const ListedRow& one = rows.value()[1];
    EXPECT_EQ(one.values[0].toInt(), 1);
    // The datetime value keeps its 997 milliseconds from the stored row.
    EXPECT_EQ(one.values[3].toDateTime().time().msec(), 997);
    EXPECT_EQ(one.cells[4], QStringLiteral("未対応"));

    // The list reads one row past its limit, to know that more were left out.
    const auto limited =
        F_ReadListRows(F_BuildSearchSQL(ObjectName{"dbo", "P"}, {}, true, gstrPKColumns).strList, gstrConnect, cols, 2);
    ASSERT_TRUE(limited);
    // With three rows and a limit of 2, exactly 2 rows come back; the extra row read past the
    // limit is not returned.
    EXPECT_EQ(limited.value().size(), 2u);

    const Outcome<long> none = F_CountSearchRows(
        F_BuildSearchSQL(ObjectName{"dbo", "P"}, QStringLiteral("ID > 100"), false, {}).strCount, gstrConnect);
    ASSERT_TRUE(none);
    // A condition that matches nothing is a success with a count of 0, not a failure.
    EXPECT_EQ(none.value(), 0);
}

TEST_F(MasterDatabase, a_search_the_server_refuses_or_that_was_stopped_comes_back_as_a_failure) {
    const std::vector<typColumn> cols = model(ObjectName{"dbo", "P"});
    const SearchSQL bad = F_BuildSearchSQL(ObjectName{"dbo", "P"}, QStringLiteral("NOSUCH = 1"), false, {});
    const Outcome<long> count = F_CountSearchRows(bad.strCount, gstrConnect);
    ASSERT_FALSE(count);
    // An unknown column makes the count fail with a nonzero number and a description. The list
    // read of the same search fails with the same number.
    EXPECT_NE(count.failure().number, 0);
    EXPECT_FALSE(count.failure().description.isEmpty());
    const auto rows = F_ReadListRows(bad.strList, gstrConnect, cols, 0);
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.failure().number, count.failure().number);

    // The stop asked before the read starts: the read never runs.
    AdoCancel cancel;
    cancel.Cancel();
    const auto stopped = F_ReadListRows(F_BuildSearchSQL(ObjectName{"dbo", "P"}, {}, true, gstrPKColumns).strList,
                                        gstrConnect, cols, 0, &cancel);
    ASSERT_FALSE(stopped);
    // A cancel set before the call makes the read fail with exactly the text of
    // AdoCancel::cancelledError().
    EXPECT_EQ(stopped.failure().text(), AdoCancel::cancelledError().text());
}

TEST_F(MasterDatabase, a_record_is_read_only_when_its_condition_names_exactly_one_row) {
    const std::vector<typColumn> cols = model(ObjectName{"dbo", "P"});
    // P has a key, so only the ID entry matters. Row 3 has the NAME 'three', yet it matches while
    // the other entries are empty.
    const std::vector<QVariant> key = {3, {}, {}, {}, {}};
    const Outcome<RecordRead> read =
        F_ReadRecord(F_RecordQueryOfValues(ObjectName{"dbo", "P"}, cols, key), gstrConnect, cols);
    ASSERT_TRUE(read) << read.failure().text().toStdString();
    EXPECT_EQ(read.value().intRows, 1);
    ASSERT_EQ(read.value().values.size(), cols.size());
    EXPECT_EQ(read.value().values[1].toString(), "three");
    EXPECT_EQ(read.value().values[2].toDouble(), 1.7976931348623157E+308);
    EXPECT_TRUE(read.value().values[3].isNull());

    const std::vector<QVariant> gone = {42, {}, {}, {}, {}};
    const auto missing = F_ReadRecord(F_RecordQueryOfValues(ObjectName{"dbo", "P"}, cols, gone), gstrConnect, cols);
    ASSERT_TRUE(missing);
    // A key that names no row is still a success: intRows is 0 and values is empty.
    EXPECT_EQ(missing.value().intRows, 0);
    EXPECT_TRUE(missing.value().values.empty());

    // A table without a key, two equal rows: the read stops at the second.
    const std::vector<typColumn> dupCols = model(ObjectName{"dbo", "DUP"});
    const std::vector<QVariant> dup = {1, QStringLiteral("x")};
    const auto twice =
        F_ReadRecord(F_RecordQueryOfValues(ObjectName{"dbo", "DUP"}, dupCols, dup), gstrConnect, dupCols);
    ASSERT_TRUE(twice);
    // With two matching rows the read reports intRows 2 but returns no values, so a caller must
    // check that intRows is 1 before using values.
    EXPECT_EQ(twice.value().intRows, 2);
    EXPECT_TRUE(twice.value().values.empty());

    const auto refused = F_ReadRecord(QStringLiteral("SELECT * FROM dbo.NOSUCH"), gstrConnect, cols);
    ASSERT_FALSE(refused);
    // A query on a missing table is a failure numbered ObjectNotFound, not a read of zero rows.
    EXPECT_EQ(refused.failure().number, AdoErrorNumber::ObjectNotFound);
}

TEST_F(MasterDatabase, insert_update_and_delete_run_on_the_session_and_count_the_rows_they_touch) {
    const std::vector<typColumn> cols = model(ObjectName{"dbo", "P"});
    // RecordChange is built in the order: kind, table, columns, fields, changed flags, condition,
    // loaded values. The lambda fills in the table and columns. As used here, kind 0 makes an
    // insert, 2 an update and 3 a delete.
    const auto run = [&](RecordChange change) {
        change.table = ObjectName{"dbo", "P"};
        change.cols = cols;
        return F_RunRecordStatement(gcnDB.get(), F_RecordStatement(change));
    };
    // Each FieldValue holds the field text, then a null flag, then optionally the value as read.
    // {"", true} is a NULL field, here for the image column.
    const std::vector<FieldValue> added = {{"10"}, {"ten"}, {"2.5"}, {"2024/02/03 04:05:06"}, {"", true}};
    const Outcome<long> inserted = run({0, {}, {}, added, {}, {}, {}});
    ASSERT_TRUE(inserted) << inserted.failure().text().toStdString();
    EXPECT_EQ(inserted.value(), 1);
    EXPECT_EQ(scalar("SELECT NAME FROM dbo.P WHERE ID = 10"), "ten");

    // The update names the row as it was read and sets only the edited field.
    const std::vector<QVariant> loaded = {10, QStringLiteral("ten"), 2.5, QVariant(), QVariant()};
    std::vector<FieldValue> edited = {{"10", false, 10}, {"TEN"}, {"2.5", false, 2.5}, {"", true}, {"", true}};
    const QString condition = F_RowConditionOfValues(cols, loaded);
    const Outcome<long> updated = run({2, {}, {}, edited, {false, true, false, false, false}, condition, {}});
    ASSERT_TRUE(updated) << updated.failure().text().toStdString();
    EXPECT_EQ(updated.value(), 1);
    EXPECT_EQ(scalar("SELECT NAME FROM dbo.P WHERE ID = 10"), "TEN");
    EXPECT_EQ(scalar("SELECT CONVERT(varchar(30), AT, 121) FROM dbo.P WHERE ID = 10"), "2024-02-03 04:05:06.000");

    // A delete names its row from the loaded values, not from a condition string.
    const Outcome<long> deleted = run({3, {}, {}, edited, {}, {}, loaded});
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted.value(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.P WHERE ID = 10"), "0");

    // The row is gone: running the same delete again touches nothing, and is no failure.
    const Outcome<long> again = run({3, {}, {}, edited, {}, {}, loaded});
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value(), 0);
}

TEST_F(MasterDatabase, a_refused_statement_or_a_missing_session_is_a_failure_and_changes_nothing) {
    const std::vector<typColumn> cols = model(ObjectName{"dbo", "P"});
    // ID 1 already exists, so this insert is refused with IntegrityViolation, and row 1 keeps its
    // NAME 'one'.
    const std::vector<FieldValue> duplicate = {{"1"}, {"again"}, {"", true}, {"", true}, {"", true}};
    const QString insert = F_RecordStatement({0, ObjectName{"dbo", "P"}, cols, duplicate, {}, {}, {}});
    const Outcome<long> refused = F_RunRecordStatement(gcnDB.get(), insert);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().number, AdoErrorNumber::IntegrityViolation);
    EXPECT_EQ(scalar("SELECT NAME FROM dbo.P WHERE ID = 1"), "one");

    // Both a null session and an AdoConnection that was never opened give NotAllowed.
    const Outcome<long> noSession = F_RunRecordStatement(nullptr, insert);
    ASSERT_FALSE(noSession);
    EXPECT_EQ(noSession.failure().number, AdoErrorNumber::NotAllowed);
    AdoConnection closed;
    EXPECT_EQ(F_RunRecordStatement(&closed, insert).failure().number, AdoErrorNumber::NotAllowed);
}

TEST_F(MasterDatabase, an_update_or_delete_is_kept_only_when_it_changes_exactly_one_row) {
    const std::vector<typColumn> dup = model(ObjectName{"dbo", "DUP"});
    const std::vector<QVariant> twice = {1, QStringLiteral("x")};
    const QString dupCondition = F_RowConditionOfValues(dup, twice);
    const std::vector<FieldValue> renamed = {{"1", false, 1}, {"y"}};
    const QString dupUpdate =
        F_RecordStatement({2, ObjectName{"dbo", "DUP"}, dup, renamed, {false, true}, dupCondition, {}});
    // Built from the values 1 and 'x' on a table without a key, this delete matches both DUP rows.
    const QString dupDelete = F_RecordStatement({3, ObjectName{"dbo", "DUP"}, dup, renamed, {}, {}, twice});
    // These hand-written statements follow the layout that F_RecordStatement produces, shown in
    // the editor statement tests. The first names an ID that does not exist, and the other two
    // name one row each.
    const QString goneUpdate = QStringLiteral("UPDATE [dbo].[P]\r\n   SET [NAME] = 'x'\r\n WHERE [ID] = 42");
    const QString oneUpdate = QStringLiteral("UPDATE [dbo].[P]\r\n   SET [NAME] = 'uno'\r\n WHERE [ID] = 1");
    const QString oneDelete = QStringLiteral("DELETE FROM [dbo].[P]\r\n WHERE [ID] = 3");

    // The count is the statement's own, whether or not the session sends counts.
    for (const char* nocount : {"SET NOCOUNT OFF", "SET NOCOUNT ON"}) {
        SCOPED_TRACE(nocount);
        gcnDB->Execute(QString::fromLatin1(nocount));
        // Under either NOCOUNT setting, a statement that matches two rows reports 2 and is not
        // committed. DUP still holds both rows afterwards and no transaction is left open, so the
        // change was undone.
        for (const QString& sql : {dupUpdate, dupDelete}) {
            const Outcome<OneRowChange> run = F_RunOneRowChange(gcnDB.get(), sql);
            ASSERT_TRUE(run) << run.failure().text().toStdString();
            EXPECT_EQ(run.value().lngRows, 2) << sql.toStdString();
            EXPECT_FALSE(run.value().blnCommitted);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.DUP WHERE A = 1 AND B = 'x'"), "2") << sql.toStdString();
            EXPECT_EQ(sessionNumber("SELECT @@TRANCOUNT"), 0);
        }
        // A change that touches no row is also not committed, yet it is no failure, and P keeps
        // its 3 rows.
        const Outcome<OneRowChange> gone = F_RunOneRowChange(gcnDB.get(), goneUpdate);
        ASSERT_TRUE(gone);
        EXPECT_EQ(gone.value().lngRows, 0);
        EXPECT_FALSE(gone.value().blnCommitted);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.P"), "3");
    }
    // Puts the session back to sending counts before the one-row cases.
    gcnDB->Execute(QStringLiteral("SET NOCOUNT OFF"));

    // Exactly one row changed: the change is committed, no transaction is left open, and the new
    // NAME can be read back.
    const Outcome<OneRowChange> one = F_RunOneRowChange(gcnDB.get(), oneUpdate);
    ASSERT_TRUE(one) << one.failure().text().toStdString();
    EXPECT_EQ(one.value().lngRows, 1);
    EXPECT_TRUE(one.value().blnCommitted);
    EXPECT_EQ(sessionNumber("SELECT @@TRANCOUNT"), 0);
    EXPECT_EQ(scalar("SELECT NAME FROM dbo.P WHERE ID = 1"), "uno");
    const Outcome<OneRowChange> deleted = F_RunOneRowChange(gcnDB.get(), oneDelete);
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted.value().blnCommitted);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.P WHERE ID = 3"), "0");
}

TEST_F(MasterDatabase, a_refused_change_leaves_the_users_own_transaction_and_its_work_as_they_were) {
    const std::vector<typColumn> dup = model(ObjectName{"dbo", "DUP"});
    const std::vector<QVariant> twice = {1, QStringLiteral("x")};
    const QString dupDelete = F_RecordStatement({3, ObjectName{"dbo", "DUP"}, dup, {}, {}, {}, twice});

    // A transaction the user opened on the session, with work of its own.
    gcnDB->Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO dbo.P (ID, NAME) VALUES (50, 'mine')"));
    // Matching two rows, the delete is undone, but only its own work. The user's transaction is
    // still open at depth 1, the user's row 50 is still there, and DUP is back to 2 rows.
    const Outcome<OneRowChange> several = F_RunOneRowChange(gcnDB.get(), dupDelete);
    ASSERT_TRUE(several) << several.failure().text().toStdString();
    EXPECT_FALSE(several.value().blnCommitted);
    EXPECT_EQ(sessionNumber("SELECT @@TRANCOUNT"), 1);
    EXPECT_EQ(sessionNumber("SELECT COUNT(*) FROM dbo.P WHERE ID = 50"), 1);
    EXPECT_EQ(sessionNumber("SELECT COUNT(*) FROM dbo.DUP"), 2);

    // A statement the server refuses: the failure, and the same state.
    const Outcome<OneRowChange> refused =
        F_RunOneRowChange(gcnDB.get(), QStringLiteral("UPDATE [dbo].[P]\r\n   SET [ID] = 2\r\n WHERE [ID] = 1"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().number, AdoErrorNumber::IntegrityViolation);
    EXPECT_EQ(sessionNumber("SELECT @@TRANCOUNT"), 1);
    EXPECT_EQ(sessionNumber("SELECT COUNT(*) FROM dbo.P WHERE ID = 50"), 1);
    // Rolling back the user's own transaction removes row 50, which confirms it had stayed
    // uncommitted until now.
    gcnDB->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.P WHERE ID = 50"), "0");

    // Without a transaction of the user's, a refusal leaves none open.
    const Outcome<OneRowChange> alone =
        F_RunOneRowChange(gcnDB.get(), QStringLiteral("DELETE FROM [dbo].[NOSUCH]\r\n WHERE [A] = 1"));
    ASSERT_FALSE(alone);
    EXPECT_EQ(alone.failure().number, AdoErrorNumber::ObjectNotFound);
    // After a refusal with no user transaction open, the session's @@TRANCOUNT is 0.
    EXPECT_EQ(sessionNumber("SELECT @@TRANCOUNT"), 0);

    EXPECT_FALSE(F_RunOneRowChange(nullptr, dupDelete));
    AdoConnection closed;
    // A closed session gives NotAllowed for a one-row change, just as it does for a plain
    // statement.
    EXPECT_EQ(F_RunOneRowChange(&closed, dupDelete).failure().number, AdoErrorNumber::NotAllowed);
}

TEST(OneRowRefusal, says_how_many_rows_matched_and_that_none_changed) {
    // The first argument is the kind of change, and the second the number of rows matched. Kind 2
    // ends with the sentence for "nothing modified" and kind 3 with the one for "nothing deleted".
    // The count appears as "n 件", and the two-row case also mentions a rollback.
    const QString gone = F_OneRowRefusal(2, 0);
    EXPECT_TRUE(gone.contains(QStringLiteral("0 件"))) << gone.toStdString();
    EXPECT_TRUE(gone.endsWith(QStringLiteral("修正されたデータはありません。")));
    const QString two = F_OneRowRefusal(3, 2);
    EXPECT_TRUE(two.contains(QStringLiteral("2 件"))) << two.toStdString();
    EXPECT_TRUE(two.contains(QStringLiteral("ロールバック")));
    EXPECT_TRUE(two.endsWith(QStringLiteral("削除されたデータはありません。")));
}
