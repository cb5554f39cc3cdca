#pragma once
// velvane-profile: the connection profiles of a settings file, read and
// written from the command line with the program's own settings-file code, so
// that scripts (run.sh) follow exactly the program's rules.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

// Runs one command (the arguments after the program name) and returns the
// exit code: 0 done, 1 failed, 2 not understood.
//   --settings FILE find NAME            "N found" for the profile named NAME,
//                                        else "N new" for the first unused one;
//                                        nothing and 1 when all are in use
//   --settings FILE get N KEY            the value of KEY in [DataBase_N]
//   --settings FILE set N KEY=VALUE...   sets each key of [DataBase_N] in turn
//   --settings FILE password N           reads a password with readPassword,
//                                        keeps it in the desktop's secret
//                                        store and sets Pass to its reference
// A password is never taken from the arguments, where every user of the
// machine can read it: Pass=VALUE is refused unless VALUE is empty or a
// reference ("keychain:ID"), and so is any argument after "password N".
// readPassword gives nullopt when no password could be read.
using PasswordReader = std::function<std::optional<QString>()>;
int F_ProfileCommand(const QStringList& args, QTextStream& out, QTextStream& err,
                     const PasswordReader& readPassword = {});
