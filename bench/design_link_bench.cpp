// The design document (xlsx, one sheet per table) of 500 tables over a link
// that costs 1 ms a round trip, against the same document with no delay:
// what a server in the next room adds to the run.
#include "BenchSupport.h"

#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "output/modOthers_S_Batch.h"
#include "services/modSession.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int kTables = 500;

// The 500 tables, sent a hundred statements a batch so that the slow link
// does not make the set-up long.
QList<ListObject> createTables(const bench::Standin& server) {
    QList<ListObject> tables;
    bench::Odbc odbc(server.odbcString());
    std::string batch;
    for (int i = 0; i < kTables; ++i) {
        const std::string name = "設計" + std::to_string(1000 + i);
        batch += "CREATE TABLE dbo." + name +
                 " (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(40) NULL, 金額 decimal(12,2) NOT NULL DEFAULT (0),"
                 " 日付 datetime NULL, 備考 varchar(200) NULL)\n";
        tables << ListObject{{QStringLiteral("dbo"), QString::fromStdString(name)}, {}, {}};
        if ((i + 1) % 100 == 0) {
            bench::Stmt stmt(odbc);
            if (!stmt.run(batch)) std::puts("could not create the tables");
            batch.clear();
        }
    }
    return tables;
}

// One run of the batch output on the server; its time in seconds.
double runDesign(const bench::Standin& server, const QList<ListObject>& tables, const char* label) {
    gstrConnect = QString::fromStdString(server.odbcString());
    gcnDB = std::make_shared<AdoConnection>();
    gcnDB->Open(gstrConnect);
    gstrDefaultOwner = QStringLiteral("dbo");
    gblnNoMsg = true;
    BatchRequest r;
    r.intKind = 0;
    r.intContent = DesignExcel;
    r.blnSepFile = false;
    r.strPath = QString::fromStdString(server.dataDir().string() + "/design.xlsx");
    r.lstObjects = tables;
    const auto t0 = bench::Clock::now();
    const BatchResult result = F_RunBatch(r);
    const double s = bench::secondsSince(t0);
    std::printf("%s: %d tables, %.2f s%s\n", label, result.intDone, s, result.strFailed.isEmpty() ? "" : " (failed)");
    gcnDB.reset();
    return s;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    bench::Standin near(0);
    bench::Standin far(1);
    if (!near.running() || !far.running()) {
        std::puts("stand-in did not start");
        return 1;
    }
    const QList<ListObject> tables = createTables(near);
    createTables(far);
    // Best of two each, as the machine's other work comes and goes.
    double nearSeconds = 1e9;
    double farSeconds = 1e9;
    for (int i = 0; i < 2; ++i) {
        nearSeconds = std::min(nearSeconds, runDesign(near, tables, "latency 0 ms"));
        farSeconds = std::min(farSeconds, runDesign(far, tables, "latency 1 ms"));
    }
    std::printf("best of 2: latency 0 ms %.2f s, latency 1 ms %.2f s\n", nearSeconds, farSeconds);
    std::printf("peak memory %.1f MB\n", bench::peakMemoryMb());
    bench::printRatio(farSeconds, nearSeconds);
    return 0;
}
