// The connection string: whatever a profile holds (";", braces, "=",
// blanks, any character but NUL), the string handed to the ODBC driver reads
// back, by the driver's rules and by the driver manager's, as exactly the
// keys it was built with and the values typed. A string that cannot be
// written so is refused, never passed on.
#include "FuzzInput.h"
#include "connection/AdoConnectString.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

namespace {

using Pair = QPair<QString, QString>;
using Pairs = QList<Pair>;

// Mostly ASCII, now and then a character up to U+7FFF (two bytes, the
// first with its high bit set); never NUL.
QString profileText(FuzzedDataProvider& in) {
    const std::string raw = in.ConsumeRandomLengthString(80);
    QString text;
    for (size_t i = 0; i < raw.size(); ++i) {
        const auto b = uint8_t(raw[i]);
        char16_t unit = b;
        if (b >= 0x80 && i + 1 < raw.size()) unit = char16_t((b & 0x7f) << 8 | uint8_t(raw[++i]));
        if (unit != 0) text += QChar(unit);
    }
    return text;
}

// Key=value pairs by the ODBC rules Microsoft's driver follows: a braced
// value ends at a "}" that is not doubled, and "}}" stands for "}".
std::optional<Pairs> odbcPairs(const QString& text) {
    Pairs pairs;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0) return std::nullopt;
        const QString key = text.mid(i, eq - i);
        QString value;
        i = eq + 1;
        if (i < text.size() && text[i] == u'{') {
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == u'}') {
                    if (i + 1 < text.size() && text[i + 1] == u'}') {
                        value += u'}';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i];
            }
            if (i < text.size() && text[i] != u';') return std::nullopt;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            value = text.mid(i, semi < 0 ? -1 : semi - i);
            if (value.contains(u'{') || value.contains(u'}')) return std::nullopt;
            i = semi < 0 ? text.size() : semi;
        }
        pairs.append(Pair(key, value));
        if (i < text.size()) ++i;  // the ";"
    }
    return pairs;
}

// The same by FreeTDS 1.3's rules: a braced value ends at the first "};" (or
// runs to the end, closing brace and all), every brace kept as written.
Pairs freeTdsPairs(const QString& text) {
    Pairs pairs;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == u';') ++i;
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0) break;
        while (i < eq && text[i] == u' ') ++i;
        const QString key = text.mid(i, eq - i);
        i = eq + 1;
        qsizetype end = -1;
        if (i < text.size() && text[i] == u'{') {
            ++i;
            end = text.indexOf(QLatin1String("};"), i);
        } else {
            end = text.indexOf(u';', i);
        }
        if (end < 0) end = text.size();
        pairs.append(Pair(key, text.mid(i, end - i)));
        i = end < text.size() && text[end] == u'}' ? end + 1 : end;
    }
    return pairs;
}

// The keys unixODBC's driver manager finds and acts on itself: it reads the
// low byte of every character, by its own brace rules.
QStringList managerKeys(const QString& text, QString& driver) {
    QByteArray bytes;
    for (const QChar c : text) {
        if ((c.unicode() & 0xff) == 0) break;
        bytes += char(c.unicode() & 0xff);
    }
    static const QStringList acted = {"DRIVER", "DSN", "FILEDSN", "SAVEFILE", "DMENVATTR", "DMCONNATTR", "DMSTMTATTR"};
    QStringList found;
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return k < bytes.size() ? bytes[k] : '\0'; };
    for (;;) {
        while (at(i) == ';' || at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r')) ++i;
        const qsizetype eq = bytes.indexOf('=', i);
        if (eq < 0) break;
        const QString key = QString::fromLatin1(bytes.mid(i, eq - i)).toUpper();
        QByteArray value;
        i = eq + 1;
        if (at(i) == '{') {
            for (++i; at(i) && (at(i) != '}' || at(i + 1) == '}'); ++i) {
                value += at(i);
                if (at(i) == '}') ++i;
            }
            if (at(i) == '}') ++i;
        } else {
            while (at(i) && at(i) != ';') value += at(i++);
        }
        if (!acted.contains(key)) continue;
        found << key;
        if (key == QLatin1String("DRIVER")) driver = QString::fromLatin1(value);
    }
    return found;
}

// freetds.conf as FreeTDS reads it: lines of at most 255 bytes, a value
// ending at ";" or "#", blanks folded; the keys of its one section.
std::optional<Pairs> freeTdsConf(const QString& conf, const QString& section) {
    Pairs pairs;
    QList<QByteArray> pieces;
    for (const QByteArray& line : conf.toUtf8().split('\n')) {
        QByteArray rest = line + '\n';
        while (!rest.isEmpty()) {
            pieces << rest.left(255);
            rest = rest.mid(255);
        }
    }
    bool inSection = false;
    for (const QByteArray& piece : pieces) {
        const QByteArray line = piece.simplified();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            if (inSection || line != '[' + section.toUtf8() + ']') return std::nullopt;
            inSection = true;
            continue;
        }
        if (!inSection) return std::nullopt;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) return std::nullopt;
        QByteArray value = line.mid(eq + 1);
        for (const char end : {';', '#'})
            if (value.contains(end)) value = value.left(value.indexOf(end));
        pairs.append(Pair(QString::fromUtf8(line.left(eq).simplified()), QString::fromUtf8(value.simplified())));
    }
    return pairs;
}

struct Server {
    QString host, port, instance;
};

