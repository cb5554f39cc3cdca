// The many-tables reader against the one-table reader on the same tables of
// the stand-in: every table must come out the same, in a number of round
// trips that does not grow with the tables. Both join styles of the server
// (=* taken at level 80, refused at 100).
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_TableBatch.h"
#include "connection/AdoConnection.h"
#include "connection/AdoRecordset.h"
#include "services/modSession.h"
#include "support/NoticeRecorder.h"
#include "support/StandinSession.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kLongTable = QStringLiteral("T_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789ABC");  // 40 characters
const QString kLongColumn = QStringLiteral("長い名前の列ＡＢＣＤＥＦＧＨＩＪＫＬＭＮ");

const QStringList kSchema{
    "EXEC sp_addlogin 'kanri', 'Kanri-pw1'",
    "EXEC sp_grantdbaccess 'kanri'",
    "CREATE TABLE dbo.M (X int NOT NULL, Y varchar(10) NOT NULL, CONSTRAINT PK_M PRIMARY KEY (X, Y))",
    "CREATE TABLE dbo.N (K smallint NOT NULL CONSTRAINT PK_N PRIMARY KEY)",
    // A column of every type, keys declared out of column order, a key to M both ways.
    "CREATE TABLE dbo.得意先 (コード char(6) NOT NULL, 枝番 smallint NOT NULL, 連番 int IDENTITY(1,1) NOT NULL,"
    " A varchar(10) NULL, B int NULL, 名称 nvarchar(40) NOT NULL CONSTRAINT DF_得意先_名称 DEFAULT N'未設定',"
    " 備考 varchar(200) NULL CONSTRAINT DF_得意先_備考 DEFAULT 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789',"
    " 単価 decimal(10,2) NOT NULL DEFAULT 0, 数量 numeric(8) NULL, 率 float NULL, 実 real NULL, 額 money NULL,"
    " 可否 bit NULL, 小 tinyint NULL, 中 smallint NULL, 大 bigint NULL, 日時 datetime NULL DEFAULT getdate(),"
    " 固定 nchar(4) NULL, 可変 nvarchar(max) NULL, 識別 uniqueidentifier NULL, 生 binary(8) NULL,"
    " 可変生 varbinary(16) NULL, 本文 text NULL, 長文 ntext NULL, 画像 image NULL, 小額 smallmoney NULL,"
    " 小日時 smalldatetime NULL CHECK (小日時 >= '2000-01-01'),"
    " CONSTRAINT PK_得意先 PRIMARY KEY (枝番, コード),"
    " CONSTRAINT FK_得意先_M FOREIGN KEY (B, A) REFERENCES dbo.M (X, Y) ON DELETE CASCADE ON UPDATE CASCADE,"
    " CONSTRAINT UQ_得意先_名称 UNIQUE (名称),"
    " CONSTRAINT CK_得意先_単価 CHECK (単価 >= 0 AND (数量 IS NULL OR 数量 < 1000)))",
    "ALTER TABLE dbo.得意先 ADD CONSTRAINT FK_得意先_N FOREIGN KEY (中) REFERENCES dbo.N (K)",
    "CREATE INDEX IX_得意先_BA ON dbo.得意先 (B, A)",
    "CREATE TRIGGER dbo.TR_得意先 ON dbo.得意先 FOR INSERT AS SELECT 1",
    "CREATE VIEW dbo.V_得意先 AS SELECT コード, 連番, 名称, 単価 FROM dbo.得意先",
    "CREATE TABLE dbo.T_NOKEY (A int NULL, B varchar(10) NULL)",
    "CREATE TABLE dbo." + kLongTable + " (" + kLongColumn +
        " int NOT NULL CONSTRAINT PK_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789AB PRIMARY KEY,"
        " Café varchar(40) NULL CONSTRAINT DF_ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789AB DEFAULT ('ABCDEFGHIJ'))",
    "CREATE TABLE dbo.[O'Brien] ([Bob's] int NOT NULL CONSTRAINT [PK_O'Brien] PRIMARY KEY,"
    " NOTE varchar(10) NULL CONSTRAINT [DF_O'Brien] DEFAULT 'it''s')",
    // Same names under two owners; the index names repeat across tables.
    "CREATE TABLE kanri.M (ID int NOT NULL CONSTRAINT PK_kanri_M PRIMARY KEY, BODY varchar(200) NULL)",
    "CREATE TABLE dbo.T1 (A int NULL, B int NULL CONSTRAINT UQ_T1_B UNIQUE)",
    "CREATE TABLE dbo.T2 (A int NULL, B int NULL)",
    "CREATE INDEX IX_1 ON dbo.T1 (A)",
    "CREATE INDEX IX_1 ON dbo.T2 (B, A)",
};

