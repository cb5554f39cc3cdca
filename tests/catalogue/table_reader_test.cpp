// The table reader against fixture schemas on the stand-in through FreeTDS,
// once with a server that takes the old =* join (compatibility level 80) and
// once with one that refuses it (100).
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnection.h"
#include "services/modSession.h"
#include "support/NoticeRecorder.h"
#include "support/StandinSession.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A view whose stored text passes one 4000-character chunk.
QString longViewText() {
    // Appends ", SUBNO AS 列" plus a three-digit index until the text reaches 4100 characters, so
    // the stored definition must span more than one 4000-character chunk.
    QString sql = QStringLiteral("CREATE VIEW dbo.V_LONG AS SELECT CODE");
    for (int i = 0; sql.size() < 4100; ++i) sql += QStringLiteral(", SUBNO AS 列%1").arg(i, 3, 10, QLatin1Char('0'));
    return sql + QStringLiteral(" FROM dbo.S");
}

// The CR LF inside the text lets the test check that only one more CR LF is added at the end.
const QString kProcedureText = QStringLiteral(
    "CREATE PROCEDURE dbo.P_S @code char(6)\r\nAS\r\n"
    "SELECT * FROM dbo.S WHERE CODE = @code");

const QString kLongTable = QStringLiteral("T_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789ABC");  // 40 characters
const QString kLongColumn = QStringLiteral("長い名前の列ＡＢＣＤＥＦＧＨＩＪＫＬＭＮ");   // 40 bytes
const QString kLongDefault = QStringLiteral("('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789')");

// Built once per suite: "kanri" gets a login and owns MEMO, so one table exists only under a
// non-dbo owner, and the apostrophe table tests quoting in names, columns and defaults.
const QStringList kSchema{
    "EXEC sp_addlogin 'kanri', 'Kanri-pw1'",
    "EXEC sp_grantdbaccess 'kanri'",
    "CREATE TABLE dbo.M (X int NOT NULL, Y varchar(10) NOT NULL, CONSTRAINT PK_M PRIMARY KEY (X, Y))",
    // Key (SUBNO, CODE) and foreign key (B, A) are both declared out of column order.
    "CREATE TABLE dbo.S (CODE char(6) NOT NULL, SUBNO int NOT NULL, CODE2 int NULL,"
    " SEQ int IDENTITY(1,1) NOT NULL, A varchar(10) NULL, B int NULL, C int NULL, D int NULL,"
    " E int NULL, F varchar(10) NULL,"
    " NOTE varchar(100) NULL CONSTRAINT DF_S_NOTE DEFAULT 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789',"
    " QTY int NULL CONSTRAINT DF_S_QTY DEFAULT 0, 登録日 datetime NULL DEFAULT getdate(),"
    " PRICE decimal(10,2) NULL, FEE money NULL, MEMO text NULL,"
    " CONSTRAINT PK_S PRIMARY KEY (SUBNO, CODE),"
    " CONSTRAINT FK_S_M FOREIGN KEY (B, A) REFERENCES dbo.M (X, Y),"
    " CONSTRAINT UQ_S_C UNIQUE (C),"
    " CONSTRAINT UQ_S_D UNIQUE (D),"
    " CONSTRAINT CK_S_QTY CHECK (QTY >= 0))",
    "ALTER TABLE dbo.S ADD CONSTRAINT FK_S_M_DEL FOREIGN KEY (E, F) REFERENCES dbo.M (X, Y) ON DELETE CASCADE",
    "CREATE INDEX IX_S_BA ON dbo.S (B, A)",
    "CREATE TRIGGER dbo.TR_S ON dbo.S FOR INSERT AS SELECT 1",
    "CREATE VIEW dbo.V_S AS SELECT CODE, SUBNO FROM dbo.S",
    kProcedureText,
    "CREATE FUNCTION dbo.F_S (@v int) RETURNS int AS BEGIN RETURN @v + 1 END",
    longViewText(),
    "CREATE TABLE dbo." + kLongTable + " (" + kLongColumn +
        " int NOT NULL CONSTRAINT PK_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789AB PRIMARY KEY,"
        " Café varchar(40) NULL CONSTRAINT DF_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789AB DEFAULT " +
        kLongDefault + ")",
    // Two tables, each with an index named IX_1.
    "CREATE TABLE dbo.T1 (A int NULL, B int NULL)",
    "CREATE TABLE dbo.T2 (A int NULL, B int NULL)",
    "CREATE INDEX IX_1 ON dbo.T1 (A)",
    "CREATE INDEX IX_1 ON dbo.T2 (B, A)",
    "CREATE TABLE dbo.[O'Brien] ([Bob's] int NOT NULL CONSTRAINT [PK_O'Brien] PRIMARY KEY,"
    " NOTE varchar(10) NULL CONSTRAINT [DF_O'Brien] DEFAULT 'it''s')",
    "CREATE TABLE kanri.MEMO (ID int NOT NULL CONSTRAINT PK_MEMO PRIMARY KEY, BODY varchar(200) NULL)",
    // sp_columns reads S_1 as a pattern that SX1 matches too.
    "CREATE TABLE dbo.S_1 (ID int NOT NULL)",
    "CREATE TABLE dbo.SX1 (ID int IDENTITY(1,1) NOT NULL)",
};

