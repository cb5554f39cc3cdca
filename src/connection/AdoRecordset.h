#pragma once
// A query result with every row kept on the client. Reading follows ADO's
// pattern: if neither BOF nor EOF then MoveFirst; while not EOF: read, MoveNext.
#include "connection/AdoField.h"
#include "connection/AdoRowStore.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class AdoCancel;
class AdoConnection;
class OdbcLink;

class AdoRecordset {
public:
    AdoRecordset() = default;
    AdoRecordset(const AdoRecordset&) = delete;
    AdoRecordset& operator=(const AdoRecordset&) = delete;

    // Runs the query on a connection of its own opened from the string.
    void Open(const QString& sql, const QString& connectString);
    // Runs the query on the given open connection.
    void Open(const QString& sql, const AdoConnection& connection);
    void OpenOn(const QString& sql, std::shared_ptr<OdbcLink> link);
    // Before Open: at most lngMax rows are read (0 reads all), as ADO's MaxRecords.
    void SetMaxRecords(qsizetype lngMax) { m_maxRecords = lngMax; }
    // Before Open: lets another thread stop the query while it runs.
    void SetCancel(AdoCancel* cancel) { m_cancel = cancel; }
    void Close();
    bool IsOpen() const { return m_open; }

    int FieldCount() const { return int(m_fields.size()); }
    // Throws AdoError (item not found) for a bad index or an unknown name;
    // names compare without regard to case.
    AdoField Field(int index);
    AdoField Field(const QString& name);
    AdoField operator[](int index) { return Field(index); }
    AdoField operator[](const QString& name) { return Field(name); }
    const AdoFieldInfo& FieldInfo(int index) const { return m_fields.at(size_t(index)); }

    bool IsBOF() const;
    bool IsEOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    qsizetype RecordCount() const { return m_store.rows(); }
    // 1-based; -2 at BOF, -3 at EOF (ADO's adPosBOF, adPosEOF).
    qsizetype AbsolutePosition() const;

    // Value of a field in the current row; throws AdoError at BOF or EOF.
    QVariant Value(int index) const;

    // Adds a row: AddNew, SetValue on fields, Update. Unset fields are left
    // to the table's defaults. Update runs a parameterised INSERT into the
    // query's table; on failure the new row is dropped and AdoError thrown.
    void AddNew();
    void SetValue(int index, const QVariant& value);
    void Update();
    void CancelUpdate();
    bool IsAdding() const { return m_adding; }

    // The current row as text: values joined by TAB, NULL as "", then CR.
    // Like ADO's GetString(adClipString, 1) it moves past the row it returns.
    QString GetString();
    // Target of Update: the table named after FROM in the query.
    static QString tableOfQuery(const QString& sql);

private:
    void requireOpen() const;
    void requireCurrent() const;
    void fetchAll(const class OdbcHandle& statement);
    void insertPending();

    std::shared_ptr<OdbcLink> m_link;
    QString m_sql;
    bool m_open = false;
    std::vector<AdoFieldInfo> m_fields;
    AdoRowStore m_store;
    qsizetype m_position = -1;  // -1 BOF, rows() EOF
    bool m_adding = false;
    std::vector<std::optional<QVariant>> m_pending;
    qsizetype m_maxRecords = 0;
    AdoCancel* m_cancel = nullptr;
};
