/*
 * Converts cell values between ODBC fetches, QVariants and the byte form AdoRowStore keeps per
 * AdoCellKind. fetchCell reads one column with SQLGetData into that form: integers as 8 bytes,
 * both float kinds as a double, bool as one byte, timestamps as a PackedTimestamp, decimals as
 * text, text and GUIDs as UTF-16, and binary as raw bytes. decodeCell turns those bytes back into
 * a QVariant, and encodeCell turns an edited QVariant into them. Decimal text passes through
 * normalizeDecimalBytes on every path.
 */
#include "connection/AdoCellCodec.h"

#include "connection/AdoError.h"
#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

#include <sqlext.h>
#include <QDateTime>
#include <cstring>

namespace {

// Copies through memcpy and not through a cast pointer, since the bytes may sit at any offset in a
// buffer.
template <typename T>
QByteArray bytesOf(const T& value) {
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <typename T>
T valueOf(const char* data) {
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

// Date and time at millisecond precision; packTimestamp and storedCellOf write this struct, and
// decodeCell reads the same one back.
struct PackedTimestamp {
    qint16 year;
    quint8 month, day, hour, minute, second;
    quint16 msec;
};

QByteArray packTimestamp(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    PackedTimestamp p{qint16(d.year()),   quint8(d.month()),  quint8(d.day()),  quint8(t.hour()),
                      quint8(t.minute()), quint8(t.second()), quint16(t.msec())};
    return QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
}

// Long values arrive in pieces; SQL_NO_TOTAL or the remaining length comes back.
// A piece whose length fits the buffer is the last one whatever the return code
// says: FreeTDS keeps answering "truncated" for a sql_variant of a non-text base
// type read as text, and trusting that would never end.
bool fetchLong(const OdbcLink& link, const OdbcHandle& statement, int column, SQLSMALLINT cType, int terminator,
               QByteArray& out) {
    out.clear();
    char buffer[8192];
    // The driver ends each text piece with a terminator, so a full piece holds 8190 data bytes for
    // wide text and 8192 for binary.
    const qsizetype room = qsizetype(sizeof buffer) - terminator;
    SQLLEN previous = SQL_NO_TOTAL;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement.get(), SQLUSMALLINT(column + 1), cType, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA) return true;
        if (!SQL_SUCCEEDED(rc)) link.fail(statement);
        if (indicator == SQL_NULL_DATA) return false;
        // Here the indicator is the length still to come; when it fits, for example 300 bytes,
        // this piece is the last.
        if (indicator != SQL_NO_TOTAL && indicator <= room) {
            out.append(buffer, qsizetype(indicator));
            return true;
        }
        // A full piece: room bytes are kept and the terminator is dropped.
        out.append(buffer, room);
        // Without the truncation warning the driver has nothing more to give.
        if (rc == SQL_SUCCESS) return true;
        // No progress on a known length, or more than the longest text column
        // (2^31 - 1 characters, two bytes each as wide text) can hold.
        const bool stuck = indicator != SQL_NO_TOTAL && previous != SQL_NO_TOTAL && indicator >= previous;
        // Stuck means a known remaining length that did not shrink, for example 20000 after 20000.
        if (stuck || out.size() > qsizetype(0x7FFFFFFF) * 2)
            throw AdoError(AdoErrorNumber::ConnectionFailed,
                           QStringLiteral("ドライバが列 %1 の値を最後まで返しません。").arg(column + 1));
        previous = indicator;
    }
}

}  // namespace

// Trims blanks, then drops trailing zeros and a bare dot only when a dot is present, so "100"
// stays "100". Traces: " 123.4500" gives "123.45", "5.000" gives "5", ".5" gives "0.5", "-.5"
// gives "-0.5".
QByteArray normalizeDecimalBytes(const char* data, qsizetype size) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype begin = 0;
    qsizetype end = size;
    while (begin < end && space(data[begin])) ++begin;
    while (end > begin && space(data[end - 1])) --end;
    if (std::memchr(data + begin, '.', size_t(end - begin))) {
        while (end > begin && data[end - 1] == '0') --end;
        if (end > begin && data[end - 1] == '.') --end;
    }
    const qsizetype length = end - begin;
    const char* t = data + begin;
    // Empty text, "-" and "-0" all become "0"; for example "-0.0" trims to "-0", and "." trims to
    // nothing.
    if (length == 0 || (length == 1 && t[0] == '-') || (length == 2 && t[0] == '-' && t[1] == '0'))
        return QByteArrayLiteral("0");
    QByteArray out;
    out.reserve(length + 1);
    // A leading dot gets a zero and then falls through to the append below.
    if (t[0] == '.') {
        out.append('0');
    } else if (length > 1 && t[0] == '-' && t[1] == '.') {
        out.append("-0", 2);
        out.append(t + 1, length - 1);
        return out;
    }
    out.append(t, length);
    return out;
}

QString normalizeDecimalText(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return QString::fromLatin1(normalizeDecimalBytes(bytes.constData(), bytes.size()));
}

QByteArray storedCellOf(AdoCellKind kind, const char* data, qsizetype size) {
    switch (kind) {
        case AdoCellKind::DateTime: {
            // The fraction is in nanoseconds, so 123456789 becomes 123 milliseconds.
            const auto ts = valueOf<SQL_TIMESTAMP_STRUCT>(data);
            const PackedTimestamp p{qint16(ts.year),
                                    quint8(ts.month),
                                    quint8(ts.day),
                                    quint8(ts.hour),
                                    quint8(ts.minute),
                                    quint8(ts.second),
                                    quint16(ts.fraction / 1000000)};
            return QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
        }
        case AdoCellKind::Decimal:
            return normalizeDecimalBytes(data, size);
        default:
            return QByteArray(data, size);
    }
}

