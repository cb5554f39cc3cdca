// The help texts beside the program: in the form the program reads every
// text file (code page 932, CR LF), and the help covers every screen.
#include "basics/Cp932.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Reads a file from the folder holding VELVANE_STANDIN_BIN; a file that is missing or cannot be
// opened gives an empty array, which the first check then catches.
QByteArray installed(const QString& name) {
    QFile file(QFileInfo(QStringLiteral(VELVANE_STANDIN_BIN)).absolutePath() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(HelpTexts, ship_beside_the_program_in_code_page_932_with_crlf) {
    for (const QString& name :
         {QStringLiteral("Readme_S.txt"), QStringLiteral("Help_S.txt"), QStringLiteral("History_S.txt")}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = installed(name);
        ASSERT_FALSE(bytes.isEmpty());
        const QString text = fromCp932(bytes);
        // A replacement character means some bytes did not decode as code page 932.
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
        // Equal counts mean every LF follows a CR; a single bare LF would make the first count
        // larger.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        // The last line must be ended too, which the count check alone does not require.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_TRUE(text.contains(QStringLiteral("Velvane for SQL Server(MSDE)")));
    }
}

TEST(HelpTexts, the_help_names_every_screen) {
    // When the file is missing the text is empty, and each caption then fails on its own line with
    // its name.
    const QString help = fromCp932(installed(QStringLiteral("Help_S.txt")));
    // The captions are UTF-8 literals, turned into QString with fromUtf8 before the search in the
    // decoded help.
    for (const char* caption : {"ログイン画面",
                                "メイン画面",
                                "オブジェクト名の変更",
                                "データ編集前画面",
                                "データ編集画面",
                                "日時入力補助画面",
                                "SQL文実行画面",
                                "SQL文実行履歴",
                                "SQL文入力支援画面",
                                "テーブル作成画面",
                                "カラム定義",
                                "カラム辞書リスト",
                                "テーブル定義変更",
                                "インデックス作成",
                                "ビュー作成画面",
                                "ユーザ作成画面",
                                "ファイル出力",
                                "一括ファイル出力",
                                "ファイルからデータをインポート",
                                "カラム情報一覧",
                                "カラム辞書編集画面",
                                "オプション設定画面"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(caption))) << caption;
}
