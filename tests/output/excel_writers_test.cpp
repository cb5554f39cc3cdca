/*
 * Tests the Excel writers on a seeded server: the data sheet writer, the fast writer, the design
 * workbook built through ExcelBook, sheet naming, long-text cutting and the batch data output.
 * Each written .xlsx is opened by running the unzip tool on one part at a time. cellsOf then
 * parses the sheet XML with regular expressions into cells keyed by reference. Design sheets
 * depend on a global table model, so readModel must run before each F_AddDesignSheet or
 * F_WriteExcelDesign call. The failure paths are checked to leave an earlier file untouched.
 */
#include "basics/clsText.h"
#include "output/OutputStandin.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Excel.h"
#include "output/modOthers_S_Report.h"

#include <QProcess>
#include <QRegularExpression>
#include <map>

namespace {

// The first table spans int, nvarchar, datetime, bit, bigint, image, and a varchar whose default
// holds a double quote. 9007199254740993 is 2^53 + 1, one past what a double holds exactly. The
// long-text table has an ntext of 40000 characters, a text of exactly 32767, and one of 32768, one
// past the cell limit checked later.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE dbo.表計算見本 (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(20) NULL, 日時 datetime "
                   "NULL, 可否 bit NULL, 長整数 bigint NULL, 画像 image NULL, 文字 varchar(10) NULL DEFAULT ('a\"b'))"),
    QStringLiteral("INSERT INTO dbo.表計算見本 VALUES (1, N'00123', '2024-01-02 03:04:05', 1, 9007199254740993, "
                   "0x01, 'x')"),
    QStringLiteral("INSERT INTO dbo.表計算見本 VALUES (2, NULL, NULL, 0, 12, NULL, NULL)"),
    QStringLiteral("CREATE TABLE dbo.長文表 (番号 int NOT NULL, 本文 ntext NULL, 短文 text NULL)"),
    QStringLiteral("INSERT INTO dbo.長文表 VALUES (1, N'") + QString(40000, QChar(0x3042)) + QStringLiteral("', '") +
        QString(32767, u'z') + QStringLiteral("')"),
    QStringLiteral("INSERT INTO dbo.長文表 VALUES (2, N'短い', '") + QString(32768, u'q') + QStringLiteral("')"),
    QStringLiteral("CREATE TABLE dbo.空の表 (番号 int NOT NULL, 名前 nvarchar(10) NULL)"),
};

// One part of the workbook, read with the unzip tool.
QString part(const QString& file, const QString& name) {
    // Needs unzip on the PATH. -p writes the part to standard output, the wait is capped at 10
    // seconds, and a run that yields nothing gives an empty string.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    unzip.waitForFinished(10000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// type is 'n' also for cells that have no t attribute, and style is 0 for cells that have no s
// attribute.
struct Cell {
    QString type;  // "n", "s" (inline string), "b"
    QString value;
    int style = 0;
};

// Cells of a sheet by reference ("A1"), as written in constant memory (inline strings).
std::map<QString, Cell> cellsOf(const QString& sheetXml) {
    std::map<QString, Cell> cells;
    // Attributes must appear in the order r, s, t. A cell is either self-closing or holds a body
    // that ends at the first </c>.
    static const QRegularExpression cell(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"(?: s=\"([0-9]+)\")?(?: t=\"(\\w+)\")?(?:/>|>(.*?)</c>)"));
    // Takes the first <v> or <t> element in the body, so an inline string is read from its <t>;
    // XML entities are left as written.
    static const QRegularExpression value(QStringLiteral("<(?:v|t)[^>]*>(.*?)</(?:v|t)>"));
    for (auto it = cell.globalMatch(sheetXml); it.hasNext();) {
        const auto m = it.next();
        Cell c;
        c.style = m.captured(2).toInt();
        c.type = m.captured(3).isEmpty() ? QStringLiteral("n") : m.captured(3);
        if (const auto v = value.match(m.captured(4)); v.hasMatch()) c.value = v.captured(1);
        // inlineStr is shortened to s so that the expectations stay brief.
        if (c.type == QLatin1String("inlineStr")) c.type = QStringLiteral("s");
        cells[m.captured(1)] = c;
    }
    return cells;
}

}  // namespace

