#pragma once
// The 30 connection profiles of the settings file, [DataBase_0] to
// [DataBase_29], read and written with their raw stored values.
#include "basics/modINI.h"

#include <QString>
#include <QStringList>
#include <optional>

inline const QString kNoProfileName = QString(12, QChar(0x2500));

struct typProfile {
    QString strName;
    QString strServer;
    QString strDB;
    QString strUser;
    QString strPass;       // as stored: "", a secret reference or the old encoding
    QString strLoginMode;  // "0" Windows authentication, anything else SQL Server
    // Encrypt and TrustServerCert: "1" on; older files without them read as off.
    QString strEncrypt = QStringLiteral("0");
    QString strTrustCert = QStringLiteral("0");
};

// The two encryption keys of a profile section.
inline const QString kKeyEncrypt = QStringLiteral("Encrypt");
inline const QString kKeyTrustCert = QStringLiteral("TrustServerCert");

QString F_ProfileSection(int intIndex);
// The list texts: each profile's Name, or the rule line when it has none.
QStringList F_ProfileNames();
typProfile F_ReadProfile(int intIndex);
// LoginMode as the fields take it: "0" when the key is missing.
QString F_ProfileLoginMode(int intIndex);
void S_WriteProfile(int intIndex, const typProfile& profile);
// Exchanges two profiles key by key.
void S_SwapProfiles(int intA, int intB);
// The Pass values of every profile except intExcept.
QStringList F_OtherPasses(int intExcept);

enum class LoginField { Name, Server, DB, User };
struct typLoginFields {
    QString strName;
    QString strServer;
    QString strDB;
    QString strUser;
    QString strPass;
    bool blnSqlAuth = false;
    bool blnEncrypt = false;
    bool blnTrustCert = false;
};
struct typFieldProblem {
    LoginField field;
    QString strMessage;
};
// The first missing field in the order the screen checks them; a connect
// needs no connection name.
std::optional<typFieldProblem> F_CheckLoginFields(const typLoginFields& fields, bool blnForSave);
