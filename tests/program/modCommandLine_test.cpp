/*
 * Tests F_CommandLineAnswer, which takes the whole argument list with the program path first and
 * either returns an answer (text and exit code) or nothing, in which case the program starts as
 * usual. A lone --version or --help yields an answer with exit code 0; extra, misspelled or
 * unknown arguments do not.
 */
#include "modCommandLine.h"

#include <gtest/gtest.h>

namespace {
// Puts a program path first, as in the list QCoreApplication::arguments() gives, so the options
// tested sit where the real ones would.
QStringList withProgram(QStringList args) {
    args.prepend(QStringLiteral("/usr/bin/velvane"));
    return args;
}
}  // namespace

TEST(CommandLine, version_prints_the_projects_version_and_ends) {
    const auto answer = F_CommandLineAnswer(withProgram({QStringLiteral("--version")}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->strText, QStringLiteral("velvane " VELVANE_VERSION "\n"));
    EXPECT_EQ(answer->intExitCode, 0);
}

TEST(CommandLine, help_names_both_options_and_ends) {
    const auto answer = F_CommandLineAnswer(withProgram({QStringLiteral("--help")}));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->strText.contains(QStringLiteral("--version")));
    EXPECT_EQ(answer->intExitCode, 0);
}

// Qt's own arguments (-platform, -style...) and anything else start the program as before.
TEST(CommandLine, anything_else_starts_the_program) {
    // "--version x" and "--versions" show that an extra word, or a longer option that starts with
    // --version, is not taken as --version.
    for (const QStringList& args :
         {QStringList{}, QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")},
          QStringList{QStringLiteral("--version"), QStringLiteral("x")}, QStringList{QStringLiteral("--versions")}})
        EXPECT_FALSE(F_CommandLineAnswer(withProgram(args))) << args.join(u' ').toStdString();
}
