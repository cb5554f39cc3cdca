/*
 * Holds the SQL console's text rules: which part of the box is run, how it is classed, the items
 * of the template and edit lists, and the line shown after a command. F_SQLTemplate's table is
 * indexed like F_SQLExampleItems, so item 1, "SELECT 文", gives the SELECT template.
 */
#include "console/modExeSQL.h"

#include "basics/clsString.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString F_StatementToRun(const QString& strText) {
    QString text = trimSpaces(strText);
    for (;;) {
        // Example: "\t\r\nSELECT 1" becomes "SELECT 1"; a lone LF is not removed and stops the
        // loop.
        if (text.startsWith(u'\t'))
            text.remove(0, 1);
        else if (text.startsWith(kCrLf))
            text.remove(0, 2);
        else
            return text;
    }
}

SqlRunKind F_SqlRunKind(const QString& strSQL) {
    // left() on shorter text gives the whole text, so "SEL" is classed as a command.
    if (strSQL.left(6).toUpper() == QLatin1String("SELECT")) return SqlRunKind::Query;
    // "exec sp_who" asks; "EXECUTE sp_who" is a command, since its first five letters are "EXECU".
    if (strSQL.left(5).toUpper() == QLatin1String("EXEC ")) return SqlRunKind::AskExec;
    return SqlRunKind::Command;
}

const QStringList& F_SQLExampleItems() {
    static const QStringList items{
        QStringLiteral("SQL文をテキストボックスに貼り付けます"),
        QStringLiteral("SELECT 文"),
        QStringLiteral("INSERT 文"),
        QStringLiteral("UPDATE 文"),
        QStringLiteral("DELETE 文"),
        QStringLiteral("CREATE PROCEDURE 文"),
        QStringLiteral("CREATE FUNCTION 文"),
        QStringLiteral("CREATE TRIGGER 文"),
        QStringLiteral("EXEC 文"),
    };
    return items;
}

const QStringList& F_TextEditItems() {
    static const QStringList items{
        QStringLiteral("SQL 文編集"),
        QStringLiteral("選択文字を全角文字に変換"),
        QStringLiteral("選択文字を半角文字に変換"),
        QStringLiteral("選択文字をカタカナに変換"),
        QStringLiteral("選択文字をひらがなに変換"),
        QStringLiteral("選択文字を大文字に変換"),
        QStringLiteral("選択文字を小文字に変換"),
    };
    return items;
}

QString F_SQLTemplate(int intIndex) {
    static const QList<QStringList> templates{
        {},
        {QStringLiteral("SELECT [列名]"), QStringLiteral("  FROM [表名]"), QStringLiteral(" WHERE [条件]"),
         QStringLiteral(" ORDER BY [列名]")},
        {QStringLiteral("INSERT INTO [表名]"), QStringLiteral("VALUES([列名])"), QString()},
        {QStringLiteral("UPDATE [表名]"), QStringLiteral("   SET [列名]"), QStringLiteral(" WHERE [条件]")},
        {QStringLiteral("DELETE FROM [表名]"), QStringLiteral(" WHERE [条件]")},
        {QStringLiteral("CREATE PROCEDURE [プロシージャ名]")},
        {QStringLiteral("CREATE FUNCTION [ファンクション名]")},
        {QStringLiteral("CREATE TRIGGER [トリガー名]")},
        {QStringLiteral("EXEC [プロシージャ名]")},
    };
    // Item 0 and any index past the table give "".
    if (intIndex <= 0 || intIndex >= templates.size()) return {};
    QString text;
    // The INSERT template's empty third line adds one more CR LF after the VALUES line.
    for (const QString& line : templates[intIndex]) text += line + kCrLf;
    return text;
}

// Month, day and 24-hour time are zero-padded; the count is printed as given, so a -1 shows as
// -1件.
QString F_CommandDoneText(const QDateTime& when, long lngRecords) {
    return QStringLiteral("正常終了(") + when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) +
           QStringLiteral(")　影響を受けた件数：") + QString::number(lngRecords) + QStringLiteral("件");
}
