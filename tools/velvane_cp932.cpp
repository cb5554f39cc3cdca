// velvane-cp932 IN OUT: writes the UTF-8 text IN as OUT in code page 932 with
// CR LF line ends, the form of every text file beside the program. Fails on
// a character code page 932 cannot hold rather than writing "?".
#include "basics/Cp932.h"

#include <QFile>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: velvane-cp932 IN OUT\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray bytes = toCp932(text);
    if (fromCp932(bytes) != text) {
        std::fprintf(stderr, "%s holds a character code page 932 cannot hold\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