class ExcelWriters : public OutputSuite {
protected:
    // One server serves the whole suite, seeded with kSchema.
    static void SetUpTestSuite() { startOutputServer(kSchema); }
};

TEST_F(ExcelWriters, the_data_sheet_holds_headings_then_rows_with_text_kept_as_text) {
    const QString file = path(QStringLiteral("data.xlsx"));
    const OutputResult r = F_WriteExcelData(QStringLiteral("SELECT * FROM [dbo].[表計算見本] ORDER BY [番号]"), file,
                                            true, true, QStringLiteral("dbo.表計算見本"), {});
    ASSERT_EQ(r.end, OutputEnd::Written) << (r.failure ? r.failure->text() : QString()).toStdString();
    // No .part file is left beside the finished workbook.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
    const auto cells = cellsOf(part(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    struct Expect {
        const char* ref;
        const char* type;
        const char* value;
    };
    // Leading zeros keep 00123 a string, bits come out as booleans, and the bigint past 2^53
    // becomes text while 12 stays a number. Null cells and the image cell are numeric cells with
    // no value.
    const Expect expected[] = {
        {"A1", "s", "番号"},  {"B1", "s", "名前"}, {"A2", "n", "1"},
        {"B2", "s", "00123"}, {"D2", "b", "1"},    {"E2", "s", "9007199254740993"},
        {"F2", "n", ""},      {"G2", "s", "x"},    {"A3", "n", "2"},
        {"B3", "n", ""},      {"D3", "b", "0"},    {"E3", "n", "12"},
    };
    for (const Expect& e : expected) {
        const QString ref = QString::fromLatin1(e.ref);
        ASSERT_TRUE(cells.count(ref)) << e.ref;
        EXPECT_EQ(cells.at(ref).type, QString::fromLatin1(e.type)) << e.ref;
        EXPECT_EQ(cells.at(ref).value, QString::fromUtf8(e.value)) << e.ref;
    }
    // 2024-01-02 03:04:05 as a serial date.
    EXPECT_TRUE(cells.at(QStringLiteral("C2")).value.startsWith(QStringLiteral("45293.12783")));
    const QString styles = part(file, QStringLiteral("xl/styles.xml"));
    // The style part must carry the font name, the fill colour and the thin borders.
    EXPECT_TRUE(styles.contains(QStringLiteral("ＭＳ ゴシック")));
    EXPECT_TRUE(styles.contains(QStringLiteral("FF99CCFF")));
    EXPECT_TRUE(styles.contains(QStringLiteral("thin")));
    // The sheet takes the name passed as the last text argument.
    EXPECT_TRUE(part(file, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"dbo.表計算見本\"")));
}

TEST_F(ExcelWriters, a_failed_query_leaves_the_old_file_and_no_rows_create_nothing) {
    const QString file = path(QStringLiteral("keep.xlsx"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A failed query ends before anything is written, so the old bytes remain.
    EXPECT_EQ(
        F_WriteExcelData(QStringLiteral("SELECT * FROM [dbo].[無い表]"), file, true, true, QStringLiteral("x"), {}).end,
        OutputEnd::QueryFailed);
    EXPECT_EQ(bytesOf(file), QByteArray("old"));
    const QString none = path(QStringLiteral("none.xlsx"));
    // With no rows, the result is NoData and no file is created at all.
    EXPECT_EQ(
        F_WriteExcelFast(QStringLiteral("SELECT * FROM [dbo].[表計算見本] WHERE 1 = 0"), none, QStringLiteral("x"), {})
            .end,
        OutputEnd::NoData);
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(ExcelWriters, the_design_workbook_has_one_sheet_per_table_in_order_with_widths_and_marks) {
    const QString file = path(QStringLiteral("design.xlsx"));
    ExcelBook book;
    ASSERT_FALSE(book.F_Begin(file).has_value());
    // Each sheet is built from the table model read just before it.
    readModel(ObjectName{"dbo", "表計算見本"});
    ASSERT_FALSE(book.F_AddDesignSheet(QStringLiteral("表計算見本"), true, true).has_value());
    readModel(ObjectName{"dbo", "型見本"});
    ASSERT_FALSE(book.F_AddDesignSheet(QStringLiteral("型見本"), true, true).has_value());
    ASSERT_FALSE(book.F_Finish().has_value());
    const QString workbook = part(file, QStringLiteral("xl/workbook.xml"));
    // Sheets appear in the workbook in the order they were added.
    EXPECT_LT(workbook.indexOf(QStringLiteral("表計算見本")), workbook.indexOf(QStringLiteral("型見本")));
    const QString sheet = part(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Widths as Excel stores them: the width asked for plus the cell padding.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"6\" max=\"6\" width=\"7.")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"10\" max=\"10\" width=\"20.7109375\"")));
    const auto cells = cellsOf(sheet);
    // Row 1 holds the headings, and row 2 onward holds one table column per row.
    EXPECT_EQ(cells.at(QStringLiteral("A1")).value, QStringLiteral("No"));
    EXPECT_EQ(cells.at(QStringLiteral("J1")).value, QStringLiteral("外部参照"));
    EXPECT_EQ(cells.at(QStringLiteral("A2")).value, QStringLiteral("1"));
    EXPECT_EQ(cells.at(QStringLiteral("F2")).value, QStringLiteral("○"));
    EXPECT_EQ(cells.at(QStringLiteral("G2")).value, QStringLiteral("×"));
    // Row 8 holds the seventh column, 文字, whose default appears as its stored expression.
    EXPECT_EQ(cells.at(QStringLiteral("H8")).value, QStringLiteral("('a\"b')"));
    EXPECT_EQ(cells.at(QStringLiteral("C2")).value, QStringLiteral("int"));
}

TEST_F(ExcelWriters, a_workbook_that_cannot_be_written_fails_with_the_file_writers_text_and_keeps_the_old_file) {
    const QString readOnly = path(QStringLiteral("ro.xlsx"));
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Only the owner can read the file, so it cannot be opened for writing.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    readModel(ObjectName{"dbo", "表計算見本"});
    const MaybeFailure refused = F_WriteExcelDesign(readOnly, QStringLiteral("x"), true, true);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->number, 0);
    // The refusal has number 0 and the fixed read-only text.
    EXPECT_EQ(refused->description, QStringLiteral("読取専用ファイルです。"));
    EXPECT_EQ(bytesOf(readOnly), QByteArray("old"));
    // The data writer's result keeps the text as its description.
    const OutputResult data = F_WriteExcelData(QStringLiteral("SELECT * FROM [dbo].[表計算見本]"), readOnly, true, true,
                                               QStringLiteral("x"), {});
    EXPECT_EQ(data.end, OutputEnd::WriteFailed);
    // F_OutputResultText returns the failure's text unchanged.
    EXPECT_EQ(F_OutputResultText(data), QStringLiteral("読取専用ファイルです。"));

    // A folder that does not exist: the file error, numbered.
    ExcelBook book;
    const MaybeFailure missing = book.F_Begin(path(QStringLiteral("no/such/x.xlsx")));
    ASSERT_TRUE(missing.has_value());
    // A missing folder gives a numbered file error, and F_FailureText renders it the same way as
    // text().
    EXPECT_NE(missing->number, 0);
    EXPECT_EQ(clsText::F_FailureText(*missing), missing->text());
    // A failed begin leaves the book closed, and finishing it afterwards fails instead of writing.
    EXPECT_FALSE(book.F_IsOpen());
    const MaybeFailure notBegun = book.F_Finish();
    ASSERT_TRUE(notBegun.has_value());
    EXPECT_NE(notBegun->number, 0);
    EXPECT_FALSE(notBegun->description.isEmpty());
}