// The server as the user typed it: "tcp:" dropped, host and port either side
// of the first comma, the instance after a backslash.
Server serverOf(const QString& typed, bool freeTds) {
    QString source = typed.trimmed();
    if (source.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) source = source.mid(4);
    Server s{source, {}, {}};
    if (const qsizetype comma = source.indexOf(u','); comma >= 0) {
        s.host = source.left(comma).trimmed();
        s.port = source.mid(comma + 1).trimmed();
    }
    if (const qsizetype slash = s.host.indexOf(u'\\'); slash >= 0) {
        s.instance = s.host.mid(slash + 1);
        s.host = s.host.left(slash);
    }
    if (freeTds && (s.host.isEmpty() || s.host == QLatin1String(".") ||
                    s.host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0))
        s.host = QStringLiteral("localhost");
    return s;
}

// Text no rule of any reader treats specially.
bool plain(const QString& text) {
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'_' && c != u'-') return false;
    return true;
}

struct Profile {
    bool windows, encrypt, trust;
    QString server, db, user, pass;
};

void checkSessionString(const Profile& p, const QString& session) {
    Pairs expected = {{"PROVIDER", "SQLOLEDB"}};
    if (p.windows) expected.append(Pair("Integrated Security", "SSPI"));
    expected += Pairs{{"DATA SOURCE", p.server}, {"DATABASE", p.db}, {"USER ID", p.user}, {"PASSWORD", p.pass}};
    if (p.encrypt) expected.append(Pair("Use Encryption for Data", "True"));
    if (p.encrypt && p.trust) expected.append(Pair("Trust Server Certificate", "True"));
    fuzz::check(parseOleDbString(session) == expected, "the session string reads back as built");
}

// The keys and values the driver is meant to get, less the fixed settings.
Pairs meant(const Profile& p, const QString& driver, bool freeTds, bool validated) {
    const Server s = serverOf(p.server, freeTds);
    Pairs out = {{"DRIVER", driver}};
    if (validated) {
        out.append(Pair("Servername", kFreeTdsSection));
    } else if (freeTds) {
        out.append(Pair("Server", s.instance.isEmpty() ? s.host : s.host + u'\\' + s.instance));
        if (!s.port.isEmpty()) out.append(Pair("Port", s.port));
    } else {
        QString server = s.instance.isEmpty() ? s.host : s.host + u'\\' + s.instance;
        if (!s.port.isEmpty()) server += u',' + s.port;
        out.append(Pair("Server", server));
    }
    if (!p.db.isEmpty()) out.append(Pair("Database", p.db));
    if (!p.windows) out += Pairs{{"UID", p.user}, {"PWD", p.pass}};
    return out;
}

void checkDriverString(const Profile& p, const QString& session, const QString& driver) {
    const bool freeTds = driver == QLatin1String("FreeTDS");
    const bool validated = freeTds && p.encrypt && !p.trust;
    const std::optional<QString> out = toOdbcConnectString(session, driver);
    const Server s = serverOf(p.server, freeTds);
    if (!out) {
        const bool ordinary = plain(p.db) && plain(p.user) && plain(p.pass) && plain(s.host) && plain(s.port) &&
                              plain(s.instance) && (!validated || s.host.toUtf8().size() < 200);
        fuzz::check(!ordinary, "a profile of plain names is passed on");
        return;
    }

    QString managerDriver;
    fuzz::check(managerKeys(*out, managerDriver) == QStringList{"DRIVER"} && managerDriver == driver,
                "the driver manager finds one DRIVER, the one chosen");

    std::optional<Pairs> read = freeTds ? std::optional(freeTdsPairs(*out)) : odbcPairs(*out);
    fuzz::check(read.has_value(), "the driver's string is well formed");
    static const QStringList fixed = {"TDS_Version", "ClientCharset",     "Encrypt", "TrustServerCertificate",
                                      "Encryption",  "Trusted_Connection"};
    Pairs fields;
    QStringList fixedSeen;
    for (const auto& pair : *read) {
        if (fixed.contains(pair.first)) {
            fuzz::check(!fixedSeen.contains(pair.first), "a setting is given once");
            fixedSeen << pair.first;
        } else {
            fields.append(pair);
        }
    }
    fuzz::check(fields == meant(p, driver, freeTds, validated), "every field reaches the driver as typed, alone");
    fuzz::check(fixedSeen.contains(QLatin1String("Trusted_Connection")) == p.windows,
                "Windows authentication exactly when chosen");

    if (!validated) {
        fuzz::check(freeTdsConfFor(session, driver).isEmpty(), "no settings file without validation");
        return;
    }
    const std::optional<Pairs> conf = freeTdsConf(freeTdsConfFor(session, driver), kFreeTdsSection);
    fuzz::check(conf.has_value(), "the settings file holds its one section");
    Pairs expected = {{"host", s.host}};
    if (!s.port.isEmpty()) expected.append(Pair("port", s.port));
    if (!s.instance.isEmpty()) expected.append(Pair("instance", s.instance));
    expected += Pairs{{"tds version", "7.4"},
                      {"encryption", "require"},
                      {"ca file", "system"},
                      {"check certificate hostname", "yes"}};
    fuzz::check(*conf == expected, "the settings file reads back as meant, validation kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Profile p;
    p.windows = in.ConsumeBool();
    p.encrypt = in.ConsumeBool();
    p.trust = in.ConsumeBool();
    p.server = profileText(in);
    p.db = profileText(in);
    p.user = profileText(in);
    p.pass = profileText(in);

    const QString session = F_MakeConnectString(p.windows ? 0 : 1, p.server, p.db, p.user, p.pass, p.encrypt, p.trust);
    checkSessionString(p, session);
    for (const char* driver :
         {"FreeTDS", "ODBC Driver 18 for SQL Server", "ODBC Driver 17 for SQL Server", "SQL Server"})
        checkDriverString(p, session, QString::fromLatin1(driver));
    return 0;
}
