/*
 * Picks the terminal-only answers for --version and --help, with the version text built from
 * VELVANE_VERSION at compile time.
 */
#include "modCommandLine.h"

std::optional<CommandLineAnswer> F_CommandLineAnswer(const QStringList& args) {
    // Only exactly one argument gets an answer. For example, "velvane --help -v" has three entries
    // and starts the program.
    if (args.size() != 2) return std::nullopt;
    if (args[1] == QLatin1String("--version"))
        return CommandLineAnswer{QStringLiteral("velvane " VELVANE_VERSION "\n"), 0};
    if (args[1] == QLatin1String("--help"))
        return CommandLineAnswer{QStringLiteral("usage: velvane [--version | --help]\n"
                                                "Starts Velvane, the SQL Server maintenance tool, at its login "
                                                "screen.\n"
                                                "  --version  print the version and end\n"
                                                "  --help     print this text and end\n"),
                                 0};
    return std::nullopt;
}
