// Texts on the stand-in as a Japanese_CI_AS database holds and compares them,
// through FreeTDS: comparisons ignore case, width and kana kind but not
// accents, a column declared with another collation compares as declared,
// DATALENGTH counts stored bytes and a '...' literal keeps only what code
// page 932 has.
#include "support/StandinFixture.h"

#include <QSet>

namespace {

// Fixture whose SetUpTestSuite runs once for the whole suite, so every test shares the tables it
// creates and any test that adds rows deletes them again. dbo.語 holds seven words: abc, ABC and
// ａｂｃ, which the collation calls equal, then あい, アイ and ｱｲ, also equal, then Bcd. dbo.宣言 holds one
// row with each column under its own collation. dbo.長さ holds one row of every text type for
// DATALENGTH.
class StandinTextRules : public StandinSuite {
protected:
    static void SetUpTestSuite() {
        // Adjacent string literals join into one statement, so the third entry is a single batch
        // of seven INSERTs separated only by spaces.
        startWith({
            "CREATE TABLE dbo.名簿 (id int NOT NULL PRIMARY KEY, 名前 nvarchar(20) NOT NULL CONSTRAINT UQ_名簿 UNIQUE)",
            "CREATE TABLE dbo.語 (w nvarchar(10) NOT NULL)",
            "INSERT INTO dbo.語 VALUES (N'abc') INSERT INTO dbo.語 VALUES (N'ABC') INSERT INTO dbo.語 VALUES "
            "(N'ａｂｃ')"
            " INSERT INTO dbo.語 VALUES (N'あい') INSERT INTO dbo.語 VALUES (N'アイ') INSERT INTO dbo.語 VALUES (N'ｱｲ')"
            " INSERT INTO dbo.語 VALUES (N'Bcd')",
            "CREATE TABLE dbo.宣言 (bin nvarchar(10) COLLATE Japanese_BIN NULL UNIQUE,"
            " cs nvarchar(10) COLLATE Japanese_CS_AS NULL, ks nvarchar(10) COLLATE Japanese_CI_AS_KS NULL,"
            " ws nvarchar(10) COLLATE Japanese_CI_AS_WS NULL, ai nvarchar(10) COLLATE Japanese_CI_AI NULL)",
            "INSERT INTO dbo.宣言 VALUES (N'abc', N'abc', N'あ', N'a', N'e')",
            "CREATE TABLE dbo.長さ (n nvarchar(10) NULL, v varchar(10) NULL, nt ntext NULL, t text NULL,"
            " nc nchar(4) NULL, c char(4) NULL)",
            "INSERT INTO dbo.長さ VALUES (N'あいう', 'あいう', N'あいう', 'あいう', N'あ', 'あ')",
        });
    }
    // Runs once after the suite's last test, pairing with the startWith in SetUpTestSuite.
    static void TearDownTestSuite() { stop(); }

