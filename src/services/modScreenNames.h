#pragma once
// The names under which screens register their openers (S_RegisterScreen),
// and what each is handed in its ScreenRequest. `parent` is always the
// screen that asks. "Model read" means the caller has just filled the shared
// table model for `object` (gblnIsTable set, S_ReadTableInfo, and for a view
// S_GetViewSource); "hides parent" means the caller has hidden the asking
// screen and the opened one shows it again when it closes.
//
//   frmMasterA   data search. object = owner.name; mode 0 table, 1 view.
//                The caller sets gblnIsTable and empties the model
//                (gintColumnMax = -1); the opener discards any earlier data
//                search instance, for a table the record editor's too, and
//                calls S_LoadForm(object). Hides parent.
//   frmAlter     table alteration. object = table; S_ShowForm(object). Hides parent.
//   frmDisplay   the "SQL文" window, modal. extra "text": the statement text;
//                extra "title": the caption, "" keeps "SQL文".
//   frmDesc      column information, modal. object; mode 0 table, 1 view;
//                model read; S_DispInfo.
//   frmOutputA   single-table output. object; mode 0 table, 1 view; extra
//                "where": the WHERE text ("" from the main screen); model
//                read; S_Init(object, where).
//   frmImport    import. object = table (mode 0); model read; S_Init(object).
//   frmCreateTBL table creation, modeless. mode 0 new table; mode 1 clone:
//                object = the source table, model read (gblnIsTable True),
//                S_TableClone. Hides parent.
//   frmCreateVW  view creation. Hides parent.
//   frmCreateIDX index creation. Hides parent.
//   frmCreateUSR user creation. Hides parent.
//   frmOutputZ   batch output, modal; parent stays visible.
//   frmExeSQL    SQL execution. Hides parent.
//   frmDicMst    column dictionary editor. Hides parent.
//   frmColumn    the column dialog, modal. extra "attr": the column definition
//                line to edit ("" for a new column); the registered line goes
//                to *answer, "attr" unchanged after cancel.
//   frmDicList   the column dictionary picker, modal. The chosen line goes to
//                *answer ("" when cancelled).
//   frmRename    the rename dialog, modal. object = owner.name; the new name
//                goes to *answer ("" when cancelled).
//
// A creation screen that adds a listed object refreshes the main screen's
// list without knowing its class:
//   QMetaObject::invokeMethod(parent, "S_RefreshList", Q_ARG(int, kind))
// with kind 0 after a table, 1 after a view, 2 after an index.
#include <QString>

inline const QString kScreenMasterA = QStringLiteral("frmMasterA");
inline const QString kScreenAlter = QStringLiteral("frmAlter");
inline const QString kScreenDisplay = QStringLiteral("frmDisplay");
inline const QString kScreenDesc = QStringLiteral("frmDesc");
inline const QString kScreenOutputA = QStringLiteral("frmOutputA");
inline const QString kScreenImport = QStringLiteral("frmImport");
inline const QString kScreenCreateTBL = QStringLiteral("frmCreateTBL");
inline const QString kScreenCreateVW = QStringLiteral("frmCreateVW");
inline const QString kScreenCreateIDX = QStringLiteral("frmCreateIDX");
inline const QString kScreenCreateUSR = QStringLiteral("frmCreateUSR");
inline const QString kScreenOutputZ = QStringLiteral("frmOutputZ");
inline const QString kScreenExeSQL = QStringLiteral("frmExeSQL");
inline const QString kScreenDicMst = QStringLiteral("frmDicMst");
inline const QString kScreenRename = QStringLiteral("frmRename");
inline const QString kScreenColumn = QStringLiteral("frmColumn");
inline const QString kScreenDicList = QStringLiteral("frmDicList");

// Keys of ScreenRequest::extra.
inline const QString kRequestText = QStringLiteral("text");
inline const QString kRequestTitle = QStringLiteral("title");
inline const QString kRequestWhere = QStringLiteral("where");
inline const QString kRequestAttr = QStringLiteral("attr");

// ScreenRequest::mode of frmMasterA, frmDesc, frmOutputA and frmImport, and of frmCreateTBL.
inline constexpr int kModeTable = 0;
inline constexpr int kModeView = 1;
inline constexpr int kModeNewTable = 0;
inline constexpr int kModeCloneTable = 1;
