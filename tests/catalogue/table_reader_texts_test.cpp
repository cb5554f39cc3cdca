// The table reader's catalogue texts, built line by line as the reader sends
// them, run against the stand-in through FreeTDS. Each expectation is the
// answer SQL Server 2008 R2 gives for the same schema.
#include "connection/AdoCommand.h"
#include "support/StandinFixture.h"

#include <QMap>

namespace {

// Ends every line with CRLF, the last one included, so {"SELECT id", "  FROM t"} becomes "SELECT
// id\r\n  FROM t\r\n" and an empty list gives an empty text.
QString lines(const QStringList& parts) {
    QString sql;
    for (const QString& line : parts) sql += line + QStringLiteral("\r\n");
    return sql;
}

// Upper-cases the text before quoting it, so that comparing it with UPPER(CONVERT(VARCHAR, ...))
// on the server ignores case: "meisai" becomes 'MEISAI' and matches a table created as meisai.
QString quoted(const QString& text) { return QLatin1Char('\'') + text.toUpper() + QLatin1Char('\''); }

// Joins each object to its owner through uid and filters on both names. CONVERT(VARCHAR, ...)
// keeps 30 characters, so a 36-character name is compared in its cut form and never matches, as
// the first test shows.
QString objectIdSql(const QString& owner, const QString& name) {
    return lines({"SELECT id", "  FROM sysobjects OBJ,", "       sysusers   USR", " WHERE OBJ.uid = USR.uid",
                  "   AND UPPER(CONVERT(VARCHAR, OBJ.name)) = " + quoted(name),
                  "   AND UPPER(CONVERT(VARCHAR, USR.name)) = " + quoted(owner)});
}

// Lists every object whose parent is the given table, so keys, checks and triggers come alike.
// xtype 'D' drops the defaults, and ordering by OBJ.id gives the order the constraint test checks
// row by row.
QString constraintsSql(qint64 id) {
    return lines({"SELECT CONVERT(VARCHAR, OBJ.name) AS CONST_NAME,", "       OBJ.xtype                  AS CONST_TYPE",
                  "  FROM sysobjects OBJ", " WHERE OBJ.parent_obj = " + QString::number(id),
                  "   AND OBJ.xtype      <> 'D'", " ORDER BY OBJ.id"});
}

// The shared tail of both index queries. It ties each key entry to its index, table, column and
// owner, and filters by owner and index name only. Sorting by IKY.keyno within each index puts the
// columns in key order rather than table order.
QStringList indexFromWhere(const QString& owner, const QString& index) {
    return {"  FROM sysindexes   IDX,",
            "       sysindexkeys IKY,",
            "       sysobjects   OBJ,",
            "       syscolumns   COL,",
            "       sysusers     USR",
            " WHERE OBJ.uid   = USR.uid",
            "   AND OBJ.id    = IDX.id",
            "   AND IDX.id    = IKY.id",
            "   AND IKY.id    = COL.id",
            "   AND IKY.colid = COL.colid",
            "   AND IDX.indid = IKY.indid",
            "   AND UPPER(CONVERT(VARCHAR, USR.name)) = " + quoted(owner),
            "   AND UPPER(CONVERT(VARCHAR, IDX.name)) = " + quoted(index),
            " ORDER BY IKY.id, IKY.indid, IKY.keyno"};
}

// Gives only the column names of the index, one row per key column.
QString indexColumnsSql(const QString& owner, const QString& index) {
    return lines(QStringList{"SELECT CONVERT(VARCHAR, COL.name) AS COLUMN_NAME"} + indexFromWhere(owner, index));
}

QString indexColumnListSql(const QString& owner, const QString& index) {
    return lines(QStringList{"SELECT CONVERT(VARCHAR, IDX.name) AS INDEX_NAME,",
                             "       CONVERT(VARCHAR, OBJ.name) AS TABLE_NAME,",
                             "       CONVERT(VARCHAR, COL.name) AS COLUMN_NAME,",
                             "       CONVERT(VARCHAR, USR.name) AS USER_NAME,",
                             "       IDX.status                 AS INDEX_TYPE"} +
                 indexFromWhere(owner, index));
}

// OBJ is the constraint and TBL is the table that holds the foreign key. The columns are read from
// that table and sorted by COL.colid, so they come in table column order whatever order the key
// names them in.
QString fkColumnsSql(const QString& owner, const QString& table, const QString& constraint) {
    return lines({"SELECT CONVERT(VARCHAR, COL.name) AS COLUMN_NAME", "  FROM sysforeignkeys FKY,",
                  "       sysobjects     OBJ,", "       syscolumns     COL,", "       sysobjects     TBL,",
                  "       sysusers       USR", " WHERE OBJ.id    = FKY.constid", "   AND TBL.id    = FKY.fkeyid",
                  "   AND COL.id    = FKY.fkeyid", "   AND COL.colid = FKY.fkey", "   AND OBJ.uid   = USR.uid",
                  "   AND UPPER(CONVERT(VARCHAR, USR.name)) = " + quoted(owner),
                  "   AND UPPER(CONVERT(VARCHAR, OBJ.name)) = " + quoted(constraint),
                  "   AND UPPER(CONVERT(VARCHAR, TBL.name)) = " + quoted(table), " ORDER BY COL.colid"});
}

// Pads to two digits with zeros: 1 gives "01" and 16 gives "16".
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Gives one row per constraint. The row names the referenced table and up to 16 of its key
// columns, with one slot for each of the rkey1 to rkey16 columns of sysreferences.
QString referencesSql(qint64 id) {
    QStringList parts{"SELECT CONVERT(VARCHAR, OBJ.name)   AS TABLE_NAME,",
                      "       CONVERT(VARCHAR, OBJ.status) AS DELETE_TYPE,"};
    // The sixteenth item takes no comma because the FROM list follows it.
    for (int n = 1; n <= 16; ++n)
        parts << QStringLiteral("       ISNULL(CONVERT(VARCHAR, COL%1.name), '') AS COLUMN_NAME%1").arg(two(n)) +
                     (n < 16 ? QStringLiteral(",") : QString());
    parts << "  FROM sysreferences REF,"
          << "       sysobjects    OBJ,";
    // Adds one syscolumns alias per key slot, COL01 to COL16, again without a comma after the
    // last.
    for (int n = 1; n <= 16; ++n)
        parts << QStringLiteral("       syscolumns    COL%1").arg(two(n)) + (n < 16 ? QStringLiteral(",") : QString());
    parts << " WHERE REF.constid = " + QString::number(id) << "   AND REF.rkeyid  = OBJ.id";
    // Each =* is the old outer-join form, so a slot with no key column still keeps the row; its
    // name comes as NULL, and ISNULL turns that into ''. The alias is padded but the sysreferences
    // column is not: for n = 3 the line reads "AND COL03.colid =* REF.rkey3".
    for (int n = 1; n <= 16; ++n) {
        parts << QStringLiteral("   AND COL%1.id      =* REF.rkeyid").arg(two(n));
        parts << QStringLiteral("   AND COL%1.colid   =* REF.rkey%2").arg(two(n)).arg(n);
    }
    return lines(parts);
}

// Pairs each default of the table (OBJ.type 'D') with its stored text in syscomments, and through
// sysconstraints with the column it sits on. CONVERT(VARCHAR, COM.text) keeps only 30 characters
// of that text.
QString defaultsSql(qint64 id) {
    return lines({"SELECT CONVERT(VARCHAR, COM.text) AS DEFAULT_VALUE,",
                  "       CONVERT(VARCHAR, COL.name) AS COLUMN_NAME", "  FROM sysobjects     OBJ,",
                  "       syscomments    COM,", "       sysconstraints CON,", "       syscolumns     COL",
                  " WHERE OBJ.parent_obj = " + QString::number(id), "   AND OBJ.type       = 'D'",
                  "   AND COM.id         = OBJ.id", "   AND CON.constid    = OBJ.id",
                  "   AND COL.id         = " + QString::number(id), "   AND COL.colid      = CON.colid"});
}

// typeLine is one more WHERE line and is left out when empty. Rows come in C.colid order, so a
// text stored in several chunks comes back in sequence. C.text is read without CONVERT and is not
// cut.
QString sourceTextSql(const QString& owner, const QString& name, const QString& typeLine) {
    QStringList parts{"SELECT C.text AS TEXT",
                      "  FROM syscomments C, sysobjects O, sysusers U",
                      " WHERE C.id = O.id",
                      "   AND O.uid = U.uid",
                      "   AND UPPER(CONVERT(VARCHAR, O.name)) = " + quoted(name),
                      "   AND UPPER(CONVERT(VARCHAR, U.name)) = " + quoted(owner)};
    if (!typeLine.isEmpty()) parts << typeLine;
    parts << " ORDER BY C.colid";
    return lines(parts);
}

// A view whose stored text passes one 4000-character chunk.
QString longViewText() {
    QString sql = QStringLiteral("CREATE VIEW dbo.V_LONG AS SELECT CODE");
    // Each pass adds one alias numbered with three digits (000, 001, ...) until the text reaches
    // 4100 characters, so the stored text needs two chunks.
    for (int i = 0; sql.size() < 4100; ++i) sql += QStringLiteral(", SUBNO AS 列%1").arg(i, 3, 10, QLatin1Char('0'));
    return sql + QStringLiteral(" FROM dbo.S");
}

// The CRLFs inside this text let the definition test check that stored line breaks come back
// unchanged.
const QString kProcedureText = QStringLiteral(
    "CREATE PROCEDURE dbo.P_S @code char(6)\r\nAS\r\n"
    "SELECT * FROM dbo.S WHERE CODE = @code");

// The suite creates its schema once, before the first test, and every test reads it back through
// the catalogue texts above. The helpers turn a result into an id, a joined list, a status or a
// definition text.
class TableReaderTexts : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        // Each object pins one case. PK_S lists SUBNO before CODE, against table order, and
        // IX_S_BA lists B before A. FK_S_M_DEL adds ON DELETE CASCADE, and the column 登録日 gets a
        // default without a name. The long view needs two text chunks, and the last table's name
        // is longer than 30 characters.
        startWith({
            "CREATE TABLE dbo.M (X int NOT NULL, Y varchar(10) NOT NULL, CONSTRAINT PK_M PRIMARY KEY (X, Y))",
            "CREATE TABLE dbo.S (CODE char(6) NOT NULL, SUBNO int NOT NULL, SEQ int IDENTITY(1,1) NOT NULL,"
            " A int NULL, B varchar(10) NULL, C int NULL, E int NULL, F varchar(10) NULL,"
            " NOTE varchar(100) NULL CONSTRAINT DF_S_NOTE DEFAULT 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789',"
            " QTY int NULL CONSTRAINT DF_S_QTY DEFAULT 0, 登録日 datetime NULL DEFAULT getdate(),"
            " CONSTRAINT PK_S PRIMARY KEY (SUBNO, CODE),"
            " CONSTRAINT FK_S_M FOREIGN KEY (A, B) REFERENCES dbo.M (X, Y),"
            " CONSTRAINT UQ_S_C UNIQUE (C),"
            " CONSTRAINT CK_S_QTY CHECK (QTY >= 0))",
            "ALTER TABLE dbo.S ADD CONSTRAINT FK_S_M_DEL FOREIGN KEY (E, F) REFERENCES dbo.M (X, Y) ON DELETE CASCADE",
            "CREATE INDEX IX_S_BA ON dbo.S (B, A)",
            "CREATE TRIGGER dbo.TR_S ON dbo.S FOR INSERT AS SELECT 1",
            "CREATE VIEW dbo.V_S AS SELECT CODE, SUBNO FROM dbo.S",
            kProcedureText,
            "CREATE FUNCTION dbo.F_S (@v int) RETURNS int AS BEGIN RETURN @v + 1 END",
            longViewText(),
            "CREATE TABLE dbo.meisai (id int NOT NULL)",
            "CREATE TABLE dbo.abcdefghijklmnopqrstuvwxyz0123456789 (id int NOT NULL)",
        });
    }
    static void TearDownTestSuite() { stop(); }

    // Gives 0 when no row matches, which the tests treat as "not found". The id is read only after
    // MoveFirst.
    static qint64 objectId(const QString& owner, const QString& name) {
        auto rs = query(objectIdSql(owner, name));
        if (rs->IsEOF()) return 0;
        rs->MoveFirst();
        return rs->Field(QStringLiteral("id")).Value().toLongLong();
    }

    // Calls MoveFirst only when there is a row, since it fails on an empty result. No rows give an
    // empty string, and several rows are joined with ", ".
    static QString joined(const QString& sql, const QString& field) {
        auto rs = query(sql);
        QStringList out;
        if (!rs->IsBOF() && !rs->IsEOF()) rs->MoveFirst();
        for (; !rs->IsEOF(); rs->MoveNext()) out << rs->Field(field).Value().toString();
        return out.join(QStringLiteral(", "));
    }

    // Looks the object up by name alone, with no owner, and reads its status. -1 marks a name that
    // is not there.
    static qint64 statusOf(const QString& name) {
        auto rs = query(QStringLiteral("SELECT status FROM sysobjects WHERE name = '%1'").arg(name));
        if (rs->IsEOF()) return -1;
        return rs->Field(0).Value().toLongLong();
    }

    // Adds CRLF after each chunk, so a text stored in one chunk comes back with one trailing CRLF
    // and a text in two chunks with two. No rows give an empty string.
    static QString sourceText(const QString& owner, const QString& name, const QString& typeLine) {
        auto rs = query(sourceTextSql(owner, name, typeLine));
        QString text;
        if (!rs->IsBOF() && !rs->IsEOF()) rs->MoveFirst();
        for (; !rs->IsEOF(); rs->MoveNext()) text += rs->Field(QStringLiteral("TEXT")).Value().toString() + "\r\n";
        return text;
    }
};

