// Importing 100,000 rows of 受注明細 from a CSV file into an empty copy on the
// stand-in, against a minimal ODBC program that inserts the same rows with one
// prepared statement. Prints times and memory; the last line is the ratio.
#include "BenchSupport.h"
#include "ImportBenchFile.h"

#include "basics/Cp932.h"
#include "connection/AdoConnection.h"
#include "connection/AdoRecordset.h"
#include "output/modImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::Standin standin;
    if (!standin.running()) {
        std::fprintf(stderr, "velvane-standin did not start\n");
        return 1;
    }
    const QString connect = QString::fromStdString(standin.odbcString());
    AdoConnection session;
    session.Open(connect);
    // Two empty copies with the same primary key: 明細A is for the program and 明細B for the peer, so
    // neither run sees the other's rows.
    session.Execute(QString::fromUtf8(bench::kOrderLinesCopy).arg(QStringLiteral("明細A")));
    session.Execute(QString::fromUtf8(bench::kOrderLinesCopy).arg(QStringLiteral("明細B")));

    // The file, as the data writer lays it out.
    const QString path = QString::fromStdString((standin.dataDir() / "lines.csv").string());
    const std::optional<int> written = bench::writeOrderLines(connect, path);
    if (!written) return 1;
    const int rows = *written;
    std::printf("rows in file: %d\n", rows);

    // The baseline is the current resident memory, while growth below subtracts it from the peak.
    // For example, a peak of 120 MB over 80 MB resident reports 40 MB.
    const double memoryBefore = bench::memoryMb();
    auto t0 = bench::Clock::now();
    ImportOutcome outcome;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return 1;
        ImportFormat format;
        format.intColumns = 6;
        ImportReader reader(file, format);
        AdoRecordset probe;
        // The condition returns no rows but still describes every column, which gives the import
        // its column list.
        probe.Open(QStringLiteral("SELECT * FROM [dbo].[明細A] WHERE 1 = 0"), connect);
        std::vector<ImportColumn> columns;
        for (int i = 0; i < probe.FieldCount(); ++i) columns.push_back({probe.FieldInfo(i), false});
        outcome = F_ImportRecords(session.link(), QStringLiteral("[dbo].[明細A]"), columns, reader, {}, {});
    }
    const double mine = bench::secondsSince(t0);
    const double growth = bench::peakMemoryMb() - memoryBefore;
    if (outcome.status != ImportOutcome::Status::Completed) {
        std::fprintf(stderr, "import failed at record %d: %s\n", outcome.intFailedRecord,
                     (outcome.failure ? outcome.failure->description : QString()).toUtf8().constData());
        return 1;
    }

    // The peer: split each line, bind every field as text, execute.
    t0 = bench::Clock::now();
    long peerRows = 0;
    {
        bench::Odbc odbc(standin.odbcString());
        bench::Stmt st(odbc);
        const std::string insert = "INSERT INTO dbo.明細B VALUES (?, ?, ?, ?, ?, ?)";
        // The insert is prepared once and executed per line; a failed connection or preparation
        // ends the run.
        if (!odbc.connected() || !SQL_SUCCEEDED(SQLPrepare(st.get(), (SQLCHAR*)insert.c_str(), SQL_NTS))) return 1;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return 1;
        // Reads the whole file at once and drops empty lines, so the trailing CRLF adds no row.
        const QStringList lines = fromCp932(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        std::vector<std::string> values(6);
        std::vector<SQLLEN> lengths(6);
        for (const QString& line : lines) {
            // A plain comma split with no quote handling; a missing field becomes an empty string
            // through value().
            const QStringList fields = line.split(u',');
            for (int c = 0; c < 6; ++c) {
                values[size_t(c)] = fields.value(c).toStdString();
                lengths[size_t(c)] = SQLLEN(values[size_t(c)].size());
                // Parameters are bound by address each line, because every assignment to a string
                // may move its buffer.
                SQLBindParameter(st.get(), SQLUSMALLINT(c + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 100, 0,
                                 values[size_t(c)].data(), 0, &lengths[size_t(c)]);
            }
            // Any row the server refuses ends the benchmark with a failure.
            if (!SQL_SUCCEEDED(SQLExecute(st.get()))) return 1;
            ++peerRows;
        }
    }
    const double peer = bench::secondsSince(t0);

    std::printf("import:       %d rows in %.2f s, memory growth %.0f MB\n", outcome.intStored, mine, growth);
    std::printf("minimal ODBC: %ld rows in %.2f s\n", peerRows, peer);
    // The program's time over the peer's, so above 1 means the import was slower.
    bench::printRatio(mine, peer);
    return 0;
}
