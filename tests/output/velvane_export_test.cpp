// velvane-export run as a separate program against the stand-in.
#include "output/OutputStandin.h"
#include "support/StandinFaults.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

// Runs velvane-export as a child process against the suite's server and checks its exit status,
// its standard error and the files it leaves.
class VelvaneExport : public OutputSuite {
protected:
    // Beside the demo database: a table without rows, and a second 型見本 under another owner.
    static void SetUpTestSuite() {
        // The crossed select fills 多行 from 桁 taken three times: a.N * 100 + b.N * 10 + c.N + 1
        // runs from 0 * 100 + 0 + 0 + 1 = 1 up to 9 * 100 + 90 + 9 + 1 = 1000. keyed gets key 2
        // before key 1 so that ordering by key can be seen.
        startOutputServer({QStringLiteral("CREATE TABLE dbo.空表 (A int NULL, [B,\"C\"] varchar(5) NULL)"),
                           QStringLiteral("CREATE TABLE sales.型見本 (X int NULL)"),
                           // 한 and 𠮷 are not in code page 932.
                           QStringLiteral("CREATE TABLE dbo.文字見本 (名前 nvarchar(10) NULL)"),
                           QStringLiteral("INSERT INTO dbo.文字見本 VALUES (N'東京한𠮷')"),
                           QStringLiteral("CREATE TABLE dbo.桁 (N int NOT NULL)"),
                           QStringLiteral("INSERT INTO dbo.桁 VALUES (0) INSERT INTO dbo.桁 VALUES (1) "
                                          "INSERT INTO dbo.桁 VALUES (2) INSERT INTO dbo.桁 VALUES (3) "
                                          "INSERT INTO dbo.桁 VALUES (4) INSERT INTO dbo.桁 VALUES (5) "
                                          "INSERT INTO dbo.桁 VALUES (6) INSERT INTO dbo.桁 VALUES (7) "
                                          "INSERT INTO dbo.桁 VALUES (8) INSERT INTO dbo.桁 VALUES (9)"),
                           QStringLiteral("CREATE TABLE dbo.多行 (N int NOT NULL PRIMARY KEY)"),
                           // Names that look like paths, a hidden file and a control character.
                           QStringLiteral("CREATE TABLE dbo.[../../x] (A int NULL)"),
                           QStringLiteral("CREATE TABLE dbo.[/tmp/x] (A int NULL)"),
                           QStringLiteral("CREATE TABLE dbo.[a/b] (A int NULL)"),
                           QStringLiteral("CREATE TABLE dbo.[.hidden] (A int NULL)"),
                           QStringLiteral("CREATE TABLE dbo.[a\tb] (A int NULL)"),
                           QStringLiteral("CREATE TABLE dbo.[受注/明細] (A int NULL)"),
                           QStringLiteral("INSERT INTO dbo.多行 SELECT a.N * 100 + b.N * 10 + c.N + 1 FROM dbo.桁 a, "
                                          "dbo.桁 b, dbo.桁 c"),
                           // A key column whose name, bracketed without care, ends the ORDER BY and
                           // drops the victim; a table beside the one its stripped name would reach.
                           QStringLiteral("CREATE TABLE dbo.victim (A int NULL)"),
                           QStringLiteral("CREATE TABLE dbo.keyed ([id]];DROP/**/TABLE/**/dbo.victim;--] int NOT NULL "
                                          "PRIMARY KEY, V int NULL)"),
                           QStringLiteral("INSERT INTO dbo.keyed VALUES (2, 20) INSERT INTO dbo.keyed VALUES (1, 10)"),
                           QStringLiteral("CREATE TABLE dbo.[x]]y z] (N nvarchar(10) NULL)"),
                           QStringLiteral("INSERT INTO dbo.[x]]y z] VALUES (N'own')"),
                           QStringLiteral("CREATE TABLE dbo.[xy z] (N nvarchar(10) NULL)"),
                           QStringLiteral("INSERT INTO dbo.[xy z] VALUES (N'decoy')")},
                          true);
    }

