/*
 * Parses the velvane-profile arguments and dispatches to find, get, set or password, all of which
 * read and write profiles through the shared INI helpers. Argument checks and password refusals
 * run before any write, so exit code 2 never leaves a change behind; 1 marks a failure while
 * running. The password path stores the secret first, writes only its reference into Pass, and
 * then hands the old value to S_ReleasePass together with every profile's current Pass.
 */
#include "modProfileCommand.h"

#include "basics/modINI.h"
#include "connection/modPassword.h"

namespace {

const QString kUsage = QStringLiteral(
    "usage: velvane-profile --settings FILE find NAME\n"
    "       velvane-profile --settings FILE get N KEY\n"
    "       velvane-profile --settings FILE set N KEY=VALUE...\n"
    "       velvane-profile --settings FILE password N   (the password on standard input or at the prompt)\n");
const QString kPassKey = QStringLiteral("Pass");

// How to hand a password over instead, for the message that refuses one.
QString passwordHint(const QString& strFile, int intIndex) {
    return QStringLiteral(
               "a password is not taken from the command line, where other users can read it; give it on "
               "standard input or type it at the prompt:\n  velvane-profile --settings ") +
           strFile + QStringLiteral(" password ") + QString::number(intIndex) + u'\n';
}

// True for a Pass key in any letter case whose value is neither empty nor a secret-store
// reference, meaning literal password text.
bool carriesPassword(const QString& strKey, const QString& strValue) {
    return strKey.compare(kPassKey, Qt::CaseInsensitive) == 0 && !strValue.isEmpty() && !F_IsPassReference(strValue);
}

QString readName(int intIndex, const QString& strFile) {
    return F_ReadIni(F_ProfileSection(intIndex), QStringLiteral("Name"), QString(), strFile);
}

// Two passes, so an exact name match wins over any unused slot. For profiles named A, empty and B,
// finding B prints "2 found", not "1 new".
int find(const QString& strName, const QString& strFile, QTextStream& out) {
    for (int i = 0; i < kProfileCount; ++i) {
        if (readName(i, strFile) == strName) {
            out << i << " found\n";
            return 0;
        }
    }
    // A profile without a name is shown as unused on the login screen.
    for (int i = 0; i < kProfileCount; ++i) {
        if (readName(i, strFile).isEmpty()) {
            out << i << " new\n";
            return 0;
        }
    }
    return 1;
}

int set(int intIndex, const QStringList& assignments, const QString& strFile, QTextStream& err) {
    // Checked before anything is written, so a refused command changes nothing.
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        // 0 rejects "=x", whose key would be empty, and -1 rejects text with no equals sign. Only
        // the first = splits, so Server=a=b sets Server to "a=b".
        if (equals <= 0) {
            err << "not KEY=VALUE: " << assignment << "\n" << kUsage;
            return 2;
        }
        if (carriesPassword(assignment.left(equals), assignment.mid(equals + 1))) {
            err << passwordHint(strFile, intIndex);
            return 2;
        }
    }
    // Writes one key at a time. A failure stops the loop with the earlier keys already written.
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (!F_WriteIni(F_ProfileSection(intIndex), assignment.left(equals), assignment.mid(equals + 1), strFile)) {
            err << "could not write " << assignment.left(equals) << " to " << strFile << "\n";
            return 1;
        }
    }
    return 0;
}

int setPassword(int intIndex, const QString& strFile, QTextStream& err, const PasswordReader& readPassword) {
    const std::optional<QString> password = readPassword ? readPassword() : std::nullopt;
    if (!password) {
        err << "no password was read\n";
        return 1;
    }
    // The secret goes to the store before the file is touched, so a missing store leaves the
    // settings file unchanged.
    const PassSaveResult saved = F_SavePass(*password);
    if (saved.blnStoreMissing) {
        err << "no secret store took the password; nothing was written\n";
        return 1;
    }
    const QString section = F_ProfileSection(intIndex);
    // Read before the overwrite, since afterwards only the new reference would remain in the file.
    const QString old = F_ReadIni(section, kPassKey, QString(), strFile);
    if (!F_WriteIni(section, kPassKey, saved.strStored, strFile)) {
        // Hands the just-saved reference back to the store with an empty list of references in
        // use, because the file never recorded it.
        S_ReleasePass(saved.strStored, {});
        err << "could not write Pass to " << strFile << "\n";
        return 1;
    }
    QStringList stillUsed;
    // Collected after the write, so the list holds the new reference and every other profile's
    // Pass alongside the old value being released.
    for (int i = 0; i < kProfileCount; ++i) stillUsed << F_ReadIni(F_ProfileSection(i), kPassKey, QString(), strFile);
    S_ReleasePass(old, stillUsed);
    return 0;
}

}  // namespace

int F_ProfileCommand(const QStringList& args, QTextStream& out, QTextStream& err, const PasswordReader& readPassword) {
    // At least four arguments: --settings, FILE, the command and its first operand, whether NAME
    // or N.
    if (args.size() < 4 || args[0] != QStringLiteral("--settings") || args[1].isEmpty()) {
        err << kUsage;
        return 2;
    }
    const QString& file = args[1];
    const QString& command = args[2];
    // find takes a name rather than an index, so it is dispatched before the number check.
    if (command == QStringLiteral("find") && args.size() == 4) return find(args[3], file, out);

    bool blnNumber = false;
    // toInt fails on "x" and on an empty string. Numbers outside 0 to kProfileCount - 1, such as
    // -1, are refused on the next line.
    const int index = args[3].toInt(&blnNumber);
    if (!blnNumber || index < 0 || index >= kProfileCount) {
        err << "no profile " << args[3] << ": profiles are 0 to " << kProfileCount - 1 << "\n";
        return 2;
    }
    if (command == QStringLiteral("get") && args.size() == 5) {
        out << F_ReadIni(F_ProfileSection(index), args[4], QString(), file) << "\n";
        return 0;
    }
    if (command == QStringLiteral("set") && args.size() >= 5) return set(index, args.mid(4), file, err);
    // "password N" alone reads through readPassword. Any further argument is taken as a password
    // on the command line and answered with the hint and exit 2.
    if (command == QStringLiteral("password")) {
        if (args.size() == 4) return setPassword(index, file, err, readPassword);
        err << passwordHint(file, index);
        return 2;
    }
    err << kUsage;
    return 2;
}
