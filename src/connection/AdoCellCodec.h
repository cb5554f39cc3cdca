#pragma once
// The byte form of one cell in AdoRowStore, per kind of column.
#include "connection/AdoTypeMap.h"

#include <QByteArray>
#include <QVariant>

// Reads one value of the current row of an executed statement into `out`.
// Returns false for NULL. Throws AdoError when the driver fails.
class OdbcLink;
class OdbcHandle;
bool fetchCell(const OdbcLink& link, const OdbcHandle& statement, int column, AdoCellKind kind, QByteArray& out);

QVariant decodeCell(AdoCellKind kind, int adoType, const char* data, qsizetype size);
// Nullopt when the value cannot be held by a column of that kind.
std::optional<QByteArray> encodeCell(AdoCellKind kind, const QVariant& value);
// "123.4500" -> "123.45", "-.5" -> "-0.5": the text a decimal value shows.
QString normalizeDecimalText(const QString& text);
QByteArray normalizeDecimalBytes(const char* data, qsizetype size);
// The AdoRowStore form of a value as a bound column holds it (an ODBC
// timestamp structure, a decimal's text, the bytes of the rest).
QByteArray storedCellOf(AdoCellKind kind, const char* data, qsizetype size);