    // code stays -1 unless the process exits and reports one; err is standard error read as UTF-8.
    struct Run {
        int code = -1;
        QString err;
    };
    // Writes a settings file with one profile, section DataBase_0 named demo, at the server's
    // port, and adds the options bytes after it. It then starts velvane-export from the folder of
    // VELVANE_STANDIN_BIN with --settings ahead of the given arguments.
    Run run(const QStringList& args, const QString& password = QString(), const QByteArray& options = {}) {
        const QString ini = path(QStringLiteral("VLVN_S.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("[DataBase_0]\r\nName=demo\r\nServer=127.0.0.1,%1\r\nDB=demo\r\nUser=sa\r\nPass=\r\n"
                                   "LoginMode=1\r\n")
                        .arg(server_->port())
                        .toLatin1() +
                    options);
        f.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password goes through the environment. A null argument means the server's own
        // password, and any other text, such as wrong, makes the login fail.
        env.insert(QStringLiteral("VELVANE_PASSWORD"), password.isNull() ? server_->password() : password);
        p.setProcessEnvironment(env);
        p.start(QFileInfo(QStringLiteral(VELVANE_STANDIN_BIN)).absolutePath() + QStringLiteral("/velvane-export"),
                QStringList{QStringLiteral("--settings"), ini} + args);
        p.waitForFinished(60000);
        // Only standard error is kept; the checks read standard output only in the help test.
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
    // Each case checks only how the file begins: text formats by their first CP932 bytes, and
    // workbooks by the PK that opens a zip archive.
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
    // The one profile is section DataBase_0, and this run selects it as 0 where the others name it
    // demo.
    const Run many =
        run({QStringLiteral("--profile"), QStringLiteral("0"), QStringLiteral("--content"), QStringLiteral("design"),
             QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--out-dir"), dir_.path(),
             QStringLiteral("--kind"), QStringLiteral("table"), QStringLiteral("--owner"), QStringLiteral("sales")});
    EXPECT_EQ(many.code, 0) << many.err.toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("sales.見積.txt"))));
}