    // Takes column 0 of the row the result set stands on after query, so it suits selects that
    // return one row of one column.
    static QVariant scalar(const QString& sql) { return query(sql)->Value(0); }
    // Collects column 0 of each row as text, in the order the SQL returns them; a result with no
    // rows gives an empty list.
    static QStringList column(const QString& sql) {
        auto rs = query(sql);
        QStringList out;
        for (; !rs->IsEOF(); rs->MoveNext()) out << rs->Value(0).toString();
        return out;
    }
};

// Each condition is wrapped in CASE WHEN, because a comparison cannot be selected directly; the
// result comes back as 1 when it holds and 0 when it does not.
TEST_F(StandinTextRules, the_database_collation_ignores_case_width_and_kana_kind_but_not_accents) {
    struct Case {
        const char* condition;
        bool holds;
    };
    // Trailing blanks are ignored by =, so 'abc  ' equals 'abc', but a leading blank is not, so '
    // abc' differs. ガ against カ and é against e stay unequal because the collation keeps accents
    // and voicing marks.
    const std::vector<Case> cases = {
        {"N'ａ' = N'a'", true},
        {"N'A' = N'a'", true},
        {"N'ＡＢＣ' = N'abc'", true},
        {"N'あ' = N'ア'", true},
        {"N'ｱ' = N'ア'", true},
        {"N'ｶﾞ' = N'ガ'", true},
        {"'あいう' = 'アイウ'", true},
        {"N'É' = N'é'", true},
        {"N'Ω' = N'ω'", true},
        {"N'abc  ' = N'abc'", true},
        {"N'ガ' = N'カ'", false},
        {"N'é' = N'e'", false},
        {"N' abc' = N'abc'", false},
        {"N'a' < N'B'", true},
        {"N'ｂ' > N'A'", true},
        {"N'ア' BETWEEN N'あ' AND N'あ'", true},
        {"N'ＡＢＣ' IN (N'x', N'abc')", true},
    };
    for (const Case& c : cases) {
        // Each condition is spliced into the SQL unchanged; fromUtf8 keeps the Japanese and
        // accented literals intact, and the failure message names the condition.
        const QString sql = QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END").arg(QString::fromUtf8(c.condition));
        EXPECT_EQ(scalar(sql).toInt(), c.holds ? 1 : 0) << c.condition;
    }
}

TEST_F(StandinTextRules, grouping_distinct_ordering_and_like_follow_the_collation) {
    // dbo.語 falls into three groups: {abc, ABC, ａｂｃ}, {あい, アイ, ｱｲ} and {Bcd}. Ordered by size, the
    // group counts read 1, 3, 3.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT w) FROM dbo.語").toInt(), 3);
    EXPECT_EQ(query("SELECT DISTINCT w FROM dbo.語")->RecordCount(), 3);
    EXPECT_EQ(column("SELECT COUNT(*) FROM dbo.語 GROUP BY w ORDER BY COUNT(*)"), (QStringList{"1", "3", "3"}));
    // a, A and ａ before B; binary order would put ABC and Bcd before abc.
    const QStringList ordered = column("SELECT w FROM dbo.語 ORDER BY w");
    // The three equal words may come back in any order among themselves, so they are compared as a
    // set and Bcd is checked by position.
    ASSERT_EQ(ordered.size(), 7);
    EXPECT_EQ(QSet<QString>(ordered.begin(), ordered.begin() + 3), (QSet<QString>{"abc", "ABC", "ａｂｃ"}))
        << ordered.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(ordered.at(3), QStringLiteral("Bcd"));
    struct Case {
        const char* pattern;
        int count;
    };
    // Counts traced over the seven words: ａ% matches the abc group (3), あ_ the kana group (3), b%
    // only Bcd (1), [a-b]% the abc group plus Bcd (4), %イ the kana group (3), and [^a]% everything
    // but the abc group (4).
    const std::vector<Case> likes = {
        {"N'ａ%'", 3}, {"N'あ_'", 3}, {"'b%'", 1}, {"N'[a-b]%'", 4}, {"N'%イ'", 3}, {"N'[^a]%'", 4},
    };
    for (const Case& c : likes)
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.語 WHERE w LIKE %1").arg(QString::fromUtf8(c.pattern)))
                .toInt(),
            c.count)
            << c.pattern;
}

// The unique key on 名前 must reject each value the collation equates with abc: full-width letters,
// a trailing blank and a change of case. Each rejection must carry error 2627 and the constraint's
// name.
TEST_F(StandinTextRules, a_unique_key_refuses_a_value_the_collation_calls_equal) {
    auto session = openSession();
    session->Execute(QStringLiteral("INSERT INTO dbo.名簿 VALUES (1, N'abc')"));
    for (const char* same : {"N'ＡＢＣ'", "N'abc '", "N'Abc'"}) {
        try {
            session->Execute(QStringLiteral("INSERT INTO dbo.名簿 VALUES (2, %1)").arg(QString::fromUtf8(same)));
            // Reached only when Execute does not throw, i.e. the duplicate was stored.
            ADD_FAILURE() << "accepted " << same;
        } catch (const AdoError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("2627] Violation of UNIQUE KEY constraint 'UQ_名簿'.")))
                << e.description().toStdString();
        }
    }
    session->Execute(QStringLiteral("INSERT INTO dbo.名簿 VALUES (3, N'abç')"));  // another accent is another value
    // A binary column tells case apart, so its unique key takes both.
    session->Execute(QStringLiteral("INSERT INTO dbo.宣言 (bin) VALUES (N'ABC')"));
    // Two rows because the seeded abc and the new ABC both stand under the binary collation.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dbo.宣言 WHERE bin IS NOT NULL").toInt(), 2);
    // Restores the shared tables for later tests; the checks above use EXPECT, not ASSERT, so
    // these lines still run after a failed check.
    session->Execute(QStringLiteral("DELETE FROM dbo.宣言 WHERE bin = N'ABC'"));
    session->Execute(QStringLiteral("DELETE FROM dbo.名簿"));
}

