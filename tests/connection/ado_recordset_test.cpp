/*
 * Exercises the connection classes against a SQLite database that each test builds afresh in a
 * temporary directory, plus a few checks that need no database. The fixture opens one shared
 * AdoConnection for set-up and statements. Its query helper opens each recordset from the connect
 * string instead, so those reads run on a session of their own, as the temporary-table test shows.
 * Recordsets are read with MoveFirst and MoveNext until EOF. New rows go through AddNew, SetValue
 * and Update, and failures come back as AdoError with a number and a text.
 */
#include "connection/AdoCommand.h"
#include "connection/AdoConnectString.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "connection/AdoTypeMap.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTemporaryDir>

namespace {

class SqliteDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The database file lives in the temporary directory, so each test starts from the same
        // three rows.
        connect = QStringLiteral("DRIVER=SQLite3;Database=") + dir.filePath(QStringLiteral("t.db"));
        connection = std::make_shared<AdoConnection>();
        connection->Open(connect);
        connection->Execute(QStringLiteral(
            "CREATE TABLE item (code int NOT NULL PRIMARY KEY, name varchar(20), price double, born timestamp)"));
        // n only takes the affected count of each INSERT and is never checked.
        long n = 0;
        connection->Execute(QStringLiteral("INSERT INTO item VALUES (1, 'alpha', 1.5, '2009-11-04 14:05:09')"), &n);
        connection->Execute(QStringLiteral("INSERT INTO item VALUES (2, NULL, NULL, NULL)"), &n);
        // The SQLite driver has no wide entry points, so its texts stay Latin-1.
        connection->Execute(QStringLiteral("INSERT INTO item VALUES (3, 'Ünïcode', 0.25, NULL)"), &n);
    }

    // Opens from the connect string, not from the fixture's connection, so it cannot see what that
    // connection made for itself alone.
    std::unique_ptr<AdoRecordset> query(const QString& sql) {
        auto rs = std::make_unique<AdoRecordset>();
        rs->Open(sql, connect);
        return rs;
    }

    // Members are destroyed in reverse order, so connection closes before dir removes the database
    // file.
    QTemporaryDir dir;
    QString connect;
    std::shared_ptr<AdoConnection> connection;
};

TEST_F(SqliteDatabase, execute_reports_the_rows_a_statement_changed) {
    long affected = 0;
    // Rows 2 and 3 match code >= 2, so two rows change. The DELETE below matches none and reports
    // 0.
    connection->Execute(QStringLiteral("UPDATE item SET price = 9 WHERE code >= 2"), &affected);
    EXPECT_EQ(affected, 2);
    connection->Execute(QStringLiteral("DELETE FROM item WHERE code = 99"), &affected);
    EXPECT_EQ(affected, 0);
}

TEST_F(SqliteDatabase, reads_every_row_with_nulls_apart_from_empty_text) {
    auto rs = query(QStringLiteral("SELECT code, name, price FROM item ORDER BY code"));
    ASSERT_FALSE(rs->IsBOF());
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->FieldCount(), 3);
    rs->MoveFirst();
    QStringList seen;
    while (!rs->IsEOF()) {
        // "CODE" finds the column named code, so field names match without regard to case. A NULL
        // comes back as an invalid QVariant, unlike an empty text.
        seen << rs->Field(QStringLiteral("CODE")).Value().toString() + u':' +
                    (rs->Field(QStringLiteral("name")).Value().isValid() ? rs->Field(1).Value().toString()
                                                                         : QStringLiteral("NULL"));
        rs->MoveNext();
    }
    EXPECT_EQ(seen, (QStringList{"1:alpha", "2:NULL", "3:Ünïcode"}));
}

TEST_F(SqliteDatabase, describes_fields_with_ado_codes_and_nullability) {
    // WHERE 1 = 0 gives the field descriptions with no rows.
    auto rs = query(QStringLiteral("SELECT * FROM item WHERE 1 = 0"));
    ASSERT_EQ(rs->FieldCount(), 4);
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(rs->Field(0).Name(), QStringLiteral("code"));
    EXPECT_EQ(rs->Field(0).Type(), AdoType::Integer);
    EXPECT_NE(rs->Field(0).Attributes() & AdoAttr::Updatable, 0);
    EXPECT_EQ(rs->Field(1).Type(), AdoType::VarChar);
    EXPECT_EQ(rs->Field(1).DefinedSize(), 20);
    EXPECT_NE(rs->Field(1).Attributes() & AdoAttr::IsNullable, 0);
    EXPECT_EQ(rs->Field(2).Type(), AdoType::Double);
    EXPECT_EQ(rs->Field(3).Type(), AdoType::DBTimeStamp);
}