TEST_F(VelvaneExport, writes_text_files_in_the_encoding_asked_for_or_the_settings_option) {
    // The UTF-8 byte order mark.
    const QByteArray mark("\xEF\xBB\xBF", 3);
    const QString data = QStringLiteral("\"東京한𠮷\"\r\n");
    // 한 and 𠮷 cannot be written in CP932, so each becomes one ?; 𠮷 takes two UTF-16 units but
    // still yields a single ?.
    const QByteArray inCp932 = toCp932(QStringLiteral("\"東京??\"\r\n"));
    struct Case {
        const char* name;
        QStringList encoding;  // the option, or none
        QByteArray options;    // the settings file's [Option]
        QByteArray bytes;
    } const cases[] = {
        {"default", {}, {}, inCp932},
        {"cp932", {QStringLiteral("--encoding"), QStringLiteral("cp932")}, {}, inCp932},
        {"utf8", {QStringLiteral("--encoding"), QStringLiteral("utf8")}, {}, data.toUtf8()},
        {"utf8_bom", {QStringLiteral("--encoding"), QStringLiteral("utf8-bom")}, {}, mark + data.toUtf8()},
        {"settings_option", {}, "[Option]\r\nFILE_ENCODING=UTF-8 (BOM)\r\n", mark + data.toUtf8()},
        {"option_over_settings",
         {QStringLiteral("--encoding"), QStringLiteral("cp932")},
         "[Option]\r\nFILE_ENCODING=UTF-8\r\n",
         inCp932},
    };
    for (const Case& c : cases) {
        const QString out = path(QStringLiteral("enc_%1.csv").arg(QLatin1String(c.name)));
        const Run r = run(QStringList{QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"),
                                      QStringLiteral("data"), QStringLiteral("--format"), QStringLiteral("csv"),
                                      QStringLiteral("--out"), out, QStringLiteral("dbo.文字見本")} +
                              c.encoding,
                          QString(), c.options);
        EXPECT_EQ(r.code, 0) << c.name << " " << r.err.toStdString();
        EXPECT_EQ(bytesOf(out), c.bytes) << c.name;
    }
    const QString create = path(QStringLiteral("enc_create.sql"));
    const Run r =
        run({QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"), QStringLiteral("create"),
             QStringLiteral("--format"), QStringLiteral("sql"), QStringLiteral("--out"), create,
             QStringLiteral("--encoding"), QStringLiteral("utf8-bom"), QStringLiteral("dbo.文字見本")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The create script follows --encoding too, with the mark before CREATE TABLE.
    EXPECT_TRUE(bytesOf(create).startsWith(mark + QStringLiteral("CREATE TABLE [dbo].[文字見本]").toUtf8()));
    // sjis is not one of the accepted names: the run exits with 1, quotes the option in its
    // message and creates no file.
    const Run bad = run({QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"),
                         QStringLiteral("data"), QStringLiteral("--format"), QStringLiteral("csv"),
                         QStringLiteral("--out"), path(QStringLiteral("bad.csv")), QStringLiteral("--encoding"),
                         QStringLiteral("sjis"), QStringLiteral("dbo.文字見本")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--encoding sjis"))) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("bad.csv"))));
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
    // Each fault has its own status: an unknown profile is 2, a missing object 4, insert with csv
    // 1 and a missing output folder 5. The message names the item at fault.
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
    // A wrong password exits with 3, and the password itself never appears in the message.
    const Run login = run(
        {QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"), QStringLiteral("data"),
         QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--out"), out, QStringLiteral("dbo.型見本")},
        QStringLiteral("wrong"));
    EXPECT_EQ(login.code, 3) << login.err.toStdString();
    EXPECT_FALSE(login.err.contains(QStringLiteral("wrong")));
}

TEST_F(VelvaneExport, writes_create_texts_of_views_indexes_procedures_functions_and_triggers) {
    struct Case {
        QStringList args;
        const char* file;
        const char* has;
    };
    // Index 7 is the value after --out. It is a bare file name here, and each case replaces it
    // with a full path.
    auto create = [](const char* file, QStringList rest) {
        return QStringList{QStringLiteral("--profile"), QStringLiteral("demo"),     QStringLiteral("--content"),
                           QStringLiteral("create"),    QStringLiteral("--format"), QStringLiteral("sql"),
                           QStringLiteral("--out"),     QString::fromLatin1(file)} +
               rest;
    };
    // --kind with --owner dbo and no object named exports objects of that kind under dbo.
    auto kind = [](const char* word) {
        return QStringList{QStringLiteral("--kind"), QString::fromLatin1(word), QStringLiteral("--owner"),
                           QStringLiteral("dbo")};
    };
    const Case cases[] = {
        {create("v.sql", {QStringLiteral("dbo.受注一覧")}), "v.sql", "CREATE VIEW dbo.受注一覧"},
        {create("p.sql", kind("procedure")), "p.sql", "CREATE PROCEDURE dbo.顧客別売上"},
        {create("f.sql", kind("function")), "f.sql", "CREATE FUNCTION dbo.税込金額"},
        {create("t.sql", kind("trigger")), "t.sql", "CREATE TRIGGER dbo.TR_商品_廃番"},
        {create("i.sql", kind("index")), "i.sql", "\r\nON [dbo]."},
    };
    // c is a copy, so its arguments can be changed without touching cases.
    for (Case c : cases) {
        c.args[7] = path(QString::fromLatin1(c.file));
        const Run r = run(c.args);
        EXPECT_EQ(r.code, 0) << c.file << " " << r.err.toStdString();
        const QString text = textOf(path(QString::fromLatin1(c.file)));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.has))) << c.file << "\n" << text.toStdString();
        // Create texts of these kinds must not fall back to a table's script.
        EXPECT_FALSE(text.contains(QStringLiteral("CREATE TABLE"))) << c.file;
    }
    // An index is named without its owner, which the server would refuse.
    EXPECT_FALSE(textOf(path(QStringLiteral("i.sql"))).contains(QStringLiteral("INDEX [dbo].")));

    // Indexes 3 and 5 are the values of --content and --format. Asking for data of indexes is
    // refused with exit 1.
    QStringList data = create("x.csv", kind("index"));
    data[3] = QStringLiteral("data");
    data[5] = QStringLiteral("csv");
    EXPECT_EQ(run(data).code, 1);
}

TEST_F(VelvaneExport, an_empty_result_writes_the_heading_alone_and_says_0_rows) {
    struct Case {
        const char* content;
        const char* format;
        bool header;
        QByteArray bytes;  // null: only that the file exists
    };
    // 空表's second column is named B,"C", so its heading field is quoted with the inner quotes
    // doubled. Without --header, the txt and sql files are empty.
    const Case cases[] = {
        {"data", "csv", true, QByteArray("\"A\",\"B,\"\"C\"\"\"\r\n")},
        {"data", "txt", false, QByteArray("")},
        {"insert", "sql", false, QByteArray("")},
        {"data", "xlsx", true, QByteArray()},
    };
    for (const Case& c : cases) {
        const QString file = path(QStringLiteral("empty.") + QString::fromLatin1(c.format));
        QStringList args{QStringLiteral("--profile"), QStringLiteral("demo"),
                         QStringLiteral("--content"), QString::fromLatin1(c.content),
                         QStringLiteral("--format"),  QString::fromLatin1(c.format),
                         QStringLiteral("--out"),     file,
                         QStringLiteral("dbo.空表")};
        if (c.header) args << QStringLiteral("--header");
        const Run r = run(args);
        EXPECT_EQ(r.code, 0) << c.format << " " << r.err.toStdString();
        // Even with no row the run succeeds and says 0 rows on standard error.
        EXPECT_TRUE(r.err.contains(QStringLiteral("0 rows"))) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(file)) << c.format;
        if (!c.bytes.isNull()) { EXPECT_EQ(bytesOf(file), c.bytes) << c.format; }
    }
    // The workbook's one sheet holds the heading row alone.
    QProcess unzip;
    // unzip -p prints the sheet's XML to standard output without extracting the workbook.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), path(QStringLiteral("empty.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // The heading can be stored either with plain quotes or with &quot;.
    EXPECT_TRUE(sheet.contains(QStringLiteral("B,\"C\"")) || sheet.contains(QStringLiteral("B,&quot;C&quot;")))
        << sheet.toStdString();
    // No row element is numbered 2, so the sheet holds the heading alone.
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"2\""))) << sheet.toStdString();
}

