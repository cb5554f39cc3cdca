#include "output/modOthers_S_Report.h"

#include "controls/DialogSeam.h"
#include "core/modCommon.h"

#include <QLocale>

QString F_OutputResultText(const OutputResult& result) {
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
            return QString::number(result.lngError) + QStringLiteral("\r\n") + result.strMessage;
        case OutputEnd::WriteFailed:
            return result.strMessage;
    }
    return {};
}

void S_ReportOutput(QWidget* parent, const OutputResult& result) {
    switch (result.end) {
        case OutputEnd::Written:
            if (!gblnNoMsg) F_MsgBox(parent, kOutputDone, MsgIcon::Information);
            break;
        case OutputEnd::NoData:
        case OutputEnd::Stopped:
            F_MsgBox(parent, F_OutputResultText(result), MsgIcon::Information);
            break;
        case OutputEnd::RowsLeftOut:
        case OutputEnd::WriteFailed:
            F_MsgBox(parent, F_OutputResultText(result), MsgIcon::Exclamation);
            break;
        case OutputEnd::QueryFailed:
            S_ShowError(parent, result.lngError, result.strMessage);
            break;
    }
}
