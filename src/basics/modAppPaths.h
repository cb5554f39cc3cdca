#pragma once
#include <QString>

// Sets gstrAppPath (always ending in "/"), gstrIniPath and gstrDicPath from
// the program folder; a folder that already ends in "/" (a root) keeps a
// single separator.
void S_SetAppPaths(const QString& strProgramFolder);
