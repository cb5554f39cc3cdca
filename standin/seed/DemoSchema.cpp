/*
 * Describes the demo database as plain values: demoTables gives seven table definitions (six owned
 * by dbo, one by sales), demoIndexes two extra indexes, and demoModules the texts of two views,
 * two procedures, a function and a trigger. The helpers in the anonymous namespace fill ColumnDef
 * and ConstraintDef so that each table reads as one initializer. Nothing here touches storage. The
 * seeding code creates the tables in this vector's order, then the indexes and rows, and only then
 * the modules, so every table named by a foreign key comes before the tables that point at it.
 */
#include "seed/DemoSchema.h"

namespace standin {

namespace {
// The length defaults to 0 and nullability to true, so a bare call gives a nullable column with no
// length.
ColumnDef column(const std::string& name, SqlType type, int32_t length = 0, bool nullable = true) {
    ColumnDef c;
    c.name = name;
    c.type.type = type;
    c.type.length = length;
    c.nullable = nullable;
    return c;
}

// The length is always 0 here; only precision and scale describe the size, e.g. 単価 as decimal(10,
// 2).
ColumnDef decimalColumn(const std::string& name, SqlType type, uint8_t precision, uint8_t scale, bool nullable) {
    ColumnDef c = column(name, type, 0, nullable);
    c.type.precision = precision;
    c.type.scale = scale;
    return c;
}

// Takes and returns the definition by value so it can wrap a column(...) call in place; the text
// is kept exactly as written, parentheses included, e.g. "(N'営業部')".
ColumnDef withDefault(ColumnDef c, const std::string& text) {
    c.defaultText = text;
    return c;
}

ColumnDef identity(ColumnDef c) {
    c.identity = true;
    return c;
}

// Every primary key built here is clustered, and each listed column gets false as its second
// member.
ConstraintDef primaryKey(std::vector<std::string> columns, const std::string& name = "") {
    ConstraintDef k;
    k.kind = ConstraintKind::PrimaryKey;
    k.name = name;
    k.clustered = true;
    for (auto& c : columns) k.columns.push_back({c, false});
    // onColumn is filled only for an unnamed single-column key: 顧客's key gets it, while PK_社員 and
    // the two-column PK_受注明細 do not.
    if (name.empty() && columns.size() == 1) k.onColumn = columns[0];
    return k;
}

// Unique constraints are always unnamed and always tied to their one column through onColumn.
ConstraintDef unique(const std::string& column) {
    ConstraintDef k;
    k.kind = ConstraintKind::Unique;
    k.columns = {{column, false}};
    k.onColumn = column;
    return k;
}

// Cascade defaults to false; only FK_受注明細_受注 passes true, so deleting a 受注 row is set to remove
// its lines.
ConstraintDef foreignKey(const std::string& column, const std::string& refOwner, const std::string& refTable,
                         const std::string& name = "", bool cascade = false) {
    ConstraintDef k;
    k.kind = ConstraintKind::ForeignKey;
    k.name = name;
    k.columns = {{column, false}};
    k.refOwner = refOwner;
    k.refTable = refTable;
    k.cascadeDelete = cascade;
    if (name.empty()) k.onColumn = column;
    return k;
}

// The column never enters columns; it reaches the definition only through onColumn and only when
// the check is unnamed, so CK_商品_単価 carries just its text.
ConstraintDef check(const std::string& column, const std::string& text, const std::string& name = "") {
    ConstraintDef k;
    k.kind = ConstraintKind::Check;
    k.name = name;
    k.checkText = text;
    if (name.empty()) k.onColumn = column;
    return k;
}
}  // namespace

// The order matters: 社員 refers only to itself, 顧客 and 受注 follow the tables they reference, and
// sales.見積 comes after dbo.顧客.
std::vector<TableDef> demoTables() {
    std::vector<TableDef> t;
    t.push_back({"dbo",
                 "社員",
                 {column("社員番号", SqlType::Int, 0, false), column("氏名", SqlType::NVarChar, 20, false),
                  column("氏名カナ", SqlType::NVarChar, 40),
                  withDefault(column("部署", SqlType::NVarChar, 20, false), "(N'営業部')"),
                  column("入社日", SqlType::DateTime, 0, false), column("上司番号", SqlType::Int),
                  column("メール", SqlType::VarChar, 100)},
                 {primaryKey({"社員番号"}, "PK_社員"), foreignKey("上司番号", "dbo", "社員", "FK_社員_上司"),
                  unique("メール")}});
    t.push_back({"dbo",
                 "顧客",
                 {column("顧客コード", SqlType::Char, 6, false), column("顧客名", SqlType::NVarChar, 40, false),
                  column("顧客名カナ", SqlType::NVarChar, 60), column("郵便番号", SqlType::Char, 8),
                  column("都道府県", SqlType::NVarChar, 4, false), column("住所", SqlType::NVarChar, 80),
                  column("電話番号", SqlType::VarChar, 15), column("担当社員番号", SqlType::Int),
                  withDefault(column("与信限度額", SqlType::Money, 0, false), "(0)"),
                  withDefault(column("登録日", SqlType::SmallDateTime), "(getdate())")},
                 {primaryKey({"顧客コード"}), foreignKey("担当社員番号", "dbo", "社員"),
                  check("与信限度額", "([与信限度額] >= 0)")}});
    t.push_back(
        {"dbo",
         "商品",
         {column("商品コード", SqlType::VarChar, 10, false), column("商品名", SqlType::NVarChar, 40, false),
          column("分類", SqlType::NVarChar, 10, false), decimalColumn("単価", SqlType::Decimal, 10, 2, false),
          withDefault(column("在庫数", SqlType::Int, 0, false), "(0)"),
          withDefault(column("廃番", SqlType::Bit, 0, false), "(0)")},
         {primaryKey({"商品コード"}, "PK_商品"), unique("商品名"), check("単価", "([単価] >= 0)", "CK_商品_単価")}});
    t.push_back({"dbo",
                 "受注",
                 {identity(column("受注番号", SqlType::Int, 0, false)), column("顧客コード", SqlType::Char, 6, false),
                  withDefault(column("受注日", SqlType::DateTime, 0, false), "(getdate())"),
                  column("担当社員番号", SqlType::Int), column("備考", SqlType::NVarChar, 200)},
                 {primaryKey({"受注番号"}, "PK_受注"), foreignKey("顧客コード", "dbo", "顧客", "FK_受注_顧客"),
                  foreignKey("担当社員番号", "dbo", "社員", "FK_受注_社員")}});
    // Built apart because the key spans two columns, 受注番号 then 行番号.
    ConstraintDef linesKey = primaryKey({"受注番号", "行番号"}, "PK_受注明細");
    t.push_back({"dbo",
                 "受注明細",
                 {column("受注番号", SqlType::Int, 0, false), column("行番号", SqlType::SmallInt, 0, false),
                  column("商品コード", SqlType::VarChar, 10, false), column("数量", SqlType::Int, 0, false),
                  decimalColumn("単価", SqlType::Decimal, 10, 2, false),
                  withDefault(column("値引率", SqlType::Real, 0, false), "(0)")},
                 {linesKey, foreignKey("受注番号", "dbo", "受注", "FK_受注明細_受注", true),
                  foreignKey("商品コード", "dbo", "商品", "FK_受注明細_商品"), check("数量", "([数量] > 0)")}});
    // One column of each listed type, all nullable except the key 番号; decimal and numeric get
    // explicit precision and scale, the fixed and variable string and binary types a length.
    t.push_back({"dbo",
                 "型見本",
                 {column("番号", SqlType::Int, 0, false),
                  column("ビット", SqlType::Bit),
                  column("極小整数", SqlType::TinyInt),
                  column("小整数", SqlType::SmallInt),
                  column("整数", SqlType::Int),
                  column("長整数", SqlType::BigInt),
                  decimalColumn("十進", SqlType::Decimal, 10, 2, true),
                  decimalColumn("数値", SqlType::Numeric, 18, 4, true),
                  column("小額通貨", SqlType::SmallMoney),
                  column("通貨", SqlType::Money),
                  column("単精度", SqlType::Real),
                  column("倍精度", SqlType::Float),
                  column("小日時", SqlType::SmallDateTime),
                  column("日時", SqlType::DateTime),
                  column("固定文字", SqlType::Char, 10),
                  column("可変文字", SqlType::VarChar, 50),
                  column("固定Unicode", SqlType::NChar, 10),
                  column("可変Unicode", SqlType::NVarChar, 50),
                  column("テキスト", SqlType::Text),
                  column("Unicodeテキスト", SqlType::NText),
                  column("バイナリ", SqlType::Binary, 8),
                  column("可変バイナリ", SqlType::VarBinary, 16),
                  column("イメージ", SqlType::Image),
                  column("識別子", SqlType::UniqueIdentifier),
                  column("バリアント", SqlType::SqlVariant),
                  column("タイムスタンプ", SqlType::Timestamp)},
                 {primaryKey({"番号"})}});
    // Owned by sales, whose login and database access the seeding code adds before any table is
    // created; its foreign key names dbo explicitly.
    t.push_back({"sales",
                 "見積",
                 {identity(column("見積番号", SqlType::Int, 0, false)), column("顧客コード", SqlType::Char, 6, false),
                  withDefault(column("見積日", SqlType::DateTime, 0, false), "(getdate())"),
                  column("金額", SqlType::Money, 0, false), column("有効期限", SqlType::SmallDateTime)},
                 {primaryKey({"見積番号"}), foreignKey("顧客コード", "dbo", "顧客")}});
    return t;
}

// Table names carry no owner; DemoIndex's table is taken as owned by dbo.
std::vector<DemoIndex> demoIndexes() {
    IndexDef byDate;
    byDate.name = "IX_受注_受注日";
    // The only index column here with true as its second member; the 顧客 index lists two columns,
    // both false.
    byDate.columns = {{"受注日", true}};
    IndexDef byPrefecture;
    byPrefecture.name = "IX_顧客_都道府県";
    byPrefecture.columns = {{"都道府県", false}, {"顧客名カナ", false}};
    return {{"受注", byDate}, {"顧客", byPrefecture}};
}

std::vector<DemoModule> demoModules() {
    // Thin wrapper that makes length and nullability explicit for the view column lists.
    auto c = [](const std::string& name, SqlType type, int32_t length, bool nullable) {
        ColumnDef d = column(name, type, length, nullable);
        return d;
    };
    std::vector<DemoModule> m;
    // The texts use CRLF line ends. The column list describes the view's result and is used only
    // when the view goes straight into the catalogue; 受注番号 is marked identity as in its base
    // table.
    m.push_back(
        {"V",
         "dbo",
         "受注一覧",
         "CREATE VIEW dbo.受注一覧\r\nAS\r\nSELECT 受注.受注番号, 受注.受注日, 顧客.顧客名, 社員.氏名 AS 担当者\r\n"
         "  FROM 受注\r\n INNER JOIN 顧客 ON 顧客.顧客コード = 受注.顧客コード\r\n"
         "  LEFT JOIN 社員 ON 社員.社員番号 = 受注.担当社員番号\r\n",
         "",
         {identity(c("受注番号", SqlType::Int, 0, false)), c("受注日", SqlType::DateTime, 0, false),
          c("顧客名", SqlType::NVarChar, 40, false), c("担当者", SqlType::NVarChar, 20, true)}});
    // Procedures, the function and the trigger carry no column list.
    m.push_back({"P",
                 "dbo",
                 "顧客別売上",
                 "CREATE PROCEDURE dbo.顧客別売上\r\n    @顧客コード char(6)\r\nAS\r\n"
                 "SELECT 受注.受注番号, SUM(受注明細.数量 * 受注明細.単価) AS 金額\r\n"
                 "  FROM 受注 INNER JOIN 受注明細 ON 受注明細.受注番号 = 受注.受注番号\r\n"
                 " WHERE 受注.顧客コード = @顧客コード\r\n GROUP BY 受注.受注番号\r\n",
                 "",
                 {}});
    m.push_back({"FN",
                 "dbo",
                 "税込金額",
                 "CREATE FUNCTION dbo.税込金額 (@金額 money)\r\nRETURNS money\r\nAS\r\nBEGIN\r\n"
                 "    RETURN ROUND(@金額 * 1.05, 0)\r\nEND\r\n",
                 "",
                 {}});
    // The only module with a parent table; its text runs on UPDATE of 商品.
    m.push_back(
        {"TR",
         "dbo",
         "TR_商品_廃番",
         "CREATE TRIGGER dbo.TR_商品_廃番 ON dbo.商品\r\nFOR UPDATE\r\nAS\r\n"
         "UPDATE 商品 SET 在庫数 = 0\r\n  FROM 商品 INNER JOIN inserted ON inserted.商品コード = 商品.商品コード\r\n"
         " WHERE inserted.廃番 = 1\r\n",
         "商品",
         {}});
    // Names its objects with owner and alias, since they belong to two different owners.
    m.push_back({"V",
                 "sales",
                 "見積一覧",
                 "CREATE VIEW sales.見積一覧\r\nAS\r\nSELECT 見積.見積番号, 見積.見積日, 顧客.顧客名, 見積.金額\r\n"
                 "  FROM sales.見積 見積 INNER JOIN dbo.顧客 顧客 ON 顧客.顧客コード = 見積.顧客コード\r\n",
                 "",
                 {identity(c("見積番号", SqlType::Int, 0, false)), c("見積日", SqlType::DateTime, 0, false),
                  c("顧客名", SqlType::NVarChar, 40, false), c("金額", SqlType::Money, 0, false)}});
    m.push_back({"P",
                 "sales",
                 "見積登録",
                 "CREATE PROCEDURE sales.見積登録\r\n    @顧客コード char(6),\r\n    @金額 money\r\nAS\r\n"
                 "INSERT INTO sales.見積 (顧客コード, 金額) VALUES (@顧客コード, @金額)\r\n",
                 "",
                 {}});
    return m;
}

}  // namespace standin
