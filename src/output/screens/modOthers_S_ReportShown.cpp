/*
 * Turns a writer's OutputResult into the one message a screen shows when a run ends, and asks
 * before output replaces existing files.
 */
#include "output/screens/modOthers_S_ReportShown.h"

#include "basics/modCommon.h"
#include "controls/DialogSeam.h"

#include <QDir>
#include <QFileInfo>

void S_ReportOutput(QWidget* parent, const OutputResult& result) {
    // Cut cells are checked before the end kind, so their warning appears even under gblnNoMsg and
    // replaces the usual end message; query and write failures are left to their own boxes below.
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
    QStringList existing;
    for (const QString& file : lstFiles)
        if (QFileInfo(file).isFile()) existing << QDir::toNativeSeparators(file);
    // With no target already on disk there is nothing to replace, so no question is asked.
    if (existing.isEmpty()) return true;
    // A single target gets the plain question; the counted, scrolling list is used only when
    // several targets were given.
    if (lstFiles.size() == 1)
        return F_MsgBox(parent, kOutputReplace, MsgIcon::Question, MsgButtons::YesNo, MsgResult::No) == MsgResult::Yes;
    // Every file that would be replaced is named, in a list that scrolls.
    return dialogs().listMessage(parent, QStringLiteral("%1件の").arg(existing.size()) + kOutputReplace, existing,
                                 MsgIcon::Question, MsgButtons::YesNo, MsgResult::No) == MsgResult::Yes;
}