TEST_F(SqliteDatabase, typed_values_come_back_as_numbers_and_date_times) {
    auto rs = query(QStringLiteral("SELECT code, price, born FROM item WHERE code = 1"));
    EXPECT_EQ(rs->Field(0).Value().toInt(), 1);
    EXPECT_DOUBLE_EQ(rs->Field(1).Value().toDouble(), 1.5);
    // The timestamp text stored in SetUp comes back as a QDateTime.
    EXPECT_EQ(rs->Field(2).Value().toDateTime(), QDateTime(QDate(2009, 11, 4), QTime(14, 5, 9)));
}

TEST_F(SqliteDatabase, move_last_and_record_count_see_all_rows) {
    auto rs = query(QStringLiteral("SELECT code FROM item ORDER BY code"));
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->MoveLast();
    EXPECT_EQ(rs->Field(0).Value().toInt(), 3);
    // AbsolutePosition counts from 1, so the third row is position 3.
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    // Stepping past EOF fails, and so does reading a value there.
    try {
        rs->MoveNext();
        FAIL() << "moving past EOF must fail";
    } catch (const AdoError& error) { EXPECT_EQ(error.number(), AdoErrorNumber::NoCurrentRecord); }
    EXPECT_THROW(rs->Field(0).Value(), AdoError);
}

TEST_F(SqliteDatabase, empty_result_is_both_bof_and_eof_and_refuses_move_first) {
    auto rs = query(QStringLiteral("SELECT code FROM item WHERE code = 42"));
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(rs->RecordCount(), 0);
    // With no rows there is nothing to move to, so MoveFirst fails; the catalogue tests check
    // IsBOF and IsEOF before calling it for this reason.
    EXPECT_THROW(rs->MoveFirst(), AdoError);
}

TEST_F(SqliteDatabase, unknown_field_name_or_index_is_an_item_not_found_error) {
    auto rs = query(QStringLiteral("SELECT code FROM item"));
    // The query has one field, so index 1 is past the end just as -1 is before it.
    for (auto access : {std::function<void()>([&] { rs->Field(QStringLiteral("nothing")); }),
                        std::function<void()>([&] { rs->Field(1); }), std::function<void()>([&] { rs->Field(-1); })}) {
        try {
            access();
            ADD_FAILURE() << "expected a failure";
        } catch (const AdoError& error) { EXPECT_EQ(error.number(), AdoErrorNumber::ItemNotFound); }
    }
}

TEST_F(SqliteDatabase, rejected_statements_fail_with_a_negative_number_and_the_drivers_message) {
    try {
        connection->Execute(QStringLiteral("DROP TABLE nothing_here"));
        FAIL() << "the statement must fail";
    } catch (const AdoError& error) {
        EXPECT_LT(error.number(), 0);
        EXPECT_TRUE(error.description().contains(QStringLiteral("nothing_here"))) << error.description().toStdString();
        // text() is the number, then CRLF, then the message.
        EXPECT_TRUE(error.text().startsWith(QString::number(error.number()) + QStringLiteral("\r\n")));
    }
    // The connection stays usable after a failure.
    long affected = 0;
    connection->Execute(QStringLiteral("UPDATE item SET name = 'x' WHERE code = 1"), &affected);
    EXPECT_EQ(affected, 1);
    // A query on a missing table fails already at Open.
    EXPECT_THROW(query(QStringLiteral("SELECT * FROM nothing_here")), AdoError);
}

TEST_F(SqliteDatabase, add_new_stores_values_as_given_without_touching_the_statement_text) {
    auto rs = std::make_unique<AdoRecordset>();
    // This Open takes the connection itself rather than a connect string.
    rs->Open(QStringLiteral("SELECT * FROM item WHERE 1 = 0"), *connection);
    // The value holds quotes and statement text. It must be stored exactly as written, and the
    // table must still be there afterwards with four rows.
    const QString hostile = QStringLiteral("O'Brien'); DROP TABLE item; --");
    rs->AddNew();
    rs->Field(QStringLiteral("code")).SetValue(7);
    rs->Field(QStringLiteral("name")).SetValue(hostile);
    // An empty QVariant stores NULL, which reads back below as an invalid value.
    rs->Field(QStringLiteral("price")).SetValue(QVariant());
    rs->Field(QStringLiteral("born")).SetValue(QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5)));
    rs->Update();
    // After Update the recordset holds the one row it added.
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field(1).Value().toString(), hostile);

    auto check = query(QStringLiteral("SELECT name, price, born FROM item WHERE code = 7"));
    ASSERT_EQ(check->RecordCount(), 1);
    EXPECT_EQ(check->Field(0).Value().toString(), hostile);
    EXPECT_FALSE(check->Field(1).Value().isValid());
    EXPECT_EQ(check->Field(2).Value().toDateTime(), QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(query(QStringLiteral("SELECT code FROM item"))->RecordCount(), 4);
}

