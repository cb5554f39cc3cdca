// velvane-export run as a separate program against the stand-in.
#include "OutputStandin.h"

#include <QFileInfo>
#include <QProcess>

class VelvaneExport : public OutputSuite {
protected:
    static void SetUpTestSuite() { startOutputServer({}); }

    struct Run {
        int code = -1;
        QString err;
    };
    Run run(const QStringList& args, const QString& password = QString()) {
        const QString ini = path(QStringLiteral("VLVN_S.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("[DataBase_0]\r\nName=demo\r\nServer=127.0.0.1,%1\r\nDB=demo\r\nUser=sa\r\nPass=\r\n"
                                   "LoginMode=1\r\n")
                        .arg(server_->port())
                        .toLatin1());
        f.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELVANE_PASSWORD"), password.isNull() ? server_->password() : password);
        p.setProcessEnvironment(env);
        p.start(QFileInfo(QStringLiteral(VELVANE_STANDIN_BIN)).absolutePath() + QStringLiteral("/velvane-export"),
                QStringList{QStringLiteral("--settings"), ini} + args);
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
};

TEST_F(VelvaneExport, writes_every_content_and_format_the_screens_write) {
    struct Case {
        const char* content;
        const char* format;
        const char* file;
        QByteArray start;
    };
    const Case cases[] = {
        {"data", "csv", "d.csv", toCp932(QStringLiteral("\"1\",\"True\""))},
        {"data", "txt", "d.txt", toCp932(QStringLiteral("\"1\"\t\"True\""))},
        {"data", "xlsx", "d.xlsx", QByteArray("PK")},
        {"insert", "sql", "i.sql", toCp932(QStringLiteral("INSERT INTO [dbo].[型見本] VALUES(1, 1, 255, "))},
        {"design", "csv", "s.csv", toCp932(QStringLiteral("dbo.型見本\r\n\"No\",\"カラム名\""))},
        {"design", "xlsx", "s.xlsx", QByteArray("PK")},
        {"create", "sql", "c.sql", toCp932(QStringLiteral("CREATE TABLE"))},
    };
    for (const Case& c : cases) {
        const Run r = run({QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"),
                           QString::fromLatin1(c.content), QStringLiteral("--format"), QString::fromLatin1(c.format),
                           QStringLiteral("--out"), path(QString::fromLatin1(c.file)), QStringLiteral("dbo.型見本")});
        EXPECT_EQ(r.code, 0) << c.content << " " << c.format << " " << r.err.toStdString();
        EXPECT_TRUE(bytesOf(path(QString::fromLatin1(c.file))).startsWith(c.start)) << c.content << " " << c.format;
    }
    const Run many =
        run({QStringLiteral("--profile"), QStringLiteral("0"), QStringLiteral("--content"), QStringLiteral("design"),
             QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--out-dir"), dir_.path(),
             QStringLiteral("--kind"), QStringLiteral("table"), QStringLiteral("--owner"), QStringLiteral("sales")});
    EXPECT_EQ(many.code, 0) << many.err.toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("sales.見積.txt"))));
}

TEST_F(VelvaneExport, fails_with_a_clear_message_and_status) {
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    const QString out = path(QStringLiteral("x.csv"));
    auto args = [&](const char* profile, const char* content, const char* format, const char* outKind,
                    const QString& target, const char* object) {
        return QStringList{QStringLiteral("--profile"),  QString::fromUtf8(profile),
                           QStringLiteral("--content"),  QString::fromLatin1(content),
                           QStringLiteral("--format"),   QString::fromLatin1(format),
                           QString::fromLatin1(outKind), target,
                           QString::fromUtf8(object)};
    };
    const Case cases[] = {
        {args("nobody", "data", "csv", "--out", out, "dbo.型見本"), 2, "nobody"},
        {args("demo", "data", "csv", "--out", out, "dbo.無い表"), 4, "無い表"},
        {args("demo", "insert", "csv", "--out", out, "dbo.型見本"), 1, "insert"},
        {args("demo", "data", "csv", "--out-dir", path(QStringLiteral("none")), "dbo.型見本"), 5, "none"},
    };
    for (const Case& c : cases) {
        const Run r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    }
    const Run login = run(
        {QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"), QStringLiteral("data"),
         QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--out"), out, QStringLiteral("dbo.型見本")},
        QStringLiteral("wrong"));
    EXPECT_EQ(login.code, 3) << login.err.toStdString();
    EXPECT_FALSE(login.err.contains(QStringLiteral("wrong")));
}