// column is zero-based and ODBC's is one-based. check throws through link.fail on a driver error
// and is false for NULL, which leaves out unchanged.
bool fetchCell(const OdbcLink& link, const OdbcHandle& statement, int column, AdoCellKind kind, QByteArray& out) {
    SQLLEN indicator = 0;
    const SQLUSMALLINT col = SQLUSMALLINT(column + 1);
    auto check = [&](SQLRETURN rc) {
        if (!SQL_SUCCEEDED(rc)) link.fail(statement);
        return indicator != SQL_NULL_DATA;
    };
    switch (kind) {
        case AdoCellKind::Int: {
            qint64 v = 0;
            if (!check(SQLGetData(statement.get(), col, SQL_C_SBIGINT, &v, sizeof v, &indicator))) return false;
            out = bytesOf(v);
            return true;
        }
        case AdoCellKind::Double:
        case AdoCellKind::Single: {
            double v = 0;
            if (!check(SQLGetData(statement.get(), col, SQL_C_DOUBLE, &v, sizeof v, &indicator))) return false;
            out = bytesOf(v);
            return true;
        }
        case AdoCellKind::Bool: {
            unsigned char v = 0;
            if (!check(SQLGetData(statement.get(), col, SQL_C_BIT, &v, sizeof v, &indicator))) return false;
            out = QByteArray(1, char(v ? 1 : 0));
            return true;
        }
        case AdoCellKind::DateTime: {
            SQL_TIMESTAMP_STRUCT ts{};
            if (!check(SQLGetData(statement.get(), col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator)))
                return false;
            out = storedCellOf(kind, reinterpret_cast<const char*>(&ts), sizeof ts);
            return true;
        }
        case AdoCellKind::Decimal: {
            // Read as text, so that digits beyond a double's precision survive; strlen measures
            // what the driver wrote.
            char text[80] = {};
            if (!check(SQLGetData(statement.get(), col, SQL_C_CHAR, text, sizeof text, &indicator))) return false;
            out = normalizeDecimalBytes(text, qsizetype(std::strlen(text)));
            return true;
        }
        case AdoCellKind::Binary:
            return fetchLong(link, statement, column, SQL_C_BINARY, 0, out);
        case AdoCellKind::Text:
        case AdoCellKind::Guid:
            // The terminator is one SQLWCHAR, which fetchLong leaves out of every full piece.
            return fetchLong(link, statement, column, SQL_C_WCHAR, int(sizeof(SQLWCHAR)), out);
    }
    return false;
}

QVariant decodeCell(AdoCellKind kind, int adoType, const char* data, qsizetype size) {
    switch (kind) {
        // Every integer kind is held as 8 bytes; only BigInt comes back as qlonglong, and the rest
        // are narrowed to int.
        case AdoCellKind::Int: {
            const qint64 v = valueOf<qint64>(data);
            return adoType == AdoType::BigInt ? QVariant(qlonglong(v)) : QVariant(int(v));
        }
        case AdoCellKind::Double:
            return valueOf<double>(data);
        case AdoCellKind::Single:
            return float(valueOf<double>(data));
        case AdoCellKind::Bool:
            return data[0] != 0;
        case AdoCellKind::DateTime: {
            const auto p = valueOf<PackedTimestamp>(data);
            return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
        }
        case AdoCellKind::Decimal:
            return QString::fromLatin1(data, size);
        case AdoCellKind::Binary:
            return QByteArray(data, size);
        case AdoCellKind::Text:
            // size counts bytes, so size / 2 UTF-16 units are read.
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(data), size / 2);
        case AdoCellKind::Guid: {
            // Upper-cased and braced when the driver gave no braces: "ab-12" becomes "{AB-12}".
            const QString raw = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), size / 2).toUpper();
            return raw.startsWith(u'{') ? raw : u'{' + raw + u'}';
        }
    }
    return {};
}

// Int, Double, Single and DateTime give nullopt when the value does not convert. Bool, Decimal,
// Binary, Text and Guid always give bytes.
std::optional<QByteArray> encodeCell(AdoCellKind kind, const QVariant& value) {
    bool ok = true;
    switch (kind) {
        case AdoCellKind::Int: {
            const qint64 v = value.toLongLong(&ok);
            return ok ? std::optional(bytesOf(v)) : std::nullopt;
        }
        case AdoCellKind::Double:
        case AdoCellKind::Single: {
            const double v = value.toDouble(&ok);
            return ok ? std::optional(bytesOf(v)) : std::nullopt;
        }
        case AdoCellKind::Bool:
            return QByteArray(1, char(value.toBool() ? 1 : 0));
        case AdoCellKind::DateTime: {
            const QDateTime v = value.toDateTime();
            return v.isValid() ? std::optional(packTimestamp(v)) : std::nullopt;
        }
        case AdoCellKind::Decimal:
            return normalizeDecimalText(value.toString()).toLatin1();
        case AdoCellKind::Binary:
            return value.toByteArray();
        case AdoCellKind::Text:
        case AdoCellKind::Guid: {
            const QString text = value.toString();
            // The UTF-16 units are stored as bytes, two per unit, which matches what decodeCell
            // reads.
            return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        }
    }
    return std::nullopt;
}
