#include "catalogue/modDBInfo_S.h"

#include "basics/modCommon.h"
#include "connection/AdoRecordset.h"

#include <exception>

QString F_GetCurrentUser() {
    try {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT CONVERT(NVARCHAR(128), USER_NAME())"), gstrConnect);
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
