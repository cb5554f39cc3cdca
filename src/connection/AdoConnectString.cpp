/*
 * Reads and builds connection strings in two forms: "key=value;" strings of the kind
 * F_MakeConnectString writes, and raw ODBC strings that start with DRIVER= or DSN=.
 * parseOleDbString is the one parser the other helpers share; serverOf, encryptionOf and
 * tcpAddressOf pick values out of its pairs. toOdbcConnectString rewrites a parsed string for the
 * driver that chooseSqlServerDriver picks from installedOdbcDrivers. For FreeTDS with validated
 * encryption, freeTdsConfFor builds a freetds.conf section, and the ODBC string names only that
 * section.
 */
#include "connection/AdoConnectString.h"

#include "connection/OdbcDiag.h"
#include "connection/OdbcDriverManagerView.h"
#include "connection/OdbcHandle.h"

#include <QRegularExpression>

namespace {

// Pairs are scanned in order, each against all keys, case-insensitive. With "Server=a;Data
// Source=b" the result is "a", and with no match it is empty.
QString valueOf(const QList<QPair<QString, QString>>& pairs, std::initializer_list<const char*> keys) {
    for (const auto& pair : pairs)
        for (const char* key : keys)
            if (pair.first.trimmed().compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return pair.second;
    return {};
}

// Tells an absent key from one that is given empty.
bool hasKey(const QList<QPair<QString, QString>>& pairs, const char* key) {
    for (const auto& pair : pairs)
        if (pair.first.trimmed().compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Only "true" or "yes", in any case; "1" and "SSPI" count as false here.
bool isTrue(const QString& value) {
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

struct ServerParts {
    QString host;
    QString port;
    QString instance;
};

// The port is split off at the first comma, and then the instance at the backslash: "tcp:h\i,1500"
// gives host "h", instance "i" and port "1500". For FreeTDS, ".", "(local)" and an empty host
// become "localhost".
ServerParts splitServer(QString source, bool freeTds) {
    source = source.trimmed();
    if (source.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) source = source.mid(4);
    ServerParts parts{source, {}, {}};
    const qsizetype comma = source.indexOf(u',');
    if (comma >= 0) {
        parts.host = source.left(comma).trimmed();
        parts.port = source.mid(comma + 1).trimmed();
    }
    const qsizetype slash = parts.host.indexOf(u'\\');
    if (slash >= 0) {
        parts.instance = parts.host.mid(slash + 1);
        parts.host = parts.host.left(slash);
    }
    if (freeTds && (parts.host == QLatin1String(".") ||
                    parts.host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0 || parts.host.isEmpty()))
        parts.host = QStringLiteral("localhost");
    return parts;
}

// FreeTDS reads freetds.conf in pieces of 255 bytes, ends a value at ";" or
// "#" and folds blanks: a value it would read otherwise, or a piece that
// would start a line of its own, is not written at all.
bool heldByFreeTdsConf(const QString& value, const QString& line) {
    // Any character that FreeTDS would end or fold on refuses the value, and so does a line longer
    // than 255 UTF-8 bytes.
    for (const QChar c : value)
        if (c == u';' || c == u'#' || c.isSpace() || c.unicode() < 0x20 || c == QChar(0x7f)) return false;
    return line.toUtf8().size() <= 255;
}

bool isFreeTds(const QString& driverName) {
    return driverName.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Raw ODBC strings and strings that do not parse give a default-constructed ConnectEncryption.
ConnectEncryption encryptionOf(const QString& connectString) {
    if (isRawOdbcString(connectString)) return {};
    const auto pairs = parseOleDbString(connectString);
    if (!pairs) return {};
    ConnectEncryption result;
    result.encrypt = isTrue(valueOf(*pairs, {"USE ENCRYPTION FOR DATA", "ENCRYPT"}));
    result.trustCertificate = isTrue(valueOf(*pairs, {"TRUST SERVER CERTIFICATE", "TRUSTSERVERCERTIFICATE"}));
    return result;
}

// A named instance without a port gives an empty pair, and so does port text that is not a number.
// "h\i,1500" gives {"h", 1500}; "h" alone gives {"h", 1433}, and "." becomes "localhost".
std::pair<QString, int> tcpAddressOf(const QString& connectString) {
    QString source = serverOf(connectString);
    const ServerParts parts = splitServer(source, true);
    if (!parts.instance.isEmpty() && parts.port.isEmpty()) return {};
    bool ok = false;
    const int port = parts.port.isEmpty() ? 1433 : parts.port.toInt(&ok);
    if (!parts.port.isEmpty() && !ok) return {};
    return {parts.host, port};
}

// In a raw string the SERVER and PORT values may open with a brace and end at ";" or "}". The port
// is appended after a comma, so "SERVER=h;PORT=1500" gives "h,1500", the form splitServer reads.
QString serverOf(const QString& connectString) {
    if (isRawOdbcString(connectString)) {
        static const QRegularExpression server(QStringLiteral("(?:^|;)\\s*SERVER\\s*=\\s*\\{?([^;}]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression port(QStringLiteral("(?:^|;)\\s*PORT\\s*=\\s*\\{?([^;}]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        QString text = server.match(connectString).captured(1).trimmed();
        const QString portText = port.match(connectString).captured(1).trimmed();
        if (!portText.isEmpty()) text += u',' + portText;
        return text;
    }
    const auto pairs = parseOleDbString(connectString);
    return pairs ? valueOf(*pairs, {"DATA SOURCE", "SERVER", "ADDRESS"}) : QString();
}

// Gives a non-empty section only for FreeTDS with a parsed string, encryption on and no trusted
// certificate, which is the one case toOdbcConnectString asks for. The host line is always
// written; port and instance lines are written only when given.
QString freeTdsConfFor(const QString& connectString, const QString& driverName) {
    if (!isFreeTds(driverName) || isRawOdbcString(connectString)) return {};
    const ConnectEncryption encryption = encryptionOf(connectString);
    if (!encryption.encrypt || encryption.trustCertificate) return {};
    const auto pairs = parseOleDbString(connectString);
    if (!pairs) return {};
    const ServerParts parts = splitServer(valueOf(*pairs, {"DATA SOURCE", "SERVER", "ADDRESS"}), true);
    QString conf = QStringLiteral("[%1]\n").arg(kFreeTdsSection);
    for (const auto& [key, value] :
         {std::pair(QStringLiteral("host"), parts.host), std::pair(QStringLiteral("port"), parts.port),
          std::pair(QStringLiteral("instance"), parts.instance)}) {
        if (value.isEmpty() && key != QLatin1String("host")) continue;
        const QString line = QStringLiteral("\t%1 = %2\n").arg(key, value);
        // A value the file cannot hold drops the whole section, and toOdbcConnectString then
        // refuses the string.
        if (!heldByFreeTdsConf(value, line)) return {};
        conf += line;
    }
    conf += QStringLiteral(
        "\ttds version = 7.4\n\tencryption = require\n\tca file = system\n\tcheck certificate hostname = yes\n");
    return conf;
}

// Quotes only when a special character or outer blanks are present, doubling the inner double
// quotes: a"b;c becomes "a""b;c", which the parser reads back as a"b;c.
QString quoteOleDbValue(const QString& value) {
    const bool needs = value.contains(u';') || value.contains(u'"') || value.contains(u'\'') || value.contains(u'{') ||
                       value.contains(u'}') || value != value.trimmed();
    if (!needs) return value;
    QString doubled = value;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// Always braced, with "}" doubled: a}b becomes {a}}b}.
QString quoteOdbcValue(const QString& value) {
    QString doubled = value;
    doubled.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + doubled + u'}';
}

// Mode 0 adds integrated security; USER ID and PASSWORD are written in both modes and are ignored
// later when integrated security is true.
QString F_MakeConnectString(int intMode, const QString& strServer, const QString& strDB, const QString& strUser,
                            const QString& strPass, bool blnEncrypt, bool blnTrustCert) {
    QString text = intMode == 0 ? QStringLiteral("PROVIDER=SQLOLEDB;Integrated Security=SSPI;DATA SOURCE=")
                                : QStringLiteral("PROVIDER=SQLOLEDB;DATA SOURCE=");
    text += quoteOleDbValue(strServer) + QStringLiteral(";DATABASE=") + quoteOleDbValue(strDB) +
            QStringLiteral(";USER ID=") + quoteOleDbValue(strUser) + QStringLiteral(";PASSWORD=") +
            quoteOleDbValue(strPass);
    if (blnEncrypt) {
        text += QStringLiteral(";Use Encryption for Data=True");
        if (blnTrustCert) text += QStringLiteral(";Trust Server Certificate=True");
    }
    return text;
}

// A key runs up to "=". A value quoted with " or ' uses a doubled quote as an escape, and only
// blanks may follow it before ";". An unclosed quote, or other text there, gives nullopt. Trailing
// text without "=" becomes a key with an empty value, empty keys are dropped and duplicate keys
// are all kept: A=1; B="x;y" ;C gives (A,1), (B,x;y), (C,).
std::optional<QList<QPair<QString, QString>>> parseOleDbString(const QString& text) {
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0) {
            if (!text.mid(i).trimmed().isEmpty()) pairs.append({text.mid(i).trimmed(), QString()});
            break;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == u' ') ++i;
        QString value;
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar quote = text[i++];
            bool closed = false;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed) return std::nullopt;
            const qsizetype semi = text.indexOf(u';', i);
            if (!text.mid(i, semi < 0 ? -1 : semi - i).trimmed().isEmpty()) return std::nullopt;
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            value = text.mid(i, semi < 0 ? -1 : semi - i).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty()) pairs.append({key, value});
    }
    return pairs;
}

// Looks only at the start after trimming, in any case; "DRIVER =" with a blank before "=" does not
// count as raw.
bool isRawOdbcString(const QString& text) {
    const QString head = text.trimmed();
    return head.startsWith(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
           head.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive);
}

// The list order is the order of preference.
QStringList sqlServerDriverPreference() {
    return {QStringLiteral("ODBC Driver 18 for SQL Server"), QStringLiteral("ODBC Driver 17 for SQL Server"),
            QStringLiteral("FreeTDS"), QStringLiteral("SQL Server")};
}

// Returns the installed spelling of the first preferred driver found, or an empty string when none
// is installed.
QString chooseSqlServerDriver(const QStringList& installed) {
    for (const QString& wanted : sqlServerDriverPreference())
        for (const QString& name : installed)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return {};
}

// No ODBC environment gives an empty list; otherwise names are read from the first one on until
// SQLDriversW stops succeeding.
QStringList installedOdbcDrivers() {
    QStringList names;
    auto env = odbcEnvironment();
    if (!env) return names;
    SQLWCHAR description[512];
    SQLWCHAR attributes[2048];
    SQLSMALLINT descriptionLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDriversW(env->get(), direction, description, 512, &descriptionLength, attributes, 2048,
                                     &attributesLength))) {
        names << fromSqlText(description);
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

// Raw strings come back unchanged and unchecked, and an unparseable string gives nullopt.
// Otherwise a DRIVER= string is built and passed through checked.
std::optional<QString> toOdbcConnectString(const QString& connectString, const QString& driverName) {
    if (isRawOdbcString(connectString)) return connectString;
    const auto pairs = parseOleDbString(connectString);
    if (!pairs) return std::nullopt;
    const bool freeTds = isFreeTds(driverName);
    bool representable = true;
    // The driver manager reads braces by other rules than FreeTDS, and
    // characters outside ASCII as braces or ";": a string in which it would
    // find a key of its own is refused.
    const auto checked = [&](const QString& out) -> std::optional<QString> {
        if (!representable || !driverManagerReadsOnlyDriver(out, driverName)) return std::nullopt;
        return out;
    };
    // The FreeTDS host rewriting to "localhost" applies only when the chosen driver is FreeTDS.
    const ServerParts parts = splitServer(valueOf(*pairs, {"DATA SOURCE", "SERVER", "ADDRESS"}), freeTds);
    const ConnectEncryption encryption = encryptionOf(connectString);

    // FreeTDS 1.3 ends a braced value only at "};" and keeps every other brace
    // as written, so "}" is not doubled for it and a value holding "};" cannot
    // be passed without changing the keys.
    const auto quote = [&](const QString& value) -> QString {
        if (!freeTds) return quoteOdbcValue(value);
        if (value.contains(QLatin1String("};"))) representable = false;
        return u'{' + value + u'}';
    };
    // The driver name always takes the doubled-brace quoting, even for FreeTDS.
    QString out = QStringLiteral("DRIVER=") + quoteOdbcValue(driverName);
    if (freeTds) {
        if (encryption.encrypt && !encryption.trustCertificate) {
            // Never fall back to an unvalidated connection.
            if (freeTdsConfFor(connectString, driverName).isEmpty()) return std::nullopt;
            // Servername names the conf section, so host, port and certificate checks come from
            // that section and not from this string.
            out += QStringLiteral(";Servername=") + quote(kFreeTdsSection) + QStringLiteral(";ClientCharset=UTF-8");
        } else {
            out += QStringLiteral(";Server=") +
                   quote(parts.instance.isEmpty() ? parts.host : parts.host + u'\\' + parts.instance);
            if (!parts.port.isEmpty()) out += QStringLiteral(";Port=") + quote(parts.port);
            out += QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
            if (encryption.encrypt) out += QStringLiteral(";Encryption=require");
        }
    } else {
        // Other drivers take one server value, "host\instance,port", for example "h\i,1500".
        QString server = parts.instance.isEmpty() ? parts.host : parts.host + u'\\' + parts.instance;
        if (!parts.port.isEmpty()) server += u',' + parts.port;
        out += QStringLiteral(";Server=") + quote(server);
        // Driver 18 encrypts and validates unless told otherwise; 17 and the
        // old driver encrypt only when asked.
        const bool driver18 = driverName.contains(QLatin1String("Driver 18"), Qt::CaseInsensitive);
        // Without encryption: Optional for driver 18, "no" for the others. With it: Mandatory or
        // "yes", plus TrustServerCertificate yes or no to match the setting.
        if (!encryption.encrypt)
            out += driver18 ? QStringLiteral(";Encrypt=Optional") : QStringLiteral(";Encrypt=no");
        else
            out += driver18 ? QStringLiteral(";Encrypt=Mandatory") : QStringLiteral(";Encrypt=yes");
        if (encryption.encrypt)
            out += encryption.trustCertificate ? QStringLiteral(";TrustServerCertificate=yes")
                                               : QStringLiteral(";TrustServerCertificate=no");
    }
    // DATABASE is taken before INITIAL CATALOG; an empty value leaves the key out.
    const QString database = valueOf(*pairs, {"DATABASE", "INITIAL CATALOG"});
    if (!database.isEmpty()) out += QStringLiteral(";Database=") + quote(database);
    const QString integrated = valueOf(*pairs, {"INTEGRATED SECURITY", "TRUSTED_CONNECTION"});
    // Integrated security applies only when the key is present with SSPI, true or yes. "Integrated
    // Security=false" falls through to UID and PWD.
    if (hasKey(*pairs, "INTEGRATED SECURITY") || hasKey(*pairs, "TRUSTED_CONNECTION")) {
        if (integrated.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 || isTrue(integrated)) {
            out += QStringLiteral(";Trusted_Connection=yes;");
            return checked(out);
        }
    }
    // UID and PWD are always written, quoted, even when they are empty.
    out += QStringLiteral(";UID=") + quote(valueOf(*pairs, {"USER ID", "UID"}));
    out += QStringLiteral(";PWD=") + quote(valueOf(*pairs, {"PASSWORD", "PWD"}));
    // FreeTDS keeps the closing brace of a braced value that ends the string.
    return checked(out + u';');
}