TEST_F(SqliteDatabase, a_refused_new_row_fails_and_leaves_earlier_rows) {
    auto rs = std::make_unique<AdoRecordset>();
    rs->Open(QStringLiteral("SELECT * FROM item WHERE 1 = 0"), connect);
    rs->AddNew();
    rs->Field(0).SetValue(8);
    rs->Update();
    rs->AddNew();
    // code is the primary key, so the database refuses this Update.
    rs->Field(0).SetValue(8);  // duplicate key
    try {
        rs->Update();
        FAIL() << "duplicate key must fail";
    } catch (const AdoError& error) { EXPECT_LT(error.number(), 0); }
    // The failed Update ends the adding state, and the row stored before it stays.
    EXPECT_FALSE(rs->IsAdding());
    EXPECT_EQ(query(QStringLiteral("SELECT code FROM item WHERE code = 8"))->RecordCount(), 1);
}

TEST_F(SqliteDatabase, setting_a_value_outside_add_new_is_refused) {
    auto rs = query(QStringLiteral("SELECT code FROM item"));
    try {
        rs->Field(0).SetValue(5);
        FAIL();
    } catch (const AdoError& error) { EXPECT_EQ(error.number(), AdoErrorNumber::NotAllowed); }
}

TEST_F(SqliteDatabase, get_string_gives_one_row_tab_separated_ending_in_cr_and_moves_on) {
    auto rs = query(QStringLiteral("SELECT code, name, price FROM item ORDER BY code"));
    // Each call gives the current row and steps on. A NULL comes as nothing between two tabs, and
    // the row ends in CR alone.
    EXPECT_EQ(rs->GetString(), QStringLiteral("1\talpha\t1.5\r"));
    EXPECT_EQ(rs->GetString(), QStringLiteral("2\t\t\r"));
    EXPECT_EQ(rs->GetString(), QStringLiteral("3\tÜnïcode\t0.25\r"));
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_THROW(rs->GetString(), AdoError);
}

TEST_F(SqliteDatabase, command_returns_the_first_result_of_its_text) {
    AdoCommand command;
    command.SetActiveConnection(connection);
    command.SetCommandText(QStringLiteral("SELECT count(*) AS N FROM item"));
    auto rs = command.Execute();
    // The alias N is found as "n".
    EXPECT_EQ(rs->Field(QStringLiteral("n")).Value().toInt(), 3);
}

TEST_F(SqliteDatabase, queries_on_the_connection_string_do_not_see_the_sessions_temporary_tables) {
    // CREATE TEMP TABLE makes a table that only this connection can see.
    connection->Execute(QStringLiteral("CREATE TEMP TABLE scratch (a int)"));
    auto onSession = std::make_unique<AdoRecordset>();
    EXPECT_NO_THROW(onSession->Open(QStringLiteral("SELECT a FROM scratch"), *connection));
    EXPECT_THROW(query(QStringLiteral("SELECT a FROM scratch")), AdoError);
}

TEST(AdoRecordsetTable, update_target_is_the_table_after_from) {
    // The table is the text after FROM, up to WHERE or the end. Bracketed names keep ]] and the
    // blanks inside the brackets, blanks around the dot stay, and a query with no FROM gives an
    // empty name.
    const std::vector<std::pair<QString, QString>> cases = {
        {"SELECT * FROM [dbo].[顧客] WHERE 1 = 0", "[dbo].[顧客]"},
        {"SELECT * FROM [a]]b].[c d] WHERE 1 = 0", "[a]]b].[c d]"},
        {"select * from item where 1 = 0", "item"},
        {"SELECT * FROM dbo . item", "dbo . item"},
        {"SELECT 1", ""},
    };
    for (const auto& [sql, table] : cases) EXPECT_EQ(AdoRecordset::tableOfQuery(sql), table) << sql.toStdString();
}

TEST(AdoConnectionFailure, refused_login_hides_the_password) {
    AdoConnection connection;
    const QString secret = QStringLiteral("S3cr;et}{");
    try {
        // Inside braces, }} stands for one }, so the password here is the text held in secret.
        // Either Open or the first Execute may fail, and whichever does must keep the password out
        // of the message.
        connection.Open(QStringLiteral("DRIVER=SQLite3;Database=/nonexistent-folder/x/y.db;PWD={S3cr;et}}{}"));
        connection.Execute(QStringLiteral("CREATE TABLE t (a int)"));
        FAIL() << "the database cannot exist";
    } catch (const AdoError& error) {
        EXPECT_LT(error.number(), 0);
        EXPECT_FALSE(error.description().contains(secret));
    }
}

}  // namespace

namespace {

TEST(AdoConnectionProbe, names_the_driver_manager_and_the_sql_server_driver_found) {
    // Without a SQL Server driver installed, Version fails. Otherwise its text names the driver
    // manager and the driver that chooseSqlServerDriver picked.
    const QString driver = chooseSqlServerDriver(installedOdbcDrivers());
    if (driver.isEmpty()) {
        EXPECT_THROW(AdoConnection::Version(), AdoError);
        return;
    }
    const QString version = AdoConnection::Version();
    EXPECT_TRUE(version.startsWith(QStringLiteral("ODBC "))) << version.toStdString();
    EXPECT_TRUE(version.contains(driver)) << version.toStdString();
}

}  // namespace
