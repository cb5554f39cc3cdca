// How fast the data search screen lists 9,999 rows of the demo database's
// 受注明細 (100,000 rows), and how much its memory grows, against a minimal
// ODBC client fetching the same rows as text in the same run.
#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "controls/clsListViewEX.h"
#include "data/screens/frmMasterA.h"
#include "data/screens/modDataScreens.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinProcess.h"

#include <sql.h>
#include <sqlext.h>

#include <unistd.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Reads the second number in /proc/self/statm, the resident page count, and multiplies it by the
// page size. For example, 25,600 pages of 4,096 bytes give 100 MB. It stays 0 when the file cannot
// be read.
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

const QString kWhere = QStringLiteral("(受注番号 - 1) * 5 + 行番号 <= 9999");

// The peer: one statement, every cell fetched as text, nothing kept.
long fetchRaw(const QString& connectString, const QString& sql) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    // −1 marks a failed connect or statement, so the caller can tell it apart from a result with
    // no rows.
    long rows = -1;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const std::u16string conn = connectString.toStdU16String();
    if (SQL_SUCCEEDED(SQLDriverConnectW(dbc, nullptr, (SQLWCHAR*)conn.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                        SQL_DRIVER_NOPROMPT))) {
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        const std::u16string text = sql.toStdU16String();
        if (SQL_SUCCEEDED(SQLExecDirectW(stmt, (SQLWCHAR*)text.c_str(), SQL_NTS))) {
            SQLSMALLINT columns = 0;
            SQLNumResultCols(stmt, &columns);
            rows = 0;
            // Each cell is fetched into this one buffer and overwritten by the next cell; longer
            // values arrive truncated, which does not matter because nothing is kept.
            SQLWCHAR cell[512];
            SQLLEN indicator = 0;
            // The loop ends on the first fetch that does not succeed, whether that is the end of
            // the rows or an error.
            while (SQL_SUCCEEDED(SQLFetch(stmt))) {
                for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c)
                    SQLGetData(stmt, c, SQL_C_WCHAR, cell, sizeof cell, &indicator);
                ++rows;
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
    }
    // Runs whether or not the connection succeeded, so the handles are freed on every path.
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return rows;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, so the screens need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StandinOptions options;
    options.seedDemo = true;
    StandinProcess server(options);
    if (!server.isRunning()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    QTemporaryDir folder;
    // These globals are read by the screens, so they are set before the screens are registered and
    // opened.
    gstrConnect = server.connectionString(QStringLiteral("demo"));
    gcnDB = std::make_shared<AdoConnection>();
    gcnDB->Open(gstrConnect);
    gstrDefaultOwner = QStringLiteral("dbo");
    gstrServerDB = QStringLiteral("127.0.0.1.demo");
    gstrPathD = folder.path() + QLatin1Char('/');
    S_RegisterDataScreens();
    ScriptedDialogsGuard dialogs;

    F_OpenScreen(kScreenMasterA, {.object = ObjectName{"dbo", "受注明細"}, .isTable = true});
    frmMasterA* screen = nullptr;
    // If more than one search screen is open, the last one found is used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmMasterA*>(w)) screen = f;
    if (!screen) {
        std::fprintf(stderr, "the search screen did not open\n");
        return 1;
    }
    screen->findChild<QPlainTextEdit*>(QStringLiteral("txtSQL"))->setPlainText(kWhere);
    app.processEvents();

    // The first search shows the memory the list takes; it also warms the
    // server's and the driver's caches for the timed runs of both sides.
    const double before = residentMB();
    // Answers Yes to the next message in advance, so a question raised by the search does not wait
    // for a user.
    dialogs->answerMessage(MsgResult::Yes);
    screen->S_Search();
    app.processEvents();
    const double grown = residentMB() - before;
    // This peer run only warms up; its row count is discarded.
    fetchRaw(gstrConnect, screen->F_ListQuery());

    dialogs->answerMessage(MsgResult::Yes);
    const auto t0 = Clock::now();
    screen->S_Search();
    app.processEvents();
    const double screenSeconds = secondsSince(t0);
    const int listed = screen->listView()->ListItemsCount();

    const auto t1 = Clock::now();
    const long peerRows = fetchRaw(gstrConnect, screen->F_ListQuery());
    const double peerSeconds = secondsSince(t1);

    std::printf("listed %d rows in %.3f s (count query, list query and fill), memory +%.1f MB\n", listed, screenSeconds,
                grown);
    std::printf("raw ODBC fetch of the same %ld rows as text: %.3f s\n", peerRows, peerSeconds);
    // Above 1 means the screen was slower than the peer; a peer time of zero prints 0.
    std::printf("ratio %.2f\n", peerSeconds > 0 ? screenSeconds / peerSeconds : 0.0);
    delete screen;
    gcnDB.reset();
    // Succeeds only when both the screen and the peer saw exactly 9,999 rows.
    return listed == 9999 && peerRows == 9999 ? 0 : 1;
}
