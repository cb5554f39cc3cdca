// Login through the login screen to the main screen listing 10,000 tables,
// over a link that costs 5 ms a round trip, against the same with no delay:
// what a server across town adds to the wait before the list shows.
#include "BenchSupport.h"

#include "basics/modCommon.h"
#include "browser/screens/frmMain.h"
#include "connection/modPassword.h"
#include "connection/screens/frmLogin.h"
#include "controls/clsListViewEX.h"
#include "modRegisterScreens.h"
#include "services/modSession.h"
#include "services/modStartUp.h"
#include "support/FindWidget.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>

namespace {

constexpr int kTables = 10000;

// The tables, five hundred statements a batch so that the slow link does
// not make the set-up long. False when any batch failed.
bool createTables(const bench::Standin& server) {
    bench::Odbc odbc(server.odbcString());
    std::string batch;
    for (int i = 0; i < kTables; ++i) {
        batch += "CREATE TABLE dbo.一覧" + std::to_string(10000 + i) + " (番号 int NOT NULL, 名前 varchar(20) NULL)\n";
        if ((i + 1) % 500 == 0) {
            bench::Stmt stmt(odbc);
            if (!stmt.run(batch)) return false;
            batch.clear();
        }
    }
    return true;
}

// Packets the server has read from all its clients (this query's own included).
long packetsReceived(const bench::Standin& server) {
    bench::Odbc odbc(server.odbcString());
    bench::Stmt stmt(odbc);
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    if (!stmt.run("SELECT @@PACK_RECEIVED") || !SQL_SUCCEEDED(SQLFetch(stmt.get()))) return -1;
    SQLGetData(stmt.get(), 1, SQL_C_SLONG, &value, 0, &indicator);
    return long(value);
}

// One login on the server, from the connect button to the filled list; its
// time in seconds, or a negative time when the list did not show every table.
double login(const bench::Standin& server, const char* label) {
    ScriptedDialogsGuard dialogs;
    QTemporaryDir folder;
    QTemporaryDir locks;
    StartUpSettings settings;
    settings.programFolder = folder.path();
    settings.lockFolder = locks.path();
    settings.probeDataAccess = [] { return QStringLiteral("unixODBC / FreeTDS"); };
    frmLogin screen;
    if (!screen.F_Load(settings)) return -1;
    screen.show();
    find<QLineEdit>(screen, "txtName")->setText(QStringLiteral("bench"));
    find<QLineEdit>(screen, "txtServer")->setText(QStringLiteral("127.0.0.1,%1").arg(server.port()));
    find<QLineEdit>(screen, "txtDB")->setText(QStringLiteral("demo"));
    find<QRadioButton>(screen, "optMode1")->click();
    find<QLineEdit>(screen, "txtUser")->setText(QStringLiteral("sa"));
    find<QLineEdit>(screen, "txtPass")->setText(QString::fromStdString(server.password()));
    const long before = packetsReceived(server);
    const auto t0 = bench::Clock::now();
    find<QPushButton>(screen, "cmdOK")->click();
    const double s = bench::secondsSince(t0);
    // Less the login and query of the count's own connection.
    const long packets = packetsReceived(server) - before - 3;
    auto* main = qobject_cast<frmMain*>(screen.mainScreen());
    const int listed = main && main->listView() ? main->listView()->ListItemsCount() : 0;
    std::printf("%s: %d tables listed, %.3f s, %ld packets from the program\n", label, listed, s, packets);
    if (main) main->close();
    screen.close();
    return listed >= kTables ? s : -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    S_RegisterScreens();
    setSecretStore(std::make_unique<MemorySecretStore>());
    bench::Standin near(0);
    bench::Standin far(5);
    if (!near.running() || !far.running()) {
        std::puts("stand-in did not start");
        return 1;
    }
    if (!createTables(near) || !createTables(far)) {
        std::puts("could not create the tables");
        return 1;
    }
    // The first login pays for loading the driver and the fonts: it is not counted.
    login(near, "warm-up");
    // Best of three each, as the machine's other work comes and goes.
    double nearSeconds = 1e9;
    double farSeconds = 1e9;
    bool complete = true;
    for (int i = 0; i < 3; ++i) {
        const double n = login(near, "latency 0 ms");
        const double f = login(far, "latency 5 ms");
        complete = complete && n >= 0 && f >= 0;
        nearSeconds = std::min(nearSeconds, n);
        farSeconds = std::min(farSeconds, f);
    }
    std::printf("best of 3: latency 0 ms %.3f s, latency 5 ms %.3f s\n", nearSeconds, farSeconds);
    setSecretStore(nullptr);
    if (!complete) {
        std::puts("the list did not show every table");
        return 1;
    }
    bench::printRatio(farSeconds, nearSeconds);
    return 0;
}
