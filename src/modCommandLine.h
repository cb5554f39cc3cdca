#pragma once
// The program takes no arguments of its own except those that answer on the
// terminal and end at once (for scripts and package checks), so they are
// looked at before any window system is touched.
#include <QString>
#include <QStringList>
#include <optional>

struct CommandLineAnswer {
    QString strText;  // for standard output
    int intExitCode = 0;
};

// The answer to "--version" or "--help" given as the only argument (after
// the program name); nullopt for anything else, which starts the program.
std::optional<CommandLineAnswer> F_CommandLineAnswer(const QStringList& args);
