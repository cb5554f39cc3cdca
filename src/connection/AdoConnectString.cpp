#include "connection/AdoConnectString.h"

#include "connection/OdbcDiag.h"
#include "connection/OdbcHandle.h"

#include <QRegularExpression>

namespace {

QString valueOf(const QList<QPair<QString, QString>>& pairs, std::initializer_list<const char*> keys) {
    for (const auto& pair : pairs)
        for (const char* key : keys)
            if (pair.first.trimmed().compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return pair.second;
    return {};
}

bool hasKey(const QList<QPair<QString, QString>>& pairs, const char* key) {
    for (const auto& pair : pairs)
        if (pair.first.trimmed().compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QString quoteOleDbValue(const QString& value) {
    const bool needs = value.contains(u';') || value.contains(u'"') || value.contains(u'\'') || value.contains(u'{') ||
                       value.contains(u'}') || value != value.trimmed();
    if (!needs) return value;
    QString doubled = value;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString quoteOdbcValue(const QString& value) {
    QString doubled = value;
    doubled.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + doubled + u'}';
}

QString F_MakeConnectString(int intMode, const QString& strServer, const QString& strDB, const QString& strUser,
                            const QString& strPass) {
    QString text = intMode == 0 ? QStringLiteral("PROVIDER=SQLOLEDB;Integrated Security=SSPI;DATA SOURCE=")
                                : QStringLiteral("PROVIDER=SQLOLEDB;DATA SOURCE=");
    text += quoteOleDbValue(strServer) + QStringLiteral(";DATABASE=") + quoteOleDbValue(strDB) +
            QStringLiteral(";USER ID=") + quoteOleDbValue(strUser) + QStringLiteral(";PASSWORD=") +
            quoteOleDbValue(strPass);
    return text;
}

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

bool isRawOdbcString(const QString& text) {
    const QString head = text.trimmed();
    return head.startsWith(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
           head.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive);
}

QStringList sqlServerDriverPreference() {
    return {QStringLiteral("ODBC Driver 18 for SQL Server"), QStringLiteral("ODBC Driver 17 for SQL Server"),
            QStringLiteral("FreeTDS"), QStringLiteral("SQL Server")};
}

QString chooseSqlServerDriver(const QStringList& installed) {
    for (const QString& wanted : sqlServerDriverPreference())
        for (const QString& name : installed)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return {};
}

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

std::optional<QString> toOdbcConnectString(const QString& connectString, const QString& driverName) {
    if (isRawOdbcString(connectString)) return connectString;
    const auto pairs = parseOleDbString(connectString);
    if (!pairs) return std::nullopt;
    const bool freeTds = driverName.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0;
    QString source = valueOf(*pairs, {"DATA SOURCE", "SERVER", "ADDRESS"}).trimmed();
    if (source.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) source = source.mid(4);
    QString host = source;
    QString port;
    const qsizetype comma = source.indexOf(u',');
    if (comma >= 0) {
        host = source.left(comma).trimmed();
        port = source.mid(comma + 1).trimmed();
    }
    QString instance;
    const qsizetype slash = host.indexOf(u'\\');
    if (slash >= 0) {
        instance = host.mid(slash + 1);
        host = host.left(slash);
    }
    if (freeTds && (host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0 ||
                    host.isEmpty()))
        host = QStringLiteral("localhost");

    // FreeTDS 1.3 ends a braced value only at "};" and keeps every other brace
    // as written, so "}" is not doubled for it and a value holding "};" cannot
    // be passed without changing the keys.
    bool representable = true;
    const auto quote = [&](const QString& value) -> QString {
        if (!freeTds) return quoteOdbcValue(value);
        if (value.contains(QLatin1String("};"))) representable = false;
        return u'{' + value + u'}';
    };
    QString out = QStringLiteral("DRIVER=") + quoteOdbcValue(driverName);
    if (freeTds) {
        out += QStringLiteral(";Server=") + quote(instance.isEmpty() ? host : host + u'\\' + instance);
        if (!port.isEmpty()) out += QStringLiteral(";Port=") + quote(port);
        out += QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
    } else {
        QString server = instance.isEmpty() ? host : host + u'\\' + instance;
        if (!port.isEmpty()) server += u',' + port;
        out += QStringLiteral(";Server=") + quote(server);
    }
    const QString database = valueOf(*pairs, {"DATABASE", "INITIAL CATALOG"});
    if (!database.isEmpty()) out += QStringLiteral(";Database=") + quote(database);
    const QString integrated = valueOf(*pairs, {"INTEGRATED SECURITY", "TRUSTED_CONNECTION"});
    if (hasKey(*pairs, "INTEGRATED SECURITY") || hasKey(*pairs, "TRUSTED_CONNECTION")) {
        if (integrated.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 ||
            integrated.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            integrated.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral(";Trusted_Connection=yes;");
            return representable ? std::optional(out) : std::nullopt;
        }
    }
    out += QStringLiteral(";UID=") + quote(valueOf(*pairs, {"USER ID", "UID"}));
    out += QStringLiteral(";PWD=") + quote(valueOf(*pairs, {"PASSWORD", "PWD"}));
    // FreeTDS keeps the closing brace of a braced value that ends the string.
    if (!representable) return std::nullopt;
    return out + u';';
}

QString passwordOf(const QString& connectString) {
    if (isRawOdbcString(connectString)) {
        // Raw strings are ours (tests, DSNs); read PWD=value or PWD={value}.
        static const QRegularExpression pwd(
            QStringLiteral("(?:^|;)\\s*(?:PWD|PASSWORD)\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = pwd.match(connectString);
        if (!match.hasMatch()) return {};
        QString value = match.captured(1).trimmed();
        if (value.startsWith(u'{') && value.endsWith(u'}'))
            value = value.mid(1, value.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
        return value;
    }
    const auto pairs = parseOleDbString(connectString);
    return pairs ? valueOf(*pairs, {"PASSWORD", "PWD"}) : QString();
}
