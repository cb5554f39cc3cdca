#pragma once
// The [Option] keys of the settings file, read once at start-up. It sits
// above the settings file itself because a folder option is checked on disk.

// The [Option] keys into the option globals; folders that do not exist
// become the default folders of modAppPaths.h (all gstrAppPath beside the
// program). FILE_ENCODING other than "UTF-8" or "UTF-8 (BOM)" is "CP932".
void S_LoadOption();
