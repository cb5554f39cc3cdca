#pragma once
// A command text run on an open connection; its first result set comes back.
#include <QString>
#include <memory>

class AdoConnection;
class AdoRecordset;

class AdoCommand {
public:
    void SetActiveConnection(std::shared_ptr<AdoConnection> connection) { m_connection = std::move(connection); }
    void SetCommandText(const QString& text) { m_text = text; }
    const QString& CommandText() const { return m_text; }
    // Throws AdoError; a text without a result set gives a record set with no fields.
    std::unique_ptr<AdoRecordset> Execute();

private:
    std::shared_ptr<AdoConnection> m_connection;
    QString m_text;
};
