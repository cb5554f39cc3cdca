/*
 * Reads one line of standard input as a password, with terminal echo switched off only while that
 * line is read. NoEcho restores the terminal's mode when its scope ends. The prompt goes to
 * standard error, and only when input is a terminal, so piped input stays silent and standard
 * output stays free for results.
 */
#include "modPasswordInput.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Turns the terminal's echo off for as long as it lives; nothing when
// standard input is not a terminal.
class NoEcho {
public:
    NoEcho() {
#ifdef _WIN32
        m_handle = GetStdHandle(STD_INPUT_HANDLE);
        m_active = _isatty(_fileno(stdin)) && GetConsoleMode(m_handle, &m_mode) &&
                   SetConsoleMode(m_handle, m_mode & ~DWORD(ENABLE_ECHO_INPUT));
#else
        // The saved mode in m_mode is what the destructor puts back. m_active stays false when
        // input is not a terminal, so nothing is restored then.
        m_active = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_mode) == 0;
        if (m_active) {
            termios quiet = m_mode;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards input already typed but not yet read, so keys pressed before
            // the prompt do not become part of the password.
            m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    ~NoEcho() {
        if (!m_active) return;
#ifdef _WIN32
        SetConsoleMode(m_handle, m_mode);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_mode);
#endif
        // The Enter key typed was not echoed either.
        std::fputs("\n", stderr);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

    static bool onTerminal() {
#ifdef _WIN32
        return _isatty(_fileno(stdin));
#else
        return isatty(STDIN_FILENO);
#endif
    }

private:
    bool m_active = false;
#ifdef _WIN32
    HANDLE m_handle = nullptr;
    DWORD m_mode = 0;
#else
    termios m_mode{};
#endif
};

}  // namespace

std::optional<QString> F_ReadPassword(const QString& strPrompt) {
    if (NoEcho::onTerminal()) {
        std::fputs(strPrompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    std::string line;
    {
        const NoEcho quiet;
        // nullopt only when nothing at all was read. A last line without a line end still counts
        // as input.
        if (!std::getline(std::cin, line) && line.empty()) return std::nullopt;
    }
    // getline removes only the newline, so a CR LF ending leaves a CR here to drop.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}