TEST_F(TableReaderTexts, object_id_matches_names_without_regard_to_case_and_is_zero_when_missing) {
    const qint64 s = objectId(QStringLiteral("dbo"), QStringLiteral("S"));
    EXPECT_GT(s, 0);
    // "MEISAI" finds the table created as meisai, and the next line checks that it is a different
    // object from S.
    EXPECT_GT(objectId(QStringLiteral("DBO"), QStringLiteral("MEISAI")), 0);
    EXPECT_NE(objectId(QStringLiteral("dbo"), QStringLiteral("meisai")), s);
    // An owner that is no user finds nothing, and so does a name with no object.
    EXPECT_EQ(objectId(QStringLiteral("kanri"), QStringLiteral("S")), 0);
    EXPECT_EQ(objectId(QStringLiteral("dbo"), QStringLiteral("NOSUCH")), 0);
    // CONVERT(VARCHAR, name) keeps 30 characters, so a longer name never equals itself.
    EXPECT_EQ(objectId(QStringLiteral("dbo"), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789")), 0);
}

TEST_F(TableReaderTexts, constraints_of_a_table_come_in_ascending_object_id_order_without_defaults) {
    // Each name read is looked up again through objectId so that its id can be compared with the
    // one before. lastId starts at 0 because objectId uses 0 for a missing name.
    auto rs = query(constraintsSql(objectId(QStringLiteral("dbo"), QStringLiteral("S"))));
    QMap<QString, QString> types;
    qint64 lastId = 0;
    if (!rs->IsBOF() && !rs->IsEOF()) rs->MoveFirst();
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const QString name = rs->Field(QStringLiteral("CONST_NAME")).Value().toString();
        types.insert(name, rs->Field(QStringLiteral("CONST_TYPE")).Value().toString());
        const qint64 id = objectId(QStringLiteral("dbo"), name);
        EXPECT_GT(id, lastId) << name.toStdString();
        lastId = id;
    }
    // xtype is char(2): one-letter types come with a trailing space.
    const QMap<QString, QString> expected{{"PK_S", "PK"},     {"FK_S_M", "F "},     {"UQ_S_C", "UQ"},
                                          {"CK_S_QTY", "C "}, {"FK_S_M_DEL", "F "}, {"TR_S", "TR"}};
    // DF_S_NOTE, DF_S_QTY and the unnamed default are absent because of xtype 'D'. TR_S is present
    // because a trigger's parent is its table.
    EXPECT_EQ(types, expected);
}

TEST_F(TableReaderTexts, index_columns_come_in_key_order_not_column_order) {
    // PK_S is declared (SUBNO, CODE) while the table puts CODE first, so this order comes from
    // IKY.keyno.
    EXPECT_EQ(joined(indexColumnsSql(QStringLiteral("dbo"), QStringLiteral("PK_S")), "COLUMN_NAME"),
              QStringLiteral("SUBNO, CODE"));
    // A lower-case index name still matches, because quoted upper-cases it.
    EXPECT_EQ(joined(indexColumnsSql(QStringLiteral("dbo"), QStringLiteral("uq_s_c")), "COLUMN_NAME"),
              QStringLiteral("C"));
    // A wrong owner gives no rows, which joined turns into an empty string.
    EXPECT_EQ(joined(indexColumnsSql(QStringLiteral("kanri"), QStringLiteral("PK_S")), "COLUMN_NAME"), QString());

    // IX_S_BA has two key columns, hence two rows, with B first as declared.
    auto rs = query(indexColumnListSql(QStringLiteral("dbo"), QStringLiteral("IX_S_BA")));
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Field(QStringLiteral("INDEX_NAME")).Value().toString(), QStringLiteral("IX_S_BA"));
    EXPECT_EQ(rs->Field(QStringLiteral("TABLE_NAME")).Value().toString(), QStringLiteral("S"));
    EXPECT_EQ(rs->Field(QStringLiteral("USER_NAME")).Value().toString(), QStringLiteral("dbo"));
    EXPECT_EQ(rs->Field(QStringLiteral("COLUMN_NAME")).Value().toString(), QStringLiteral("B"));
    rs->MoveNext();
    EXPECT_EQ(rs->Field(QStringLiteral("COLUMN_NAME")).Value().toString(), QStringLiteral("A"));
}

