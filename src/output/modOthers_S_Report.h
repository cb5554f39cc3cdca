#pragma once
// The closing message of a writer's run, as the screens show it.
#include "output/modOthers_S_Run.h"

#include <QString>
#include <QStringList>

class QWidget;

inline const QString kOutputDone = QStringLiteral("出力しました。");
inline const QString kOutputNoData = QStringLiteral("データはありません！");
inline const QString kOutputStopped = QStringLiteral("出力処理を中断しました。(途中までのデータは出力)");
inline const QString kOutputReplace = QStringLiteral("ファイルが存在します。上書きしますか？");

// The warning that lngCells sheet cells were cut to the 32,767 characters a cell holds.
QString F_CellsCutText(qint64 lngCells);
// The text of the outcome; for a query failure number, CR LF, description.
// Cells cut are added to the done, stop and rows-left-out texts.
QString F_OutputResultText(const OutputResult& result);
// Information box for done (unless gblnNoMsg), no data and stop; warning for
// rows left out and write failures, and for any run that cut cells (even
// under gblnNoMsg); the standard error box for query failures.
void S_ReportOutput(QWidget* parent, const OutputResult& result);
// Asks before any existing file among lstFiles is replaced (Yes/No, No the
// default). True when none exists or the person answers Yes. With several
// targets the existing ones are named first.
bool F_ConfirmReplace(QWidget* parent, const QStringList& lstFiles);
