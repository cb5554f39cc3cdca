#pragma once
// Object names travel as owner.name texts; statements write them as
// [owner].[name] and columns as [column]. Brackets and double quotes inside a
// name cannot be represented, so they are removed rather than escaped.
#include <QString>

// [text] with every '"', '[' and ']' removed.
QString F_AddBracket(const QString& strName);
// owner.name -> [owner].[name] (split at the first "."), bare name -> [name].
QString F_AddOwnerBracket(const QString& strName);
// Without a "." the owner is "" and the name is strName unchanged (quotes kept).
void S_SplitOwnerName(const QString& strName, QString& strOwner, QString& strObject);
// "A, B, C" -> "[A], [B], [C]"; a comma without a following space is no separator.
QString F_AddBracketList(const QString& strList);
// The text after the first ".", or the whole text.
QString F_GetObjectName(const QString& strName);
// Mode 0: "×" for "NOT NULL" or "×"; mode 1: "○" for "UNIQUE" or "○"; else "".
QString F_NormalizeMark(const QString& strText, int intMode);
