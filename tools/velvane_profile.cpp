/*
 * Hands the arguments after the program name to the profile command, with stdout, stderr and a
 * password prompt, and exits with its result.
 */
#include "modPasswordInput.h"
#include "modProfileCommand.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The lambda prompts for the password only if and when the command calls it.
    return F_ProfileCommand(QCoreApplication::arguments().mid(1), out, err,
                            [] { return F_ReadPassword(QStringLiteral("Password: ")); });
}
