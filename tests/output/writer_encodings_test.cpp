// Every text writer in each of the three encodings of the option: code page
// 932 writes "?" for a character it cannot hold, UTF-8 writes it as it is,
// and "UTF-8 (BOM)" starts the file with the byte order mark once.
#include "output/OutputStandin.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Design.h"
#include "output/modOthers_S_Text.h"
#include "schema/modOutPut.h"

#include <functional>

namespace {

// 한 and 𠮷 (outside the BMP) are not in code page 932; 東京ｶﾅ is.
const QString kName = QStringLiteral("東京ｶﾅ한𠮷");

const QStringList kSchema = {
    QStringLiteral("CREATE TABLE dbo.文字見本 (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(20) NULL)"),
    QStringLiteral("INSERT INTO dbo.文字見本 VALUES (1, N'") + kName + QStringLiteral("')"),
};

const QByteArray kMark("\xEF\xBB\xBF", 3);

using Kind = TextEncoding::Kind;

// What a file holds for the text: code page 932 with "?" in place of the two
// characters, or UTF-8 (after the mark for Utf8Bom).
QByteArray expectedBytes(Kind kind, const QString& text) {
    if (kind == Kind::Cp932) {
        QString shown = text;
        shown.replace(QStringLiteral("한"), QStringLiteral("?")).replace(QStringLiteral("𠮷"), QStringLiteral("?"));
        return toCp932(shown);
    }
    return (kind == Kind::Utf8Bom ? kMark : QByteArray()) + text.toUtf8();
}

}  // namespace

class WriterEncodings : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer(kSchema); }
};

TEST_F(WriterEncodings, every_text_writer_writes_in_the_encoding_it_is_handed) {
    const QString select = QStringLiteral("SELECT * FROM [dbo].[文字見本] ORDER BY [番号]");
    readModel(ObjectName{"dbo", "文字見本"});
    const QString createText = F_CreateTableText(ObjectName{"dbo", "文字見本"});
    ASSERT_TRUE(createText.contains(QStringLiteral("[名前]")));
    struct Writer {
        const char* name;
        QString text;  // what the file holds, as text
        std::function<void(const QString&, TextEncoding)> write;
    } const writers[] = {
        {"data_csv", QStringLiteral("\"番号\",\"名前\"\r\n\"1\",\"") + kName + QStringLiteral("\"\r\n"),
         [&](const QString& file, TextEncoding e) {
             OutputRun run;
             run.encoding = e;
             ASSERT_EQ(F_WriteDataFile(select, file, true, u',', run).end, OutputEnd::Written);
         }},
        {"insert_sql", QStringLiteral("INSERT INTO [dbo].[文字見本] VALUES(1, N'") + kName + QStringLiteral("');\r\n"),
         [&](const QString& file, TextEncoding e) {
             OutputRun run;
             run.encoding = e;
             ASSERT_EQ(F_WriteInsertFile(select, file, ObjectName{"dbo", "文字見本"}, run).end, OutputEnd::Written);
         }},
        {"finished_text", kName + QStringLiteral("\r\n"),
         [&](const QString& file, TextEncoding e) {
             ASSERT_FALSE(F_FinishTextFile(file, kName + QStringLiteral("\r\n\r\n"), e).has_value());
         }},
        {"create_text", createText.chopped(2),
         [&](const QString& file, TextEncoding e) { ASSERT_FALSE(F_FinishTextFile(file, createText, e).has_value()); }},
        {"batch_create_one_file", createText.chopped(2),
         [&](const QString& file, TextEncoding e) {
             BatchRequest r;
             r.intContent = CreateSql;
             r.blnSepFile = false;
             r.strPath = file;
             r.lstObjects = {ListObject{{"dbo", "文字見本"}, {}, {}}};
             r.encoding = e;
             ASSERT_TRUE(F_RunBatch(r).strFailed.isEmpty());
         }},
    };
    for (const Kind kind : {Kind::Cp932, Kind::Utf8, Kind::Utf8Bom}) {
        for (const Writer& w : writers) {
            const QString file = path(QStringLiteral("%1_%2.txt").arg(QLatin1String(w.name)).arg(int(kind)));
            w.write(file, TextEncoding(kind));
            EXPECT_EQ(bytesOf(file), expectedBytes(kind, w.text)) << w.name << " in " << int(kind);
        }
    }
}

TEST_F(WriterEncodings, an_appending_run_adds_no_second_byte_order_mark) {
    const QString file = path(QStringLiteral("append.csv"));
    const QString select = QStringLiteral("SELECT * FROM [dbo].[文字見本]");
    OutputRun run;
    run.encoding = TextEncoding(Kind::Utf8Bom);
    F_WriteDataFile(select, file, false, u',', run);
    run.blnAppend = true;
    F_WriteDataFile(select, file, false, u',', run);
    const QString line = QStringLiteral("\"1\",\"") + kName + QStringLiteral("\"\r\n");
    EXPECT_EQ(bytesOf(file), kMark + (line + line).toUtf8());
}