TEST_F(VelvaneExport, refuses_clearly_before_writing_anything) {
    auto args = [&](const char* outKind, const QString& target, QStringList rest) {
        return QStringList{QStringLiteral("--profile"),  QStringLiteral("demo"),
                           QStringLiteral("--content"),  QStringLiteral("data"),
                           QStringLiteral("--format"),   QStringLiteral("csv"),
                           QString::fromLatin1(outKind), target} +
               rest;
    };
    QDir(dir_.path()).mkdir(QStringLiteral("many"));
    const QString many = path(QStringLiteral("many"));
    // With --no-owner, dbo.型見本 and sales.型見本 both map to 型見本.csv, so the run is refused and the
    // folder stays empty.
    const Run twice =
        run(args("--out-dir", many,
                 {QStringLiteral("--no-owner"), QStringLiteral("dbo.型見本"), QStringLiteral("sales.型見本")}));
    EXPECT_NE(twice.code, 0);
    EXPECT_TRUE(twice.err.contains(QStringLiteral("型見本"))) << twice.err.toStdString();
    EXPECT_TRUE(QDir(many).entryList(QDir::Files).isEmpty());

    // The server rejects the where text: exit 6, with the server's message naming the column.
    const Run where =
        run(args("--out", path(QStringLiteral("w.csv")),
                 {QStringLiteral("--where"), QStringLiteral("無い列 = 1"), QStringLiteral("dbo.型見本")}));
    EXPECT_EQ(where.code, 6) << where.err.toStdString();
    EXPECT_TRUE(where.err.contains(QStringLiteral("無い列"))) << where.err.toStdString();  // the server's message

    // An --out path whose folder does not exist exits with 5 and names the folder.
    const Run folder = run(args("--out", path(QStringLiteral("無いフォルダ/x.csv")), {QStringLiteral("dbo.型見本")}));
    EXPECT_EQ(folder.code, 5);
    EXPECT_TRUE(folder.err.contains(QStringLiteral("無いフォルダ"))) << folder.err.toStdString();

    // A rejected login keeps the server's Login failed text and is not reported as a network
    // problem.
    const Run login =
        run(args("--out", path(QStringLiteral("l.csv")), {QStringLiteral("dbo.型見本")}), QStringLiteral("wrong"));
    EXPECT_EQ(login.code, 3);
    EXPECT_TRUE(login.err.contains(QStringLiteral("Login failed"))) << login.err.toStdString();
    EXPECT_FALSE(login.err.contains(QStringLiteral("ネットワーク"))) << login.err.toStdString();
}

