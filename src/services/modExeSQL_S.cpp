/*
 * Runs statements on gcnDB and turns each AdoError into a returned failure, so callers never see
 * an exception. A missing or closed connection is reported the same way as a failed statement.
 */
#include "services/modExeSQL_S.h"

#include "basics/modCommon.h"
#include "basics/modIdentifiers.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "services/modSession.h"

namespace {

AdoError noConnection() { return AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。")); }

}  // namespace

Outcome<long> F_RunSQL(const QString& strSQL) {
    try {
        // Throwing here lets a missing connection share the catch below with statement errors.
        if (!gcnDB || !gcnDB->IsOpen()) throw noConnection();
        long lngRecords = 0;
        gcnDB->Execute(strSQL, &lngRecords);
        return lngRecords;
    } catch (const AdoError& error) { return error.failure(); }
}

// The name passes through F_AddBracket before USE is put in front of it.
QString F_UseSQL(const QString& strDBName) { return QStringLiteral("USE ") + F_AddBracket(strDBName); }

MaybeFailure F_RunUse(const QString& strDBName) {
    try {
        if (!gcnDB || !gcnDB->IsOpen()) throw noConnection();
        gcnDB->Execute(F_UseSQL(strDBName));
        return std::nullopt;
    } catch (const AdoError& error) { return error.failure(); }
}