// The tables and views, a missing one among them; names without owner too.
const ObjectNames kNames{
    {"dbo", "M"},       {"dbo", "得意先"}, {"dbo", "V_得意先"}, {"", "T_NOKEY"}, {"dbo", kLongTable},
    {"dbo", "O'Brien"}, {"kanri", "M"},    {"dbo", "NOSUCH"},   {"DBO", "t1"},   {"dbo", "T2"},
};
const ObjectName kMissing{"dbo", "NOSUCH"};

// Every field of the model as text, one line per column and constraint.
QStringList modelText() {
    QStringList lines{QStringLiteral("max %1 %2").arg(gintColumnMax).arg(gintConstraintMax), gstrPKList, gstrPKColumns};
    for (int i = 0; i <= gintColumnMax; ++i) {
        const typColumn& c = gColumns[size_t(i)];
        lines << QStringList{c.strName,
                             QString::number(c.blnPrimaryKey),
                             QString::number(c.blnNullable),
                             QString::number(c.intAdoType),
                             QString::number(c.lngSize),
                             QString::number(c.intScale),
                             QString::number(c.intInputClass),
                             c.strDefault,
                             QString::number(c.blnIdentity),
                             c.strReference,
                             c.strUniqueNo,
                             QString::number(c.intInputWidth),
                             c.strTypeNote,
                             c.strComment,
                             c.strServerType}
                     .join(u'|');
    }
    for (int i = 0; i <= gintConstraintMax; ++i) {
        const typConstraint& c = gConstraints[size_t(i)];
        lines << QStringList{c.strName,       c.strKind,       c.strColumns,  c.strRefTarget,
                             c.strDeleteRule, c.strUpdateRule, c.strCheckText}
                     .join(u'|');
    }
    return lines;
}

// Packets the server has read from every client so far (the reading query's own included).
qint64 packetsReceived() {
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT @@PACK_RECEIVED AS N"), *gcnDB);
    return rs.Field(QStringLiteral("N")).Value().toLongLong();
}

template <class Compat>
class TableBatchReader : public StandinSessionSuite<Compat> {
protected:
    static void SetUpTestSuite() { StandinSessionSuite<Compat>::startAtLevel(kSchema); }

    // The model the one-table reader leaves for each name.
    static std::vector<QStringList> readOneByOne(const ObjectNames& names) {
        std::vector<QStringList> models;
        for (const ObjectName& name : names) {
            S_ReadTableInfo(name);
            models.push_back(modelText());
        }
        return models;
    }

    NoticeRecorder boxes;
};

TYPED_TEST_SUITE(TableBatchReader, CompatLevels);

