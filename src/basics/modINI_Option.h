#pragma once
// The [Option] keys of the settings file, read once at start-up. It sits
// above the settings file itself because a folder option is checked on disk.

// The [Option] keys into the option globals; folders that do not exist
// become gstrAppPath.
void S_LoadOption();
