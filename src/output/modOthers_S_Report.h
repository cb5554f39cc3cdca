#pragma once
// The closing message of a writer's run: its texts (the screens show it
// through output/screens/modOthers_S_ReportShown.h).
#include "output/modOthers_S_Run.h"

#include <QString>

inline const QString kOutputDone = QStringLiteral("出力しました。");
inline const QString kOutputNoData = QStringLiteral("データはありません！");
inline const QString kOutputStopped = QStringLiteral("出力処理を中断しました。(途中までのデータは出力)");
inline const QString kOutputReplace = QStringLiteral("ファイルが存在します。上書きしますか？");

// The warning that lngCells sheet cells were cut to the 32,767 characters a cell holds.
QString F_CellsCutText(qint64 lngCells);
// What a query that failed half-way left: lngRows rows in the file, or no file.
QString F_CutShortText(qint64 lngRows);
// The text of the outcome; for a query failure number, CR LF, description.
// Cells cut are added to the done, stop and rows-left-out texts.
QString F_OutputResultText(const OutputResult& result);
