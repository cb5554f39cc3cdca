#pragma once
// The output tests' server: the demo database (型見本 among it) and the
// fixture tables below, opened as the session (gstrConnect, gcnDB, dbo), and a
// temporary folder for the files written.
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "support/StandinSession.h"

#include <QFile>
#include <QTemporaryDir>

class OutputSuite : public StandinSessionFixture {
protected:
    // faults: the server can be told to fail on purpose (support/StandinFaults.h).
    static void startOutputServer(const QStringList& schema, bool faults = false) {
        StandinOptions options;
        options.seedDemo = true;
        options.faults = faults;
        startWith(schema, options, QStringLiteral("demo"));
    }
    static QString connect() { return connectString(); }

    void SetUp() override {
        StandinSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        gblnNoMsg = false;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString textOf(const QString& file) { return fromCp932(bytesOf(file)); }
    static void readModel(const ObjectName& table, bool isTable = true) {
        gblnIsTable = isTable;
        S_ReadTableInfo(table);
    }

    QTemporaryDir dir_;
};
