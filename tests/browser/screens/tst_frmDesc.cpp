/*
 * Drives the column description screen headlessly over a table read from a live session. Every
 * column of the model must be listed with its marks, and the dictionary action must append only
 * the columns the dictionary file lacks, creating the file when it is missing. initTestCase
 * creates the tables once and points the global dictionary path into the program folder. init
 * reloads the shared table model before each test, since the screen is built with no arguments and
 * takes its table from that model. The dictionary file is written and read in code page 932.
 */
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "browser/screens/frmDesc.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoConnection.h"
#include "controls/clsListViewEX.h"
#include "services/modSession.h"
#include "support/QtStandinSession.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_frmDesc : public QObject {
    Q_OBJECT

    QtStandinSession session;

    // Returns a marker text instead of failing when the file is absent, so a comparison shows the
    // missing file plainly.
    QString read() const {
        QFile file(gstrDicPath);
        return file.open(QIODevice::ReadOnly) ? fromCp932(file.readAll()) : QStringLiteral("<missing>");
    }
    // Collects the first ten cells of row r, the columns the expectations list.
    static QStringList row(const clsListViewEX& lv, int r) {
        QStringList out;
        for (int c = 0; c < 10; ++c) out << lv.ListItemsText(r, c);
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY2(session.start(), qPrintable(session.errorText()));
        gblnTrace = false;
        session.run({QStringLiteral("CREATE TABLE dbo.M (X int NOT NULL PRIMARY KEY)"),
                     QStringLiteral("CREATE TABLE dbo.DESC1 (Code char(6) NOT NULL CONSTRAINT PK_DESC1 PRIMARY KEY,"
                                    " PRICE decimal(10,2) NULL DEFAULT (0), 名前 varchar(40) NOT NULL CONSTRAINT"
                                    " UQ_DESC1 UNIQUE, MX int NULL CONSTRAINT FK_DESC1_M REFERENCES dbo.M (X))")});
        // Both dictionary tests remove this file first, so neither depends on what an earlier test
        // left there.
        gstrDicPath = session.programPath() + QStringLiteral("/VLVN_S.dic");
    }
    void cleanupTestCase() { session.end(); }
    void init() {
        gblnIsTable = true;
        // Reloads DESC1 into the shared model before each test, with gblnIsTable set first.
        S_ReadTableInfo(ObjectName{"dbo", "DESC1"});
    }

    void lists_every_column_of_the_model() {
        ScriptedDialogsGuard dialogs;
        frmDesc screen;
        screen.S_Load();
        const clsListViewEX& lv = *screen.listView();
        QCOMPARE(lv.ListItemsCount(), 4);
        // Code carries marks in columns five and six, 名前 a 1 in column seven from its unique
        // constraint, and MX the referenced table M in column eight; PRICE's precision and scale
        // fill columns three and four.
        QCOMPARE(row(lv, 0), (QStringList{"1", "Code", "char", "6", "", "○", "×", "", "", ""}));
        QCOMPARE(row(lv, 1), (QStringList{"2", "PRICE", "decimal", "10", "2", "", "", "", "", ""}));
        QCOMPARE(row(lv, 2), (QStringList{"3", "名前", "varchar", "40", "", "", "×", "1", "", ""}));
        QCOMPARE(row(lv, 3), (QStringList{"4", "MX", "int", "10", "", "", "", "", "M", ""}));
        // Loading alone must open no dialog.
        QVERIFY(dialogs->calls().empty());
    }

    // The file already holds CODE in upper case, and Code is not appended again. The second
    // S_ToDic finds every column registered and gives the exclamation notice instead of writing.
    // Precision and scale are joined as 10,2, the default is written as ((0)), and a blank line
    // ends the appended block.
    void appends_the_unknown_columns_once() {
        ScriptedDialogsGuard dialogs;
        QFile::remove(gstrDicPath);
        {
            QFile file(gstrDicPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Written in code page 932, like the file the screen writes.
            file.write(toCp932(QStringLiteral("CODE\tchar\t6\t×\t\t\r\n")));
        }
        frmDesc screen;
        screen.S_Load();
        screen.S_ToDic();
        screen.S_ToDic();
        QCOMPARE(dialogs->messageTexts(), (QStringList{"辞書へ登録しました。", "既に登録済みです！"}));
        QCOMPARE(dialogs->calls().at(0).icon, MsgIcon::Information);
        QCOMPARE(dialogs->calls().at(1).icon, MsgIcon::Exclamation);
        QCOMPARE(read(), QStringLiteral("CODE\tchar\t6\t×\t\t\r\n"
                                        "PRICE\tdecimal\t10,2\t\t((0))\t\r\n"
                                        "名前\tvarchar\t40\t×\t\t\r\n"
                                        "MX\tint\t10\t\t\t\r\n"
                                        "\r\n"));
    }

    // With no file, the first column starts the new file, spelled as in the table.
    void creates_a_missing_dictionary() {
        ScriptedDialogsGuard dialogs;
        QFile::remove(gstrDicPath);
        frmDesc screen;
        screen.S_Load();
        screen.S_ToDic();
        QCOMPARE(dialogs->messageTexts(), QStringList{"辞書へ登録しました。"});
        QVERIFY(read().startsWith(QStringLiteral("Code\tchar\t6\t×\t\t\r\n")));
    }
};

VELVANE_QTEST(tst_frmDesc)
#include "tst_frmDesc.moc"