TEST_F(TableReaderTexts, foreign_key_columns_come_in_table_column_order) {
    const QString dbo = QStringLiteral("dbo");
    // FK_S_M is on (A, B), which is also their table order, so this case checks the filters more
    // than the order.
    EXPECT_EQ(joined(fkColumnsSql(dbo, QStringLiteral("S"), QStringLiteral("FK_S_M")), "COLUMN_NAME"),
              QStringLiteral("A, B"));
    // Lower-case table and constraint names match as well.
    EXPECT_EQ(joined(fkColumnsSql(dbo, QStringLiteral("s"), QStringLiteral("fk_s_m_del")), "COLUMN_NAME"),
              QStringLiteral("E, F"));
    // The table filter applies to the table that holds the key. M is only referenced by FK_S_M, so
    // nothing comes back.
    EXPECT_EQ(joined(fkColumnsSql(dbo, QStringLiteral("M"), QStringLiteral("FK_S_M")), "COLUMN_NAME"), QString());
}

TEST_F(TableReaderTexts, reference_target_names_the_referenced_table_and_its_key_with_empty_names_after_it) {
    // Both keys point at M(X, Y); the second also cascades on delete.
    for (const char* constraint : {"FK_S_M", "FK_S_M_DEL"}) {
        const qint64 id = objectId(QStringLiteral("dbo"), QString::fromLatin1(constraint));
        ASSERT_GT(id, 0) << constraint;
        auto rs = query(referencesSql(id));
        // Each constraint gives exactly one row, since every COL slot is outer-joined.
        ASSERT_EQ(rs->RecordCount(), 1) << constraint;
        rs->MoveFirst();
        EXPECT_EQ(rs->Field(QStringLiteral("TABLE_NAME")).Value().toString(), QStringLiteral("M"));
        QStringList names;
        for (int n = 1; n <= 16; ++n) {
            const QVariant v = rs->Field(QStringLiteral("COLUMN_NAME") + two(n)).Value();
            ASSERT_TRUE(v.isValid()) << "ISNULL gives text, never NULL";
            names << v.toString();
        }
        // The two key columns fill the first two slots and the other fourteen hold ''. Sixteen
        // names joined by '|' therefore give X, Y and fourteen more separators.
        EXPECT_EQ(names.join(QLatin1Char('|')), QStringLiteral("X|Y||||||||||||||")) << constraint;
        // OBJ is the referenced table: the status read is that table's, the
        // same for a cascading key and a plain one.
        EXPECT_EQ(rs->Field(QStringLiteral("DELETE_TYPE")).Value().toString().toLongLong(), statusOf("M"))
            << constraint;
    }
}

