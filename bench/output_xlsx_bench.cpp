// xlsx output of 1,000,000 rows from the stand-in: the Excel data writer against
// FreeTDS's own bsqldb writing the same rows, in the same run. Memory of the
// writer is the process's peak while it runs.
#include "BenchSupport.h"

#include "basics/modCommon.h"
#include "output/modOthers_S_Excel.h"

#include <QCoreApplication>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    bench::Standin server;
    if (!bench::readyWithMillionRows(server)) return 1;
    gstrConnect = QString::fromStdString(server.odbcString());
    const std::string dir = server.dataDir().string();
    const QString mine = QString::fromStdString(dir + "/mine.xlsx");

    const double before = bench::peakMemoryMb();
    auto t0 = bench::Clock::now();
    const OutputResult r = F_WriteExcelData(QStringLiteral("SELECT * FROM [dbo].[百万行]"), mine, true, true,
                                            QStringLiteral("百万行"), {});
    const double writer = bench::secondsSince(t0);
    std::printf("Excel data writer: %lld rows, %.2f s, %.1f MB file, peak memory %.1f MB (%.1f MB before)\n",
                static_cast<long long>(r.lngRows), writer, QFileInfo(mine).size() / 1048576.0, bench::peakMemoryMb(),
                before);

    const double peer = bench::runBsqldbPeer(server, dir + "/peer.txt");
    bench::printRatio(writer, peer);
    return r.end == OutputEnd::Written ? 0 : 1;
}