TEST_F(ExcelWriters, sheet_names_are_made_acceptable_to_excel) {
    // Each '[', ']' and ':' becomes '_', so 'dbo.a[1]:b' gives 'dbo.a_1__b', and a 40-character
    // name is cut to 31.
    EXPECT_EQ(F_ExcelSheetName(QStringLiteral("dbo.a[1]:b")), QStringLiteral("dbo.a_1__b"));
    EXPECT_EQ(F_ExcelSheetName(QString(40, u'x')).size(), 31);
}

TEST_F(ExcelWriters, long_texts_fill_their_cells_and_a_text_beyond_a_cell_is_cut_with_a_count) {
    const QString file = path(QStringLiteral("long.xlsx"));
    const OutputResult r = F_WriteExcelData(QStringLiteral("SELECT * FROM [dbo].[長文表] ORDER BY [番号]"), file, true,
                                            false, QStringLiteral("長文表"), {});
    ASSERT_EQ(r.end, OutputEnd::Written) << (r.failure ? r.failure->text() : QString()).toStdString();
    // Two cells exceed 32767 characters: the 40000-character ntext and the 32768-character text.
    // The 32767-character text fits.
    EXPECT_EQ(r.lngCellsCut, 2);
    const auto cells = cellsOf(part(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_EQ(cells.at(QStringLiteral("B2")).value, QString(32767, QChar(0x3042)));
    EXPECT_EQ(cells.at(QStringLiteral("C2")).value, QString(32767, u'z')) << "a text that fits is whole";
    EXPECT_EQ(cells.at(QStringLiteral("B3")).value, QStringLiteral("短い"));
    EXPECT_EQ(cells.at(QStringLiteral("C3")).value, QString(32767, u'q'));
    // The result text is the done message, a blank line, and the count of cut cells.
    EXPECT_EQ(F_OutputResultText(r), kOutputDone + QStringLiteral("\r\n\r\n") + F_CellsCutText(2));
    EXPECT_TRUE(F_CellsCutText(2).contains(QStringLiteral("2個のセル")));
}

TEST_F(ExcelWriters, all_data_of_an_empty_table_gives_its_heading_and_the_closing_message_names_it) {
    // Runs once with one file per object and once with a single workbook.
    for (const bool separate : {true, false}) {
        BatchRequest r;
        r.intContent = DataExcel;
        r.blnSepFile = separate;
        // With separate files, strPath is the folder; otherwise it is the workbook file.
        r.strPath = separate ? dir_.path() : path(QStringLiteral("all.xlsx"));
        r.lstObjects = {ListObject{{"dbo", "表計算見本"}, {}, {}}, ListObject{{"dbo", "空の表"}, {}, {}}};
        const BatchResult result = F_RunBatch(r);
        ASSERT_TRUE(result.strFailed.isEmpty()) << separate;
        // The empty table still gets a sheet and is listed in lstEmpty, and the closing text names
        // it after a blank line.
        EXPECT_EQ(result.lstEmpty, QStringList{QStringLiteral("dbo.空の表")});
        EXPECT_EQ(
            F_BatchClosingText(r, result, false),
            QStringLiteral("出力が完了しました\r\n\r\n次のオブジェクトにはデータがありません(見出しのみ出力しました)："
                           "\r\ndbo.空の表"));
        // Separate files are named after their object, while in the single workbook the empty
        // table is the second sheet.
        const QString file = separate ? path(QStringLiteral("dbo.空の表.xlsx")) : r.strPath;
        const auto cells = cellsOf(part(
            file, separate ? QStringLiteral("xl/worksheets/sheet1.xml") : QStringLiteral("xl/worksheets/sheet2.xml")));
        EXPECT_EQ(cells.at(QStringLiteral("A1")).value, QStringLiteral("番号")) << separate;
        EXPECT_EQ(cells.at(QStringLiteral("B1")).value, QStringLiteral("名前")) << separate;
        // The sheet has only the heading row and no row 2.
        EXPECT_EQ(cells.count(QStringLiteral("A2")), 0u) << separate;
    }
}
