#pragma once
// Session globals shared by every screen. They live for the whole run; a new
// login replaces the login-time values, a logout releases only the session connection.
#include <QString>

extern QString gstrTitle;
extern QString gstrDBKind;
extern QString gstrAppPath;  // the settings folder (modAppPaths.h: the program folder unless installed), ending in "/"
extern QString gstrIniPath;
extern QString gstrDicPath;
extern QString gstrHistoryPath;
extern QString gstrConnect;
extern QString gstrDefaultOwner;
extern QString gstrDBName;
extern QString gstrServerDB;
extern QString gstrAdoVersion;

extern bool gblnNoMsg;
extern bool gblnComma;
extern bool gblnTrace;
extern bool gblnSavePos;
extern QString gstrPathA;
extern QString gstrPathB;
extern QString gstrPathC;
extern QString gstrPathD;
extern bool gblnRunning;

inline const QString kProductTitle = QStringLiteral("Velvane for SQL Server(MSDE)");
