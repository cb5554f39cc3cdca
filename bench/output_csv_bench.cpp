// CSV output of 1,000,000 rows from the stand-in: the data writer against
// FreeTDS's own bsqldb writing the same rows, in the same run. Memory of the
// writer is the process's peak while it runs.
#include "BenchSupport.h"

#include "basics/modCommon.h"
#include "output/modOthers_S_Text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    bench::Standin server;
    if (!bench::readyWithMillionRows(server)) return 1;
    gstrConnect = QString::fromStdString(server.odbcString());
    const std::string dir = server.dataDir().string();
    const QString mine = QString::fromStdString(dir + "/mine.csv");

    // The machine's speed wanders from one second to the next: each side runs
    // a few times, alternating, and its best time counts.
    constexpr int kRounds = 3;
    const double before = bench::peakMemoryMb();
    double writer = 1e9;
    double peer = 1e9;
    OutputResult r;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = bench::Clock::now();
        r = F_WriteDataFile(QStringLiteral("SELECT * FROM [dbo].[百万行]"), mine, true, u',', {});
        const double seconds = bench::secondsSince(t0);
        std::printf("data writer: %lld rows, %.2f s, %.1f MB file, peak memory %.1f MB (%.1f MB before)\n",
                    static_cast<long long>(r.lngRows), seconds, QFileInfo(mine).size() / 1048576.0,
                    bench::peakMemoryMb(), before);
        if (r.end != OutputEnd::Written) return 1;
        writer = std::min(writer, seconds);
        peer = std::min(peer, bench::runBsqldbPeer(server, dir + "/peer.txt"));
    }
    std::printf("best of %d: data writer %.2f s, bsqldb %.2f s\n", kRounds, writer, peer);
    bench::printRatio(writer, peer);
    return 0;
}
