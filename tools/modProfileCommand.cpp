#include "modProfileCommand.h"

#include "basics/modINI.h"

namespace {

const QString kUsage = QStringLiteral(
    "usage: velvane-profile --settings FILE find NAME\n"
    "       velvane-profile --settings FILE get N KEY\n"
    "       velvane-profile --settings FILE set N KEY=VALUE...\n");

QString readName(int intIndex, const QString& strFile) {
    return F_ReadIni(F_ProfileSection(intIndex), QStringLiteral("Name"), QString(), strFile);
}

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
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            err << "not KEY=VALUE: " << assignment << "\n" << kUsage;
            return 2;
        }
        if (!F_WriteIni(F_ProfileSection(intIndex), assignment.left(equals), assignment.mid(equals + 1), strFile)) {
            err << "could not write " << assignment.left(equals) << " to " << strFile << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int F_ProfileCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() < 4 || args[0] != QStringLiteral("--settings") || args[1].isEmpty()) {
        err << kUsage;
        return 2;
    }
    const QString& file = args[1];
    const QString& command = args[2];
    if (command == QStringLiteral("find") && args.size() == 4) return find(args[3], file, out);

    bool blnNumber = false;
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
    err << kUsage;
    return 2;
}
