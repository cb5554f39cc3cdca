/*
 * Asks the server for the current database user name with a one-row query, on the given connection
 * or else on gstrConnect, and returns an empty string when the query throws, yields no row or
 * gives a null value.
 */
#include "catalogue/modDBInfo_S.h"

#include "basics/modCommon.h"
#include "connection/AdoRecordset.h"

#include <exception>

QString F_GetCurrentUser(const AdoConnection* connection) {
    try {
        AdoRecordset rs;
        const QString sql = QStringLiteral("SELECT CONVERT(NVARCHAR(128), USER_NAME())");
        if (connection)
            rs.Open(sql, *connection);
        else
            rs.Open(sql, gstrConnect);
        QString user;
        if (!rs.IsBOF() && !rs.IsEOF()) {
            rs.MoveFirst();
            const QVariant value = rs.Value(0);
            if (!value.isNull()) user = value.toString();
        }
        rs.Close();
        return user;
    } catch (const std::exception&) { return {}; }
}
