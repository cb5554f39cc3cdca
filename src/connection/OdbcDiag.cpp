/*
 * Turns ODBC diagnostic records into display lines and an AdoError. splitComponents peels off the
 * bracketed labels; isServerMessage decides whether text labelled "SQL Server" came from the
 * server; formatDiagnostic rewrites the label with the native error number. odbcError and
 * serverMessages read each record in two calls, the first for its length and the second for its
 * text. Every text they give passes through maskConnectPasswords.
 */
#include "connection/OdbcDiag.h"

#include <sqlext.h>
#include <QRegularExpression>
#include <QStringList>

QString maskConnectPasswords(QString text) {
    // The value runs to the next ";" unless it is braced or quoted.
    static const QRegularExpression password(
        QStringLiteral(
            "(\\b(?:PWD|PASSWORD)\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|\"(?:[^\"]|\"\")*\"|'(?:[^']|'')*'|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // The key and "=" are kept: "Server=x;Pwd=secret;" becomes "Server=x;Pwd=****;", and
    // "PWD={a;b}" becomes "PWD=****".
    text.replace(password, QStringLiteral("\\1****"));
    return text;
}

namespace {

const QString kServerComponent = QStringLiteral("SQL Server");

// "[A][B]text" gives the components A, B and the text after them.
QStringList splitComponents(const QString& message, QString& rest) {
    QStringList components;
    rest = message;
    // "[FreeTDS][SQL Server]Login failed" gives the labels FreeTDS and SQL Server and the text
    // "Login failed". An unclosed "[" ends the loop, leaving the text as it stands.
    while (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0) break;
        components << rest.mid(1, close - 1);
        rest = rest.mid(close + 1);
    }
    rest = rest.trimmed();
    return components;
}

bool isFreeTdsClientNumber(long nativeError) {
    // Native error 0, or any number from 20000 to 20999, counts as a driver message.
    return nativeError == 0 || (nativeError >= 20000 && nativeError < 21000);
}

}  // namespace

bool isServerMessage(const QString& message, long nativeError) {
    QString rest;
    const QStringList components = splitComponents(message, rest);
    if (components.isEmpty() || components.last() != kServerComponent || nativeError <= 0) return false;
    // "[FreeTDS][SQL Server]Unable to connect" with native 20009 is not a server message.
    return !(components.contains(QStringLiteral("FreeTDS")) && isFreeTdsClientNumber(nativeError));
}

QString formatDiagnostic(const QString& message, long nativeError) {
    QString rest;
    QStringList components = splitComponents(message, rest);
    // The driver's own words are not the server's, whatever label it gives them.
    if (components.size() > 1 && components.last() == kServerComponent && !isServerMessage(message, nativeError))
        components.removeLast();
    // Only the last remaining label is shown.
    const QString component = components.isEmpty() ? QString() : components.last();
    // Text with no label and native 50 gives "[50] text".
    if (component.isEmpty()) return nativeError != 0 ? QStringLiteral("[%1] %2").arg(nativeError).arg(rest) : rest;
    if (nativeError != 0) return QStringLiteral("[%1 %2] %3").arg(component).arg(nativeError).arg(rest);
    return QStringLiteral("[%1] %2").arg(component, rest);
}

long errorNumberForState(const QString& sqlState, OdbcContext context) {
    // In a connect context the SQLSTATE is ignored and the error is always ConnectionFailed.
    if (context == OdbcContext::Connect || sqlState.startsWith(QLatin1String("08")) ||
        sqlState.startsWith(QLatin1String("28")) || sqlState.startsWith(QLatin1String("IM")))
        return AdoErrorNumber::ConnectionFailed;
    if (sqlState == QLatin1String("42S02")) return AdoErrorNumber::ObjectNotFound;
    if (sqlState.startsWith(QLatin1String("23"))) return AdoErrorNumber::IntegrityViolation;
    if (sqlState.startsWith(QLatin1String("22"))) return AdoErrorNumber::ConversionFailed;
    return AdoErrorNumber::StatementRejected;
}

AdoError odbcError(SQLSMALLINT handleType, SQLHANDLE handle, OdbcContext context) {
    QStringList errors;
    QStringList warnings;
    QString firstState;
    // Records are numbered from 1; a null handle yields no records.
    for (SQLSMALLINT i = 1; handle != SQL_NULL_HANDLE; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // The first call only reports the message length in characters. The buffer then gets one
        // more unit for the terminator.
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, nullptr, 0, &length);
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc)) break;
        QVector<SQLWCHAR> message(length + 1);
        SQLGetDiagRecW(handleType, handle, i, state, &native, message.data(), SQLSMALLINT(message.size()), &length);
        const QString stateText = fromSqlText(state, 5);
        const QString line =
            formatDiagnostic(fromSqlText(message.data(), qMin<qsizetype>(length, message.size() - 1)), native);
        if (stateText.startsWith(QLatin1String("01"))) {
            warnings << line;
        } else {
            // Only the first error's SQLSTATE picks the number. With warnings alone the state is
            // empty, which gives StatementRejected unless connecting.
            if (firstState.isEmpty()) firstState = stateText;
            errors << line;
        }
    }
    // Warnings are shown only when there is no error.
    QStringList& shown = errors.isEmpty() ? warnings : errors;
    QString description = shown.join(QStringLiteral("\r\n"));
    // With no records at all, a fixed message stands in.
    if (description.isEmpty()) description = QStringLiteral("データベース操作に失敗しました。");
    return AdoError(errorNumberForState(firstState, context), maskConnectPasswords(description));
}

QStringList diagStates(SQLSMALLINT handleType, SQLHANDLE handle) {
    QStringList states;
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1;; ++i) {
        // Reading stops at the first call that does not succeed, which includes SQL_NO_DATA.
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, i, state, &native, nullptr, 0, &length))) return states;
        states << fromSqlText(state, 5);
    }
}

QStringList serverMessages(SQLSMALLINT handleType, SQLHANDLE handle) {
    QStringList messages;
    for (SQLSMALLINT i = 1; handle != SQL_NULL_HANDLE; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, i, state, &native, nullptr, 0, &length))) break;
        QVector<SQLWCHAR> text(length + 1);
        SQLGetDiagRecW(handleType, handle, i, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
        const QString message = fromSqlText(text.data(), qMin<qsizetype>(length, text.size() - 1));
        // Warnings and the driver's own messages are skipped.
        if (fromSqlText(state, 5).startsWith(QLatin1String("01")) || !isServerMessage(message, native)) continue;
        messages << maskConnectPasswords(formatDiagnostic(message, native));
    }
    return messages;
}
