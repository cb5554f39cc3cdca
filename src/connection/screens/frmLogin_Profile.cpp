/*
 * Reads and writes the connection profiles, one settings-file section per index, key by key
 * through readKey and F_WriteIni, and checks the login fields before a save or a connect. kKeys
 * lists the keys in typProfile's member order, which both S_WriteProfile and F_ReadProfile depend
 * on. Values go in and out as stored strings; the screen turns them into boxes and ticks.
 */
#include "connection/screens/frmLogin_Profile.h"

#include "basics/clsString.h"
#include "basics/modCommon.h"
#include "basics/modINI.h"

#include <array>

namespace {
// Position matters: index 0 is Name, 4 is Pass and 5 is LoginMode, as the functions below take
// them.
const std::array<QString, 8> kKeys = {
    QStringLiteral("Name"), QStringLiteral("Server"),    QStringLiteral("DB"), QStringLiteral("User"),
    QStringLiteral("Pass"), QStringLiteral("LoginMode"), kKeyEncrypt,          kKeyTrustCert};

QString readKey(int intIndex, const QString& strKey, const QString& strDefault = QString()) {
    return F_ReadIni(F_ProfileSection(intIndex), strKey, strDefault, gstrIniPath);
}
}  // namespace

QStringList F_ProfileNames() {
    QStringList names;
    for (int i = 0; i < kProfileCount; ++i) {
        // Both a missing Name and an empty one give the rule line.
        const QString name = readKey(i, kKeys[0], kNoProfileName);
        names << (name.isEmpty() ? kNoProfileName : name);
    }
    return names;
}

typProfile F_ReadProfile(int intIndex) {
    // Missing keys read as "", except Encrypt and TrustServerCert, which read as "0"; LoginMode
    // stays "" here, unlike in F_ProfileLoginMode.
    return {readKey(intIndex, kKeys[0]),
            readKey(intIndex, kKeys[1]),
            readKey(intIndex, kKeys[2]),
            readKey(intIndex, kKeys[3]),
            readKey(intIndex, kKeys[4]),
            readKey(intIndex, kKeys[5]),
            readKey(intIndex, kKeys[6], QStringLiteral("0")),
            readKey(intIndex, kKeys[7], QStringLiteral("0"))};
}

QString F_ProfileLoginMode(int intIndex) { return readKey(intIndex, kKeys[5], QStringLiteral("0")); }

void S_WriteProfile(int intIndex, const typProfile& profile) {
    const std::array<QString, 8> values = {profile.strName,    profile.strServer,   profile.strDB,
                                           profile.strUser,    profile.strPass,     profile.strLoginMode,
                                           profile.strEncrypt, profile.strTrustCert};
    for (size_t k = 0; k < kKeys.size(); ++k) F_WriteIni(F_ProfileSection(intIndex), kKeys[k], values[k], gstrIniPath);
}

void S_SwapProfiles(int intA, int intB) {
    for (const QString& key : kKeys) {
        // Both values are read before either write, so each key swaps without a temporary; a key
        // missing on one side is written to the other as "".
        const QString a = readKey(intA, key);
        const QString b = readKey(intB, key);
        F_WriteIni(F_ProfileSection(intA), key, b, gstrIniPath);
        F_WriteIni(F_ProfileSection(intB), key, a, gstrIniPath);
    }
}

QStringList F_OtherPasses(int intExcept) {
    QStringList passes;
    // An intExcept of -1 or out of range leaves no profile out.
    for (int i = 0; i < kProfileCount; ++i)
        if (i != intExcept) passes << readKey(i, kKeys[4]);
    return passes;
}

std::optional<typFieldProblem> F_CheckLoginFields(const typLoginFields& fields, bool blnForSave) {
    // Checked in screen order and the first failure wins: a connect with empty Name and Server
    // reports Server. User is needed only for SQL Server authentication.
    if (blnForSave && trimSpaces(fields.strName).isEmpty())
        return typFieldProblem{LoginField::Name, QStringLiteral("接続名が未入力です！")};
    if (trimSpaces(fields.strServer).isEmpty())
        return typFieldProblem{LoginField::Server, QStringLiteral("サーバー名が未入力です！")};
    if (trimSpaces(fields.strDB).isEmpty())
        return typFieldProblem{LoginField::DB, QStringLiteral("データベース名が未入力です！")};
    if (fields.blnSqlAuth && trimSpaces(fields.strUser).isEmpty())
        return typFieldProblem{LoginField::User, QStringLiteral("ユーザー名が未入力です！")};
    return std::nullopt;
}
