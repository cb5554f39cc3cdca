#include "basics/modAppPaths.h"

#include "basics/modCommon.h"

#include <QDir>

void S_SetAppPaths(const QString& strProgramFolder) {
    QString folder = QDir::fromNativeSeparators(strProgramFolder);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    gstrAppPath = folder;
    gstrIniPath = folder + QStringLiteral("VLVN_S.ini");
    gstrDicPath = folder + QStringLiteral("VLVN_S.dic");
}
