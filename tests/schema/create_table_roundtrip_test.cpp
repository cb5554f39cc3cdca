// A CREATE TABLE text generated from a table on the stand-in, run under a new
// name and read back, describes the same table.
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnection.h"
#include "connection/AdoRecordset.h"
#include "schema/modAlter.h"
#include "schema/modColumnDef.h"
#include "schema/modCreateTBL.h"
#include "schema/modOutPut.h"
#include "services/modSession.h"
#include "support/NoticeRecorder.h"
#include "support/StandinSession.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Two tables: dbo.M has a two-column key, and the foreign key of 得意先 references it, so dbo.M comes
// first. 得意先 covers the column types the round trip checks, named and unnamed defaults, an
// identity column, a primary key listed in other than column order, a cascading foreign key, a
// unique constraint, and checks at both column and table level.
const QStringList kSchema{
    "CREATE TABLE dbo.M (X int NOT NULL, Y varchar(10) NOT NULL, CONSTRAINT PK_M PRIMARY KEY (X, Y))",
    "CREATE TABLE dbo.得意先 (コード char(6) NOT NULL, 枝番 smallint NOT NULL, 連番 int IDENTITY(1,1) NOT NULL,"
    " A varchar(10) NULL, B int NULL, 名称 nvarchar(40) NOT NULL CONSTRAINT DF_得意先_名称 DEFAULT N'未設定',"
    " 備考 varchar(200) NULL CONSTRAINT DF_得意先_備考 DEFAULT 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789',"
    " 単価 decimal(10,2) NOT NULL DEFAULT 0, 数量 numeric(8) NULL, 率 float NULL, 額 money NULL, 可否 bit NULL,"
    " 小 tinyint NULL, 大 bigint NULL, 日時 datetime NULL DEFAULT getdate(), 固定 nchar(4) NULL,"
    " 識別 uniqueidentifier NULL, 生 binary(8) NULL, 可変生 varbinary(16) NULL, 本文 text NULL,"
    " 小額 smallmoney NULL, 小日時 smalldatetime NULL CHECK (小日時 >= '2000-01-01'),"
    " CONSTRAINT PK_得意先 PRIMARY KEY (枝番, コード),"
    " CONSTRAINT FK_得意先_M FOREIGN KEY (B, A) REFERENCES dbo.M (X, Y) ON DELETE CASCADE ON UPDATE CASCADE,"
    " CONSTRAINT UQ_得意先_名称 UNIQUE (名称),"
    " CONSTRAINT CK_得意先_単価 CHECK (単価 >= 0 AND (数量 IS NULL OR 数量 < 1000)))",
};

// Flattens the globals filled by S_ReadTableInfo into one '|'-joined line per column and per
// constraint, then the key list and key columns, so that two reads compare as a single string.
// strSuffix is cut from the end of constraint names only. For example, with "_COPY", "PK_得意先_COPY"
// becomes "PK_得意先", while an empty suffix leaves every name as read.
QString modelText(const QString& strSuffix) {
    QStringList lines;
    // gintColumnMax is the last index, not a count, hence the inclusive bound.
    for (int i = 0; i <= gintColumnMax; ++i) {
        const typColumn& c = gColumns[size_t(i)];
        lines << QStringList{c.strName,
                             QString::number(c.intAdoType),
                             QString::number(c.lngSize),
                             QString::number(c.intScale),
                             c.blnNullable ? "NULL" : "NOT NULL",
                             c.strDefault,
                             c.blnIdentity ? "IDENTITY" : "",
                             c.blnPrimaryKey ? "PK" : "",
                             c.strReference,
                             c.strUniqueNo,
                             c.strServerType}
                     .join('|');
    }
    for (int i = 0; i <= gintConstraintMax; ++i) {
        const typConstraint& k = gConstraints[size_t(i)];
        QString name = k.strName;
        // A name that does not end with the suffix is kept whole, so a constraint the copy did not
        // rename still shows a difference.
        if (!strSuffix.isEmpty() && name.endsWith(strSuffix)) name.chop(strSuffix.size());
        lines << QStringList{name,          k.strKind, k.strColumns, k.strRefTarget, k.strDeleteRule, k.strUpdateRule,
                             k.strCheckText}
                     .join('|');
    }
    // The key list and key columns come last, after all column and constraint lines.
    lines << gstrPKList << gstrPKColumns;
    return lines.join('\n');
}

template <class Compat>
class CreateTableRoundTrip : public StandinSessionSuite<Compat> {
protected:
    // Runs once per compatibility level, before any test of the suite, and creates both tables of
    // kSchema.
    static void SetUpTestSuite() { StandinSessionSuite<Compat>::startAtLevel(kSchema); }
    void TearDown() override {
        try {
            // Only the copy is dropped here; the second test drops its own table itself.
            gcnDB->Execute(QStringLiteral("DROP TABLE dbo.得意先_COPY"));
        } catch (const AdoError&) {  // the test stopped before making it
        }
        StandinSessionSuite<Compat>::TearDown();
    }
    // Records the notices raised during a test; the round trip expects none.
    NoticeRecorder boxes;
};

// Every test below runs once for each type in CompatLevels.
TYPED_TEST_SUITE(CreateTableRoundTrip, CompatLevels);

