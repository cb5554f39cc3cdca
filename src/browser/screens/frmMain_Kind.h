#pragma once
// What the main screen's kind selection decides: the captions of the kinds,
// the texts and enabled commands of each, and the list-view filler to run.
#include <QString>
#include <QStringList>
#include <array>

class clsListViewEX;

// The nine kinds in the order of cboKind; the index is the kind index.
QStringList F_KindCaptions();

struct typKindCommands {
    std::array<bool, 5> blnExe{};      // open, delete all rows, drop, alter, CREATE text
    bool blnColumnsAndOutput = false;  // column information, file output
    bool blnImportAndClone = false;
    bool blnRename = false;
};
typKindCommands F_KindCommands(int intKind);

struct typKindTexts {
    QString strSaveMenu;  // mnuFileSave
    QString strOpenMenu;  // mnuTableExe(0)
    QString strDropMenu;  // mnuTableExe(2)
    QString strSaveTip;   // cmdSave
    QString strOpenTip;   // cmdTableExe(0)
    QString strDropTip;   // cmdTableExe(2)
};
typKindTexts F_KindTexts(int intKind);

// The owner filter of an owner combo box text: "全ユーザ" stands for "*".
QString F_OwnerFilter(const QString& strUser);

// Rebuilds the list with the filler of the kind.
void S_DispKind(clsListViewEX& lv, int intKind, const QString& strOwner, bool blnSystem);
