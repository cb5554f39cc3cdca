#pragma once
// The SQL console's rules that need no window: which text is run, whether it
// is run as a query or a command, the templates and the result lines.
#include <QDateTime>
#include <QString>
#include <QStringList>

enum class SqlRunKind { Query, Command, AskExec };

// The text to run: spaces trimmed at both ends, then every leading TAB or
// CR LF removed (a space after them stops the removal). "" means nothing to run.
QString F_StatementToRun(const QString& strText);
// SELECT at the start (any case) is a query; "EXEC " asks; anything else is a command.
SqlRunKind F_SqlRunKind(const QString& strSQL);

// The items of the template and edit lists, first item doing nothing.
const QStringList& F_SQLExampleItems();
const QStringList& F_TextEditItems();
// The template of an item of the template list, every line ending in CR LF; "" for item 0.
QString F_SQLTemplate(int intIndex);

// "正常終了(yyyy/mm/dd hh:mm:ss)　影響を受けた件数：N件".
QString F_CommandDoneText(const QDateTime& when, long lngRecords);

inline const QString kTracePlaceExeSQL = QStringLiteral("SQL文実行画面");
inline const QString kNoStatement = QStringLiteral("SQL文を入力して下さい！");
inline const QString kAskRecords = QStringLiteral("結果をレコードとして受け取りますか？");
inline const QString kNoData = QStringLiteral("データはありませんでした");
inline const QString kOverLimit = QStringLiteral("1000行を超えました！\r\nこれ以降のデータは取得しません！");
inline const QString kNoResult = QStringLiteral("実行結果がありません。");
inline const QString kCancelled = QStringLiteral("実行を中止しました。");
