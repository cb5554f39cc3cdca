#include "output/screens/modOthers_S_ReportShown.h"

#include "basics/modCommon.h"
#include "controls/DialogSeam.h"

#include <QDir>
#include <QFileInfo>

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
            if (result.failure) S_ShowError(parent, result.failure->number, result.failure->description);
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