// Each compatibility level builds the schema once in SetUpTestSuite; the tests then read through
// the shared session and the global model.
template <class Compat>
class TableReader : public StandinSessionSuite<Compat> {
protected:
    static void SetUpTestSuite() { StandinSessionSuite<Compat>::startAtLevel(kSchema); }

    // Searches the model up to gintColumnMax inclusive; a missing name records a test failure and
    // hands back a static empty column, so the caller's checks still have a valid reference.
    static const typColumn& column(const QString& name) {
        for (int i = 0; i <= gintColumnMax; ++i)
            if (gColumns[size_t(i)].strName == name) return gColumns[size_t(i)];
        static const typColumn none;
        ADD_FAILURE() << "no column " << name.toStdString();
        return none;
    }

    // Names in model order, which is the table's column order after a read.
    static QStringList columnNames() {
        QStringList names;
        for (int i = 0; i <= gintColumnMax; ++i) names << gColumns[size_t(i)].strName;
        return names;
    }

    // name|kind|columns|target|rule per constraint.
    static QStringList constraints() {
        QStringList rows;
        for (int i = 0; i <= gintConstraintMax; ++i) {
            const typConstraint& c = gConstraints[size_t(i)];
            // The reference rule is joined last, so a key without one ends in an empty field.
            rows << QStringList{c.strName, c.strKind, c.strColumns, c.strRefTarget, c.strDeleteRule}.join('|');
        }
        return rows;
    }

    // Collects the message texts shown during a test, so tests can require none or an exact count.
    NoticeRecorder boxes;
};

// Every test runs once for each type in CompatLevels.
TYPED_TEST_SUITE(TableReader, CompatLevels);

TYPED_TEST(TableReader, reads_every_constraint_kind_in_object_order_with_columns_in_key_order) {
    S_ReadTableInfo(ObjectName{"dbo", "S"});
    // A trigger is listed with the constraints, in object order, as a row with an empty kind.
    EXPECT_EQ(this->constraints(), (QStringList{
                                       "PK_S|P|SUBNO, CODE||",
                                       "FK_S_M|R|B, A|M(X, Y)|",
                                       "UQ_S_C|U|C||",
                                       "UQ_S_D|U|D||",
                                       "CK_S_QTY|C|||",
                                       "FK_S_M_DEL|R|E, F|M(X, Y)|CASCADE",
                                       "TR_S||||",
                                   }));
    // The ANSI join form is used from level 90 up, so the level 80 run takes the =* form and the
    // level 100 run does not.
    EXPECT_EQ(F_ReferencesUseAnsiJoins(), TypeParam::level >= 90);
    EXPECT_TRUE(this->boxes->messageTexts().isEmpty()) << this->boxes->messageTexts().join('\n').toStdString();
}

