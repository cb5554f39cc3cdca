#pragma once
// Login completion and end of session. The login screen opens the
// connection and reads the default owner; these set the session globals.
#include <QString>
#include <memory>

class AdoConnection;

// The session's connection: set by a login, released by its end.
extern std::shared_ptr<AdoConnection> gcnDB;

// gstrServerDB as a path below gstrAppPath: a server with an instance part
// ("SV01\INST") names two folder levels, as it does on Windows; every level
// is made a file name by F_FileNamePart, so the path never leaves the base.
QString F_ServerDBPath();

// Makes gstrAppPath + gstrServerDB + "/" when missing (one level only).
// False when it does not exist and could not be made.
bool F_MakeServerFolder();

// Sets gcnDB, gstrDefaultOwner, gstrDBName, gstrServerDB (server "." database,
// as typed), the per-connection folder and gstrHistoryPath.
void S_CompleteLogin(std::shared_ptr<AdoConnection> cnDB, const QString& strDefaultOwner, const QString& strServer,
                     const QString& strDBName);

// Releases gcnDB; every other session global keeps its value until the next login.
void S_EndSession();