TEST_F(TableReaderTexts, defaults_come_as_stored_and_cut_to_thirty_characters) {
    // Collects every default of S into a map keyed by column name.
    auto rs = query(defaultsSql(objectId(QStringLiteral("dbo"), QStringLiteral("S"))));
    QMap<QString, QString> defaults;
    if (!rs->IsBOF() && !rs->IsEOF()) rs->MoveFirst();
    for (; !rs->IsEOF(); rs->MoveNext())
        defaults.insert(rs->Field(QStringLiteral("COLUMN_NAME")).Value().toString(),
                        rs->Field(QStringLiteral("DEFAULT_VALUE")).Value().toString());
    // NOTE's stored text is cut after 30 characters: "(" and "'" plus 26 letters plus "01". QTY
    // and 登録日 come in their stored form, wrapped in the server's parentheses.
    const QMap<QString, QString> expected{
        {"NOTE", "('ABCDEFGHIJKLMNOPQRSTUVWXYZ01"}, {"QTY", "((0))"}, {"登録日", "(getdate())"}};
    EXPECT_EQ(defaults, expected);
}

TEST_F(TableReaderTexts, sp_columns_marks_the_identity_column_in_its_type_name) {
    // sp_columns runs through AdoCommand on a session from openSession, not through query.
    AdoCommand command;
    command.SetActiveConnection(openSession());
    command.SetCommandText(QStringLiteral("EXEC sp_columns @table_name = 'S', @table_owner = 'dbo'"));
    auto rs = command.Execute();
    QMap<QString, QString> types;
    if (!rs->IsBOF() && !rs->IsEOF()) rs->MoveFirst();
    for (; !rs->IsEOF(); rs->MoveNext())
        types.insert(rs->Field(QStringLiteral("COLUMN_NAME")).Value().toString(),
                     rs->Field(QStringLiteral("TYPE_NAME")).Value().toString());
    // The identity column is told apart only by its TYPE_NAME; the other columns keep the bare
    // type name.
    EXPECT_EQ(types.value(QStringLiteral("SEQ")), QStringLiteral("int identity"));
    EXPECT_EQ(types.value(QStringLiteral("SUBNO")), QStringLiteral("int"));
    EXPECT_EQ(types.value(QStringLiteral("CODE")), QStringLiteral("char"));
    EXPECT_EQ(types.value(QStringLiteral("登録日")), QStringLiteral("datetime"));
    // S has 11 columns in all, so this checks that each column came back once.
    EXPECT_EQ(types.size(), 11);
}

