#include "output/modOthers_S_Report.h"

#include "basics/modCommon.h"
#include "controls/DialogSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

QString F_CellsCutText(qint64 lngCells) {
    return QStringLiteral(
               "Excelのセルに入る32,767文字を超えた値があったため、%1個のセルの値を32,767文字で切り詰めました。")
        .arg(QLocale::c().toString(lngCells));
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
            return QString::number(result.lngError) + QStringLiteral("\r\n") + result.strMessage;
        case OutputEnd::WriteFailed:
            return result.strMessage;
    }
    return {};
}

}  // namespace

QString F_OutputResultText(const OutputResult& result) {
    const QString text = baseText(result);
    const bool finished =
        result.end == OutputEnd::Written || result.end == OutputEnd::Stopped || result.end == OutputEnd::RowsLeftOut;
    if (!finished || result.lngCellsCut <= 0) return text;
    return text + QStringLiteral("\r\n\r\n") + F_CellsCutText(result.lngCellsCut);
}

void S_ReportOutput(QWidget* parent, const OutputResult& result) {
    if (result.lngCellsCut > 0 && result.end != OutputEnd::QueryFailed && result.end != OutputEnd::WriteFailed) {
        F_MsgBox(parent, F_OutputResultText(result), MsgIcon::Exclamation);
        return;
    }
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

bool F_ConfirmReplace(QWidget* parent, const QStringList& lstFiles) {
    constexpr int kNamesShown = 5;
    QStringList existing;
    for (const QString& file : lstFiles)
        if (QFileInfo(file).isFile()) existing << QDir::toNativeSeparators(file);
    if (existing.isEmpty()) return true;
    QString text = kOutputReplace;
    if (lstFiles.size() > 1) {
        QStringList names = existing.mid(0, kNamesShown);
        if (existing.size() > kNamesShown) names << QStringLiteral("ほか%1件").arg(existing.size() - kNamesShown);
        text = names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + text;
    }
    return F_MsgBox(parent, text, MsgIcon::Question, MsgButtons::YesNo, MsgResult::No) == MsgResult::Yes;
}