TYPED_TEST(TableBatchReader, every_table_read_with_the_others_equals_the_table_read_on_its_own) {
    const std::vector<QStringList> alone = this->readOneByOne(kNames);
    ASSERT_EQ(this->boxes->messageTexts().size(), 1) << "only the missing table says why";
    const std::vector<std::optional<typTableInfo>> together = F_ReadTablesInfo(kNames);
    ASSERT_EQ(together.size(), size_t(kNames.size()));
    for (int i = 0; i < kNames.size(); ++i) {
        SCOPED_TRACE(kNames[i].F_Display().toStdString());
        if (kNames[i] == kMissing) {
            EXPECT_FALSE(together[size_t(i)].has_value()) << "a missing table is left to the one-table reader";
            continue;
        }
        ASSERT_TRUE(together[size_t(i)].has_value());
        S_LoadTableInfo(*together[size_t(i)]);
        EXPECT_EQ(modelText(), alone[size_t(i)]);
    }
    EXPECT_EQ(this->boxes->messageTexts().size(), 1) << "the shared read shows nothing";
    // The fixture covers what it claims: every type, identity, keys and defaults.
    S_LoadTableInfo(*together[1]);
    EXPECT_EQ(gintColumnMax, 26);
    EXPECT_TRUE(gColumns[2].blnIdentity);
    EXPECT_EQ(gColumns[5].strDefault, QStringLiteral("(N'未設定')"));
    EXPECT_EQ(gstrPKColumns, QStringLiteral("[コード], [枝番]"));
    QStringList kinds;
    for (int i = 0; i <= gintConstraintMax; ++i) {
        const typConstraint& c = gConstraints[size_t(i)];
        kinds << c.strKind;
        if (c.strName == QStringLiteral("FK_得意先_M")) {
            EXPECT_EQ(c.strRefTarget, QStringLiteral("M(X, Y)"));
            EXPECT_EQ(c.strDeleteRule, QStringLiteral("CASCADE"));
        }
    }
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"", "C", "C", "P", "R", "R", "U"})) << "trigger, checks, key, references, unique";
}

TYPED_TEST(TableBatchReader, the_read_ahead_loads_each_object_as_the_one_table_reader_does) {
    ObjectNames names = kNames;
    names.insert(2, ObjectName{});  // an object that is not a table is never read
    const std::vector<QStringList> alone = this->readOneByOne(kNames);
    TableReadAhead ahead(names, 4);
    for (int i = 0, k = 0; i < names.size(); ++i) {
        if (names[i].isEmpty()) continue;
        SCOPED_TRACE(names[i].F_Display().toStdString());
        EXPECT_EQ(ahead.F_Load(i), names[i] != kMissing);
        EXPECT_EQ(modelText(), alone[size_t(k++)]);
    }
    // The missing table said why twice: once read alone above, once in the read ahead.
    EXPECT_EQ(this->boxes->messageTexts().size(), 2);
}

TYPED_TEST(TableBatchReader, round_trips_do_not_grow_with_the_tables) {
    const ObjectNames few = kNames.mid(0, 2);
    const auto packets = [](const std::function<void()>& read) {
        const qint64 before = packetsReceived();
        read();
        return packetsReceived() - before;
    };
    const qint64 oneByOneFew = packets([&] { this->readOneByOne(few); });
    const qint64 oneByOneAll = packets([&] { this->readOneByOne(kNames); });
    const qint64 togetherFew = packets([&] { F_ReadTablesInfo(few); });
    const qint64 togetherAll = packets([&] { F_ReadTablesInfo(kNames); });
    // A dozen queries a table on its own...
    EXPECT_GE(oneByOneAll - oneByOneFew, 10 * (kNames.size() - few.size()));
    // ...and the same few for any number together (a packet more where a text grows long).
    EXPECT_LE(togetherAll, togetherFew + 2);
    EXPECT_LE(togetherAll, 16);
}

TYPED_TEST(TableBatchReader, a_failed_shared_read_leaves_every_table_to_the_one_table_reader) {
    const QString server = gstrConnect;
    gstrConnect.replace(QRegularExpression(QStringLiteral("(?i)PORT=\\d+")), QStringLiteral("PORT=1"));
    ASSERT_NE(gstrConnect, server);
    const std::vector<std::optional<typTableInfo>> together = F_ReadTablesInfo(kNames);
    ASSERT_EQ(together.size(), size_t(kNames.size()));
    for (const auto& table : together) EXPECT_FALSE(table.has_value());
    EXPECT_TRUE(this->boxes->messageTexts().isEmpty()) << "the one-table reader says why, once per table";
    EXPECT_EQ(gintColumnMax, -1);
}

}  // namespace