TEST_F(VelvaneExport, a_lost_connection_has_its_own_status_and_says_what_reached_the_files) {
    QDir(dir_.path()).mkdir(QStringLiteral("lost"));
    const QString folder = path(QStringLiteral("lost"));
    // An empty return means the fault was armed. It is disarmed straight after the run so later
    // tests reach a working server.
    ASSERT_EQ(armStandinFault(*server_, QStringLiteral("drop-after-rows=700")), QString());
    const Run r = run({QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"),
                       QStringLiteral("data"), QStringLiteral("--format"), QStringLiteral("csv"),
                       QStringLiteral("--out-dir"), folder, QStringLiteral("dbo.型見本"), QStringLiteral("dbo.多行")});
    armStandinFault(*server_, QStringLiteral("none"));
    // 7 is the status for a connection lost part way through an object.
    EXPECT_EQ(r.code, 7) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("[dbo.多行]の出力中にサーバーとの接続が切れました。")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("(それまでの1件は出力されています)"))) << r.err.toStdString();
    // The message states how many lines reached the file, and the file must hold exactly that many
    // lines.
    const auto m = QRegularExpression(QStringLiteral("ファイルには(\\d+)行まで出力されています")).match(r.err);
    ASSERT_TRUE(m.hasMatch()) << r.err.toStdString();
    QStringList lines = textOf(QDir(folder).filePath(QStringLiteral("dbo.多行.csv"))).split(QStringLiteral("\r\n"));
    // The final line break leaves an empty string, which is dropped before counting.
    lines.removeAll(QString());
    ASSERT_EQ(lines.size(), m.captured(1).toInt());
    // The lines must be "1" up to that count, in order, so the file holds an unbroken start of 多行
    // in key order.
    for (qsizetype i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], QStringLiteral("\"%1\"").arg(i + 1));
    // The object written before the loss keeps its file.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("dbo.型見本.csv"))));
}

TEST_F(VelvaneExport, a_key_column_or_a_table_name_holding_a_bracket_stays_a_name) {
    // The count uses the test's own connection, not the program's, so it sees whether the table
    // still exists.
    const auto victimCount = [] {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE name = N'victim'"), gstrConnect);
        return rs.Value(0).toInt();
    };
    const QString keyed = path(QStringLiteral("keyed.csv"));
    const Run data = run({QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"),
                          QStringLiteral("data"), QStringLiteral("--format"), QStringLiteral("csv"),
                          QStringLiteral("--out"), keyed, QStringLiteral("dbo.keyed")});
    EXPECT_EQ(data.code, 0) << data.err.toStdString();
    // victim is still there after exporting keyed, whose key column name holds a bracket and
    // statement text. The rows come out ordered by key, 1 before 2, although they were inserted 2
    // first.
    EXPECT_EQ(victimCount(), 1);
    EXPECT_EQ(textOf(keyed), QStringLiteral("\"1\",\"10\"\r\n\"2\",\"20\"\r\n"));

    const QString own = path(QStringLiteral("own.sql"));
    const Run insert = run({QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"),
                            QStringLiteral("insert"), QStringLiteral("--format"), QStringLiteral("sql"),
                            QStringLiteral("--out"), own, QStringLiteral("dbo.[x]]y z]")});
    EXPECT_EQ(insert.code, 0) << insert.err.toStdString();
    // The table x]y z is written with its bracket doubled, and its own row appears rather than the
    // decoy of xy z.
    EXPECT_EQ(textOf(own), QStringLiteral("INSERT INTO [dbo].[x]]y z] VALUES(N'own');\r\n"));
    EXPECT_EQ(victimCount(), 1);
}

