/*
 * Reads, parses, writes and appends to a tab-separated CP932 dictionary file, one row per line,
 * keyed by its first field. Reading goes through clsText into rows or a name list. Whole-file
 * writes go through F_SaveFileAtomically, and appends first compare names, ignoring case, with
 * those already in the file.
 */
#include "dictionary/modDictionary.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"
#include "basics/clsText.h"
#include "basics/modIdentifiers.h"
#include "basics/modPrivateFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool fileExists(const QString& strPath) {
    const QFileInfo info(strPath);
    return info.exists() && !info.isDir();
}

// Splits on LF and drops a trailing CR, so CRLF and LF files read the same.
QStringList fileLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

QString firstField(const QString& strLine) { return strLine.section(QLatin1Char('\t'), 0, 0); }

// A file whose last line has no line end would swallow the first appended line.
QString lineBreakBefore(const QString& strPath) {
    QFile file(strPath);
    // An empty or unreadable file gets no leading break. Otherwise CRLF is added when the last
    // byte is not LF.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1)) return QString();
    return file.read(1) == "\n" ? QString() : kCrLf;
}

// Any non-empty first field counts as a name, even on a line with no tab, which F_ParseDicLine
// would reject.
QStringList namesOf(const QString& text) {
    QStringList names;
    for (const QString& line : fileLines(text)) {
        const QString name = firstField(line);
        if (!name.isEmpty()) names << name;
    }
    return names;
}

std::vector<typDicRow> rowsOf(const QString& text) {
    std::vector<typDicRow> rows;
    for (const QString& line : fileLines(text)) {
        typDicRow row;
        if (F_ParseDicLine(line, row)) rows.push_back(row);
    }
    return rows;
}
}  // namespace

// A line needs a tab and at least five fields; a missing sixth field becomes empty. Fields are
// trimmed, and fields 3 and 5 are normalised by F_NormalizeMark.
bool F_ParseDicLine(const QString& strLine, typDicRow& row) {
    if (!strLine.contains(QLatin1Char('\t'))) return false;
    const QStringList fields = strLine.split(QLatin1Char('\t'));
    if (fields.size() < 5) return false;
    for (int i = 0; i < 6; ++i) row[i] = trimSpaces(fields.value(i));
    row[3] = F_NormalizeMark(row[3], 0);
    row[5] = F_NormalizeMark(row[5], 1);
    return true;
}

QString F_DicRowLine(const typDicRow& row) { return QStringList(row.begin(), row.end()).join(QLatin1Char('\t')); }

Outcome<std::vector<typDicRow>> F_ReadDictionary(const QString& strPath) {
    // A missing file reads as an empty dictionary, not a failure.
    if (!fileExists(strPath)) return std::vector<typDicRow>();
    const Outcome<QString> read = clsText().F_GetTextB(strPath, true);
    if (!read) return read.failure();
    return rowsOf(read.value());
}

std::vector<typDicRow> F_DictionaryRows(const QByteArray& bytes) { return rowsOf(fromCp932(bytes)); }

QByteArray F_DictionaryBytes(const std::vector<typDicRow>& rows) {
    QString text;
    // Each row ends in CRLF, and one more CRLF follows the last row.
    for (const typDicRow& row : rows) text += F_DicRowLine(row) + kCrLf;
    text += kCrLf;
    return toCp932(text);
}

MaybeFailure F_WriteDictionary(const QString& strPath, const std::vector<typDicRow>& rows) {
    return F_SaveFileAtomically(strPath, F_DictionaryBytes(rows));
}

QStringList F_DicKnownNames(const QString& strPath) {
    if (!fileExists(strPath)) return {};
    const Outcome<QString> read = clsText().F_GetTextB(strPath, true);
    if (!read) return {};
    return namesOf(read.value());
}

QStringList F_DicNamesOf(const QByteArray& bytes) { return namesOf(fromCp932(bytes)); }

bool F_DicContainsName(const QStringList& knownNames, const QString& strName) {
    return knownNames.contains(strName, Qt::CaseInsensitive);
}

// Appends the line only when the file exists and holds no name equal to strName, ignoring case.
Outcome<DicAppend> F_AppendDicLine(const QString& strPath, const QString& strName, const QString& strLine) {
    if (!fileExists(strPath)) return DicAppend::NoFile;
    if (F_DicContainsName(F_DicKnownNames(strPath), strName)) return DicAppend::Known;
    S_PreparePrivateFile(strPath);
    if (MaybeFailure failure = clsText().F_WriteText(strPath, lineBreakBefore(strPath) + strLine, 1, true))
        return std::move(*failure);
    return DicAppend::Added;
}

// names and lines pair by index, and a missing line is appended as empty. When every name is
// already known, nothing is written.
Outcome<DicAppend> F_AppendDicBlock(const QString& strPath, const QStringList& names, const QStringList& lines) {
    const QStringList known = F_DicKnownNames(strPath);
    QString block;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!F_DicContainsName(known, names[i])) block += lines.value(i) + kCrLf;
    if (block.isEmpty()) return DicAppend::Known;
    S_PreparePrivateFile(strPath);
    if (MaybeFailure failure = clsText().F_WriteText(strPath, lineBreakBefore(strPath) + block, 1, true))
        return std::move(*failure);
    return DicAppend::Added;
}
