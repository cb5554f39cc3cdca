#pragma once
// The [Option] keys of the settings file, read once at start-up. It sits
// above the settings file itself because a folder option is checked on disk.
#include "basics/TextEncoding.h"

#include <QString>

inline const QString kIniKeyFileEncoding = QStringLiteral("FILE_ENCODING");

// The encoding of the files written for and read from the user (FILE_ENCODING).
extern TextEncoding gFileEncoding;

// The [Option] keys into the option globals; folders that do not exist
// become the default folders of modAppPaths.h (all gstrAppPath beside the
// program). FILE_ENCODING other than "UTF-8" or "UTF-8 (BOM)" is "CP932".
void S_LoadOption();