TYPED_TEST(TableReader, reads_columns_with_types_keys_defaults_identity_and_references) {
    // An empty owner still finds dbo.S.
    S_ReadTableInfo(ObjectName{"", "S"});
    EXPECT_EQ(this->columnNames(), (QStringList{"CODE", "SUBNO", "CODE2", "SEQ", "A", "B", "C", "D", "E", "F", "NOTE",
                                                "QTY", "登録日", "PRICE", "FEE", "MEMO"}));
    // The key list follows the key (SUBNO, CODE) while the bracketed list follows column order
    // (CODE, SUBNO).
    EXPECT_EQ(gstrPKList, QStringLiteral("...SUBNO...CODE..."));
    EXPECT_EQ(gstrPKColumns, QStringLiteral("[CODE], [SUBNO]"));
    EXPECT_TRUE(this->column("CODE").blnPrimaryKey);
    EXPECT_TRUE(this->column("SUBNO").blnPrimaryKey);
    EXPECT_FALSE(this->column("CODE2").blnPrimaryKey);
    EXPECT_FALSE(this->column("CODE").blnNullable);
    EXPECT_TRUE(this->column("CODE2").blnNullable);

    EXPECT_TRUE(this->column("SEQ").blnIdentity);
    EXPECT_FALSE(this->column("SUBNO").blnIdentity);

    // Defaults come back as the server stores them, with its own parentheses, such as "((0))" for
    // DEFAULT 0.
    EXPECT_EQ(this->column("NOTE").strDefault, QStringLiteral("('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789')"));
    EXPECT_EQ(this->column("QTY").strDefault, QStringLiteral("((0))"));
    EXPECT_EQ(this->column("登録日").strDefault, QStringLiteral("(getdate())"));
    EXPECT_EQ(this->column("CODE").strDefault, QString());

    EXPECT_EQ(this->column("A").strReference, QStringLiteral("M"));
    EXPECT_EQ(this->column("B").strReference, QStringLiteral("M"));
    EXPECT_EQ(this->column("E").strReference, QStringLiteral("M"));
    EXPECT_EQ(this->column("C").strUniqueNo, QStringLiteral("1"));
    EXPECT_EQ(this->column("D").strUniqueNo, QStringLiteral("2"));

    const typColumn& a = this->column("A");
    EXPECT_EQ(a.intAdoType, 200);
    EXPECT_EQ(a.lngSize, 10);
    EXPECT_EQ(a.intInputWidth, 10);
    EXPECT_EQ(a.intInputClass, 1);
    EXPECT_EQ(a.strTypeNote, QStringLiteral("A　　文字列型-varchar-(10バイト)"));
    const typColumn& price = this->column("PRICE");
    EXPECT_EQ(price.lngSize, 10);
    EXPECT_EQ(price.intScale, 2);
    EXPECT_EQ(this->column("FEE").intScale, 4);
    // A datetime column reports code 135 with size 8, as in the type table.
    EXPECT_EQ(this->column("登録日").intAdoType, 135);
    EXPECT_EQ(this->column("登録日").lngSize, 8);
    EXPECT_EQ(this->column("MEMO").intInputClass, 0);
    EXPECT_EQ(this->column("MEMO").strComment, QString());
}

TYPED_TEST(TableReader, step_five_sets_the_unsupported_flag_only_for_an_unsupported_column) {
    // The flag is only set, never cleared, by S_GetColumns: false after M, which has only
    // supported types, then true once S brings its text column MEMO.
    S_ClearTableInfo();
    bool blnUnsupported = false;
    S_GetColumns(ObjectName{"dbo", "M"}, blnUnsupported);
    // M has two columns, so the bound is 1.
    EXPECT_EQ(gintColumnMax, 1);
    EXPECT_FALSE(blnUnsupported);
    S_GetColumns(ObjectName{"dbo", "S"}, blnUnsupported);
    EXPECT_TRUE(blnUnsupported);
}

TYPED_TEST(TableReader, reads_names_longer_than_thirty_characters_whole) {
    S_ReadTableInfo(ObjectName{"dbo", kLongTable});
    EXPECT_EQ(this->columnNames(), (QStringList{kLongColumn, QStringLiteral("Café")}));
    EXPECT_EQ(this->constraints(), QStringList{"PK_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789AB|P|" + kLongColumn + "||"});
    EXPECT_EQ(gstrPKColumns, "[" + kLongColumn + "]");
    EXPECT_EQ(this->column("Café").strDefault, kLongDefault);
    EXPECT_TRUE(this->boxes->messageTexts().isEmpty());
}