TYPED_TEST(CreateTableRoundTrip, gives_back_columns_types_sizes_nullability_defaults_keys_checks_and_cascades) {
    S_ReadTableInfo(ObjectName{"dbo", "得意先"});
    // More than one column must have been read (last index above zero) before the model is worth
    // comparing.
    ASSERT_GT(gintColumnMax, 0);
    // Taken now, because the read of the copy overwrites the same globals.
    const QString original = modelText({});
    QString sql = F_CreateTableSQL(ObjectName{"dbo", "得意先"});
    ASSERT_TRUE(sql.startsWith(QStringLiteral("CREATE TABLE [dbo].[得意先]\r\n"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("ON DELETE CASCADE ON UPDATE CASCADE"))) << sql.toStdString();
    // A padded column name, its closing bracket and spaces, then the bare type and a comma: the
    // generated type must be smallmoney or smalldatetime itself, not money or datetime.
    for (const char* type : {"smallmoney", "smalldatetime"})
        EXPECT_TRUE(sql.contains(QRegularExpression(QStringLiteral("\\] +%1,").arg(QLatin1String(type)))))
            << type << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("CHECK ("))) << sql.toStdString();

    // The renamed header has to match the one checked above, with bracketed schema and table.
    sql.replace(QStringLiteral("CREATE TABLE [dbo].[得意先]"), QStringLiteral("CREATE TABLE [dbo].[得意先_COPY]"));
    // Constraint names must be unique within a schema, so each bracketed name gets "_COPY", e.g.
    // CONSTRAINT [PK_得意先] becomes CONSTRAINT [PK_得意先_COPY]; modelText strips it again on
    // comparison.
    sql.replace(QRegularExpression(QStringLiteral("CONSTRAINT \\[([^\\]]+)\\]")),
                QStringLiteral("CONSTRAINT [\\1_COPY]"));
    gcnDB->Execute(sql);

    S_ReadTableInfo(ObjectName{"dbo", "得意先_COPY"});
    // Compares the copy, with the suffix stripped, against the snapshot of the original, field for
    // field.
    EXPECT_EQ(modelText(QStringLiteral("_COPY")).toStdString(), original.toStdString());
    EXPECT_TRUE(this->boxes->messageTexts().isEmpty()) << this->boxes->messageTexts().join('\n').toStdString();
}

// Sizes as the dictionary keeps them (filled from column information), and
// defaults as the column dialog registers them.
TYPED_TEST(CreateTableRoundTrip, wizard_and_alteration_texts_run_whatever_sizes_the_dictionary_holds) {
    // Runs the column dialog's build and split with the type's default length and scale 0, so
    // field [4] is the default as the dialog writes it and [2] the size it proposes. The rows
    // below use these rather than hand-typed texts.
    auto registered = [](const char* type, const QString& def) {
        return F_SplitColumnLine(F_BuildColumnLine(QStringLiteral("X"), F_ColumnTypeIndex(QLatin1String(type)),
                                                   F_DefaultLength(F_ColumnTypeIndex(QLatin1String(type))), 0, false,
                                                   def, false));
    };
    typCreateTBL table;
    table.strTable = QStringLiteral("辞書表");
    // Fields are name, type, size, not-null mark, default and unique mark. The sizes "19", "10,4"
    // and "8" are what the dictionary holds for types without a length, and the text built from
    // them must still run.
    table.rows = {
        {"ID", "int", "10", "×", "", ""},
        {"額", "money", "19", "", "", ""},
        {"小額", "smallmoney", "10,4", "", "", ""},
        {"日時", "datetime", "8", "", registered("datetime", QStringLiteral("getdate()"))[4], ""},
        {"既定", "datetime", "8", "", registered("datetime", QStringLiteral("CURRENT_TIMESTAMP"))[4], ""},
        {"率", "float", registered("float", {})[2], "", "", ""},
        {"名", "varchar", "20", "", registered("varchar", QStringLiteral("x"))[4], ""},
    };
    gcnDB->Execute(F_CreateTBLText(table));
    typAlterRow added;
    // Six tab fields, the last one empty: a smalldatetime column with size 4 and default
    // getdate().
    ASSERT_TRUE(F_AlterRowFromLine(QStringLiteral("追加\tsmalldatetime\t4\t\tgetdate()\t"), added));
    gcnDB->Execute(F_AddColumnSQL(ObjectName{"dbo", "辞書表"}, added));
    // Only ID is given, so the count below is 1 only if every default that was registered filled
    // its column in this one row.
    gcnDB->Execute(QStringLiteral("INSERT INTO dbo.辞書表 (ID) VALUES (1)"));

    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM dbo.辞書表 WHERE 日時 IS NOT NULL AND 既定 IS NOT NULL"
                           " AND 追加 IS NOT NULL AND 名 = 'x'"),
            gstrConnect);
    EXPECT_EQ(rs.Value(0).toInt(), 1);
    rs.Close();
    S_ReadTableInfo(ObjectName{"dbo", "辞書表"});
    // Seven created columns plus the added one: last index 7.
    ASSERT_EQ(gintColumnMax, 7);
    EXPECT_EQ(gColumns[2].strServerType, QStringLiteral("smallmoney"));
    EXPECT_EQ(gColumns[5].strServerType, QStringLiteral("float"));  // float(1) would have made it real
    EXPECT_EQ(gColumns[7].strServerType, QStringLiteral("smalldatetime"));
    // Dropped here because TearDown drops only the round-trip copy.
    gcnDB->Execute(QStringLiteral("DROP TABLE dbo.辞書表"));
}

}  // namespace
