#include "connection/OdbcDriverManagerView.h"

#include <QByteArray>

#include <strings.h>
#include <cctype>
#include <cstring>

namespace {

// The bytes the driver manager parses: each unit's low byte, up to the first zero.
QByteArray narrowed(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xff);
        if (low == 0) break;
        out += low;
    }
    return out;
}

// The keys the driver manager acts on itself.
bool managerKey(const QByteArray& key) {
    for (const char* known : {"DRIVER", "DSN", "FILEDSN", "SAVEFILE", "DMEnvAttr", "DMConnAttr", "DMStmtAttr"})
        if (strcasecmp(key.constData(), known) == 0) return true;
    return false;
}

}  // namespace

bool driverManagerReadsOnlyDriver(const QString& connectString, const QString& driverName) {
    const QByteArray text = narrowed(connectString);
    const char* p = text.constData();
    int drivers = 0;
    for (;;) {
        while (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') ++p;
        const char* keyStart = p;
        while (*p && *p != '=') ++p;
        if (!*p) break;
        const QByteArray key(keyStart, p - keyStart);
        ++p;
        QByteArray value;
        if (*p == '{') {
            // Up to a "}" that is not doubled, or the end.
            for (++p; *p && (*p != '}' || p[1] == '}'); ++p) {
                value += *p;
                if (*p == '}') ++p;
            }
            if (*p == '}') ++p;
        } else {
            const char* valueStart = p;
            while (*p && *p != ';') ++p;
            value = QByteArray(valueStart, p - valueStart);
        }
        if (!managerKey(key)) continue;
        if (strcasecmp(key.constData(), "DRIVER") != 0 || value != narrowed(driverName)) return false;
        ++drivers;
    }
    return drivers == 1;
}
