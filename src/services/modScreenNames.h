/*
 * Ties each screen's registry key to the request type its opener accepts, so that registering and
 * opening through one constant must agree on that type. The registry itself stores only the key
 * text, which these constants hand over through an implicit conversion.
 */
#pragma once
// The names under which screens register their openers (S_RegisterScreen).
// Each name carries the type of the request its screen is handed
// (modScreenRequests.h, where each request says what the screen does with it).
#include "services/modScreenRequests.h"

#include <QString>

template <class Request>
struct ScreenName {
    QString name;
    // The implicit conversion lets the untyped functions, such as F_IsScreenAvailable and
    // S_UnregisterScreen, take a ScreenName directly.
    operator const QString&() const { return name; }
};

// The inline variables give one object for each name across every file that includes this header.
inline const ScreenName<MainRequest> kScreenMain{QStringLiteral("frmMain")};
// Several screens share ScreenRequest; for them the type only checks that nothing but a parent is
// handed over, and their distinct names keep them apart in the registry.
inline const ScreenName<ScreenRequest> kScreenOption{QStringLiteral("frmOption")};
inline const ScreenName<ScreenRequest> kScreenVersion{QStringLiteral("frmVersion")};
inline const ScreenName<SearchRequest> kScreenMasterA{QStringLiteral("frmMasterA")};
inline const ScreenName<RecordEditRequest> kScreenMasterB{QStringLiteral("frmMasterB")};
inline const ScreenName<DateTimeRequest> kScreenDateTime{QStringLiteral("frmDateTime")};
inline const ScreenName<AlterRequest> kScreenAlter{QStringLiteral("frmAlter")};
inline const ScreenName<DisplayRequest> kScreenDisplay{QStringLiteral("frmDisplay")};
inline const ScreenName<DescRequest> kScreenDesc{QStringLiteral("frmDesc")};
inline const ScreenName<OutputRequest> kScreenOutputA{QStringLiteral("frmOutputA")};
inline const ScreenName<ImportRequest> kScreenImport{QStringLiteral("frmImport")};
inline const ScreenName<CreateTableRequest> kScreenCreateTBL{QStringLiteral("frmCreateTBL")};
inline const ScreenName<ScreenRequest> kScreenCreateVW{QStringLiteral("frmCreateVW")};
inline const ScreenName<ScreenRequest> kScreenCreateIDX{QStringLiteral("frmCreateIDX")};
inline const ScreenName<ScreenRequest> kScreenCreateUSR{QStringLiteral("frmCreateUSR")};
inline const ScreenName<ScreenRequest> kScreenOutputZ{QStringLiteral("frmOutputZ")};
inline const ScreenName<ScreenRequest> kScreenExeSQL{QStringLiteral("frmExeSQL")};
inline const ScreenName<HistoryRequest> kScreenHistory{QStringLiteral("frmHistory")};
inline const ScreenName<TextCopyRequest> kScreenTextCopy{QStringLiteral("frmTextCopy")};
inline const ScreenName<ScreenRequest> kScreenDicMst{QStringLiteral("frmDicMst")};
inline const ScreenName<RenameRequest> kScreenRename{QStringLiteral("frmRename")};
inline const ScreenName<ColumnRequest> kScreenColumn{QStringLiteral("frmColumn")};
inline const ScreenName<DicListRequest> kScreenDicList{QStringLiteral("frmDicList")};
