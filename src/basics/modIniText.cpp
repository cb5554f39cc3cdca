/*
 * Parses the settings text into one IniLine per physical line, holding byte offsets and, for
 * headers and key lines, the trimmed name and value. Lookups find the first header with a matching
 * name and scan up to the next header for the first matching key. Assignment checks the names and
 * the value, then edits a copy of the original bytes at the recorded offsets, so untouched lines
 * are never rewritten. Names are compared after decoding from code page 932, case-insensitively.
 */
#include "basics/modIniText.h"

#include "basics/Cp932.h"

#include <vector>

namespace {

enum class LineKind { Other, Section, Key };

// The offsets index into the content given to splitLines, and edits must be applied to those same
// bytes to land on the right line.
struct IniLine {
    qsizetype begin = 0;    // first byte of the line
    qsizetype bodyEnd = 0;  // end of the text, before CR LF / LF
    qsizetype end = 0;      // after the line end
    LineKind kind = LineKind::Other;
    QByteArray name;   // section or key name, trimmed
    QByteArray value;  // key value, trimmed
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(const QByteArray& bytes) {
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && isBlank(bytes[from])) ++from;
    while (to > from && isBlank(bytes[to - 1])) --to;
    return bytes.mid(from, to - from);
}

IniLine classify(const QByteArray& content, qsizetype begin, qsizetype bodyEnd, qsizetype end) {
    IniLine line{begin, bodyEnd, end, LineKind::Other, {}, {}};
    const QByteArray text = trimBlanks(content.mid(begin, bodyEnd - begin));
    // Blank lines, and lines whose trimmed text starts with ";", stay Other and are skipped by
    // every search.
    if (text.isEmpty() || text.startsWith(';')) return line;
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        line.kind = LineKind::Section;
        // A header without "]" takes the rest of the line as its name, so "[Option" names Option.
        // Text after "]" is ignored: "[Opt]x" names Opt.
        line.name = trimBlanks(text.mid(1, close < 0 ? -1 : close - 1));
        return line;
    }
    // Only the first "=" splits, so "K=a=b" gives name K and value a=b. A line with no "=" stays
    // Other.
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) return line;
    line.kind = LineKind::Key;
    line.name = trimBlanks(text.left(equals));
    line.value = trimBlanks(text.mid(equals + 1));
    return line;
}

std::vector<IniLine> splitLines(const QByteArray& content) {
    std::vector<IniLine> lines;
    qsizetype begin = 0;
    while (begin < content.size()) {
        const qsizetype feed = content.indexOf('\n', begin);
        // A last line without a line feed ends at the content size. Carriage returns before the
        // feed are left out of the body but stay between bodyEnd and end, so replacing the body
        // keeps the line's own ending.
        const qsizetype end = feed < 0 ? content.size() : feed + 1;
        qsizetype bodyEnd = feed < 0 ? content.size() : feed;
        while (bodyEnd > begin && content[bodyEnd - 1] == '\r') --bodyEnd;
        lines.push_back(classify(content, begin, bodyEnd, end));
        begin = end;
    }
    return lines;
}

bool sameName(const QByteArray& stored, const QString& wanted) {
    return fromCp932(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Index of the first line of the first section called section, or -1.
qsizetype findSection(const std::vector<IniLine>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the first header with a matching name counts; a later section with the same name is
        // never read or written.
        if (lines[i].kind == LineKind::Section && sameName(lines[i].name, section)) return static_cast<qsizetype>(i);
    }
    return -1;
}

// Returns the index of the next header, or lines.size() when the section runs to the end of the
// file.
qsizetype sectionEnd(const std::vector<IniLine>& lines, qsizetype header) {
    qsizetype i = header + 1;
    while (i < static_cast<qsizetype>(lines.size()) && lines[i].kind != LineKind::Section) ++i;
    return i;
}

bool breaksLine(const QByteArray& bytes) {
    return bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0');
}

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

}  // namespace

std::optional<QByteArray> F_IniTextValue(const QByteArray& content, const QString& section, const QString& key) {
    const std::vector<IniLine> lines = splitLines(content);
    const qsizetype header = findSection(lines, section);
    if (header < 0) return std::nullopt;
    const qsizetype last = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < last; ++i) {
        if (lines[i].kind == LineKind::Key && sameName(lines[i].name, key)) return lines[i].value;
    }
    return std::nullopt;
}

std::optional<QByteArray> F_IniTextAssign(const QByteArray& content, const QString& section, const QString& key,
                                          const QByteArray& value) {
    const QByteArray sectionBytes = toCp932(section);
    const QByteArray keyBytes = toCp932(key);
    // These checks stop a name or value from ending the line, closing the header early, or making
    // a key line read as a header or comment. An empty or all-blank name is refused.
    if (trimBlanks(sectionBytes).isEmpty() || breaksLine(sectionBytes) || sectionBytes.contains(']'))
        return std::nullopt;
    const QByteArray keyName = trimBlanks(keyBytes);
    if (keyName.isEmpty() || breaksLine(keyBytes) || keyBytes.contains('=') || keyName.startsWith('[') ||
        keyName.startsWith(';'))
        return std::nullopt;
    if (breaksLine(value)) return std::nullopt;

    const std::vector<IniLine> lines = splitLines(content);
    const qsizetype header = findSection(lines, section);
    QByteArray result = content;
    if (header < 0) {
        // A missing section is appended at the end of the file. A CR LF is added first when the
        // last line has none, so the header starts on its own line.
        if (!result.isEmpty() && !result.endsWith('\n')) result += kLineEnd;
        result += '[' + sectionBytes + ']' + kLineEnd + keyName + '=' + value + kLineEnd;
        return result;
    }

    const qsizetype last = sectionEnd(lines, header);
    // insertAfter follows the last key line of the section. A new key therefore goes after it,
    // ahead of any blank or comment lines that trail the section; with no key lines it goes
    // straight after the header.
    qsizetype insertAfter = header;
    for (qsizetype i = header + 1; i < last; ++i) {
        const IniLine& line = lines[i];
        if (line.kind != LineKind::Key) continue;
        if (sameName(line.name, key)) {
            // The stored spelling of the key is kept; only the value changes.
            result.replace(line.begin, line.bodyEnd - line.begin, line.name + '=' + value);
            return result;
        }
        insertAfter = i;
    }
    const IniLine& anchor = lines[insertAfter];
    QByteArray added = keyName + '=' + value + kLineEnd;
    if (content[anchor.end - 1] != '\n') added.prepend(kLineEnd);  // last line of a file without final line end
    result.insert(anchor.end, added);
    return result;
}
