#pragma once
// The SQL history of the current connection: the last 20 statements that ran
// without error, newest first, kept in memory for the login and in the file
// gstrHistoryPath between logins (code page 932, entries each followed by the
// line "[NEXT HISTORY]").
#include <QString>
#include <array>

inline constexpr int kHistorySlots = 20;
inline const QString kHistorySeparator = QStringLiteral("[NEXT HISTORY]");

extern std::array<QString, kHistorySlots> gstrHistory;  // slot 0 is the newest
extern int gintHistoryMax;                              // last used slot, -1 when empty
// Set by adding and deleting, cleared by loading and saving: only a history
// the person changed is written, so that a file that failed to load, or
// whose first entry is blank, is never replaced by what little was read.
extern bool gblnHistoryChanged;

// Spaces trimmed at both ends, every CR LF one space, upper-cased.
QString F_HistoryKey(const QString& strSQL);
// The first slot holding the same key, -1 when none does.
int F_FindHistory(const QString& strSQL);
// Puts the text, its passwords masked (modSqlSecrets.h), in slot 0; an entry
// with the same key moves up instead of doubling, and the oldest falls out
// when all 20 entries are used.
void S_AddHistory(const QString& strRunSQL);
// Removes one slot; the later ones move up.
void S_DeleteHistory(int intIndex);

// Replaces the history by the file's entries, their passwords masked; a
// missing or unreadable file gives an empty history without a word.
void S_LoadHistory();
// Writes the history to the file when it changed since it was loaded (an
// emptied history empties the file), replacing the file in one step, 0600;
// write errors are not reported and leave the old file whole.
void S_SaveHistory();

// The file's text split into the entries; returns the last used slot.
int F_ParseHistory(const QString& strText, std::array<QString, kHistorySlots>& entries);
// The text the file gets (without the final CR LF the writer adds); "" when
// no slot holds anything.
QString F_HistoryFileText(const std::array<QString, kHistorySlots>& entries, int intMax);
