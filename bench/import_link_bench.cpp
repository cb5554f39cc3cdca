// Importing 100,000 rows of 受注明細 from a CSV file over a link that costs
// 1 ms a round trip, against FreeTDS's freebcp loading the same file into the
// same table by bulk copy. Prints times; the last line is the ratio.
#include "BenchSupport.h"
#include "ImportBenchFile.h"

#include "connection/AdoConnection.h"
#include "connection/AdoRecordset.h"
#include "output/modImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int kRuns = 5;

// The program's import of the file, as the import screen runs it; its time
// in seconds, or a negative number when it did not complete.
double runProgram(AdoConnection& session, const QString& connect, const QString& path) {
    session.Execute(QStringLiteral("DELETE FROM dbo.明細A"));
    const auto t0 = bench::Clock::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    ImportFormat format;
    format.intColumns = 6;
    ImportReader reader(file, format);
    AdoRecordset probe;
    probe.Open(QStringLiteral("SELECT * FROM [dbo].[明細A] WHERE 1 = 0"), connect);
    std::vector<ImportColumn> columns;
    for (int i = 0; i < probe.FieldCount(); ++i) columns.push_back({probe.FieldInfo(i), false});
    const ImportOutcome outcome =
        F_ImportRecords(session.link(), QStringLiteral("[dbo].[明細A]"), columns, reader, {}, {});
    const double s = bench::secondsSince(t0);
    if (outcome.status != ImportOutcome::Status::Completed) {
        std::fprintf(stderr, "%s\n", F_ImportOutcomeText(outcome).toUtf8().constData());
        return -1;
    }
    std::printf("program: %d rows in %.2f s\n", outcome.intStored, s);
    return s;
}

// freebcp loading the same file into the same table; its time in seconds.
double runFreebcp(AdoConnection& session, const bench::Standin& server, const std::string& path) {
    session.Execute(QStringLiteral("DELETE FROM dbo.明細A"));
    const std::string command = "LC_ALL=C.UTF-8 TDSVER=7.4 TDSPORT=" + std::to_string(server.port()) +
                                " freebcp dbo.明細A in '" + path + "' -c -t , -r '\\r\\n' -S 127.0.0.1 -U sa -P '" +
                                server.password() + "' -D demo > /dev/null 2>&1";
    const auto t0 = bench::Clock::now();
    const int rc = std::system(command.c_str());
    const double s = bench::secondsSince(t0);
    AdoRecordset count;
    count.Open(QStringLiteral("SELECT COUNT(*) FROM dbo.明細A"), session);
    const int rows = count.IsEOF() ? 0 : count.Value(0).toInt();
    std::printf("freebcp: %d rows in %.2f s%s\n", rows, s, rc == 0 ? "" : " (failed)");
    return rc == 0 ? s : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::Standin server(1);
    if (!server.running()) {
        std::puts("stand-in did not start");
        return 1;
    }
    const QString connect = QString::fromStdString(server.odbcString());
    AdoConnection session;
    session.Open(connect);
    session.Execute(QString::fromUtf8(bench::kOrderLinesCopy).arg(QStringLiteral("明細A")));
    const std::string path = (server.dataDir() / "lines.csv").string();
    const int rows = bench::writeOrderLines(connect, QString::fromStdString(path)).value_or(0);
    std::printf("rows in file: %d, latency 1 ms\n", rows);

    // Best of several runs each, as the machine's other work comes and goes.
    double mine = 1e9;
    double peer = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const double a = runProgram(session, connect, QString::fromStdString(path));
        const double b = runFreebcp(session, server, path);
        if (a < 0 || b < 0) return 1;
        mine = std::min(mine, a);
        peer = std::min(peer, b);
    }
    std::printf("best of %d: program %.2f s, freebcp %.2f s\n", kRuns, mine, peer);
    bench::printRatio(mine, peer);
    return 0;
}
