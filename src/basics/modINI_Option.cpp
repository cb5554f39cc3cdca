#include "basics/modINI_Option.h"

#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "basics/modPathExists.h"

namespace {

QString loadOptionFolder(const QString& key) {
    const QString folder = F_ReadIni(kIniSectionOption, key, gstrAppPath, gstrIniPath);
    return F_PathIsFolder(folder) ? folder : gstrAppPath;
}

}  // namespace

void S_LoadOption() {
    gblnNoMsg = F_ReadIni(kIniSectionOption, QStringLiteral("NOMSG"), QStringLiteral("FALSE"), gstrIniPath) ==
                QLatin1String("TRUE");
    gblnComma = F_ReadIni(kIniSectionOption, QStringLiteral("COMMA"), QStringLiteral("FALSE"), gstrIniPath) ==
                QLatin1String("TRUE");
    gblnTrace = F_ReadIni(kIniSectionOption, QStringLiteral("TRACE"), QStringLiteral("FALSE"), gstrIniPath) ==
                QLatin1String("TRUE");
    gblnSavePos = F_ReadIni(kIniSectionOption, QStringLiteral("SAVEP"), QStringLiteral("FALSE"), gstrIniPath) !=
                  QLatin1String("FALSE");
    gstrPathA = loadOptionFolder(QStringLiteral("PATHA"));
    gstrPathB = loadOptionFolder(QStringLiteral("PATHB"));
    gstrPathC = loadOptionFolder(QStringLiteral("PATHC"));
    gstrPathD = loadOptionFolder(QStringLiteral("PATHD"));
}
