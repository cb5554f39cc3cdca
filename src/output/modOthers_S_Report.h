#pragma once
// The closing message of a writer's run, as the screens show it.
#include "output/modOthers_S_Run.h"

#include <QString>

class QWidget;

inline const QString kOutputDone = QStringLiteral("出力しました。");
inline const QString kOutputNoData = QStringLiteral("データはありません！");
inline const QString kOutputStopped = QStringLiteral("出力処理を中断しました。(途中までのデータは出力)");

// The text of the outcome; for a query failure number, CR LF, description.
QString F_OutputResultText(const OutputResult& result);
// Information box for done (unless gblnNoMsg), no data and stop; warning for
// rows left out and write failures; the standard error box for query failures.
void S_ReportOutput(QWidget* parent, const OutputResult& result);
