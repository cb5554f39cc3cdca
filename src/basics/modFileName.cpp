/*
 * Turns names held by the server into file names and checks them against a target folder.
 * F_FileNamePart rewrites characters and names that could leave the folder, hide a file, or open a
 * Windows device. F_FileInFolder confirms that a joined name stays directly inside the folder.
 * F_DistinctFiles runs both for every name, also refuses names that collide once case is folded,
 * and stops at the first refusal.
 */
#include "basics/modFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

const QChar kFullWidthDot(0xFF0E);
const QChar kUnderscore(u'_');

// Characters no Windows file name may hold; their full-width forms keep the
// name readable and apart from a name that already uses an underscore.
bool isReserved(QChar c) { return QStringView(u"/\\:*?\"<>|").contains(c); }
// Adding 0xFEE0 moves ASCII 0x21-0x7E into the full-width block. For example, "?" (0x3F) becomes
// U+FF1F.
QChar fullWidth(QChar c) { return QChar(char16_t(c.unicode() + 0xFEE0)); }

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// Windows opens a device, not a file, for these names whatever follows the first dot.
bool isDeviceName(QStringView stem) {
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    if (devices.contains(stem.toString(), Qt::CaseInsensitive)) return true;
    // Only COM or LPT followed by a single digit from 1 to 9 matches, so "COM0" and "COM10" stay
    // as they are.
    return stem.size() == 4 &&
           (stem.left(3).compare(u"COM", Qt::CaseInsensitive) == 0 ||
            stem.left(3).compare(u"LPT", Qt::CaseInsensitive) == 0) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}

}  // namespace

QString F_FileNamePart(const QString& strName) {
    QString part = strName;
    for (QChar& c : part) {
        if (isControl(c))
            c = kUnderscore;
        else if (isReserved(c))
            c = fullWidth(c);
    }
    // A leading dot becomes full width, and the loop below handles the last one. So ".." becomes
    // "．．".
    if (part.startsWith(u'.')) part[0] = kFullWidthDot;
    // Walks back over trailing dots and spaces together. For example, "a. ." becomes "a．_．".
    for (qsizetype i = part.size() - 1; i >= 0 && (part[i] == u'.' || part[i] == u' '); --i)
        part[i] = part[i] == u'.' ? kFullWidthDot : kUnderscore;
    // Only the part before the first dot, less its trailing spaces, is tested. "nul.txt" becomes
    // "nul_.txt" and "CON .x" becomes "CON_ .x"; "console" is left as it is.
    qsizetype stemEnd = part.indexOf(u'.');
    if (stemEnd < 0) stemEnd = part.size();
    qsizetype stemWord = stemEnd;
    while (stemWord > 0 && part[stemWord - 1] == u' ') --stemWord;
    if (isDeviceName(QStringView(part).left(stemWord))) part.insert(stemWord, kUnderscore);
    // An empty name becomes "_".
    return part.isEmpty() ? QString(kUnderscore) : part;
}

Outcome<QString> F_FileInFolder(const QString& strFolder, const QString& strFileName) {
    const auto refuse = [&] {
        return Failure{0, QStringLiteral("ファイル名[") + strFileName + QStringLiteral("]は保存先フォルダ[") +
                              strFolder + QStringLiteral("]の中のファイルを指していないため出力しません。")};
    };
    // A name holding a separator is refused rather than rewritten. F_FileNamePart output never
    // holds one, since it turns "/" and "\" into their full-width forms.
    if (strFolder.trimmed().isEmpty() || strFileName.isEmpty() || strFileName == QLatin1String(".") ||
        strFileName == QLatin1String("..") || strFileName.contains(u'/') || strFileName.contains(u'\\'))
        return refuse();
    const QString path = QDir(strFolder).filePath(strFileName);
    const QString folder = QDir::cleanPath(QDir(strFolder).absolutePath());
    // This check runs after the text tests. The cleaned absolute path's parent must equal the
    // cleaned absolute folder, so any name that resolves somewhere else is refused.
    if (QFileInfo(QDir::cleanPath(QDir(folder).absoluteFilePath(strFileName))).absolutePath() != folder)
        return refuse();
    // The path keeps strFolder as given, so a relative folder gives a relative path.
    return path;
}

Outcome<QStringList> F_DistinctFiles(const QString& strFolder, const QStringList& lstNames, const QString& strSuffix) {
    QStringList files;
    QHash<QString, qsizetype> owners;  // file name folded to one case -> the name that took it first
    for (qsizetype i = 0; i < lstNames.size(); ++i) {
        const QString fileName = F_FileNamePart(lstNames[i]) + strSuffix;
        const QString key = fileName.toCaseFolded();
        if (const auto taken = owners.constFind(key); taken != owners.cend())
            return Failure{0, QStringLiteral("[%1]と[%2]は同じファイル名[%3]になるため出力しません。\r\n"
                                             "どちらかを対象から外すか、1つのファイルに出力して下さい。")
                                  .arg(lstNames[*taken], lstNames[i], fileName)};
        owners.insert(key, i);
        // Checked name by name, so the caller gets either the full list or a Failure, never a
        // partial list.
        const Outcome<QString> file = F_FileInFolder(strFolder, fileName);
        if (!file) return file.failure();
        files << file.value();
    }
    return files;
}