TYPED_TEST(TableReader, names_with_an_apostrophe_are_read_like_any_other) {
    S_ReadTableInfo(ObjectName{"dbo", "O'Brien"});
    EXPECT_EQ(this->constraints(), QStringList{"PK_O'Brien|P|Bob's||"});
    EXPECT_EQ(gstrPKColumns, QStringLiteral("[Bob's]"));
    EXPECT_EQ(this->column("NOTE").strDefault, QStringLiteral("('it''s')"));
    EXPECT_TRUE(this->boxes->messageTexts().isEmpty()) << this->boxes->messageTexts().join('\n').toStdString();
}

TYPED_TEST(TableReader, same_named_indexes_of_two_tables_keep_their_own_columns) {
    // The table name picks which IX_1 is meant; true asks for bracketed names and false for plain
    // ones, both in the index's key order.
    EXPECT_EQ(F_GetIndexColumnList(ObjectName{"dbo", "IX_1"}, false, ObjectName{"dbo", "T1"}), QStringLiteral("A"));
    EXPECT_EQ(F_GetIndexColumnList(ObjectName{"dbo", "IX_1"}, true, ObjectName{"dbo", "T2"}),
              QStringLiteral("[B], [A]"));
    // Lower-case table and index names still find the index.
    EXPECT_EQ(F_GetIndexColumns(QStringLiteral("dbo"), QStringLiteral("t2"), QStringLiteral("ix_1")),
              (QStringList{"B", "A"}));
    // Without a table name an index name held by one table alone is enough.
    EXPECT_EQ(F_GetIndexColumnList(ObjectName{"dbo", "IX_S_BA"}, false), QStringLiteral("B, A"));
}

TYPED_TEST(TableReader, constraint_columns_by_kind_label_take_the_owner_from_the_table_or_the_login) {
    EXPECT_EQ(F_GetConstColumns(ObjectName{"", "S"}, QStringLiteral("FK_S_M"), QStringLiteral("FK")),
              QStringLiteral("B, A"));
    EXPECT_EQ(F_GetConstColumns(ObjectName{"", "S"}, QStringLiteral("PK_S"), QStringLiteral("PK")),
              QStringLiteral("SUBNO, CODE"));
    EXPECT_EQ(F_GetConstColumns(ObjectName{"kanri", "MEMO"}, QStringLiteral("PK_MEMO"), QStringLiteral("PK")),
              QStringLiteral("ID"));
    // MEMO exists only under kanri, so the empty owner finds no such key and gives an empty text.
    EXPECT_EQ(F_GetConstColumns(ObjectName{"", "MEMO"}, QStringLiteral("PK_MEMO"), QStringLiteral("PK")), QString());
}

TYPED_TEST(TableReader, identity_is_taken_from_the_named_table_only) {
    // S_1's ID is not an identity, so the identity flag must not be taken from SX1, which
    // sp_columns also returns.
    S_ReadTableInfo(ObjectName{"dbo", "S_1"});
    ASSERT_EQ(gintColumnMax, 0);
    EXPECT_FALSE(gColumns[0].blnIdentity);
    S_ReadTableInfo(ObjectName{"dbo", "SX1"});
    EXPECT_TRUE(gColumns[0].blnIdentity);
}

TYPED_TEST(TableReader, a_table_without_a_key_or_constraints_has_empty_key_lists) {
    // A table with no constraints leaves the bound at -1 and the key list as bare dots.
    S_ReadTableInfo(ObjectName{"dbo", "T1"});
    EXPECT_EQ(gintConstraintMax, -1);
    EXPECT_EQ(gstrPKList, QStringLiteral("......"));
    EXPECT_EQ(gstrPKColumns, QString());
    EXPECT_EQ(gintColumnMax, 1);
}

TYPED_TEST(TableReader, a_missing_table_shows_the_server_error_once_and_leaves_the_model_empty) {
    // Reading S first fills the model, so the empty model afterwards shows that a failed read also
    // clears what was there.
    S_ReadTableInfo(ObjectName{"dbo", "S"});
    S_ReadTableInfo(ObjectName{"dbo", "NOSUCH"});
    EXPECT_EQ(gintColumnMax, -1);
    EXPECT_EQ(gintConstraintMax, -1);
    const QStringList texts = this->boxes->messageTexts();
    // The column query and sp_columns each say why; nothing else does.
    ASSERT_EQ(texts.size(), 1) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("NOSUCH"))) << texts[0].toStdString();
}