// Counts traced over the single dbo.宣言 row: Japanese_BIN tells case apart on either side of =, and
// LIKE too. CS_AS is case-sensitive but ignores width, so ａｂｃ matches. KS tells あ from ア. WS tells
// ａ from a but still ignores case, so A matches. AI ignores accents and case, so é and É both
// match e.
TEST_F(StandinTextRules, a_column_declared_with_another_collation_compares_as_declared) {
    struct Case {
        const char* condition;
        int count;
    };
    const std::vector<Case> cases = {
        {"bin = N'abc'", 1}, {"bin = N'ABC'", 0},   {"N'ABC' = bin", 0}, {"bin LIKE N'A%'", 0}, {"cs = N'abc'", 1},
        {"cs = N'ABC'", 0},  {"cs = N'ａｂｃ'", 1}, {"ks = N'ア'", 0},   {"ks = N'あ'", 1},     {"ws = N'ａ'", 0},
        {"ws = N'A'", 1},    {"ai = N'é'", 1},      {"ai = N'É'", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dbo.宣言 WHERE %1").arg(QString::fromUtf8(c.condition)))
                      .toInt(),
                  c.count)
            << c.condition;
    // The declared collation must also be reported in the catalog, not only obeyed in comparisons.
    EXPECT_EQ(scalar("SELECT collation FROM syscolumns WHERE id = OBJECT_ID('dbo.宣言') AND name = 'bin'").toString(),
              QStringLiteral("Japanese_BIN"));
    try {
        auto session = openSession();
        // An unknown collation name must fail with error 448 when the table is created.
        session->Execute(QStringLiteral("CREATE TABLE dbo.誤 (x varchar(5) COLLATE Nothing_Such)"));
        ADD_FAILURE() << "an unknown collation was accepted";
    } catch (const AdoError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("448] Invalid collation 'Nothing_Such'.")))
            << e.description().toStdString();
    }
}

// Unicode values take two bytes per character. Non-Unicode values take code-page-932 bytes: two
// for each hiragana, one for each half-width katakana or ASCII letter, so 'あいう' is 6 and 'ｱｲｳ' is
// 3. Fixed types are padded: nchar(3) gives 6 bytes, char(5) gives 5. The dbo.長さ columns give the
// same counts as they do from storage, nchar(4) 8 bytes and char(4) 4.
TEST_F(StandinTextRules, datalength_counts_two_bytes_a_character_for_unicode_and_code_page_bytes_otherwise) {
    struct Case {
        const char* expression;
        // A null QVariant marks a case whose DATALENGTH must be NULL rather than a number.
        QVariant bytes;
    };
    const std::vector<Case> cases = {
        {"N'あいう'", 6},
        {"'あいう'", 6},
        {"N'abc'", 6},
        {"'abc'", 3},
        {"'ｱｲｳ'", 3},
        {"CAST(N'あ' AS nchar(3))", 6},
        {"CAST('あ' AS char(5))", 5},
        {"CAST(1 AS int)", 4},
        {"CAST(1 AS bigint)", 8},
        {"CAST(1 AS decimal(10, 2))", 9},
        {"GETDATE()", 8},
        {"CAST(NULL AS nvarchar(3))", QVariant()},
        {"(SELECT n FROM dbo.長さ)", 6},
        {"(SELECT v FROM dbo.長さ)", 6},
        {"(SELECT nt FROM dbo.長さ)", 6},
        {"(SELECT t FROM dbo.長さ)", 6},
        {"(SELECT nc FROM dbo.長さ)", 8},
        {"(SELECT c FROM dbo.長さ)", 4},
    };
    for (const Case& c : cases) {
        const QVariant got = scalar(QStringLiteral("SELECT DATALENGTH(%1)").arg(QString::fromUtf8(c.expression)));
        if (c.bytes.isNull())
            EXPECT_TRUE(got.isNull()) << c.expression;
        else
            EXPECT_EQ(got.toInt(), c.bytes.toInt()) << c.expression;
    }
}

TEST_F(StandinTextRules, a_literal_without_n_keeps_only_what_code_page_932_has) {
    auto session = openSession();
    session->Execute(QStringLiteral("CREATE TABLE dbo.韓 (id int NOT NULL, n nvarchar(10) NULL, v varchar(10) NULL)"));
    session->Execute(QStringLiteral("INSERT INTO dbo.韓 VALUES (1, '한국어', '한국어')"));
    session->Execute(QStringLiteral("INSERT INTO dbo.韓 VALUES (2, N'한국어', N'한국어')"));
    session->Execute(QStringLiteral("INSERT INTO dbo.韓 VALUES (3, 'あｱ亜～', 'あｱ亜～')"));
    const QStringList n = column("SELECT n FROM dbo.韓 ORDER BY id");
    const QStringList v = column("SELECT v FROM dbo.韓 ORDER BY id");
    EXPECT_EQ(n, (QStringList{"???", "한국어", "あｱ亜～"}));
    EXPECT_EQ(v, (QStringList{"???", "???", "あｱ亜～"}));
    // The conversion gives one ? per character, so the two characters yield two bytes.
    EXPECT_EQ(scalar("SELECT CAST(N'한글' AS varchar(10))").toString(), QStringLiteral("??"));
    EXPECT_EQ(scalar("SELECT DATALENGTH(CAST(N'한글' AS varchar(10)))").toInt(), 2);
}

}  // namespace
