// Design documents of 500 tables in one run: the xlsx workbook (one sheet per
// table) against the same run writing one CSV file, as its peer.
#include "BenchSupport.h"

#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "output/modOthers_S_Batch.h"
#include "services/modSession.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    bench::Standin server;
    if (!server.running()) {
        std::puts("stand-in did not start");
        return 1;
    }
    QList<ListObject> tables;
    {
        // The setup connection is destroyed at the end of this block, before gcnDB opens the
        // connection the batch writer uses.
        bench::Odbc odbc(server.odbcString());
        for (int i = 0; i < 500; ++i) {
            bench::Stmt stmt(odbc);
            // The names run from 設計1000 to 設計1499, so all 500 are distinct and each has four
            // digits.
            const std::string name = "設計" + std::to_string(1000 + i);
            stmt.run(
                "CREATE TABLE dbo." + name +
                " (番号 int NOT NULL PRIMARY KEY, 名前 nvarchar(40) NULL, 金額 decimal(12,2) NOT NULL DEFAULT (0), "
                "日付 datetime NULL, 備考 varchar(200) NULL)");
            // Each entry carries only the owner and the table name; its two other members stay
            // empty.
            tables << ListObject{{QStringLiteral("dbo"), QString::fromStdString(name)}, {}, {}};
        }
    }
    gstrConnect = QString::fromStdString(server.odbcString());
    gcnDB = std::make_shared<AdoConnection>();
    gcnDB->Open(gstrConnect);
    gstrDefaultOwner = QStringLiteral("dbo");
    gblnNoMsg = true;
    const std::string dir = server.dataDir().string();

    // Both runs share the tables, the output folder and the settings, and differ only in content
    // kind and file name, so their times can be compared; the lambda returns the seconds taken.
    auto run = [&](int content, const std::string& file) {
        BatchRequest r;
        r.intKind = 0;
        r.intContent = content;
        r.blnSepFile = false;
        r.strPath = QString::fromStdString(dir + file);
        r.lstObjects = tables;
        const auto t0 = bench::Clock::now();
        const BatchResult result = F_RunBatch(r);
        const double s = bench::secondsSince(t0);
        std::printf("%s: %d tables, %.2f s%s\n", file.c_str(), result.intDone, s,
                    result.strFailed.isEmpty() ? "" : " (failed)");
        return s;
    };
    // The workbook time goes to printRatio first and the CSV time second.
    const double workbook = run(DesignExcel, "/design.xlsx");
    const double csv = run(DesignCsv, "/design.csv");
    std::printf("peak memory %.1f MB\n", bench::peakMemoryMb());
    bench::printRatio(workbook, csv);
    return 0;
}
