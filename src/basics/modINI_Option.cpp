/*
 * Loads the [Option] keys into program-wide globals, reading the settings file once per key
 * through F_ReadIni, so a missing or unreadable file leaves every option at its default.
 */
#include "basics/modINI_Option.h"

#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "basics/modPathExists.h"

TextEncoding gFileEncoding;

namespace {

// A stored value that is not an existing folder, including an empty one, is replaced by the
// default, which itself is not checked.
QString loadOptionFolder(const QString& key, const QString& strDefault) {
    const QString folder = F_ReadIni(kIniSectionOption, key, strDefault, gstrIniPath);
    return F_PathIsFolder(folder) ? folder : strDefault;
}

}  // namespace

void S_LoadOption() {
    gblnNoMsg = F_ReadIni(kIniSectionOption, QStringLiteral("NOMSG"), QStringLiteral("FALSE"), gstrIniPath) ==
                QLatin1String("TRUE");
    gblnComma = F_ReadIni(kIniSectionOption, QStringLiteral("COMMA"), QStringLiteral("FALSE"), gstrIniPath) ==
                QLatin1String("TRUE");
    gblnTrace = F_ReadIni(kIniSectionOption, QStringLiteral("TRACE"), QStringLiteral("FALSE"), gstrIniPath) ==
                QLatin1String("TRUE");
    // Unlike the three flags above, which are on only for exactly "TRUE", SAVEP is on for any
    // stored text other than exactly "FALSE", such as "1" or "true". A missing key reads as
    // "FALSE" and so stays off.
    gblnSavePos = F_ReadIni(kIniSectionOption, QStringLiteral("SAVEP"), QStringLiteral("FALSE"), gstrIniPath) !=
                  QLatin1String("FALSE");
    gstrPathA = loadOptionFolder(QStringLiteral("PATHA"), F_OutputFolder());
    gstrPathB = loadOptionFolder(QStringLiteral("PATHB"), F_OutputFolder());
    gstrPathC = loadOptionFolder(QStringLiteral("PATHC"), F_StateFolder());
    gstrPathD = loadOptionFolder(QStringLiteral("PATHD"), F_StateFolder());
    // A missing key reads as an empty string. When F_FromSettingText gives no encoding, the
    // default-constructed TextEncoding is used.
    gFileEncoding =
        TextEncoding::F_FromSettingText(F_ReadIni(kIniSectionOption, kIniKeyFileEncoding, QString(), gstrIniPath))
            .value_or(TextEncoding());
}