TEST_F(TableReaderTexts, definition_texts_end_each_stored_chunk_with_a_line_break) {
    const QString dbo = QStringLiteral("dbo");
    // Each type line picks one kind of object, and the name is matched without regard to case.
    EXPECT_EQ(sourceText(dbo, "v_s", "   AND O.type = 'V'"),
              QStringLiteral("CREATE VIEW dbo.V_S AS SELECT CODE, SUBNO FROM dbo.S\r\n"));
    EXPECT_EQ(sourceText(dbo, "P_S", "   AND O.type = 'P'"), kProcedureText + "\r\n");
    EXPECT_EQ(sourceText(dbo, "F_S", "   AND O.type = 'FN'"),
              QStringLiteral("CREATE FUNCTION dbo.F_S (@v int) RETURNS int AS BEGIN RETURN @v + 1 END\r\n"));
    EXPECT_EQ(sourceText(dbo, "TR_S", "   AND O.type = 'TR'"),
              QStringLiteral("CREATE TRIGGER dbo.TR_S ON dbo.S FOR INSERT AS SELECT 1\r\n"));
    // The right name with the wrong type finds nothing.
    EXPECT_EQ(sourceText(dbo, "V_S", "   AND O.type = 'P'"), QString());
    // An empty owner matches no user, so the text is empty.
    EXPECT_EQ(sourceText(QString(), "V_S", "   AND O.type = 'V'"), QString());

    const QString view = longViewText();
    ASSERT_GT(view.size(), 4000);
    // The stored text splits after 4000 characters, and each part gets its own CRLF.
    EXPECT_EQ(sourceText(dbo, "V_LONG", "   AND O.type = 'V'"), view.left(4000) + "\r\n" + view.mid(4000) + "\r\n");
}

}  // namespace
