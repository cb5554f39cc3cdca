/*
 * Frees and moves ODBC handles, disconnecting a connection handle first once it has been marked
 * connected. The process-wide ODBC 3 environment is made once and shared through a shared_ptr.
 */
#include "connection/OdbcHandle.h"

#include <mutex>
#include <utility>

OdbcHandle::OdbcHandle(OdbcHandle&& other) noexcept
    : m_type(other.m_type),
      m_handle(std::exchange(other.m_handle, SQLHANDLE(nullptr))),
      m_connected(std::exchange(other.m_connected, false)) {}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept {
    if (this != &other) {
        // The handle held now is released before the other's is taken.
        reset();
        m_type = other.m_type;
        m_handle = std::exchange(other.m_handle, SQLHANDLE(nullptr));
        m_connected = std::exchange(other.m_connected, false);
    }
    return *this;
}

void OdbcHandle::reset() {
    if (m_handle == SQL_NULL_HANDLE) return;
    // Only a connection that markConnected flagged is disconnected.
    if (m_type == SQL_HANDLE_DBC && m_connected) SQLDisconnect(m_handle);
    SQLFreeHandle(m_type, m_handle);
    m_handle = SQL_NULL_HANDLE;
    m_connected = false;
}

std::shared_ptr<OdbcHandle> odbcEnvironment() {
    static std::shared_ptr<OdbcHandle> env;
    static std::once_flag once;
    std::call_once(once, [] {
        SQLHANDLE h = SQL_NULL_HANDLE;
        // A failure here leaves env null, and call_once does not retry, so every call then returns
        // nullptr.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h))) return;
        // The owner exists before the version is set, so a failure below frees the handle.
        auto owner = std::make_shared<OdbcHandle>(SQL_HANDLE_ENV, h);
        if (!SQL_SUCCEEDED(SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
            return;
        env = owner;
    });
    return env;
}
