/*
 * Holds the session connection and derives the connection's folder and history file from the
 * server and database names. S_CompleteLogin sets gstrServerDB before it calls F_MakeServerFolder,
 * because that function and F_ServerDBPath both read it.
 */
#include "services/modSession.h"

#include "basics/modCommon.h"
#include "basics/modFileName.h"
#include "basics/modPrivateFiles.h"
#include "connection/AdoConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

std::shared_ptr<AdoConnection> gcnDB;

QString F_ServerDBPath() {
    // Each level is a file name of its own: a database named "../x" or "/tmp/x"
    // stays one folder below the base.
    QStringList levels = gstrServerDB.split(QLatin1Char('\\'));
    // Splitting on backslash first keeps "SV01\INST" as two levels, and each level is then reduced
    // on its own.
    for (QString& level : levels) level = F_FileNamePart(level);
    return levels.join(QLatin1Char('/'));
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
    // For example, server SV01\INST and database Sales give "SV01\INST.Sales", which
    // F_ServerDBPath turns into the levels SV01 and INST.Sales.
    gstrServerDB = strServer + QLatin1Char('.') + strDBName;
    // When the folder cannot be made, the history file is named after it rather than placed in it,
    // for example SV01/INST.Sales.dat.
    if (F_MakeServerFolder())
        gstrHistoryPath = gstrAppPath + F_ServerDBPath() + QStringLiteral("/History.dat");
    else
        gstrHistoryPath = gstrAppPath + F_ServerDBPath() + QStringLiteral(".dat");
}

void S_EndSession() { gcnDB.reset(); }
