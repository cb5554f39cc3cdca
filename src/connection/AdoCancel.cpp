/*
 * All state sits under one mutex: Cancel sets the flag and cancels whatever handle is bound, while
 * a Binding sets the handle and clears it again. A Binding made after Cancel throws instead of
 * binding, so no statement starts once the token is cancelled.
 */
#include "connection/AdoCancel.h"

#include <sqlext.h>

void AdoCancel::Cancel() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled = true;
    // Under the lock, so the running side cannot free the handle meanwhile.
    if (m_statement != SQL_NULL_HSTMT) SQLCancel(m_statement);
}

bool AdoCancel::IsCancelled() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cancelled;
}

AdoError AdoCancel::cancelledError() {
    return AdoError(AdoErrorNumber::StatementRejected, QStringLiteral("操作はキャンセルされました。"));
}

AdoCancel::Binding::Binding(AdoCancel* cancel, SQLHSTMT statement) : m_cancel(cancel) {
    if (!m_cancel) return;
    std::lock_guard<std::mutex> lock(m_cancel->m_mutex);
    if (m_cancel->m_cancelled) {
        m_cancel = nullptr;
        throw cancelledError();
    }
    m_cancel->m_statement = statement;
}

AdoCancel::Binding::~Binding() {
    if (!m_cancel) return;
    std::lock_guard<std::mutex> lock(m_cancel->m_mutex);
    // Cleared under the lock, so Cancel never reaches a handle whose owner is freeing it.
    m_cancel->m_statement = SQL_NULL_HSTMT;
}
