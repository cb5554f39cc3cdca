#pragma once
// The program's own files (settings, dictionary, SQL history, trace log) can
// hold connection details, statements and passwords: on POSIX systems they
// are made readable by their owner alone (files 0600, the folders the
// program makes for them 0700). On Windows these calls change nothing; the
// user's profile folders already keep other users out there.
#include "basics/modFailure.h"

#include <QByteArray>
#include <QString>

// Makes the folder 0700 when it is missing (its parent must be there); a
// folder already there is left as it is. True when it is there afterwards.
bool F_MakePrivateFolder(const QString& strFolder);
// The same, making missing parents too (each 0700).
bool F_MakePrivatePath(const QString& strFolder);
// Takes the group's and others' permissions from an existing file or folder
// (the owner's stay, so a read-only file stays read-only).
void S_TightenPermissions(const QString& strPath);
// Makes an empty 0600 file when there is none, else tightens the one there,
// so that a writer appending to it never leaves its text open to others.
void S_PreparePrivateFile(const QString& strFile);
// Replaces the file with bytes in one step: written beside it, then renamed
// over it, so a failed write leaves the old file whole. The new file is 0600
// (an old file's own owner permissions stay). The file error on failure.
MaybeFailure F_SaveFileAtomically(const QString& strFile, const QByteArray& bytes);
