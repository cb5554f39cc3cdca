// Statement texts of the record editor.
#include "data/modMaster_S_Edit.h"
#include "connection/AdoTypeMap.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace {

// Key columns come out not nullable and all others nullable. The input width is fixed at 50.
typColumn column(const QString& name, int adoType, int inputClass, bool key = false) {
    typColumn c;
    c.strName = name;
    c.intAdoType = short(adoType);
    c.intInputClass = short(inputClass);
    c.intInputWidth = 50;
    c.blnPrimaryKey = key;
    c.blnNullable = !key;
    return c;
}

const std::vector<typColumn> kT1 = {column("ID", AdoType::Integer, 3, true), column("NAME", AdoType::VarChar, 1),
                                    column("UPD", AdoType::DBTimeStamp, 2)};

}  // namespace

TEST(EditorStatements, insert_update_and_delete_have_their_layout) {
    // The insert lists the values in column order without column names. The integer goes in
    // unquoted and the text quoted, and the time 09:05:00 is written as 9:05:00, without the
    // leading zero on the hour.
    const std::vector<FieldValue> fields = {{"1", false}, {"abc", false}, {"2009/11/04 09:05:00", false}};
    EXPECT_EQ(F_InsertSQL(ObjectName{"dbo", "T1"}, kT1, fields),
              "INSERT INTO [dbo].[T1] VALUES(1, 'abc', '2009/11/04 9:05:00')");

    const std::vector<FieldValue> edited = {{"1", false}, {"xyz", false}, {"", true}};
    const std::vector<bool> flags = {false, true, true};
    // With a key, the row condition uses only the key column, ID.
    const QString condition = F_RowConditionOfFields(kT1, edited);
    EXPECT_EQ(condition, " WHERE [ID] = 1");
    // Only the flagged columns are set, here NAME and UPD. The NULL field is written as NULL, and
    // the lines are joined with \r\n and aligned.
    EXPECT_EQ(F_UpdateSQL(ObjectName{"dbo", "T1"}, kT1, edited, flags, condition),
              "UPDATE [dbo].[T1]\r\n   SET [NAME] = 'xyz',\r\n       [UPD] = NULL\r\n WHERE [ID] = 1");
    EXPECT_EQ(F_DeleteSQL(ObjectName{"dbo", "T1"}, condition), "DELETE FROM [dbo].[T1]\r\n WHERE [ID] = 1");
    // With no column flagged, the update text is empty, so there is no statement to run.
    EXPECT_EQ(F_UpdateSQL(ObjectName{"dbo", "T1"}, kT1, edited, std::vector<bool>{false, false, false}, condition), "");
}

TEST(EditorStatements, a_table_without_key_compares_every_comparable_column) {
    std::vector<typColumn> cols = {column("A", AdoType::Integer, 3), column("B", AdoType::VarChar, 1),
                                   column("C", AdoType::LongVarBinary, 0)};
    // Without a key, each comparable column is compared. The cell "NULL" becomes Is Null, and the
    // image column with its 未対応 cell is left out.
    EXPECT_EQ(F_RecordQuery(ObjectName{"dbo", "NK"}, cols, QStringList{"1", "NULL", QStringLiteral("未対応")}),
              "SELECT *\r\n  FROM [dbo].[NK]\r\n WHERE [A] = 1\r\n   AND [B] Is Null");
    const std::vector<QVariant> values = {QVariant(1), QVariant(), QVariant(QByteArray("x"))};
    // Built from values, the condition writes IS NULL in upper case, unlike the Is Null of
    // F_RecordQuery, and it again leaves out the byte-array column.
    EXPECT_EQ(F_RowConditionOfValues(cols, values), " WHERE [A] = 1\r\n   AND [B] IS NULL");
    const std::vector<typColumn> onlyImage = {column("C", AdoType::LongVarBinary, 0)};
    // When the only column is one that cannot be compared, no query text is produced.
    EXPECT_EQ(F_RecordQuery(ObjectName{"dbo", "NK"}, onlyImage, QStringList{"x"}), "");
}

TEST(EditorStatements, identity_columns_are_left_out_of_inserts_and_key_identity_out_of_updates) {
    std::vector<typColumn> cols = kT1;
    cols[0].blnIdentity = true;
    const std::vector<FieldValue> fields = {{"7", false}, {"O'Brien", false}, {"", true}};
    // The identity column is left out of the insert together with its 7. The single quote in
    // O'Brien is doubled inside the literal.
    EXPECT_EQ(F_InsertSQL(ObjectName{"", "T1"}, cols, fields), "INSERT INTO [T1] VALUES('O''Brien', NULL)");
    // Although ID is flagged as changed, an identity key is not set, so only NAME appears in the
    // update.
    EXPECT_EQ(F_UpdateSQL(ObjectName{"", "T1"}, cols, fields, std::vector<bool>{true, true, false}, " WHERE [ID] = 7"),
              "UPDATE [T1]\r\n   SET [NAME] = 'O''Brien'\r\n WHERE [ID] = 7");
    // The row text joins the raw field texts with tabs, shows a null field as NULL and leaves the
    // quote single.
    EXPECT_EQ(F_RowText(fields), "7\tO'Brien\tNULL");
}

TEST(EditorStatements, the_record_read_and_the_statements_take_values_as_read) {
    const std::vector<typColumn> cols = {column("F", AdoType::Double, 3), column("AT", AdoType::DBTimeStamp, 2),
                                         column("NV", AdoType::VarWChar, 1), column("M", AdoType::Currency, 3)};
    const QDateTime at(QDate(2024, 1, 5), QTime(9, 30, 0, 997));
    const std::vector<QVariant> values = {QVariant(0.1), QVariant(at), QVariant(QStringLiteral("한국어")), QVariant()};
    // Values are written as read: the double as 0.1, the datetime with its .997 milliseconds and
    // no leading zero on the hour, and the wide text with an N prefix. The empty money value
    // becomes Is Null.
    EXPECT_EQ(F_RecordQueryOfValues(ObjectName{"dbo", "X"}, cols, values),
              "SELECT *\r\n  FROM [dbo].[X]\r\n WHERE [F] = 0.1\r\n   AND [AT] = '2024/01/05 9:30:00.997'\r\n"
              "   AND [NV] = N'한국어'\r\n   AND [M] Is Null");

    // With the comma display the money field shows 0; what is stored is the value as read.
    const std::vector<FieldValue> fields = {{"0", false, QVariant(0.1)},
                                            {"2024/01/05 09:30:00.997", false, QVariant(at)},
                                            {QStringLiteral("한국어2"), false, {}},
                                            {"0", false, QVariant(QStringLiteral("0.0001"))}};
    // Where a field carries a value, the insert writes that value rather than the text, so F
    // becomes 0.1 and M becomes 0.0001 although both show "0". NV has no value, so its text is
    // used.
    EXPECT_EQ(F_InsertSQL(ObjectName{"dbo", "X"}, cols, fields),
              "INSERT INTO [dbo].[X] VALUES(0.1, '2024/01/05 9:30:00.997', N'한국어2', 0.0001)");
    // Given the columns, the row text also shows 0.1 and 0.0001 from the values, where the field
    // texts read 0.
    EXPECT_EQ(F_RowText(cols, fields), QStringLiteral("0.1\t2024/01/05 09:30:00.997\t한국어2\t0.0001"));
    const QVariantList kept = F_RowValues(fields);
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(kept[1], QVariant(at));
    EXPECT_EQ(kept[2], QVariant(QStringLiteral("한국어2")));
    EXPECT_EQ(F_RowValues(std::vector<FieldValue>{{"", true, {}}}).value(0), QVariant());
}
