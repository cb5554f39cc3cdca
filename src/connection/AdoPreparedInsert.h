#pragma once
// One INSERT prepared once and run for row after row with bound values, for
// loading many rows. Each column is bound once, with one type for the whole
// run taken from its field description, so the driver keeps one prepared plan.
// It may insert several rows per run (one VALUES list each), every row's
// values bound exactly as a single row's are.
#include "connection/AdoField.h"

#include <QVariant>
#include <memory>
#include <vector>

class OdbcHandle;
class OdbcLink;

class AdoPreparedInsert {
public:
    // strTable is written as it comes ([owner].[name]); fields are the
    // columns to fill, in order; intRows rows go in each run. Throws AdoError.
    AdoPreparedInsert(std::shared_ptr<OdbcLink> link, const QString& strTable, std::vector<AdoFieldInfo> fields,
                      int intRows = 1);
    ~AdoPreparedInsert();
    AdoPreparedInsert(const AdoPreparedInsert&) = delete;
    AdoPreparedInsert& operator=(const AdoPreparedInsert&) = delete;

    // One value per field: an invalid or null QVariant is NULL; QDateTime for
    // date-time columns, bool for bit, QByteArray for binary, text for the rest
    // (numbers as text keep every digit). Throws AdoError.
    void Insert(const std::vector<QVariant>& values);
    // Exactly rows() rows of values, in one statement: all stored or none. Throws AdoError.
    void InsertRows(const std::vector<std::vector<QVariant>>& rows);

    int rows() const { return m_rows; }

    const QString& statementText() const { return m_sql; }

private:
    struct Binding;
    void bind(size_t index);
    void fill(size_t index, const QVariant& value);
    void execute();
    [[noreturn]] void failAndClose();

    std::shared_ptr<OdbcLink> m_link;
    std::vector<AdoFieldInfo> m_fields;
    int m_rows = 1;
    std::vector<Binding> m_bindings;
    QString m_sql;
    std::unique_ptr<OdbcHandle> m_statement;
};
