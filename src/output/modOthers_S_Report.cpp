/*
 * Builds the closing message from an OutputResult. baseText picks the text for the kind of end,
 * and F_OutputResultText adds the cut-cells warning where a file was written. Counts are formatted
 * with QLocale::c, so they do not depend on the user's locale.
 */
#include "output/modOthers_S_Report.h"

#include "basics/clsText.h"

#include <QLocale>

QString F_CellsCutText(qint64 lngCells) {
    return QStringLiteral(
               "Excelのセルに入る32,767文字を超えた値があったため、%1個のセルの値を32,767文字で切り詰めました。")
        .arg(QLocale::c().toString(lngCells));
}

QString F_CutShortText(qint64 lngRows) {
    // Zero rows means the run was abandoned before anything reached the file.
    if (lngRows <= 0) return QStringLiteral("出力は完了していません。ファイルは作成も上書きもしていません。");
    return QStringLiteral("出力は完了していません。ファイルには%1行まで出力されています。")
        .arg(QLocale::c().toString(lngRows));
}

namespace {

QString baseText(const OutputResult& result) {
    switch (result.end) {
        case OutputEnd::Written:
            return kOutputDone;
        case OutputEnd::NoData:
            return kOutputNoData;
        case OutputEnd::Stopped:
            return kOutputStopped;
        case OutputEnd::RowsLeftOut:
            return QStringLiteral("シートの行数の上限に達したため、%1行を出力し、残りの%2行は出力していません。")
                .arg(QLocale::c().toString(result.lngRows), QLocale::c().toString(result.lngLeftOut));
        case OutputEnd::QueryFailed:
            // The database's failure text comes first, then, when rows had already come, a blank
            // line and the text telling what the file holds.
            return (result.failure ? result.failure->text() : QString()) +
                   (result.blnCutShort ? QStringLiteral("\r\n\r\n") + F_CutShortText(result.lngRows) : QString());
        case OutputEnd::WriteFailed:
            return result.failure ? clsText::F_FailureText(*result.failure) : QString();
    }
    return {};
}

}  // namespace

QString F_OutputResultText(const OutputResult& result) {
    const QString text = baseText(result);
    // The cut-cells warning is added only to ends that leave a file; NoData and the failures go
    // without it.
    const bool finished =
        result.end == OutputEnd::Written || result.end == OutputEnd::Stopped || result.end == OutputEnd::RowsLeftOut;
    if (!finished || result.lngCellsCut <= 0) return text;
    return text + QStringLiteral("\r\n\r\n") + F_CellsCutText(result.lngCellsCut);
}