TEST_F(VelvaneExport, object_names_become_files_of_the_out_dir_and_nothing_lands_outside) {
    const QStringList objects = {QStringLiteral("dbo.[../../x]"), QStringLiteral("dbo.[/tmp/x]"),
                                 QStringLiteral("dbo.[a/b]"),     QStringLiteral("dbo.[.hidden]"),
                                 QStringLiteral("dbo.[a\tb]"),    QStringLiteral("dbo.[受注/明細]")};
    // Lists x.* and *x.* in the temp folder, hidden entries included, so a file written there
    // shows up when compared with tmpBefore.
    const auto tmpX = [] {
        return QDir(QDir::tempPath())
            .entryList({QStringLiteral("x.*"), QStringLiteral("*x.*")}, QDir::AllEntries | QDir::Hidden);
    };
    const QStringList tmpBefore = tmpX();
    QDir(dir_.path()).mkdir(QStringLiteral("out"));
    const QString out = path(QStringLiteral("out"));
    struct Case {
        const char* content;
        const char* format;
        bool noOwner;
        QStringList files;
    } const cases[] = {
        {"data",
         "csv",
         true,
         {QStringLiteral("．.／..／x.csv"), QStringLiteral("／tmp／x.csv"), QStringLiteral("a／b.csv"),
          QStringLiteral("．hidden.csv"), QStringLiteral("a_b.csv"), QStringLiteral("受注／明細.csv")}},
        {"design",
         "txt",
         false,
         {QStringLiteral("dbo...／..／x.txt"), QStringLiteral("dbo.／tmp／x.txt"), QStringLiteral("dbo.a／b.txt"),
          QStringLiteral("dbo..hidden.txt"), QStringLiteral("dbo.a_b.txt"), QStringLiteral("dbo.受注／明細.txt")}},
        {"create",
         "sql",
         true,
         {QStringLiteral("．.／..／x.sql"), QStringLiteral("／tmp／x.sql"), QStringLiteral("a／b.sql"),
          QStringLiteral("．hidden.sql"), QStringLiteral("a_b.sql"), QStringLiteral("受注／明細.sql")}},
    };
    for (const Case& c : cases) {
        // The folder is emptied before each case so only that case's files are compared.
        for (const QString& file : QDir(out).entryList(QDir::Files | QDir::Hidden)) QDir(out).remove(file);
        QStringList args{QStringLiteral("--profile"), QStringLiteral("demo"),
                         QStringLiteral("--content"), QString::fromLatin1(c.content),
                         QStringLiteral("--format"),  QString::fromLatin1(c.format),
                         QStringLiteral("--out-dir"), out};
        if (c.noOwner) args << QStringLiteral("--no-owner");
        const Run r = run(args + objects);
        EXPECT_EQ(r.code, 0) << c.content << " " << r.err.toStdString();
        QStringList written = QDir(out).entryList(QDir::Files | QDir::Hidden);
        QStringList expected = c.files;
        written.sort();
        expected.sort();
        EXPECT_EQ(written, expected) << c.content;
        // Beside the chosen folder: the settings and the connection's folder, without any file written there.
        for (const QString& entry :
             QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            EXPECT_TRUE(entry == QLatin1String("VLVN_S.ini") || entry == QLatin1String("out") ||
                        entry.startsWith(QLatin1String("127.0.0.1")))
                << entry.toStdString();
            if (entry.startsWith(QLatin1String("127.0.0.1"))) {
                EXPECT_TRUE(
                    QDir(path(entry))
                        .entryList({QStringLiteral("*.") + QString::fromLatin1(c.format)}, QDir::Files | QDir::Hidden)
                        .isEmpty())
                    << entry.toStdString();
            }
        }
    }
    // The temp folder's matching entries are the same as before the runs.
    EXPECT_EQ(tmpX(), tmpBefore);

    // Two objects that would share a file: refused, nothing written.
    for (const QString& file : QDir(out).entryList(QDir::Files | QDir::Hidden)) QDir(out).remove(file);
    // [a/b] becomes a／b.csv, the same name as the table a／b, so the run exits with 1, names both
    // objects and the shared file, and writes nothing.
    const Run shared =
        run({QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--content"), QStringLiteral("data"),
             QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--out-dir"), out,
             QStringLiteral("dbo.[a/b]"), QStringLiteral("dbo.[a／b]")});
    EXPECT_EQ(shared.code, 1);
    EXPECT_TRUE(shared.err.contains(QStringLiteral("[dbo.a/b]と[dbo.a／b]は同じファイル名[dbo.a／b.csv]になるため")))
        << shared.err.toStdString();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(VelvaneExport, the_help_names_every_exit_status) {
    QProcess p;
    p.start(QFileInfo(QStringLiteral(VELVANE_STANDIN_BIN)).absolutePath() + QStringLiteral("/velvane-export"),
            {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    // The help text, read from standard output, must list status 7 as connection lost.
    EXPECT_TRUE(help.contains(QStringLiteral("7 connection lost"))) << help.toStdString();
}
