#pragma once
// Stops a statement that another thread is running, through the driver's
// statement cancel. One token per run: the running side binds each statement
// handle for as long as it uses it, the watching side calls Cancel().
#include "connection/AdoError.h"

#include <sql.h>
#include <mutex>

class AdoCancel {
public:
    // Cancels the bound statement; a statement bound later does not start.
    void Cancel();
    bool IsCancelled() const;

    // Binds a statement handle for its lifetime; declare it after the handle's
    // owner so that it lets go first. Throws the cancel error when the token
    // was cancelled before the statement could start. A null token does nothing.
    class Binding {
    public:
        Binding(AdoCancel* cancel, SQLHSTMT statement);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

    private:
        AdoCancel* m_cancel;
    };

    // What a statement stopped before it started reports.
    static AdoError cancelledError();

private:
    mutable std::mutex m_mutex;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    bool m_cancelled = false;
};
