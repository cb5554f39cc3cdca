/*
 * Runs login creation and database-access grants for the user screen. Every failure goes through
 * shown() so it is displayed and logged exactly once, and the session is always moved back to or
 * into gstrDBName before anything database-specific runs.
 */
#include "schema/screens/modCreateUSR_Shown.h"

#include "basics/modCommon.h"
#include "controls/DialogSeam.h"
#include "schema/modCreateUSR.h"
#include "services/modExeSQL_S.h"
#include "services/screens/modExeSQL_Shown.h"

namespace {

// Returns true on no failure. Otherwise the error box comes first, then the log entry with the
// number as text.
bool shown(QWidget* parent, const MaybeFailure& failure) {
    if (!failure) return true;
    S_ShowError(parent, failure->number, failure->description);
    S_WriteErrorLog(QString::number(failure->number), failure->description);
    return false;
}

}  // namespace

UserStep F_AddLogin(QWidget* parent, const QString& strLogin, const QString& strPassword, const QString& strDatabase) {
    const bool ok = shown(parent, F_RunAddLogin(strLogin, strPassword, strDatabase));
    // The return to gstrDBName runs even after a failed login. A failed login still outranks a
    // failed return.
    const bool back = S_ExecuteUse(gstrDBName);
    if (!ok) return UserStep::Failed;
    return back ? UserStep::Done : UserStep::NotInDatabase;
}

UserStep F_GrantDBAccess(QWidget* parent, const QString& strLogin, const QString& strUser) {
    // The grant runs only once the session is in gstrDBName.
    if (!S_ExecuteUse(gstrDBName)) return UserStep::NotInDatabase;
    return shown(parent, F_RunGrantDBAccess(strLogin, strUser)) ? UserStep::Done : UserStep::Failed;
}
