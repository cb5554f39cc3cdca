#pragma once
// velvane-profile's password: one line from standard input, asked for on a
// terminal with its echo off, so it never shows on the screen, in the
// process list or in the shell's history.
#include <QString>
#include <optional>

// The first line of standard input without its line end; on a terminal,
// strPrompt is written to standard error first and the typing is not shown.
// nullopt when the input ended before anything was read.
std::optional<QString> F_ReadPassword(const QString& strPrompt);
