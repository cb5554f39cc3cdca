#include "connection/AdoCommand.h"

#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"

std::unique_ptr<AdoRecordset> AdoCommand::Execute() {
    if (!m_connection || !m_connection->IsOpen())
        throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
    auto recordset = std::make_unique<AdoRecordset>();
    recordset->Open(m_text, *m_connection);
    return recordset;
}
