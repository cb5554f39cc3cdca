/*
 * Fills the demo database with a fixed set of rows: staff, customers, products, orders with their
 * lines, type samples and quotes. Each table is written through a RowWriter, which prepares one
 * INSERT over all of the table's physical columns and binds each row's values by position.
 * Pseudo-random choices come from Sequence generators with fixed seeds, so every run gives the
 * same rows. loadDemoRows calls the loaders in order, and loadProducts must run before loadOrders
 * because order lines take their prices from the list it fills.
 */
#include "seed/DemoData.h"

#include "catalog/SqliteHandle.h"
#include "sql/Values.h"

#include <cstdio>
#include <stdexcept>

namespace standin {

namespace {
// A tiny fixed generator so every seeded database holds the same rows.
struct Sequence {
    // A linear congruential step modulo 2^32 through uint32_t wraparound, and next drops the low 8
    // bits before taking the remainder. With state 7, the first step gives 1025555898, shifted to
    // 4006077, and next(500) returns 77, so the first quote goes to C00078.
    uint32_t state;
    uint32_t next(uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

class RowWriter {
public:
    // A missing table throws. The INSERT lists the columns in info_->columns order, which is the
    // order every row's values must follow.
    RowWriter(Database& db, const std::string& owner, const std::string& table) {
        info_ = db.table(owner, table, owner);
        if (!info_) throw std::runtime_error("demo table missing: " + table);
        std::string cols, marks;
        for (size_t i = 0; i < info_->columns.size(); ++i) {
            cols += (i ? ", " : "") + info_->columns[i].physical;
            marks += i ? ", ?" : "?";
        }
        insert_ = std::make_unique<SqliteStatement>(
            db.handle(), "INSERT INTO " + info_->physical + " (" + cols + ") VALUES (" + marks + ")");
    }
    // Values bind by position, so the list must follow the table's column order and be no longer
    // than it. A double meant for an exact or money column becomes a Decimal first, at scale 4 for
    // money and at the column's own scale otherwise.
    void add(const std::vector<Value>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            const ColumnType& type = info_->columns[i].def.type;
            const auto family = familyOf(type.type);
            const double* x = std::get_if<double>(&values[i].v);
            if (x && (family == Family::Exact || family == Family::Money))
                insert_->bindValue(static_cast<int>(i + 1),
                                   Value{sql::decimalFromDouble(*x, family == Family::Money ? 4 : type.scale)});
            else
                insert_->bindValue(static_cast<int>(i + 1), values[i]);
        }
        // The statement is reset after each run, so the same prepared INSERT serves the next row.
        insert_->run();
        insert_->reset();
    }
    // The table's object id, which noteIdentityValue needs.
    int32_t id() const { return info_->obj.id; }

private:
    std::optional<TableInfo> info_;
    std::unique_ptr<SqliteStatement> insert_;
};

Value s(const std::string& v) { return Value{v}; }
Value i(int64_t v) { return Value{v}; }
Value d(double v) { return Value{v}; }
// An exact number written as SQL Server shows it.
Value exact(const std::string& text) {
    // Going through parseExactNumber rather than a double keeps the value exactly as the text
    // writes it. Text that it rejects throws.
    __int128 unscaled = 0;
    int scale = 0;
    if (!sql::parseExactNumber(text, unscaled, scale, false)) throw std::runtime_error("bad number: " + text);
    return Value{Decimal{unscaled, static_cast<uint8_t>(scale)}};
}
Value null() { return Value::null(); }
// Pads with spaces to a width in characters, not bytes, because continuation bytes are not
// counted. "全角ＡＢＣ" counts 5 characters in 15 bytes, so it gets 5 spaces for width 10. Longer text
// is left as it is.
Value padded(const std::string& v, size_t chars) {
    std::string out = v;
    size_t n = 0;
    for (unsigned char c : v)
        if ((c & 0xC0) != 0x80) ++n;
    if (n < chars) out.append(chars - n, ' ');
    return Value{out};
}

std::string date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    char buf[96];
    // Writes yyyy-mm-dd hh:mm:ss.fff; the time parts default to zero.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute, second, ms);
    return buf;
}

// Day number n (0 = 2008-04-01) as a calendar date.
std::string dayAfter(int n, int hour, int minute) {
    // Walks month by month from 2008-04-01 and counts February as 29 days in years divisible by 4.
    // For day 61, dd starts at 62, becomes 32 after April's 30 days and 1 after May's 31, giving
    // 2008-06-01.
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 2008, m = 4, dd = 1 + n;
    for (;;) {
        int len = lengths[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
        if (dd <= len) break;
        dd -= len;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return date(y, m, dd, hour, minute);
}

const char* kSurnames[][2] = {{"佐藤", "サトウ"},   {"鈴木", "スズキ"},   {"高橋", "タカハシ"}, {"田中", "タナカ"},
                              {"伊藤", "イトウ"},   {"渡辺", "ワタナベ"}, {"山本", "ヤマモト"}, {"中村", "ナカムラ"},
                              {"小林", "コバヤシ"}, {"加藤", "カトウ"},   {"吉田", "ヨシダ"},   {"山田", "ヤマダ"}};
const char* kGivenNames[][2] = {{"太郎", "タロウ"}, {"花子", "ハナコ"}, {"一郎", "イチロウ"}, {"美咲", "ミサキ"},
                                {"健太", "ケンタ"}, {"陽子", "ヨウコ"}, {"大輔", "ダイスケ"}, {"由美", "ユミ"}};
const char* kDepartments[] = {"営業部", "営業部", "営業部", "総務部", "経理部", "物流部"};
const char* kCompanyWords[][2] = {
    {"東洋", "トウヨウ"},   {"日本", "ニホン"}, {"中央", "チュウオウ"}, {"北斗", "ホクト"},     {"青葉", "アオバ"},
    {"丸正", "マルショウ"}, {"大和", "ヤマト"}, {"富士", "フジ"},       {"三協", "サンキョウ"}, {"旭", "アサヒ"}};
const char* kCompanyKinds[][2] = {{"商事", "ショウジ"},   {"産業", "サンギョウ"}, {"物産", "ブッサン"},
                                  {"工業", "コウギョウ"}, {"電機", "デンキ"},     {"食品", "ショクヒン"}};
const char* kPrefectures[][3] = {{"東京都", "03", "千代田区"},      {"大阪府", "06", "大阪市北区"},
                                 {"神奈川県", "045", "横浜市中区"}, {"愛知県", "052", "名古屋市中区"},
                                 {"福岡県", "092", "福岡市博多区"}, {"北海道", "011", "札幌市中央区"},
                                 {"京都府", "075", "京都市下京区"}, {"埼玉県", "048", "さいたま市浦和区"}};
const char* kProducts[][3] = {{"文具", "ボールペン", "120"},     {"文具", "シャープペンシル", "300"},
                              {"文具", "蛍光ペン", "150"},       {"用紙", "コピー用紙A4", "480"},
                              {"用紙", "ノート", "180"},         {"収納", "クリアファイル", "60"},
                              {"収納", "バインダー", "550"},     {"事務機器", "電卓", "1980"},
                              {"事務機器", "ホッチキス", "750"}, {"家具", "事務椅子", "15800"}};
const char* kVariants[] = {"黒", "赤", "青", "緑", "白"};
// Row counts. With kLinesPerOrder lines per order, the order lines number 100000.
constexpr int kStaff = 30, kCustomers = 500, kProductCount = 200, kOrders = 20000, kLinesPerOrder = 5;

void loadStaff(Database& db) {
    RowWriter w(db, "dbo", "社員");
    // Staff numbers run from 1001. The first three staff have no manager, and each of the others
    // reports to 1001 + n % 3. Surnames cycle every 12 rows and departments every 6.
    for (int n = 0; n < kStaff; ++n) {
        const auto& sur = kSurnames[n % 12];
        const auto& given = kGivenNames[(n * 5 + n / 12) % 8];
        const int number = 1001 + n;
        w.add({i(number), s(std::string(sur[0]) + " " + given[0]), s(std::string(sur[1]) + " " + given[1]),
               s(kDepartments[n % 6]), s(date(1990 + n % 18, 1 + n % 12, 1 + n % 28)), n < 3 ? null() : i(1001 + n % 3),
               s("s" + std::to_string(number) + "@example.co.jp")});
    }
}

void loadCustomers(Database& db) {
    RowWriter w(db, "dbo", "顧客");
    // The braced list given to add is evaluated in written order, and draws inside ?: run only on
    // their branch. Reordering fields or changing a condition therefore shifts the values of every
    // later customer.
    Sequence seq{20091104};
    for (int n = 1; n <= kCustomers; ++n) {
        char code[8];
        std::snprintf(code, sizeof code, "C%05d", n);
        const auto& word = kCompanyWords[seq.next(10)];
        const auto& kind = kCompanyKinds[seq.next(6)];
        const auto& pref = kPrefectures[seq.next(8)];
        char zip[12], phone[20];
        std::snprintf(zip, sizeof zip, "%03u-%04u", 100 + seq.next(900), seq.next(10000));
        std::snprintf(phone, sizeof phone, "%s-%04u-%04u", pref[1], seq.next(10000), seq.next(10000));
        // Every seventh customer gets a limit of 0, and the others get 100000 times 1 to 50. The
        // phone is null for every eleventh customer and the staff member for every ninth.
        const bool limited = n % 7 != 0;
        w.add({s(code), s(std::string("株式会社") + word[0] + kind[0]),
               s(std::string("カブシキガイシャ") + word[1] + kind[1]), s(zip), s(pref[0]),
               s(std::string(pref[2]) + std::to_string(1 + seq.next(5)) + "丁目" + std::to_string(1 + seq.next(30)) +
                 "番地"),
               n % 11 == 0 ? null() : s(phone), n % 9 == 0 ? null() : i(1001 + static_cast<int>(seq.next(kStaff))),
               d(limited ? 100000.0 * (1 + seq.next(50)) : 0.0), s(dayAfter(static_cast<int>(seq.next(700)), 0, 0))});
    }
}

void loadProducts(Database& db, std::vector<double>& prices) {
    RowWriter w(db, "dbo", "商品");
    for (int n = 1; n <= kProductCount; ++n) {
        // The ten base products cycle. The variant steps every 10 codes through the 5 entries of
        // kVariants, and the series every 50 codes, from 1 to 4. The price is the base times 1 +
        // 0.1 × series, so P0001 gives 120 × 1.1 = 132.
        const auto& p = kProducts[(n - 1) % 10];
        const int variant = ((n - 1) / 10) % 5;
        const int series = (n - 1) / 50 + 1;
        char code[12];
        std::snprintf(code, sizeof code, "P%04d", n);
        const double price = std::stod(p[2]) * (1.0 + 0.1 * series);
        // prices[n - 1] holds the price of code P(n), the index that loadOrders uses.
        prices.push_back(price);
        w.add({s(code), s(std::string(p[1]) + " " + kVariants[variant] + " No." + std::to_string(series)), s(p[0]),
               d(price), i((n * 37) % 500), i(n % 25 == 0 ? 1 : 0)});
    }
}

void loadOrders(Database& db, const std::vector<double>& prices) {
    RowWriter orders(db, "dbo", "受注");
    RowWriter lines(db, "dbo", "受注明細");
    Sequence seq{19980401};
    const char* notes[] = {"至急", "分納可", "午前着指定"};
    for (int n = 1; n <= kOrders; ++n) {
        char customer[8];
        std::snprintf(customer, sizeof customer, "C%05u", 1 + seq.next(kCustomers));
        // Order dates spread evenly over two years: day = (n - 1) × 730 / 20000, which is 0 for
        // the first orders and 729 for the last.
        const int day = (n - 1) * 730 / kOrders;
        orders.add({i(n), s(customer),
                    s(dayAfter(day, 9 + static_cast<int>(seq.next(9)), static_cast<int>(seq.next(60)))),
                    n % 13 == 0 ? null() : i(1001 + static_cast<int>(seq.next(kStaff))),
                    n % 17 == 0 ? s(notes[seq.next(3)]) : null()});
        // Lines step by 37 from a random first product. Since 37, 74, 111, 148 and 185 are
        // distinct modulo 200, an order's five lines name five different products.
        const uint32_t first = seq.next(kProductCount);
        for (int line = 1; line <= kLinesPerOrder; ++line) {
            const uint32_t product = (first + static_cast<uint32_t>(line) * 37) % kProductCount;
            char code[12];
            // product is 0-based: it indexes prices directly and prints as code product + 1.
            std::snprintf(code, sizeof code, "P%04u", product + 1);
            const double discounts[] = {0.0, 0.0, 0.0, 0.05, 0.1};
            lines.add({i(n), i(line), s(code), i(1 + seq.next(50)), d(prices[product]), d(discounts[seq.next(5)])});
        }
    }
    // The ids were written explicitly, so the table's identity value is set to the last one,
    // 20000.
    db.noteIdentityValue(orders.id(), kOrders);
}

void loadTypeSamples(Database& db) {
    RowWriter w(db, "dbo", "型見本");
    // Each row must match the table's 26 columns in order. Row 2 is NULL everywhere except the id
    // and the last column, and row 3 holds extreme and empty values.
    w.add({i(1),
           i(1),
           i(255),
           i(-32768),
           i(2147483647),
           i(9223372036854775807LL),
           exact("12345678.90"),
           exact("3.1416"),
           exact("214748.3647"),
           exact("922337203685477.5807"),
           d(3.5),
           d(1.0 / 3.0),
           s(date(2009, 11, 4, 9, 5)),
           s(date(2009, 11, 4, 14, 5, 9, 123)),
           padded("ABC", 10),
           s("可変長の文字列"),
           padded("全角ＡＢＣ", 10),
           s("Unicode 文字列 ①"),
           s("長いテキストの見本です。"),
           s("長い Unicode テキストの見本です。"),
           Value{Bytes{{0xDE, 0xAD, 0xBE, 0xEF, 0, 0, 0, 0}}},
           Value{Bytes{{0x01, 0x02, 0x03}}},
           Value{Bytes{{0x89, 0x50, 0x4E, 0x47}}},
           s("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
           i(42),
           Value{Bytes{{0, 0, 0, 0, 0, 0, 0x07, 0xD1}}}});
    std::vector<Value> nulls(26, Value::null());
    nulls[0] = i(2);
    nulls[25] = Value{Bytes{{0, 0, 0, 0, 0, 0, 0x07, 0xD2}}};
    w.add(nulls);
    w.add({i(3),
           i(0),
           i(0),
           i(0),
           i(0),
           i(-9223372036854775807LL - 1),
           d(-0.01),
           d(0),
           d(-214748.3648),
           d(0),
           d(-1.5),
           d(-1e300),
           s(date(1900, 1, 1)),
           s(date(1753, 1, 1)),
           padded("", 10),
           s(""),
           padded("", 10),
           s(""),
           s(""),
           s(""),
           Value{Bytes{std::vector<uint8_t>(8, 0)}},
           Value{Bytes{}},
           Value{Bytes{}},
           s("00000000-0000-0000-0000-000000000000"),
           s("文字列の値"),
           Value{Bytes{{0, 0, 0, 0, 0, 0, 0x07, 0xD3}}}});
}

void loadQuotes(Database& db) {
    RowWriter w(db, "sales", "見積");
    Sequence seq{7};
    for (int n = 1; n <= 50; ++n) {
        char customer[8];
        std::snprintf(customer, sizeof customer, "C%05u", 1 + seq.next(kCustomers));
        // Every fifth quote has no second date.
        w.add({i(n), s(customer), s(dayAfter(600 + n, 10, 0)), d(1000.0 * (1 + seq.next(500))),
               n % 5 == 0 ? null() : s(dayAfter(630 + n, 0, 0))});
    }
    // As for orders, the explicit ids 1 to 50 are recorded as the identity value.
    db.noteIdentityValue(w.id(), 50);
}
}  // namespace

void loadDemoRows(Database& db) {
    loadStaff(db);
    loadCustomers(db);
    std::vector<double> prices;
    loadProducts(db, prices);
    loadOrders(db, prices);
    loadTypeSamples(db);
    loadQuotes(db);
}

}  // namespace standin
