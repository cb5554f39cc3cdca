#include "services/modSession.h"

#include "basics/modCommon.h"
#include "basics/modPrivateFiles.h"
#include "connection/AdoConnection.h"

std::shared_ptr<AdoConnection> gcnDB;

QString F_ServerDBPath() {
    QString path = gstrServerDB;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

bool F_MakeServerFolder() {
    const QString folder = gstrAppPath + F_ServerDBPath() + QLatin1Char('/');
    return F_MakePrivateFolder(folder);
}

void S_CompleteLogin(std::shared_ptr<AdoConnection> cnDB, const QString& strDefaultOwner, const QString& strServer,
                     const QString& strDBName) {
    gcnDB = std::move(cnDB);
    gstrDefaultOwner = strDefaultOwner;
    gstrDBName = strDBName;
    gstrServerDB = strServer + QLatin1Char('.') + strDBName;
    if (F_MakeServerFolder())
        gstrHistoryPath = gstrAppPath + F_ServerDBPath() + QStringLiteral("/History.dat");
    else
        gstrHistoryPath = gstrAppPath + F_ServerDBPath() + QStringLiteral(".dat");
}

void S_EndSession() { gcnDB.reset(); }
