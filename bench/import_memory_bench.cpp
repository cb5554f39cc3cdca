// The memory the import's reading pass takes for files with one enormous
// line: 20 MB of commas, a 20 MB field, and a quote left open over 80 MB.
// Each is written to a scratch folder, then read through as the import
// screen reads a file before storing anything. Prints the peak resident
// memory of each (the peak is reset between them); with a case name as the
// argument (commas, field, open-quote) runs that one alone, for
// /usr/bin/time -v.
#include "BenchSupport.h"

#include "output/modImportFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Written a MiB at a time, so that writing the file costs no memory of note.
bool writeFile(const QString& path, const QByteArray& start, char fill, qint64 bytes, const QByteArray& end) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(start);
    const QByteArray chunk(kMiB, fill);
    for (qint64 left = bytes; left > 0; left -= chunk.size()) file.write(chunk.constData(), qMin(left, qint64(kMiB)));
    file.write(end);
    return file.error() == QFileDevice::NoError;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Case {
    const char* name;
    QByteArray start;
    char fill;
    qint64 bytes;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir dir;
    const Case cases[] = {
        {"commas", "1,a\r\n", ',', 20 * kMiB},
        {"field", "1,a\r\n2,", 'x', 20 * kMiB},
        {"open-quote", "1,a\r\n2,\"", 'x', 80 * kMiB},
    };
    for (const Case& c : cases) {
        if (!only.isEmpty() && only != QLatin1String(c.name)) continue;
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
        if (!writeFile(path, c.start, c.fill, c.bytes, "\r\n3,b\r\n")) return 1;
        resetPeak();
        const double before = bench::peakMemoryMb();
        ImportFormat format;
        format.intColumns = 2;
        const auto t0 = bench::Clock::now();
        const Outcome<ImportCheck> check = F_CheckImportFile(path, format);
        const double seconds = bench::secondsSince(t0);
        if (!check) return 1;
        const QString result = check.value().fault ? F_ImportRefusalText(*check.value().fault)
                                                   : QStringLiteral("%1 records").arg(check.value().intRecords);
        std::printf("%-10s %4lld MB file: peak %.0f MB (%.0f MB before), %.2f s: %s\n", c.name,
                    (c.bytes + c.start.size()) / kMiB, bench::peakMemoryMb(), before, seconds,
                    result.toUtf8().constData());
    }
    return 0;
}
