// CSV output of 1,000,000 rows from the stand-in: the data writer against
// FreeTDS's own bsqldb writing the same rows, in the same run. Memory of the
// writer is the process's peak while it runs.
#include "BenchSupport.h"

#include "core/modCommon.h"
#include "output/modOthers_S_Text.h"

#include <QCoreApplication>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    bench::Standin server;
    if (!server.running()) {
        std::puts("stand-in did not start");
        return 1;
    }
    {
        bench::Odbc odbc(server.odbcString());
        bench::Stmt stmt(odbc);
        stmt.run(
            "CREATE TABLE dbo.百万行 (受注番号 int NOT NULL, 行番号 smallint NOT NULL, 商品コード varchar(10) NOT "
            "NULL, 数量 int NOT NULL, 単価 decimal(10,2) NOT NULL, 値引率 real NOT NULL)");
        for (int i = 0; i < 10; ++i) {
            bench::Stmt copy(odbc);
            if (!copy.run("INSERT INTO dbo.百万行 SELECT * FROM dbo.受注明細")) {
                std::puts("could not fill the table");
                return 1;
            }
        }
    }
    gstrConnect = QString::fromStdString(server.odbcString());
    const std::string dir = server.dataDir().string();
    const QString mine = QString::fromStdString(dir + "/mine.csv");

    const double before = bench::peakMemoryMb();
    auto t0 = bench::Clock::now();
    const OutputResult r = F_WriteDataFile(QStringLiteral("SELECT * FROM [dbo].[百万行]"), mine, true, u',', {});
    const double writer = bench::secondsSince(t0);
    std::printf("data writer: %lld rows, %.2f s, %.1f MB file, peak memory %.1f MB (%.1f MB before)\n",
                static_cast<long long>(r.lngRows), writer, QFileInfo(mine).size() / 1048576.0, bench::peakMemoryMb(),
                before);

    const std::string peerOut = dir + "/peer.txt";
    const std::string command = "printf 'SELECT * FROM dbo.百万行\\ngo\\n' | TDSPORT=" + std::to_string(server.port()) +
                                " TDSVER=7.4 bsqldb -S 127.0.0.1 -U sa -P '" + server.password() +
                                "' -D demo -t , -q > '" + peerOut + "' 2>/dev/null";
    t0 = bench::Clock::now();
    const int rc = std::system(command.c_str());
    const double peer = bench::secondsSince(t0);
    std::printf("bsqldb: exit %d, %.2f s, %.1f MB file\n", rc, peer,
                QFileInfo(QString::fromStdString(peerOut)).size() / 1048576.0);
    bench::printRatio(writer, peer);
    return r.end == OutputEnd::Written ? 0 : 1;
}
