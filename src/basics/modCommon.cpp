/*
 * Defines the session globals declared in modCommon.h. Each string starts empty and each flag
 * false, except gstrDBKind, which starts as "S".
 */
#include "basics/modCommon.h"

QString gstrTitle;
QString gstrDBKind = QStringLiteral("S");
QString gstrAppPath;
QString gstrIniPath;
QString gstrDicPath;
QString gstrHistoryPath;
QString gstrConnect;
QString gstrDefaultOwner;
QString gstrDBName;
QString gstrServerDB;
QString gstrAdoVersion;

bool gblnNoMsg = false;
bool gblnComma = false;
bool gblnTrace = false;
bool gblnSavePos = false;
QString gstrPathA;
QString gstrPathB;
QString gstrPathC;
QString gstrPathD;
bool gblnRunning = false;
