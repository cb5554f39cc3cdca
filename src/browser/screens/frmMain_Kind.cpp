/*
 * Maps a kind index, in the order of F_KindCaptions (table, view, index, constraint, procedure,
 * function, package, package body, trigger), to its enabled commands, menu and tip texts, and list
 * filler. Every function takes the raw combo index, which frmMain compares with ObjectKind values.
 * Out-of-range indices fall to the defaults: no kind word in the texts, only drop and CREATE text
 * enabled, and no list fill.
 */
#include "browser/screens/frmMain_Kind.h"

#include "catalogue/screens/modDBInfo_S_Fill.h"

QStringList F_KindCaptions() {
    return {QStringLiteral("テーブル"),   QStringLiteral("ビュー"),           QStringLiteral("インデックス"),
            QStringLiteral("制約"),       QStringLiteral("プロシージャ"),     QStringLiteral("ファンクション"),
            QStringLiteral("パッケージ"), QStringLiteral("パッケージボディ"), QStringLiteral("トリガー")};
}

typKindCommands F_KindCommands(int intKind) {
    switch (intKind) {
        case 0:
            // Fields in order: open, delete all rows, drop, alter, CREATE text; then
            // columns/output, import/clone, rename. Tables get every command.
            return {{true, true, true, true, true}, true, true, true};
        case 1:
            // Views: open, drop and CREATE text, plus column information, output and rename, but
            // no import or clone.
            return {{true, false, true, false, true}, true, false, true};
        case 2:
            return {{true, false, true, false, true}, false, false, false};
        case 3:
            return {{true, false, true, false, false}, false, false, false};
        case 4:
        case 5:
            // Procedures and functions can be dropped, shown as CREATE text and renamed; they
            // cannot be opened.
            return {{false, false, true, false, true}, false, false, true};
        default:
            // Packages, package bodies, triggers and any other index: only drop and CREATE text.
            return {{false, false, true, false, true}, false, false, false};
    }
}

typKindTexts F_KindTexts(int intKind) {
    // QStringList::value returns an empty string for an index out of range, so the texts then
    // start without a kind word.
    const QString kind = F_KindCaptions().value(intKind);
    typKindTexts texts;
    texts.strSaveMenu = kind + QStringLiteral("一覧ファイル出力(&S)");
    texts.strDropMenu = kind + QStringLiteral("を削除(&D)");
    texts.strSaveTip = kind + QStringLiteral("一覧をファイルに保存します");
    texts.strDropTip = kind + QStringLiteral("を削除します");
    // Indexes and constraints open an information text; every other kind opens the data-edit
    // screen.
    switch (intKind) {
        case 2:
            texts.strOpenMenu = QStringLiteral("インデックス情報を開く(&O)");
            texts.strOpenTip = QStringLiteral("インデックス情報を開きます");
            break;
        case 3:
            texts.strOpenMenu = QStringLiteral("制約情報を開く(&O)");
            texts.strOpenTip = QStringLiteral("制約情報を開きます");
            break;
        default:
            texts.strOpenMenu = QStringLiteral("データ編集前画面を開く(&O)");
            texts.strOpenTip = QStringLiteral("データ編集前画面を開きます");
            break;
    }
    return texts;
}

// The all-users entry becomes the "*" wildcard; any other owner name is passed through unchanged.
QString F_OwnerFilter(const QString& strUser) { return strUser == kAllUsers ? QStringLiteral("*") : strUser; }

void S_DispKind(clsListViewEX& lv, int intKind, const QString& strOwner, bool blnSystem) {
    switch (intKind) {
        case 0:
            S_DispTables(lv, strOwner, blnSystem);
            break;
        case 1:
            S_DispViews(lv, strOwner, blnSystem);
            break;
        case 2:
            S_DispIndexes(lv, strOwner, blnSystem);
            break;
        case 3:
            S_DispConstraints(lv, strOwner, blnSystem);
            break;
        case 4:
            S_DispProcedures(lv, strOwner, blnSystem);
            break;
        case 5:
            // Functions and both package kinds share one filler and are told apart by the type
            // code string.
            S_DispFunctions(lv, QStringLiteral("FUNCT"), strOwner, blnSystem);
            break;
        case 6:
            S_DispFunctions(lv, QStringLiteral("PKGHD"), strOwner, blnSystem);
            break;
        case 7:
            S_DispFunctions(lv, QStringLiteral("PKGBD"), strOwner, blnSystem);
            break;
        case 8:
            S_DispTriggers(lv, strOwner, blnSystem);
            break;
        default:
            break;
    }
}