TYPED_TEST(TableReader, defaults_and_references_fail_silently_and_identity_says_why) {
    S_ReadTableInfo(ObjectName{"dbo", "S"});
    const QString server = gstrConnect;
    // Points the connect text at port 1 so any connection opened with it fails.
    gstrConnect.replace(QRegularExpression(QStringLiteral("(?i)PORT=\\d+")), QStringLiteral("PORT=1"));
    ASSERT_NE(gstrConnect, server);
    // Clearing the target lets the check below see that the failed reference read put nothing
    // back.
    gConstraints[1].strRefTarget.clear();
    S_GetReferences(ObjectName{"dbo", "S"});
    S_GetDefaults(ObjectName{"dbo", "S"});
    EXPECT_EQ(gConstraints[1].strRefTarget, QString());
    // The failed default read leaves the earlier value and shows no message.
    EXPECT_EQ(this->column("QTY").strDefault, QStringLiteral("((0))"));
    EXPECT_TRUE(this->boxes->messageTexts().isEmpty());

    // Dropping the shared connection makes the identity read fail as well.
    gcnDB.reset();
    // Guards the fixed index before writing to it.
    ASSERT_EQ(gColumns[3].strName, QStringLiteral("SEQ"));
    gColumns[3].blnIdentity = false;
    // The identity read reports its failure with exactly one message and leaves the flag as it
    // was.
    S_GetIdentity(ObjectName{"dbo", "S"});
    EXPECT_FALSE(gColumns[3].blnIdentity);
    EXPECT_EQ(this->boxes->messageTexts().size(), 1);
}

TYPED_TEST(TableReader, object_id_matches_names_without_regard_to_case_and_is_zero_when_missing) {
    // Owner and name match in any case; a name under the wrong owner, or no such object, gives 0.
    EXPECT_GT(F_GetObjectID(QStringLiteral("DBO"), QStringLiteral("s")), 0);
    EXPECT_GT(F_GetObjectID(QStringLiteral("dbo"), kLongTable.toLower()), 0);
    EXPECT_EQ(F_GetObjectID(QStringLiteral("kanri"), QStringLiteral("S")), 0);
    EXPECT_EQ(F_GetObjectID(QStringLiteral("dbo"), QStringLiteral("NOSUCH")), 0);
}

TYPED_TEST(TableReader, definition_texts_end_each_stored_chunk_with_a_line_break) {
    EXPECT_EQ(F_GetSourceText(ObjectName{"dbo", "v_s"}, QStringLiteral("V")),
              QStringLiteral("CREATE VIEW dbo.V_S AS SELECT CODE, SUBNO FROM dbo.S\r\n"));
    EXPECT_EQ(F_GetSourceText(ObjectName{"dbo", "P_S"}, QStringLiteral("PROCE")), kProcedureText + "\r\n");
    EXPECT_EQ(F_GetSourceText(ObjectName{"dbo", "F_S"}, QStringLiteral("F")),
              QStringLiteral("CREATE FUNCTION dbo.F_S (@v int) RETURNS int AS BEGIN RETURN @v + 1 END\r\n"));
    EXPECT_EQ(F_GetSourceText(ObjectName{"dbo", "TR_S"}, QStringLiteral("T")),
              QStringLiteral("CREATE TRIGGER dbo.TR_S ON dbo.S FOR INSERT AS SELECT 1\r\n"));
    // The kind must match the object, and the owner must too; otherwise the text is empty.
    EXPECT_EQ(F_GetSourceText(ObjectName{"dbo", "V_S"}, QStringLiteral("P")), QString());
    EXPECT_EQ(F_GetSourceText(ObjectName{"kanri", "V_S"}, QStringLiteral("V")), QString());

    const QString view = longViewText();
    ASSERT_GT(view.size(), 4000);
    // Reading a view's table info does not fill gstrViewSource; only S_GetViewSource does.
    S_ReadTableInfo(ObjectName{"dbo", "V_LONG"});
    EXPECT_EQ(gstrViewSource, QString());
    S_GetViewSource(ObjectName{"dbo", "V_LONG"});
    // Each 4000-character chunk gets its own CR LF, so a text of about 4100 characters comes back
    // as the first 4000, CR LF, the rest, CR LF.
    EXPECT_EQ(gstrViewSource, view.left(4000) + "\r\n" + view.mid(4000) + "\r\n");
}

}  // namespace
